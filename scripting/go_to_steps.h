// Go to Record/Request/Page and Go to Portal Row: the target a selector or a field names,
// the number dialog of "by number", and the move itself.
#pragma once

#include <cstdint>

#include "error_numbers.h"
#include "tb_types.h"

struct FileRecord;
struct LayoutObject;

constexpr ErrorNumber kStepRecordMissing = 101;
constexpr int16_t kSpecifyNumberDialog = 499;

// The position the current step names among count (1-based), from current: a field's
// number (bit 0) or the selector of the first area (1 first, 2 last, 3 previous, 4 next,
// 5 by number, asked for unless bit 5 is set). 101 below 1 or past count, after leaving
// the innermost loop or the script with bit 13; 1 when the number dialog was cancelled.
ErrorNumber ResolveGoToTarget(int32_t count, FileRecord* file, int32_t current,
                              int32_t* position);

ErrorNumber GoToRecordStep(FileRecord* file);     // 16
ErrorNumber GoToPortalRowStep(FileRecord* file);  // 99
// Go to Related Record (74): the related record of the current record or edited portal
// row in its own window; bit 6 (and no related record) finds only the related records.
ErrorNumber GoToRelatedRecordStep(FileRecord* file);

// A copy of object index of the window's current layout; false when there is none.
Boolean CurrentLayoutObject(FileRecord* file, int16_t index, LayoutObject* object);
