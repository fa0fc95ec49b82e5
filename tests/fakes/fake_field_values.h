// Field values of test records: stored texts by file, field key and repetition, compiled
// formulas of calculation fields (evaluated by the real evaluator, behind the stack guard),
// summary texts, and a switch for "no related record" (which related cursors answer too).
#pragma once

#include <cstdint>
#include <string>

struct FileRecord;

namespace fakes {
void ResetFieldValues();
void SetStoredValue(FileRecord* file, const std::string& fieldKey, int16_t repetition,
                    const std::string& value);
void SetCalculationCode(FileRecord* file, const std::string& fieldKey, const std::string& byteCode,
                        bool alwaysEvaluate);
void SetSummaryText(FileRecord* file, const std::string& fieldKey, const std::string& text);
// Related fields read as if the current record had no related record (101).
void SetNoRelatedRecord(bool none);
// The stack a reading may use, counted from the outermost read (the guard refuses below
// 6144 bytes left); and how often the guard refused.
void SetStackBudget(int32_t bytes);
int32_t StackGuardRefusals();
// Values read (GetFieldValue calls) since the last reset.
int32_t FieldValueReads();
}  // namespace fakes
