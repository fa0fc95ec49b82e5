// Evaluations per second: a calculation of a few operators and two functions over 1M
// records, a constant calculation (the evaluator alone), and the same arithmetic written
// directly in C++ as the floor the evaluator is measured against.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "field_values.h"
#include "formula_errors.h"
#include "formula_byte_code.h"
#include "formula_evaluator.h"
#include "intl_formats.h"
#include "tb_memory.h"

// The record layer's field values, standing in over an in-memory table of records: the
// cursor is the index of the current record; fields 1 (A) and 2 (B) are numbers.
namespace {
std::vector<std::string> gA, gB;
}

Boolean FieldRefFromKey(FileRecord* base, ConstStr255Param key, FieldRef* ref) {
  std::memset(ref, 0, sizeof *ref);
  ref->holder = ref->base = base;
  if (key[0] != 2) return false;
  std::memcpy(ref->fieldKey, key, 3);
  ref->repetition = 1;
  ref->definition.kind = kFieldKindStored;
  ref->definition.type = 2;
  ref->definition.access = 1;
  ref->definition.repetitions = 1;
  return true;
}
Boolean SetFieldRefRepetition(FieldRef* ref, int16_t repetition) {
  if (repetition != 1) return false;
  ref->repetition = 1;
  return true;
}
void InitFieldValue(StringPtr text, Handle data, int32_t length, FieldValue* value) {
  std::memset(value, 0, sizeof *value);
  value->text = text;
  value->data = data;
  value->length = length;
  value->exactSize = 1;
}
void DisposeFieldValue(FieldValue*) {}
ErrorNumber GetFieldValue(RecordCursor* cursor, FieldRef* ref, FieldValue* value) {
  size_t record = reinterpret_cast<size_t>(cursor);
  const std::string& v = ref->fieldKey[2] == 1 ? gA[record] : gB[record];
  value->holder = ref->holder;
  if (MemGetHandleSize(value->data) < Size(v.size())) MemSetHandleSize(value->data, Size(v.size()));
  std::memcpy(*value->data, v.data(), v.size());
  value->length = int32_t(v.size());
  return 0;
}
// The record layer writes fields through it; defined beside the real GetFieldValue, so the
// stand-in keeps that file out of the link.
int16_t CursorForField(RecordCursor* cursor, const FieldRef*, RecordCursor** fieldCursor) {
  *fieldCursor = cursor;
  return 0;
}
// The rest of the field references' unit, which the evaluator's other services reach.
Boolean FieldRefFromParts(FileRecord* base, const unsigned char*, const unsigned char* key,
                          FieldRef* ref) {
  return FieldRefFromKey(base, key, ref);
}
void FieldStorageKey(const FieldRef* ref, const RecordCursor*, unsigned char* key) {
  std::memcpy(key, ref->fieldKey, 3);
}
void CopyFieldValue(const FieldValue* source, FieldValue* destination) { *destination = *source; }
void SetFieldValueHook(RecordCursor*, Boolean, FieldValueHook) {}
void XlatFieldValueForFile(FieldValue*, Boolean, uint8_t, FileRecord*) {}
ErrorNumber GetSummaryValue(RecordCursor*, FieldRef*, int16_t, int16_t, FieldValue* value) {
  value->length = 0;
  return 0;
}

namespace {

std::string Num(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  std::string code(1, char(op::kNumber));
  for (int i = 7; i >= 0; --i) code += char((bits >> (8 * i)) & 0xFF);
  return code;
}
std::string Field(uint8_t n) { return std::string{char(op::kField), 2, 1, char(n)}; }

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Runs code over count records (cursor = record index, or 0 for all); returns the seconds.
// digest: when given, an FNV-1a digest of every result's bytes (results compared across builds).
double Run(const std::string& program, size_t count, bool overRecords, size_t* produced,
           uint32_t* digest = nullptr) {
  Handle code = NewHandle(Size(program.size()));
  std::memcpy(*code, program.data(), program.size());
  Handle data = NewHandle(64);
  FieldRef field{};
  field.repetition = 1;
  field.definition.kind = kFieldKindUnstoredCalculation;
  field.definition.type = 2;
  field.definition.access = 1;
  field.definition.repetitions = 1;
  auto start = std::chrono::steady_clock::now();
  size_t bytes = 0;
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < count; ++i) {
    FieldValue value;
    InitFieldValue(nullptr, data, 0, &value);
    value.exactSize = 0;
    EvaluateFormula(reinterpret_cast<RecordCursor*>(overRecords ? i : 0), &field, &value, code,
                    nullptr, false, false, true, false);
    bytes += size_t(value.length);
    if (digest) {
      for (int32_t k = 0; k < value.length; ++k)
        hash = (hash ^ uint8_t((*data)[k])) * 16777619u;
      hash = (hash ^ 0xFFu) * 16777619u;  // the end of one result
    }
  }
  double s = Seconds(start);
  *produced = bytes;
  if (digest) *digest = hash;
  DisposeHandle(data);
  DisposeHandle(code);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  size_t records = argc > 1 ? size_t(std::atol(argv[1])) : 1000000;
  LoadSystemFormats();
  gA.resize(records);
  gB.resize(records);
  for (size_t i = 0; i < records; ++i) {
    gA[i] = std::to_string(i % 1000) + "." + std::to_string(i % 97);
    gB[i] = std::to_string((i * 7) % 5000);
  }
  // Round(Abs(A * 1.5 - B) + 3; 2)
  std::string calc = Field(1) + Num(1.5) + char(op::kMultiply) + Field(2) + char(op::kSubtract) +
                     char(29) + Num(3) + char(op::kAdd) + Num(2) + char(82);
  // 1 + 2 * 3 - 4
  std::string simple = Num(1) + Num(2) + Num(3) + char(op::kMultiply) + char(op::kAdd) + Num(4) +
                       char(op::kSubtract);
  size_t bytes = 0;
  if (argc > 2 && std::strcmp(argv[2], "alone") == 0) {  // for profiling
    double t = Run(simple, records, false, &bytes);
    std::printf("evaluator alone: %.0f evaluations/s\n", double(records) / t);
    return 0;
  }
  uint32_t digest = 0;
  double s = Run(calc, records, true, &bytes, &digest);
  std::printf("Round(Abs(A * 1.5 - B) + 3; 2) over %zu records: %.3f s, %.0f evaluations/s "
              "(%zu bytes of results, digest %08x)\n",
              records, s, double(records) / s, bytes, unsigned(digest));
  size_t simpleCount = records * 4;
  double t = Run(simple, simpleCount, false, &bytes);
  std::printf("1 + 2 * 3 - 4, evaluator alone: %zu evaluations in %.3f s, %.0f evaluations/s\n",
              simpleCount, t, double(simpleCount) / t);
  // The floor: the same arithmetic in C++ over the same texts, with the text conversions.
  auto start = std::chrono::steady_clock::now();
  double sum = 0;
  char out[64];
  for (size_t i = 0; i < records; ++i) {
    double a = std::strtod(gA[i].c_str(), nullptr), b = std::strtod(gB[i].c_str(), nullptr);
    double r = std::round((std::fabs(a * 1.5 - b) + 3) * 100) / 100;
    sum += std::snprintf(out, sizeof out, "%.15g", r);
  }
  double direct = Seconds(start);
  std::printf("direct C++ (strtod, arithmetic, %%.15g): %.3f s, %.0f per second (%.0f bytes)\n",
              direct, double(records) / direct, sum);
  std::printf("ratio evaluator / direct C++: %.2f\n", s / direct);
  return 0;
}
