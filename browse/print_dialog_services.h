// What the Print dialog needs of the script engine and the linked objects, declared here
// until scripting/ and exchange/ have them (tests: tests/fakes/fake_print_dialog_services.cpp).
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// The script pop-up's item names for the file (at most max, each at most 49 characters,
// in the Windows set); *marked is the item of markedKey (-1 when none). The count.
int16_t ScriptPopupItems(FileRecord* file, const unsigned char* markedKey, char (*items)[50],
                         int16_t max, int16_t* marked);
// The key (length byte, up to 5 bytes) of the script at item of the pop-up.
void ScriptForMenuItem(FileRecord* file, int16_t item, unsigned char key[6]);
// The running script step is performed without its dialog.
Boolean ScriptStepWithoutDialog();
// Links may be updated for the current record (forRecord) or for the whole file.
Boolean CanUpdateOleLinks(FileRecord* file, Boolean forRecord);
