// The value stack of one evaluation: CalcValue entries with a kind and a status beside their
// data, and the housekeeping every handler uses (conversions, status combination).
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

namespace calc_kind {
constexpr uint8_t kUntyped = 0;  // status-flag number, argument marker, field key
constexpr uint8_t kText = 1;
constexpr uint8_t kNumber = 2;
constexpr uint8_t kDate = 3;  // payload: day number
constexpr uint8_t kTime = 4;  // payload: seconds
constexpr uint8_t kContainer = 5;
}  // namespace calc_kind

namespace calc_status {
constexpr uint8_t kEmpty = 0;
constexpr uint8_t kValue = 1;     // from data
constexpr uint8_t kConstant = 2;  // from constants only
constexpr uint8_t kInvalid = 3;   // a stored value that does not read, or no related record
constexpr uint8_t kMarker = 4;    // argument-list marker
constexpr uint8_t kFieldAlone = 5;
}  // namespace calc_status

struct CalcValue {
  FileRecord* owner;  // whose formats and language apply
  int16_t codeSet;
  uint8_t hasHandle;  // 1: payload.handle is owned by the entry
  uint8_t kind;
  uint8_t status;
  union {
    double number;
    Handle handle;
  } payload;
};

struct CalcStack {
  FileRecord* owner;
  int16_t codeSet;
  int16_t top;  // entries are numbered from 1; 0 = empty
  int16_t capacity;
  uint8_t error;  // no handle, or a text past the limit: no result
  uint8_t alwaysEvaluate;
  Handle entries;
  CalcValue* entriesPointer;
};

constexpr int32_t kMaxCalcText = 64000;
constexpr int16_t kCalcStackBlock = 25;
constexpr int16_t kCalcStackReserve = 5;

inline CalcValue& CalcEntry(CalcStack* stack, int16_t index) {
  return stack->entriesPointer[index - 1];
}
inline CalcValue& CalcTop(CalcStack* stack) { return CalcEntry(stack, stack->top); }

// creating: allocates count entries; otherwise adds count entries. False when memory runs out.
Boolean GrowCalcStack(CalcStack* stack, int16_t count, Boolean creating);
// Frees every entry's handle; the entries are kept for the next evaluation.
void DisposeCalcStack(CalcStack* stack);
// Frees the entries kept for later evaluations.
void ReleaseSpareCalcStacks();

// Entries of finished evaluations, one block each and still locked, kept for the next ones (a
// calculation is evaluated for every record shown); an evaluation re-entered through a field
// takes another.
struct SpareCalcStacks {
  static constexpr int kCount = 8;
  Handle entries[kCount];
  int count;
};
extern SpareCalcStacks gSpareCalcStacks;

// A new stack of one block (top 0, error 0); the caller has set owner, code set and
// alwaysEvaluate. Inline, as GrowCalcStack and DisposeCalcStack are not: a small formula's
// evaluation costs little more than taking and giving back its stack.
inline Boolean OpenCalcStack(CalcStack* stack) {
  SpareCalcStacks& spare = gSpareCalcStacks;
  if (spare.count == 0) return GrowCalcStack(stack, kCalcStackBlock, true);
  stack->top = 0;
  stack->error = 0;
  stack->capacity = kCalcStackBlock;
  stack->entries = spare.entries[--spare.count];
  stack->entriesPointer = reinterpret_cast<CalcValue*>(*stack->entries);
  return true;
}
// Disposes the stack's entries and gives the stack back (DisposeCalcStack).
inline void CloseCalcStack(CalcStack* stack) {
  SpareCalcStacks& spare = gSpareCalcStacks;
  if (stack->entries == nullptr) return;
  for (int16_t i = 0; i < stack->top; ++i)
    if (stack->entriesPointer[i].hasHandle) {
      DisposeCalcStack(stack);
      return;
    }
  if (stack->capacity != kCalcStackBlock || spare.count == SpareCalcStacks::kCount) {
    DisposeCalcStack(stack);
    return;
  }
  stack->top = 0;
  spare.entries[spare.count++] = stack->entries;  // stays locked
  stack->entries = nullptr;
  stack->entriesPointer = nullptr;
}
void SetTextEntry(CalcStack* stack, CalcValue* entry, uint8_t status);
void DisposeCalcValue(CalcValue* entry);
// The handle moves to the destination: only one of the two may dispose it.
void CopyCalcValue(CalcValue* destination, const CalcValue* source);
void CalcToNumber(CalcStack* stack, CalcValue* entry);
void CalcToText(CalcStack* stack, CalcValue* entry);
// Left (below the top) takes the combined status of left and the top. Inline: every operator
// runs it.
inline void CombineStatus(CalcStack* stack) {
  CalcValue& left = stack->entriesPointer[stack->top - 2];
  uint8_t right = stack->entriesPointer[stack->top - 1].status;
  if (stack->alwaysEvaluate)
    left.status = calc_status::kValue;
  else if (left.status == calc_status::kValue || right == calc_status::kValue)
    left.status = calc_status::kValue;
  else if (left.status == calc_status::kEmpty || right == calc_status::kEmpty)
    left.status = calc_status::kEmpty;
  else if (left.status == calc_status::kInvalid || right == calc_status::kInvalid)
    left.status = calc_status::kInvalid;
}
void ChangeCaseOfEntry(CalcStack* stack, CalcValue* entry, int16_t mode);
Boolean IsNearlyZero(double x);
void ZeroIfNearlyZero(CalcValue* entry);

// An entry's text bytes and length (0 for an entry without a handle).
int32_t CalcTextLength(const CalcValue* entry);
// Puts bytes into the entry as its text (a new handle, the old one freed); a text past the
// limit or a failed allocation sets the error flag and leaves the text empty.
void SetCalcText(CalcStack* stack, CalcValue* entry, const void* bytes, int32_t length,
                 uint8_t status);
// A number entry: no handle, the given kind and status.
void SetCalcNumber(CalcValue* entry, double value, uint8_t kind, uint8_t status);
// The top entry is disposed and popped.
void PopCalcValue(CalcStack* stack);
