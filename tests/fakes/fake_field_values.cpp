/*
 * Answers field reads for tests from in-memory tables held in one shared state. FieldRefFromKey
 * turns a packed key into a field reference, and GetFieldValue then tries its answers in a fixed
 * order: access refusal, summary text, missing related record, calculation, stored text.
 * Calculations run through EvaluateFormula, which can come back into GetFieldValue for the fields
 * a formula reads, so the nesting depth and the stack guard live in the shared state. Tests fill
 * the tables first, under the same holder file and length-prefixed key that the reference will
 * carry.
 */
#include "fake_field_values.h"

#include <cstring>
#include <map>
#include <tuple>

#include "error_numbers.h"
#include "field_values.h"
#include "formula_evaluator.h"
#include "record_cursors.h"
#include "record_cursors_internal.h"
#include "relationships.h"
#include "tb_memory.h"

namespace {

using Key = std::tuple<FileRecord*, std::string, int16_t>;

struct Calculation {
  std::string code;
  bool alwaysEvaluate;
};

struct State {
  std::map<Key, std::string> stored;
  std::map<std::pair<FileRecord*, std::string>, Calculation> calculations;
  std::map<std::pair<FileRecord*, std::string>, std::string> summaries;
  bool noRelatedRecord = false;
  int32_t budget = 256 * 1024;
  int32_t refusals = 0;
  int32_t reads = 0;
  // Calculations now being evaluated, one inside another; at 0 the next calculation read counts as
  // the outermost and measures the stack afresh.
  int depth = 0;
  bool guardTripped = false;  // the stack guard refused a read within this evaluation
  // Address of a local in the outermost calculation read, meaningful only while that read is
  // running.
  const char* base = nullptr;
};

State& S() {
  static State state;
  return state;
}

// Keys as the tests give them: the length byte, then the bytes.
std::string KeyText(const uint8_t* key) {
  return std::string(reinterpret_cast<const char*>(key), size_t(key[0]) + 1);
}

// A handle target wins over a text buffer, and only the text buffer cuts the value, at 255 bytes.
// An exactSize handle is also shrunk: 3 bytes put into a 10-byte handle leave it 3 bytes long. If
// the handle stays too small after resizing, nothing is copied and the length keeps the 0 its
// callers set.
void PutValue(FieldValue* value, const std::string& text) {
  int32_t n = int32_t(text.size());
  if (value->data) {
    if (GetHandleSize(value->data) < n || value->exactSize) MemSetHandleSize(value->data, n);
    if (GetHandleSize(value->data) < n) return;
    if (n) std::memcpy(*value->data, text.data(), size_t(n));
    value->length = n;
  } else if (value->text) {
    if (n > 255) n = 255;
    value->text[0] = uint8_t(n);
    std::memcpy(value->text + 1, text.data(), size_t(n));
    value->length = n;
  }
}

}  // namespace

namespace fakes {
// Replaces the whole state, so the stack budget returns to 256 KB and the counters to zero; a
// budget must be set after the reset.
void ResetFieldValues() { S() = State{}; }
void SetStoredValue(FileRecord* file, const std::string& fieldKey, int16_t repetition,
                    const std::string& value) {
  S().stored[Key{file, fieldKey, repetition}] = value;
}
void SetCalculationCode(FileRecord* file, const std::string& fieldKey, const std::string& byteCode,
                        bool alwaysEvaluate) {
  S().calculations[{file, fieldKey}] = Calculation{byteCode, alwaysEvaluate};
}
void SetSummaryText(FileRecord* file, const std::string& fieldKey, const std::string& text) {
  S().summaries[{file, fieldKey}] = text;
}
void SetNoRelatedRecord(bool none) { S().noRelatedRecord = none; }
void SetStackBudget(int32_t bytes) { S().budget = bytes; }
int32_t StackGuardRefusals() { return S().refusals; }
int32_t FieldValueReads() { return S().reads; }
}  // namespace fakes

Boolean FieldRefFromKey(FileRecord* base, ConstStr255Param key, FieldRef* ref) {
  std::memset(ref, 0, sizeof *ref);
  ref->base = base;
  ref->holder = base;
  Str255 relationshipId = {0}, fieldKey = {0};
  int16_t repetition = 1;
  SplitFieldRefKey(key, relationshipId, fieldKey, &repetition);
  // Checked before the copies below, which move the length byte and at most five more bytes.
  if (relationshipId[0] > 5 || fieldKey[0] > 5) return false;
  std::memcpy(ref->relationshipId, relationshipId, size_t(relationshipId[0]) + 1);
  std::memcpy(ref->fieldKey, fieldKey, size_t(fieldKey[0]) + 1);
  ref->repetition = repetition;
  if (fieldKey[0] == 0) return false;
  if (relationshipId[0] > 0) {
    FileRecord* related = nullptr;
    if (!GetRelatedFile(base, relationshipId, true, &related)) return false;
    ref->holder = related;
  }
  ReadFieldDefinition(ref->holder, fieldKey, &ref->definition);
  // A field not marked repeating has one repetition whatever its definition stores, so a key
  // asking for repetition 2 of it is refused below.
  if (!(ref->definition.entryOptions & kEntryRepeating)) ref->definition.repetitions = 1;
  return ref->definition.kind != 0 && repetition >= 1 && repetition <= ref->definition.repetitions;
}

