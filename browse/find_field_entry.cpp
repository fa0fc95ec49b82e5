// The field Find mode starts in: the one the move targets, else the layout's first
// enterable field, entered on the shown request.
#include "edit_session.h"
#include "error_alerts.h"
#include "file_record.h"
#include "pending_services.h"
#include "record_moves.h"

void EnterFindField(FileRecord* file) {
  if (file == nullptr || file->mode != kFindMode || file->shownCursor == nullptr) return;
  int32_t row = 1;
  int16_t object = -1, repetition = -1;
  TargetFieldForRecordMove(file, 1, 0, 1, &row, &object, &repetition);
  // A layout without an enterable field leaves Find mode with nothing active.
  if (object < 0) return;
  ShowErrorAlert(GoToFieldInRecord(file->shownCursor, row, object, repetition < 1 ? int16_t(1) : repetition));
}
