// Go to Related Record: the related record of the current record (or of the edited portal
// row) shown in its own file's window, with only the related records found when asked.
#include "edit_session.h"
#include "field_editing.h"
#include "file_record.h"
#include "found_set_view.h"
#include "engine_record_layer.h"
#include "file_numbers.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "record_cursors.h"
#include "record_moves.h"
#include "script_engine.h"
#include "step_dispatch.h"
#include "go_to_steps.h"

namespace {

constexpr uint32_t kOnlyRelatedBit = 1u << 6;
constexpr int16_t kNoRelatedRecord = 101;

// The related file's found set made of the cursor's list of related records (none when the
// list is missing). The list sits under a path of this file's temporary store.
void FindListedRecords(FileRecord* relatedFile, const RecordCursor* cursor) {
  const FileNumber store = ListStoreFor(relatedFile, FoundSetKey);
  TemporaryNumber found, list;
  DeleteKeyPath(store, FoundSetKey);
  MakePathLevel(store, FoundSetKey, found.n);
  if (!FindPathLevel(cursor->listFileNumber, cursor->listKey, list.n)) return;
  unsigned char key[256];
  DbRewind(list.n);
  while (DbNextKey(list.n, key)) DbPutKey(found.n, key);
}

}  // namespace

ErrorNumber GoToRelatedRecordStep(FileRecord* file) {
  if (file == nullptr) return kStepFailedSilently;
  const ScriptStep& step = ScriptEngine.currentStep;
  const unsigned char* relationship = step.firstArea;
  int32_t row = 1;
  if ((EditOwner == nullptr || EditOwner == file) && Edit.portal.objectIndex >= 0 &&
      Edit.portal.currentRow > 1)
    row = Edit.portal.currentRow;
  if (relationship[0] == 0 || file->mode != kBrowseMode) return kStepUnavailable;
  if (!DeactivateFieldEditor(file, 1)) return kStepUnavailable;
  RecordCursor* cursor = nullptr;
  const int16_t opened = OpenRelatedCursor(file->recordCursor, relationship, row, &cursor);
  if (cursor == nullptr) return opened != 0 ? opened : kNoRelatedRecord;
  ErrorNumber result = opened;
  if (opened == 0 || opened == kNoRelatedRecord) {
    FileRecord* relatedFile = GetCursorFile(cursor);
    if ((step.options & kOnlyRelatedBit) || opened == kNoRelatedRecord) {
      FindListedRecords(relatedFile, cursor);
      ShowListedRecords(relatedFile, 1);
    }
    if (opened == 0 && GoToCursorRecordInFile(cursor, 1)) {
      if (ScriptEngine.running)
        ScriptEngine.activeFile = relatedFile;
      else
        ActivateScriptWindow(relatedFile, 1);
    } else {
      result = kNoRelatedRecord;
    }
  }
  CloseRecordCursor(&cursor);
  return result;
}
