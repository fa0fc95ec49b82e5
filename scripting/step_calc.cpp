// Loading and evaluating the calculation of a step.
#include "step_calc.h"

#include <cstring>

#include "calc_spec.h"
#include "field_values.h"
#include "file_record.h"
#include "formula_evaluator.h"
#include "script_engine.h"
#include "step_data.h"
#include "step_dispatch.h"
#include "tb_memory.h"

namespace {

constexpr uint8_t kNumberResult = 2;

}  // namespace

Boolean LoadStepCalc(FileRecord* file, const unsigned char* scriptKey,
                     const unsigned char* dataKey, Handle* spec) {
  *spec = nullptr;
  Handle block = nullptr;
  if (!LoadStepData(file, scriptKey, dataKey, &block)) return 0;
  *spec = UnpackCalcSpec(block);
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
  FieldRef field{};
  field.holder = field.base = file;
  field.repetition = 1;
  field.definition.kind = kFieldKindUnstoredCalculation;
  field.definition.type = kNumberResult;
  field.definition.access = 1;
  field.definition.repetitions = 1;
  RecordCursor* cursor = file->mode == kFindMode ? file->requestCursor : file->recordCursor;
  Handle data = NewHandle(0);
  FieldValue value;
  InitFieldValue(nullptr, data, 0, &value);
  EvaluateStepCalc(&value, &field, spec, cursor);
  *truth = CalcResultIsTrue(&value);
  DisposeFieldValue(&value);
  if (data) DisposeHandle(data);
  DisposeCalcSpec(spec);
  return kNoError;
}
