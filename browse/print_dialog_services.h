// What the Print dialog needs of the file's scripts, the script engine and the linked
// objects. The scripts' (print_script_items.cpp) are browse's; the links' is declared here
// until exchange/ has it (tests: tests/fakes/fake_print_dialog_services.cpp).
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// The script pop-up's item names for the file, every script in the script order (at most
// max, each at most 49 characters, in the Windows set); *marked is the item of markedKey
// (-1 when none). The count.
int16_t ScriptPopupItems(FileRecord* file, const unsigned char* markedKey, char (*items)[50],
                         int16_t max, int16_t* marked);
// The key (length byte, up to 5 bytes) of the script at item (from 0) of the pop-up; empty
// when there is none.
void ScriptForMenuItem(FileRecord* file, int16_t item, unsigned char key[6]);
// The running script step is performed without its dialog.
Boolean ScriptStepWithoutDialog();
// Links may be updated for the current record (forRecord) or for the whole file.
Boolean CanUpdateOleLinks(FileRecord* file, Boolean forRecord);
// The links a print job brought up to date: forgotten when a job starts; at its end the
// windows showing them are redrawn and the list freed.
void ClearUpdatedLinks();
void RefreshAfterLinkUpdates();
