// The Simple MAPI address book behind the Address... buttons of DLG 5500.
#pragma once

#include "dialogs.h"

// item 8 edits the To text (edit 7), item 14 the CC text (edit 13): the text's addresses
// start the address book, and the names chosen there, joined by ";" while the text stays
// under 255 characters, replace it. Nothing changes when the mail system cannot be reached.
void MailAddressBook(DialogPtr dialog, int16_t item);
