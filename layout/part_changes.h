// Changes of the current layout's part list made by the user: boundary moves, deletions,
// insertions, moves within the list and the column width. Each is applied so that applying
// it again with the stored values reverses it, which is how Undo and Redo replay it; a
// deleted part stays in the list, hidden, until the change is committed.
#pragma once

#include <cstdint>

#include "format_records.h"
#include "tb_types.h"

struct FileRecord;

// The kinds of pending part change (the part list's changeKind); 2 and 3, the boundary
// moves, are in layout_parts.h.
constexpr uint8_t kNoPartChange = 0, kPartReorderChange = 1, kColumnWidthChange = 4,
                  kPartDeletedChange = 5, kPartMergedChange = 6;
// Set in the window's last-applied attributes while a part change is pending.
constexpr FormatAttribute kPartChangeAttribute = 36;

constexpr int16_t kLastPartError = 3750, kDuplicateSubSummaryError = 3751,
                  kPartPositionError = 3752, kDeletePartQuestion = 3754;

// The objects at or below the part's bottom move by delta when asked; the part grows by
// delta and the parts after it move.
void ShiftPartBoundary(FileRecord* file, int16_t index, int16_t delta, Boolean moveObjects);
// Kinds 5 and 6: hides or shows the part at index.
void ApplyPartVisibility(FileRecord* file, int16_t index);
// Moves the part at index by the part delta (list places) with its objects; mark gives it
// the pending-change flag.
void ApplyPartReorder(FileRecord* file, int16_t index, Boolean mark);
// Commits the pending part change: a part deleted for Undo leaves the list for good.
void CommitPartChange(FileRecord* file);
// The order check around a change of the list order: the end makes the sub-summaries
// leading or trailing by their side of the body and refuses (error 3751, the order put
// back) two of one type on one break field.
void BeginPartOrderChange(FileRecord* file);
Boolean EndPartOrderChange(FileRecord* file);
// A dry run of moving the part at index by delta places: true when the order check refuses.
Boolean TryPartMove(FileRecord* file, int16_t index, int16_t delta);
// Checks a move; on success delta is negated, ready to be stored as the part delta.
Boolean ConfirmPartMove(FileRecord* file, int16_t index, int16_t* delta);
// Asks and checks before the part at index is deleted (with its objects unless keepObjects).
Boolean ConfirmRemovePart(FileRecord* file, int16_t index, Boolean keepObjects);
// True, after error 3750, when deleting a part would leave none visible.
Boolean IsLastRemainingPart(FileRecord* file);
// The index a part will have once the pending deletion is committed.
void IndexAfterCommit(FileRecord* file, int16_t* index);
// Whether the window's pending undoable change is a part change.
Boolean PartChangePending(const FileRecord* file);
