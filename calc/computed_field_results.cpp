// The record layer's one way to the value of a field it does not store: an unstored
// calculation is evaluated here on every read; a summary is computed over the found set
// (or read from the summary cache).
#include <cstring>

#include "computed_fields.h"
#include "field_dependencies.h"
#include "field_values.h"
#include "formula_evaluator.h"
#include "kind_keys.h"
#include "order_tree.h"
#include "record_cursors.h"
#include "record_layer_services.h"
#include "structure_catalog.h"
#include "summaries.h"
#include "tb_memory.h"

namespace {
// Below this much stack a calculation is not evaluated: calculations reading related
// calculations could otherwise recurse without end.
constexpr uint16_t kCalculationStackNeed = 0x1800;
}  // namespace

int16_t ComputeFieldResult(RecordCursor* cursor, FieldRef* field, int16_t summaryPart,
                           uint8_t summaryMode, FieldValue* value) {
  value->holder = field->holder;
  value->length = 0;
  if (value->text != nullptr) value->text[0] = 0;
  if (field->definition.kind == kFieldKindSummary) {
    FileRecord* file = GetCursorFile(cursor);
    if (file == nullptr) return 0;
    unsigned char id[256];
    GetCursorRecordId(cursor, id);
    uint8_t tree = cursor->walks != nullptr ? cursor->walks->treeCursor : kNoOrderTreeSlot;
    Str255 text;
    ComputeSummary(file, id, field->fieldKey, summaryPart, text, summaryMode, field->definition.type, tree);
    value->length = text[0];
    if (value->text != nullptr) std::memcpy(value->text, text, size_t(text[0]) + 1);
    if (value->data != nullptr) {
      SetHandleSize(value->data, text[0]);
      if (text[0] > 0) std::memcpy(*value->data, text + 1, text[0]);
    }
    return 0;
  }
  if (StackSpace() < kCalculationStackNeed) return 2;
  // Repetitions after the first of a calculation that gives one value for all are empty.
  if (field->repetition > 1 && field->holder &&
      IsFixedRepetitionField(field->holder, field->fieldKey))
    return 0;
  Handle code = nullptr;
  int32_t size = GetFieldFormula(field->holder, field->fieldKey, CalculationFormulaKey, &code);
  if (size <= 0) {
    if (code != nullptr) DisposeHandle(code);
    return -1;
  }
  Boolean always = (field->definition.entryOptions & kCalculationOptionBit) != 0;
  EvaluateFormula(cursor, field, value, code, nullptr, always, false, true, false);
  DisposeHandle(code);
  return 0;
}
