// Asking for a password and checking it against a file's password items, and the Change
// Password command. Passwords are compared without regard to letter case.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// Dialogs of the prompt.
constexpr int16_t kPasswordDialog = 523;
constexpr int16_t kConfirmPasswordDialog = 527;
constexpr int16_t kChangePasswordDialog = 526;

// Obtains a password whose item grants privilegeBit (0..15). On true, record (a
// PasswordRecord, normally file->currentPassword) holds the text given at offset 4, the
// item's PrivilegeWord at 2 and its encoding from 36. passwordGiven: try the text already
// at offset 4 first; interactive false: a text that matches no item ends it quietly (a
// match without the privilege is still told). On a file served by a host the word is the
// one the host granted at the open, and no dialog is shown.
Boolean AskAndCheckPassword(FileRecord* file, unsigned char* record, int privilegeBit,
                            Boolean lockClass, Boolean passwordGiven, Boolean interactive);
// Dialog 523 (or 527 for the entire file); true with the text typed in password.
Boolean PasswordDialog(FileRecord* file, Str255 password, int privilegeBit, Boolean blankAllowed);
// Asked again when the host refuses the password of an open (a HostPasswordPrompt): after a
// text the user typed, "This password is incorrect." first; then dialog 523 for the file.
// True with the new text in password.
Boolean AskHostPasswordAgain(ConstStr255Param fileName, Boolean afterTyped, Str255 password);
// The Change Password command (dialog 526): the user's own password gets a new text.
void ChangePasswordDialog(FileRecord* file);
