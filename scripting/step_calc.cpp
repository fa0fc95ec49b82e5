// Loading and evaluating the calculation of a step.
#include "step_calc.h"

#include <cstring>

#include "stored_calcs.h"
#include "edit_session.h"
#include "field_values.h"
#include "file_record.h"
#include "formula_evaluator.h"
#include "record_cursors.h"
#include "structure_catalog.h"
#include "script_engine.h"
#include "step_data.h"
#include "step_dispatch.h"
#include "tb_memory.h"

namespace {

constexpr uint8_t kNumberResult = 2;
constexpr uint8_t kContainerType = 5;
constexpr ErrorNumber kNoSuchField = 102, kContainerField = 408, kNoRelatedRecord = 101;

RecordCursor* CurrentCursor(FileRecord* file) {
  return file->mode == kFindMode ? file->requestCursor : file->recordCursor;
}

bool SameId(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// The file holds a field edit (a field or a whole portal row).
bool EditsField(const FileRecord* file) {
  return file != nullptr && EditOwner == file && EditKind == kEditKindField;
}

}  // namespace

// Starts from the file's own cursor with nothing to close and replaces that answer when a better
// cursor is found. A failure leaves these first values in place, so after an error the caller has
// nothing to close.
ErrorNumber OpenStepFieldCursor(FileRecord* file, FieldRef* field, Boolean force,
                                RecordCursor** cursor, Boolean* opened) {
  *cursor = CurrentCursor(file);
  *opened = 0;
  const bool related = field->relationshipId[0] != 0;
  if (!related && !force) return kNoError;
  if (field->definition.kind != kFieldKindGlobal && *cursor != nullptr &&
      IsRequestCursor(*cursor))
    return kNoError;
  // The row of a portal being edited, when the portal shows the field's relationship.
  FileRecord* base = field->base != nullptr ? field->base : file;
  const bool editHere = EditsField(base);
  // Related rows count from 1. While row 3 of a portal on the field's relationship is being
  // edited, row 3 is opened; with no such portal, row 1.
  int32_t row = 1;
  if (editHere && Edit.portal.objectIndex >= 0 && Edit.portal.currentRow > 0 &&
      SameId(Edit.portal.object.portal.relationshipId, field->relationshipId))
    row = Edit.portal.currentRow;
  // The row's own related record, open while the row is edited.
  if (editHere && Edit.portalRowCursor != nullptr) {
    unsigned char id[256];
    GetCursorRelationshipId(Edit.portalRowCursor, id);
    // A forced call takes the row's cursor without comparing ids, because EvaluateStepCondition
    // passes a field whose relationship id is empty.
    if (force || SameId(id, field->relationshipId)) {
      *cursor = Edit.portalRowCursor;
      return kNoError;
    }
  }
  // A forced call for an unrelated field gets here when no portal row is open; the file's own
  // cursor stays the answer.
  if (!related) return kNoError;
  RecordCursor* relatedCursor = nullptr;
  const int16_t result = OpenRelatedCursor(*cursor, field->relationshipId, row, &relatedCursor);
  // A cursor that came with another error is closed here, since opened stays 0 and the caller
  // would not do it. No cursor and no error becomes -1, so a related record that was not opened is
  // not reported as success.
  if (relatedCursor == nullptr || (result != 0 && result != kNoRelatedRecord)) {
    if (relatedCursor != nullptr) CloseRecordCursor(&relatedCursor);
    return result != 0 ? result : kStepFailedSilently;
  }
  *cursor = relatedCursor;
  *opened = 1;
  return kNoError;
}

ErrorNumber GetStepFieldText(const unsigned char* fieldRefKey, FileRecord* file,
                             unsigned char* text, Handle data) {
  if (text != nullptr) text[0] = 0;
  FieldRef field{};
  if (fieldRefKey == nullptr || fieldRefKey[0] == 0 || file == nullptr ||
      !FieldRefFromKey(file, fieldRefKey, &field))
    return kNoSuchField;
  if (field.definition.type == kContainerType) return kContainerField;
  RecordCursor* cursor = nullptr;
  Boolean opened = 0;
  ErrorNumber result = OpenStepFieldCursor(file, &field, 0, &cursor, &opened);
  if (result != kNoError) return result;
  FieldValue value;
  // A data handle takes precedence over text, which then stays empty.
  InitFieldValue(data ? nullptr : text, data, 0, &value);
  result = GetFieldValue(cursor, &field, &value);
  DisposeFieldValue(&value);
  if (opened) CloseRecordCursor(&cursor);
  return result;
}

// Walks the bytes once and gathers the digits: "a-12b3" gives -123, "12-3" gives 123 because its
// minus comes after a digit, "1.5" gives 15, and a text without digits gives 0.
int32_t StringToLongDigits(const unsigned char* text, int32_t length) {
  int64_t number = 0;
  bool digits = false, negative = false;
  for (int32_t i = 0; i < length; ++i) {
    const unsigned char c = text[i];
    if (c == '-' && !digits) negative = true;
    if (c < '0' || c > '9') continue;
    digits = true;
    // Past the range of a long the number stays at its limit.
    if (number < 0x80000000LL) number = number * 10 + (c - '0');
  }
  if (negative) number = -number;
  // The sum is 64 bits wide, so 9999999999 is held whole and cut to 2147483647 here. The sign is
  // applied first, which lets -2147483648 through unchanged.
  if (number > 0x7FFFFFFFLL) number = 0x7FFFFFFFLL;
  if (number < -0x80000000LL) number = -0x80000000LL;
  return int32_t(number);
}

int32_t StepNumberFromField(const unsigned char* fieldRefKey, FileRecord* file,
                            ErrorNumber* error) {
  Str255 text;
  *error = GetStepFieldText(fieldRefKey, file, text, nullptr);
  return *error == kNoError ? StringToLongDigits(text + 1, text[0]) : 0;
}

Boolean LoadStepCalc(FileRecord* file, const unsigned char* scriptKey,
                     const unsigned char* dataKey, Handle* spec) {
  *spec = nullptr;
  Handle block = nullptr;
  if (!LoadStepData(file, scriptKey, dataKey, &block)) return 0;
  *spec = UnpackCalcSpec(block);
  // The unpacked calculation is a handle of its own, so the stored block is released whether or
  // not unpacking worked.
  DisposeHandle(block);
  return *spec != nullptr;
}

void EvaluateStepCalc(FieldValue* value, FieldRef* field, Handle spec, RecordCursor* cursor) {
  const CalcSpec* s = reinterpret_cast<const CalcSpec*>(*spec);
  EvaluateFormula(cursor, field, value, s->byteCode, nullptr, 0, 0, 1, 0);
}

ErrorNumber EvaluateStepCondition(FileRecord* file, Boolean* truth) {
  *truth = 0;
  Handle spec = nullptr;
  if (file == nullptr ||
      !LoadStepCalc(file, ScriptEngine.scriptKey, StepParams(&ScriptEngine.currentStep), &spec))
    return kStepDataMissing;
  // No real field receives the result, so one is made up: a number with one repetition. As it is
  // not a global field, OpenStepFieldCursor keeps the find request cursor in Find mode. Its
  // relationship id is empty, so an edited portal row is considered only because the call below
  // sets force.
  FieldRef field{};
  field.holder = field.base = file;
  field.repetition = 1;
  field.definition.kind = kFieldKindUnstoredCalculation;
  field.definition.type = kNumberResult;
  field.definition.access = 1;
  field.definition.repetitions = 1;
  RecordCursor* cursor = nullptr;
  Boolean opened = 0;
  const ErrorNumber opening = OpenStepFieldCursor(file, &field, 1, &cursor, &opened);
  if (opening != kNoError) {
    DisposeCalcSpec(spec);
    return opening;
  }
  Handle data = NewHandle(0);
  FieldValue value;
  InitFieldValue(nullptr, data, 0, &value);
  EvaluateStepCalc(&value, &field, spec, cursor);
  *truth = CalcResultIsTrue(&value);
  DisposeFieldValue(&value);
  if (data) DisposeHandle(data);
  if (opened) CloseRecordCursor(&cursor);
  DisposeCalcSpec(spec);
  return kNoError;
}
