// Evaluating formulas over the test file: fields of every type, repeating fields, a
// calculation field, and the result read back as text.
#pragma once

#include <cstdint>
#include <string>

#include "calc_test_support.h"
#include "fake_field_values.h"
#include "field_values.h"
#include "formula_evaluator.h"
#include "structure_catalog.h"

namespace calc_test {

// Beside the fields of SetUpTestFile: Name (text) 13, Born (date) 14, Start (time) 15,
// Scores (number, 6 repetitions) 16, Words (text, 3 repetitions) 17, Picture (container)
// 18, and the calculations Calc (number) 19 and Other (number) 20.
inline void SetUpEvaluatorFile() {
  SetUpTestFile();
  fakes::ResetFieldValues();
  FileRecord* f = TestFile();
  fakes::AddField(f, "Name", Key(13), 1, 1);
  fakes::AddField(f, "Born", Key(14), 1, 3);
  fakes::AddField(f, "Start", Key(15), 1, 4);
  fakes::AddField(f, "Scores", Key(16), 1, 2);
  fakes::AddField(f, "Words", Key(17), 1, 1);
  fakes::AddField(f, "Picture", Key(18), 1, 5);
  fakes::AddField(f, "Calc", Key(19), 4, 2);
  fakes::AddField(f, "Other", Key(20), 4, 2);
  for (auto [key, reps] : {std::pair{16, 6}, std::pair{17, 3}}) {
    FieldDefinition d;
    Str255 k = {2, 1, uint8_t(key)};
    ReadFieldDefinition(f, k, &d);
    d.entryOptions |= kEntryRepeating;
    d.repetitions = int16_t(reps);
    StoreFieldDefinition(f, k, &d);
  }
}

struct Outcome {
  bool hasValue;
  std::string text;
};

// Runs byte code as the calculated field of the given result type and repetition.
inline Outcome RunCode(const std::string& code, uint8_t resultType = 2, bool alwaysEvaluate = false,
                       int16_t repetition = 1) {
  FieldRef field{};
  field.holder = field.base = TestFile();
  field.fieldKey[0] = 2;
  field.fieldKey[1] = 1;
  field.fieldKey[2] = 19;
  field.repetition = repetition;
  field.definition.kind = kFieldKindUnstoredCalculation;
  field.definition.type = resultType;
  field.definition.access = 1;
  field.definition.repetitions = 10;
  field.definition.entryOptions = kEntryRepeating;
  Handle code_h = HandleOf(code);
  Handle data = NewHandle(0);
  FieldValue value;
  InitFieldValue(nullptr, data, 0, &value);
  EvaluateFormula(nullptr, &field, &value, code_h, nullptr, alwaysEvaluate, false, true, false);
  Outcome out{value.length > 0, std::string(*data, size_t(value.length))};
  DisposeFieldValue(&value);
  DisposeHandle(data);
  DisposeHandle(code_h);
  return out;
}

// "!" and the compiler's error number when the formula does not compile; "" for no value.
inline std::string Eval(const std::string& formula, uint8_t resultType = 2,
                        bool alwaysEvaluate = false, int16_t repetition = 1) {
  Compiled c = Compile(formula);
  if (!c.ok) return "!" + std::to_string(c.error);
  return RunCode(c.code, resultType, alwaysEvaluate, repetition).text;
}

inline bool HasValue(const std::string& formula, bool alwaysEvaluate = false) {
  Compiled c = Compile(formula);
  return c.ok && RunCode(c.code, 2, alwaysEvaluate).hasValue;
}

}  // namespace calc_test
