// The keyed lists of the access dialogs: one row per item of a stored level, each row
// holding the item's key and drawn by the list control's row kind (10 passwords, 11 groups).
#pragma once

#include <cstdint>

#include "dialogs.h"
#include "file_numbers.h"
#include "list_control.h"
#include "tb_types.h"

struct FileRecord;

constexpr int16_t kPasswordRows = 10;
constexpr int16_t kGroupRows = 11;

// Only a user with the entire file of a file opened here edits passwords and groups.
Boolean MayEditAccess(const FileRecord* file);
// A list on the dialog item with a row per key of level, bound to it: the keys in key
// order, or, with rowsFrom, the keys that the records of rowsFrom hold (in its order; keys
// missing from level left out). Nil when it cannot be made.
ListHandle NewKeyedAccessList(DialogPtr dialog, FileRecord* file, FileNumber level,
                              int16_t rowKind, int16_t item, FileNumber rowsFrom = kNoFileNumber);
// The key held by the selected row; false (key empty) when none is selected.
Boolean SelectedRowKey(ListHandle list, int32_t* row, unsigned char* key);
// Appends a row for key and selects it, scrolled into view.
void AppendKeyedRow(ListHandle list, const unsigned char* key);
// Removes the selected row; nothing stays selected.
void RemoveSelectedRow(ListHandle list);
// Whether the selected item may be deleted: at once with the alternative key (Alt) held,
// else by the user's answer to question with ^0 the item's kind (item wordItem of string
// list 11); the dialog's parameter texts are kept.
Boolean ConfirmItemDeletion(int16_t wordItem, int16_t question);
