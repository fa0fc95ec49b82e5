// Go to Field, Exit Record, Set Field, Paste Result, Paste Literal and the small record and
// other steps.
#include "field_steps.h"

#include <cstring>

#include "edit_session.h"
#include "engine_record_layer.h"
#include "field_editing.h"
#include "field_values.h"
#include "file_record.h"
#include "edit_commands.h"
#include "pending_services.h"
#include "record_commands.h"
#include "record_cursors.h"
#include "record_layer_services.h"
#include "record_moves.h"
#include "records_as_text.h"
#include "script_engine.h"
#include "script_step.h"
#include "step_calc.h"
#include "step_data.h"
#include "step_dispatch.h"
#include "stored_calcs.h"
#include "tb_memory.h"
#include "tb_system.h"
#include "window_steps.h"

namespace {

// Performs the steps that enter fields and write values, working on the current step in the shared
// ScriptEngine state. GoToFieldStep moves the field edit, and the two paste steps call it first
// when option bit 0 names a target. Set Field instead resolves its target without entering it. The
// calculating steps open a cursor, load the formula, evaluate it into a FieldValue, write the
// value and then release everything they acquired. Steps report an error number, and those that
// wrap a command with its own alerts report success.
ScriptState& S = ScriptEngine;

constexpr uint8_t kGoToField = 17, kExitRecord = 75;
constexpr uint32_t kRefreshBit = 1u << 6;
constexpr uint32_t kSelectAllBit = 1u << 12;
constexpr uint8_t kTextResult = 1, kContainerResult = 5;
constexpr uint8_t kPasteUndoKind = 7;
constexpr int kShiftKeyByte = 1;  // of the toolbox layer's key map

// Find mode works on requests, other modes on records, so the same step moves within whichever the
// window shows.
RecordCursor* CurrentCursor(FileRecord* file) {
  return file->mode == kFindMode ? file->requestCursor : file->recordCursor;
}

// A field edit that steps may write into: not a whole portal row selected.
bool WritableFieldEdit() {
  return EditOwner != nullptr && EditKind == kEditKindField && EditActivity != kEditNone &&
         EditActivity != kEditPortalRow;
}

// Bit 0 sends a step to its target field first.
ErrorNumber EnterTargetField(FileRecord* file) {
  return (S.currentStep.options & kStepTargetField) ? GoToFieldStep(file) : kNoError;
}

ErrorNumber PasteIntoActiveField(FieldValue* value) {
  return PasteTextIntoField(value, 0, 0, kPasteUndoKind);
}

}  // namespace

ErrorNumber GoToFieldStep(FileRecord* file) {
  ScriptStep& step = S.currentStep;
  if (file == nullptr) return kStepFailedSilently;
  static const unsigned char kNoField[1] = {0};
  // An empty key means leaving the record. Exit Record gets it even when bit 0 is set, so a key
  // left in its first area is ignored.
  const unsigned char* key =
      (step.options & kStepTargetField) && step.code != kExitRecord ? step.firstArea : kNoField;
  ErrorNumber result = GoToFieldByName(CurrentCursor(file), 0, key);
  if (result == kNoError) {
    // A menu step may have entered a field without a text edit, and then nothing is selected; Go
    // to Field selects in either case.
    if ((step.options & kSelectAllBit) && (TextEditActive() || step.code == kGoToField))
      SelectAllContents(file, 0);
    // On the menu steps bit 6 is their own restore option, not a refresh.
    if ((step.options & kRefreshBit) && (step.code == kGoToField || step.code == kExitRecord))
      result = RefreshWindow(file, 0);
    return result;
  }
  // A cancel leaves the field edit as it stands, while another failure ends it. The step's code is
  // zeroed after both.
  if (result != kCancelled) DeactivateFieldEditor(file, 1);
  step.code = 0;
  return result;
}

Boolean StepTargetField(FileRecord* file, FieldRef* target) {
  std::memset(target, 0, sizeof *target);
  // With bit 0 set the named field is the only candidate: an empty or unknown key fails and does
  // not fall back to the active edit.
  if (S.currentStep.options & kStepTargetField)
    return S.currentStep.firstArea[0] != 0 && FieldRefFromKey(file, S.currentStep.firstArea, target);
  // The edit state is shared by all files, so an edit owned by another file must not become the
  // target.
  if (EditOwner != file || !WritableFieldEdit()) return 0;
  *target = Edit.field;
  return 1;
}

