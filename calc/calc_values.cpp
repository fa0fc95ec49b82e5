/*
 * Manages the locked block of entries that an evaluation works on and the text handles those
 * entries own. An entry holds either a number or a handle in the same payload, and hasHandle says
 * which, so the conversions free the old content before writing the new. Blocks of finished
 * evaluations wait in gSpareCalcStacks and are taken again uncleared. Failures while setting text
 * are collected in the stack's error flag instead of being returned.
 */
#include "calc_values.h"

#include <cmath>
#include <cstring>

#include "number_text.h"
#include "tb_memory.h"
#include "tb_numbers.h"
#include "tb_text.h"
#include "text_values.h"

using namespace calc_status;

SpareCalcStacks gSpareCalcStacks = {};

void ReleaseSpareCalcStacks() {
  SpareCalcStacks& spare = gSpareCalcStacks;
  while (spare.count > 0) DisposeHandle(spare.entries[--spare.count]);
}

// The block may move when it grows, so a CalcValue reference or pointer obtained before the call
// must be fetched again afterwards.
Boolean GrowCalcStack(CalcStack* stack, int16_t count, Boolean creating) {
  if (creating) {
    stack->top = 0;
    stack->error = 0;
    stack->capacity = 0;
    stack->entriesPointer = nullptr;
    Size size = Size(count) * Size(sizeof(CalcValue));
    // Only stacks of one block are kept (see DisposeCalcStack).
    SpareCalcStacks& spare = gSpareCalcStacks;
    if (count == kCalcStackBlock && spare.count > 0) {
      stack->entries = spare.entries[--spare.count];
      stack->capacity = count;
      stack->entriesPointer = reinterpret_cast<CalcValue*>(*stack->entries);
      return true;
    }
    stack->entries = NewHandleClear(size);
    if (!stack->entries) return false;
  } else {
    // Keeps capacity within int16_t: with a count of 25, a capacity of 32700 may still grow, but
    // 32725 is refused. Nothing has been unlocked yet, so there is nothing to restore.
    if (int32_t(stack->capacity) + count > 0x7FFF - kCalcStackBlock) return false;
    HUnlock(stack->entries);
    Size newSize = Size(stack->capacity + count) * Size(sizeof(CalcValue));
    if (MemSetHandleSize(stack->entries, newSize) != 0) {
      // Capacity and entriesPointer keep their earlier values, so the block has to be locked again
      // before anyone uses them.
      HLock(stack->entries);
      return false;
    }
  }
  stack->capacity = int16_t(stack->capacity + count);
  MemMoveHandleHigh(stack->entries);
  HLock(stack->entries);
  stack->entriesPointer = reinterpret_cast<CalcValue*>(*stack->entries);
  return true;
}

void DisposeCalcStack(CalcStack* stack) {
  if (!stack->entries) return;
  // Handles go before the block does, because a spare block is handed out again without being
  // cleared.
  for (int16_t i = 1; i <= stack->top; ++i) DisposeCalcValue(&CalcEntry(stack, i));
  stack->top = 0;
  SpareCalcStacks& spare = gSpareCalcStacks;
  // A grown block, of 50 entries for instance, is freed, since OpenCalcStack assumes that each
  // spare holds exactly kCalcStackBlock entries.
  if (stack->capacity == kCalcStackBlock && spare.count < SpareCalcStacks::kCount) {
    spare.entries[spare.count++] = stack->entries;  // stays locked
  } else {
    DisposeHandle(stack->entries);
  }
  stack->entries = nullptr;
  stack->entriesPointer = nullptr;
}

// Once the stack has an error, owner, kind and status are left as they are, but the entry is still
// marked as owning its handle so that it gets freed.
void SetTextEntry(CalcStack* stack, CalcValue* entry, uint8_t status) {
  if (!stack->error) {
    entry->owner = stack->owner;
    entry->codeSet = stack->codeSet;
    entry->kind = calc_kind::kText;
    entry->status = status;
  }
  entry->hasHandle = 1;
}

// Owner, code set and status survive, and so does the payload of a number entry. CalcToNumber
// relies on the owner still being there.
void DisposeCalcValue(CalcValue* entry) {
  if (entry->hasHandle && entry->payload.handle) DisposeHandle(entry->payload.handle);
  if (entry->hasHandle) entry->payload.number = 0;
  entry->hasHandle = 0;
  entry->kind = 0;
}

