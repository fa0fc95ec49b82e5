// If, Case and Choose with their status rules, IsEmpty and IsValid.
#include <cstring>

#include "evaluator_internal.h"
#include "number_utils.h"

using namespace calc_status;
namespace ck = calc_kind;

namespace {

// Ranks the statuses as value, empty, invalid, so a constant with an empty gives empty, and only
// two constants stay constant. This is the order CombineStatus uses, applied to statuses picked by
// the caller.
uint8_t Combined(const CalcStack* stack, uint8_t left, uint8_t right) {
  if (stack->alwaysEvaluate) return kValue;
  if (left == kValue || right == kValue) return kValue;
  if (left == kEmpty || right == kEmpty) return kEmpty;
  if (left == kInvalid || right == kInvalid) return kInvalid;
  return left;
}

// Converts the entry in place, so the caller sees the converted status afterwards. Unreadable text
// counts as false, and so does a tiny number such as 1e-12.
Boolean TestIsTrue(EvalContext* c, CalcValue* entry) {
  CalcToNumber(&c->stack, entry);
  ZeroIfNearlyZero(entry);
  return entry->payload.number != 0;
}

void IfHandler(EvalContext* c, uint8_t) {
  CalcStack* stack = &c->stack;
  CalcValue& test = Argument(c, 1, 3);
  CalcValue& one = Argument(c, 2, 3);
  CalcValue& two = Argument(c, 3, 3);
  Boolean which = TestIsTrue(c, &test);
  CalcValue& chosen = which ? one : two;
  CalcValue& other = which ? two : one;
  uint8_t t = test.status, s = chosen.status, o = other.status;
  uint8_t status;
  // An empty result stays empty here, although Combined would turn a value test and an empty
  // result into kValue.
  if (t == kValue && s == kEmpty)
    status = kEmpty;
  else if (t == kConstant && s == kConstant)
    status = o;
  else
    status = Combined(stack, t, s);
  // Both entries are freed before the copy because CopyCalcValue overwrites the test's slot
  // without disposing it.
  DisposeCalcValue(&other);
  DisposeCalcValue(&test);
  CopyCalcValue(&test, &chosen);
  // The handle now belongs to the test's slot. Lowering top frees nothing, so the entries above it
  // must own no handle by then.
  chosen.hasHandle = 0;
  test.status = status;
  stack->top = int16_t(stack->top - 2);
}

int16_t MarkerBelowTop(EvalContext* c) {
  int16_t i = c->stack.top;
  while (i >= 1 && CalcEntry(&c->stack, i).status != kMarker) --i;
  // The search ends at 0 when no marker exists, which is why the callers return on an index below
  // 1.
  if (i < 1) c->failed = true;
  return i;
}

// The selected argument (0: none) goes into the marker's entry; the others are disposed.
void KeepSelected(EvalContext* c, int16_t marker, int16_t selected) {
  CalcStack* stack = &c->stack;
  CalcValue& slot = CalcEntry(stack, marker);
  if (selected > marker) {
    CopyCalcValue(&slot, &CalcEntry(stack, selected));
    // Without this, the popping loop below would free the handle that the slot has just taken
    // over.
    CalcEntry(stack, selected).hasHandle = 0;
    if (slot.status == kConstant) slot.status = kValue;
  } else {
    SetCalcNumber(&slot, 0, 0, kEmpty);
  }
  while (stack->top > marker) PopCalcValue(stack);
}

void CaseHandler(EvalContext* c, uint8_t) {
  int16_t marker = MarkerBelowTop(c);
  if (marker < 1) return;
  int16_t n = int16_t(c->stack.top - marker), selected = 0;
  // Tests and results alternate. With five arguments the tests are 1 and 3, their results 2 and 4,
  // and argument 5 is the default; with four there is no default, and the result is empty when no
  // test is true. Tests after the first true one are not converted.
  for (int16_t i = 1; i + 1 <= n; i = int16_t(i + 2)) {
    if (TestIsTrue(c, &CalcEntry(&c->stack, int16_t(marker + i)))) {
      selected = int16_t(marker + i + 1);
      break;
    }
  }
  if (!selected && (n % 2) == 1) selected = int16_t(marker + n);
  KeepSelected(c, marker, selected);
}

void ChooseHandler(EvalContext* c, uint8_t) {
  int16_t marker = MarkerBelowTop(c);
  if (marker < 1) return;
  if (c->stack.top == marker) {
    c->failed = true;
    return;
  }
  CalcValue& test = CalcEntry(&c->stack, int16_t(marker + 1));
  CalcToNumber(&c->stack, &test);
  int16_t selected = 0;
  double t = test.payload.number;
  if (t >= 0) {
    int32_t k = IntegerPartToLong(t);
    // Choices start two above the marker. With the marker at 3 and top at 7 there are three, so k
    // = 1 selects entry 6 and k = 3 selects nothing.
    if (k >= 0 && k < c->stack.top - marker - 1) selected = int16_t(marker + 2 + k);
  }
  KeepSelected(c, marker, selected);
}

void IsEmptyHandler(EvalContext* c, uint8_t) {
  CalcValue& x = CalcTop(&c->stack);
  // Status and content must both be empty, so a zero-length text with status kValue is not empty.
  Boolean empty = (x.status == kEmpty || x.status == kInvalid) &&
                  (x.hasHandle ? CalcTextLength(&x) == 0 : x.payload.number == 0);
  SetCalcNumber(&x, empty ? 1 : 0, ck::kNumber, kValue);
}

void IsValidHandler(EvalContext* c, uint8_t) {
  CalcValue& x = CalcTop(&c->stack);
  // An untyped entry (kind 0) is not valid, whatever its status.
  Boolean valid = !(x.status == kInvalid || x.kind == 0);
  SetCalcNumber(&x, valid ? 1 : 0, ck::kNumber, kValue);
}

}  // namespace

CalcHandler ChoiceFunctionHandler(uint8_t opcode) {
  switch (opcode) {
    case 32: return CaseHandler;
    case 33: return ChooseHandler;
    case 50: return IfHandler;
    case 52: return IsEmptyHandler;
    case 53: return IsValidHandler;
    case 87: return StatusFlagHandler;
    default: return nullptr;
  }
}