ErrorNumber SetFieldStep(FileRecord* file) {
  FieldRef target;
  if (file == nullptr || !StepTargetField(file, &target)) return kStepFieldMissing;
  RecordCursor* cursor = nullptr;
  Boolean opened = 0;
  // The cursor is opened before the formula is loaded because the formula is evaluated on it. From
  // here each exit must close it, but only if this call opened it.
  ErrorNumber result = OpenStepFieldCursor(file, &target, 1, &cursor, &opened);
  if (result != kNoError) return result;
  Handle spec = nullptr;
  if (!LoadStepCalc(file, S.scriptKey, StepParams(&S.currentStep), &spec)) {
    if (opened) CloseRecordCursor(&cursor);
    return kStepDataMissing;
  }
  Handle data = NewHandle(0);
  FieldValue value;
  // The value starts empty on a zero-length handle. That handle stays this method's to free, after
  // the value that uses it.
  InitFieldValue(nullptr, data, 0, &value);
  EvaluateStepCalc(&value, &target, spec, cursor);
  result = WriteStepField(file, &target, cursor, &value);
  DisposeFieldValue(&value);
  if (data) DisposeHandle(data);
  DisposeCalcSpec(spec);
  if (opened) CloseRecordCursor(&cursor);
  return result;
}

ErrorNumber PasteResultStep(FileRecord* file) {
  if (file == nullptr) return kStepFailedSilently;
  const ErrorNumber entered = EnterTargetField(file);
  if (entered != kNoError) return entered;
  Handle spec = nullptr;
  // The edit is tested first, so no formula is loaded, and none needs freeing, when there is no
  // field to paste into.
  if (!WritableFieldEdit() ||
      !LoadStepCalc(file, S.scriptKey, StepParams(&S.currentStep), &spec))
    return kStepDataMissing;
  // A copy, so that changing its type below affects the evaluation and not the active edit. For a
  // number field the result is evaluated as text and inserted at the selection.
  FieldRef field = Edit.field;
  const bool container = field.definition.type == kContainerResult;
  // Anything but a container is pasted as text over the selection.
  if (!container) field.definition.type = kTextResult;
  RecordCursor* cursor = nullptr;
  Boolean opened = 0;
  ErrorNumber result = OpenStepFieldCursor(file, &field, 1, &cursor, &opened);
  if (result != kNoError) {
    DisposeCalcSpec(spec);
    return result;
  }
  Handle data = NewHandle(0);
  FieldValue value;
  InitFieldValue(nullptr, data, 0, &value);
  EvaluateStepCalc(&value, &field, spec, cursor);
  if (container) {
    FieldRef target = Edit.field;
    // A container has no text selection, so its value is written to the field itself, through the
    // edit's own cursor when there is one and the opened cursor otherwise.
    result = WriteStepField(file, &target, Edit.cursor != nullptr ? Edit.cursor : cursor, &value);
  } else {
    result = PasteIntoActiveField(&value);
  }
  DisposeFieldValue(&value);
  if (data) DisposeHandle(data);
  DisposeCalcSpec(spec);
  if (opened) CloseRecordCursor(&cursor);
  return result;
}

ErrorNumber PasteLiteralStep(FileRecord* file) {
  if (file == nullptr) return kStepFailedSilently;
  const ErrorNumber entered = EnterTargetField(file);
  if (entered != kNoError) return entered;
  if (!WritableFieldEdit()) return kStepDataMissing;
  Handle text = nullptr;
  if (!LoadStepData(file, S.scriptKey, StepParams(&S.currentStep), &text)) return kStepDataMissing;
  FieldValue value;
  // The loaded handle serves directly as the value's data, with its size as the length, so it must
  // outlive the paste and is freed last.
  InitFieldValue(nullptr, text, int32_t(GetHandleSize(text)), &value);
  const ErrorNumber result = PasteIntoActiveField(&value);
  DisposeFieldValue(&value);
  DisposeHandle(text);
  return result;
}

ErrorNumber DeletePortalRowStep(FileRecord* file) {
  if (file == nullptr) return kStepFailedSilently;
  KeyMap held;
  GetKeys(held);
  // The question is asked only when the step allows dialogs and Shift is up; holding Shift deletes
  // without asking.
  const bool ask = !(S.currentStep.options & kStepNoDialog) && held[kShiftKeyByte] == 0;
  DeleteRecordCommand(file, ask, 1);
  return kNoError;  // the command shows its own errors
}

ErrorNumber CopyRecordStep(FileRecord* file, Boolean allRecords) {
  if (file == nullptr) return kStepFailedSilently;
  CopyRecordsAsText(file, allRecords);
  return kNoError;
}

ErrorNumber BeepStep() {
  SysBeep(0);
  return kNoError;
}

ErrorNumber FlushCacheStep() {
  DbFlushBuffers();
  return kNoError;
}