// Overwrites without freeing, so a handle in the destination must be disposed first, and the
// caller then clears hasHandle in the source.
void CopyCalcValue(CalcValue* destination, const CalcValue* source) {
  if (destination == source) return;
  *destination = *source;
}

int32_t CalcTextLength(const CalcValue* entry) {
  if (!entry->hasHandle || !entry->payload.handle) return 0;
  return int32_t(GetHandleSize(entry->payload.handle));
}

void SetCalcText(CalcStack* stack, CalcValue* entry, const void* bytes, int32_t length,
                 uint8_t status) {
  Handle h = nullptr;
  if (length > kMaxCalcText) {
    // A text that is too long is dropped whole, not cut: 64001 bytes give a length of 0.
    stack->error = 1;
    length = 0;
  }
  h = NewHandle(Size(length));
  if (!h) {
    stack->error = 1;
  } else if (length > 0) {
    std::memmove(*h, bytes, size_t(length));
  }
  DisposeCalcValue(entry);
  entry->payload.handle = h;
  SetTextEntry(stack, entry, status);
  // SetTextEntry sets hasHandle unconditionally, so it is taken back when there is no handle to
  // own.
  if (!h) entry->hasHandle = 0;
}

void SetCalcNumber(CalcValue* entry, double value, uint8_t kind, uint8_t status) {
  DisposeCalcValue(entry);
  entry->payload.number = value;
  entry->kind = kind;
  entry->status = status;
}

void PopCalcValue(CalcStack* stack) {
  DisposeCalcValue(&CalcTop(stack));
  --stack->top;
}

// Reads at most the first 255 bytes. Text that reads as a number gets kValue even if it was
// kConstant; unreadable text and containers become 0 with kEmpty. Numbers are left untouched,
// status included.
void CalcToNumber(CalcStack* stack, CalcValue* entry) {
  if (!entry->hasHandle) return;
  Str255 text;
  int32_t length = CalcTextLength(entry);
  if (length > 255) length = 255;
  text[0] = uint8_t(length);
  if (length > 0) std::memcpy(text + 1, *entry->payload.handle, size_t(length));
  uint8_t kind = entry->kind;
  DisposeCalcValue(entry);
  double value = 0;
  uint8_t status = kEmpty;
  if (kind != calc_kind::kContainer &&
      TextToNumberConst(text, &value, FormatsForFile(entry->owner ? entry->owner : stack->owner)))
    status = kValue;
  entry->payload.number = status == kValue ? value : 0;
  entry->status = status;
  entry->kind = calc_kind::kNumber;
}

void CalcToText(CalcStack* stack, CalcValue* entry) {
  if (entry->hasHandle) {
    if (entry->kind != calc_kind::kContainer) return;
    DisposeCalcValue(entry);
    SetCalcText(stack, entry, nullptr, 0, kEmpty);
    // SetCalcText has just made this a text entry; a converted container is to be untyped instead.
    entry->kind = 0;
    entry->status = kEmpty;
    return;
  }
  Str255 text = {0};
  if (entry->status != kEmpty && entry->status != kInvalid)
    NumberToText(FormatsForFile(entry->owner ? entry->owner : stack->owner), entry->payload.number,
                 text);
  SetCalcText(stack, entry, text + 1, text[0], text[0] ? kValue : kEmpty);
}


void ChangeCaseOfEntry(CalcStack* stack, CalcValue* entry, int16_t mode) {
  CalcToText(stack, entry);
  int32_t length = CalcTextLength(entry);
  if (length > 0) HIUChangeCase(*entry->payload.handle, length, 0, entry->codeSet, mode);
}

Boolean IsNearlyZero(double x) {
  // Whole 15-digit conversions only where the answer is in doubt.
  double magnitude = std::fabs(x);
  if (magnitude == 0) return true;
  // NaN fails the comparison with 2e-11 and needs its own test to stay out of the decimal
  // conversion.
  if (magnitude >= 2e-11 || std::isnan(x)) return false;
  DecForm form{kFloatDecimal, 0, 15};
  Decimal d;
  Num2Dec(&form, extended(x), &d);
  // With 15 digits, 9e-12 has exponent -26 and counts as zero, while 1e-11 has exponent -25 and
  // does not.
  return (d.sig[0] == 1 && d.sig[1] == '0') || d.exp < -25;
}

void ZeroIfNearlyZero(CalcValue* entry) {
  if (!entry->hasHandle && IsNearlyZero(entry->payload.number)) entry->payload.number = 0;
}
