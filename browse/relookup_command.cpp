// Relookup over the edited record and the window's found set.
#include "relookup_command.h"

#include "content_drawing.h"
#include "dialogs.h"
#include "edit_session.h"
#include "edit_sessions.h"
#include "error_alerts.h"
#include "failing_field.h"
#include "field_editing.h"
#include "field_follow_ups.h"
#include "field_values.h"
#include "file_record.h"
#include "kind_keys.h"
#include "record_cursors.h"
#include "record_moves.h"
#include "related_lists.h"
#include "script_engine.h"
#include "script_step.h"
#include "structure_catalog.h"

namespace {

constexpr ErrorNumber kNoLookupOnField = 402;
constexpr ErrorNumber kRecordInUse = 301;
constexpr ErrorNumber kAccessDenied = 200;
constexpr ErrorNumber kRecordMissing = 101;
constexpr int16_t kAskRelookup = 3305;
constexpr int16_t kRelookupProgress = 287;
constexpr int16_t kRecordsInUseReport = 1561;
const unsigned char kNoText[] = {0};

struct RelookupWalk {
  const FieldRef* field;
  int32_t inUse;
  ErrorNumber error;
};

// Records that could not be changed are counted for the report; a record deleted meanwhile
// is passed over; any other error is shown after the walk.
void Tally(RelookupWalk* walk, ErrorNumber error) {
  if (error == kRecordInUse || error == kAccessDenied)
    walk->inUse++;
  else if (error != 0 && error != kRecordMissing)
    walk->error = error;
}

// One record of the found set; the walk goes on past every error.
int16_t RelookupEach(void* data, RecordCursor* cursor) {
  auto* walk = static_cast<RelookupWalk*>(data);
  Tally(walk, RelookupRecord(walk->field, cursor));
  return 0;
}

}  // namespace

ErrorNumber RelookupRecord(const FieldRef* field, RecordCursor* cursor) {
  if (field == nullptr || cursor == nullptr) return kRecordMissing;
  ErrorNumber error = BeginRecordEdit(cursor, 1);
  if (error != 0) return error;
  error = RelookupFromField(field->fieldKey, cursor);
  EndRecordEdit(cursor);
  return error;
}

Boolean ConfirmRelookup(const FieldRef* field, FileRecord* file) {
  if (ScriptEngine.running && (ScriptEngine.currentStep.options & kStepNoDialog)) return 1;
  Str255 name, count;
  name[0] = 0;
  GetFieldRefName(field, name);
  ErrorNumberText(file->hasFoundSet ? file->foundCount : file->recordCount, count);
  ParamText(name, kNoText, count, kNoText);
  return ConfirmAction(kAskRelookup);
}

void RelookupCommand(FileRecord* file, Boolean confirm) {
  // Browse only: in Find mode the field belongs to a request, not a record.
  if (file == nullptr || file->mode != kBrowseMode) return;
  // The field the window is editing, in the window's own file: a related field's lookups
  // belong to another file's records.
  const bool editing = EditOwner == file && EditKind == kEditKindField &&
                       Edit.cursor != nullptr && Edit.field.holder == file &&
                       Edit.field.relationshipId[0] == 0;
  if (!editing || !IsLookupMatchField(Edit.field.fieldKey, file)) {
    SetFailingField(EditOwner == file && EditKind == kEditKindField ? &Edit.field : nullptr);
    ShowErrorAlert(kNoLookupOnField);
    return;
  }
  FieldRef field = Edit.field;
  field.layoutObject = nullptr;
  if (confirm && !ConfirmRelookup(&field, file)) return;
  const int32_t row = Edit.portal.currentRow;
  const int16_t object = Edit.objectIndex;
  const int16_t repetition = Edit.field.repetition;
  // The typed text goes into the record first, so that its new match value is looked up.
  ErrorNumber error = CommitFieldEdit(1, 1, 0);
  if (error == kCancelled) error = 0;
  if (error != 0) {
    ShowErrorAlert(error);
    return;
  }
  // Its errors come again, counted once, when the walk reaches it in the found set.
  RelookupRecord(&field, Edit.cursor);
  if (!LeaveRecordEdit(1, 1, 1, nullptr)) return;
  FlushRelatedLists(file);
  RelookupWalk walk{&field, 0, 0};
  int32_t skipped = 0;
  const int16_t walked =
      ForEachRecord(file, file->hasFoundSet ? FoundSetKey : AllRecordsKey, nullptr,
                    kRelookupProgress, kWalkCancellable, RelookupEach, &walk, &skipped);
  InvalidateRecordView(file, 0, 1);
  // Entering the field again is the user's convenience, not part of the relookup: a layout
  // that no longer shows it leaves the window without an active field, and no alert.
  if (file->shownCursor != nullptr && object >= 0)
    GoToFieldInRecord(file->shownCursor, row, object, repetition);
  if (walked < 0) {
    ShowErrorAlert(kOutOfMemory);
  } else if (walk.error != 0) {
    ShowErrorAlert(walk.error);
  } else if (walk.inUse > 0) {
    SetPendingNumberedAlert(walk.inUse, kRecordsInUseReport);
    ShowErrorAlert(kRecordInUse);
  }
}