Boolean SetFieldRefRepetition(FieldRef* ref, int16_t repetition) {
  int16_t last = (ref->definition.entryOptions & kEntryRepeating) ? ref->definition.repetitions : 1;
  if (repetition < 1 || repetition > last) return false;
  ref->repetition = repetition;
  return true;
}

void InitFieldValue(StringPtr text, Handle data, int32_t length, FieldValue* value) {
  std::memset(value, 0, sizeof *value);
  value->text = text;
  value->data = data;
  value->length = length;
  // Length 0 also empties the caller's buffer; with any other length the buffer's present content
  // is left as the value.
  if (text && length == 0) text[0] = 0;
  value->exactSize = 1;
  value->runsInMemoryOrder = 1;
  value->paraInMemoryOrder = 1;
}

// Frees only the style handles. The text buffer and data handle stay with the caller, and clearing
// the pointers keeps a second call from freeing them again.
void DisposeFieldValue(FieldValue* value) {
  if (value->styleRuns) DisposeHandle(value->styleRuns);
  if (value->paraStyle) DisposeHandle(value->paraStyle);
  value->styleRuns = value->paraStyle = nullptr;
  value->styleMask = 0;
}

// A summary without a set text still succeeds, with length 0 and the target's old bytes untouched.
ErrorNumber GetSummaryValue(RecordCursor*, FieldRef* ref, int16_t, int16_t, FieldValue* value) {
  value->length = 0;
  value->holder = ref->holder;
  auto it = S().summaries.find({ref->holder, KeyText(ref->fieldKey)});
  if (it != S().summaries.end()) PutValue(value, it->second);
  return 0;
}

ErrorNumber GetFieldValue(RecordCursor* cursor, FieldRef* ref, FieldValue* value) {
  State& s = S();
  ++s.reads;
  value->length = 0;
  value->holder = ref->holder;
  if (ref->definition.access == 0) return 202;
  if (ref->definition.kind == kFieldKindSummary) return GetSummaryValue(cursor, ref, -1, 0, value);
  // Global fields pass this test, so they still answer when there is no related record.
  if (ref->relationshipId[0] && s.noRelatedRecord && ref->definition.kind != kFieldKindGlobal)
    return 101;
  auto calc = s.calculations.find({ref->holder, KeyText(ref->fieldKey)});
  if (calc != s.calculations.end()) {
    char here;
    if (s.depth == 0) {
      s.base = &here;
      s.guardTripped = false;
    }
    // Once the guard has refused, a calculation that reads itself several times is refused
    // at every level from then on; otherwise its fan-out grows exponentially with depth.
    if (s.guardTripped) return 2;
    // Assumes a stack growing towards lower addresses, so base minus here is the stack used. With
    // the default 262144 bytes, a read is refused once more than 256000 are in use.
    if (s.budget - (s.base - &here) < 0x1800) {
      ++s.refusals;
      s.guardTripped = true;
      return 2;
    }
    // The evaluator takes its code in a handle, so each evaluation gets its own copy, disposed of
    // once it returns.
    Handle code = NewHandle(Size(calc->second.code.size()));
    if (!code) return 2;
    if (!calc->second.code.empty())
      std::memcpy(*code, calc->second.code.data(), calc->second.code.size());
    ++s.depth;
    EvaluateFormula(cursor, ref, value, code, nullptr, calc->second.alwaysEvaluate, false, true,
                    false);
    --s.depth;
    DisposeHandle(code);
    return 0;
  }
  // Stored texts are kept per repetition, while a calculation found above serves every repetition
  // of its field. A missing text reads as empty, without an error.
  auto it = s.stored.find(Key{ref->holder, KeyText(ref->fieldKey), ref->repetition});
  if (it != s.stored.end()) PutValue(value, it->second);
  return 0;
}

// Related records of test records are not walked: a related field is read once, on the
// evaluation's own cursor (whose reads answer by file), or not at all without a related record;
// no related list is ever rebuilt.
int16_t OpenRelatedCursor(RecordCursor*, const unsigned char*, int32_t, RecordCursor** cursor) {
  *cursor = nullptr;
  return S().noRelatedRecord ? 101 : 0;
}
Boolean BuildCursorRelatedList(RecordCursor*) { return false; }
