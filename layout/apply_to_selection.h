// The one entry point of Layout mode's format and arrange commands: the attribute the caller
// has written into the DefaultFormat carried to the selection, the selected part, or the
// file's stored default.
#pragma once

#include <cstdint>

#include "format_records.h"
#include "tb_types.h"

struct FileRecord;

constexpr FormatAttribute kGroupAttribute = 1, kUngroupAttribute = 2, kLockAttribute = 3,
                          kUnlockAttribute = 4, kBringToFrontAttribute = 30,
                          kSendToBackAttribute = 31, kBringForwardAttribute = 32,
                          kSendBackwardAttribute = 33, kDuplicateAttribute = 34,
                          kAlignAttribute = 35, kObjectOptionsAttribute = 37;

// Nothing when the layout may not be changed or an edit cannot be ended. recordUndo 0 lets
// a second call of one dialog join the first's undo step. Afterwards the window's
// last-applied set is {attribute}.
void ApplyToSelection(FileRecord* file, FormatAttribute attribute, Boolean recordUndo);
// The loop over the unlocked selected objects for 5 to 29 and 37 (Undo "Formatting"); 37
// writes the option bits of gSelectionSummary's word (the object option dialog's).
void ApplyAttributeToSelected(FileRecord* file, FormatAttribute attribute, Boolean recordUndo);
// The OR of the selected objects' optionFlags and the mask of their types (bit t: type t).
void SummariseSelection(FileRecord* file, uint16_t* options, uint16_t* types);
