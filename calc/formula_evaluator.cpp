/*
 * Runs a formula's byte code on a stack of values and writes the one value left at the end as a
 * field value. EvaluateFormula fills an EvalContext, which carries the code position, cursors,
 * stack and failure flags to the handlers, then alternates between RunInPlace, for constants and
 * simple arithmetic, and a table from opcode to handler. A handler finds its operands at the code
 * position and its arguments on top of the stack. PushFieldValue and ReadFieldIntoEntry bring in
 * field contents through a record cursor. A failed step ends the run with the result still empty.
 */
#include "formula_evaluator.h"

#include <cmath>
#include <cstring>

#include <utility>

#include "container_values.h"
#include "error_numbers.h"
#include "field_dependencies.h"
#include "evaluator_internal.h"
#include "formula_byte_code.h"
#include "number_text.h"
#include "record_cursors.h"
#include "tb_memory.h"
#include "tb_numbers.h"
#include "tb_text.h"
#include "text_values.h"

using namespace calc_status;
namespace ck = calc_kind;

// Makes no check for room: EvaluateFormula keeps kCalcStackReserve entries free between
// instructions. The new entry starts empty with the number 0, so a handler that finds nothing to
// store can leave it as it is.
CalcValue* PushCalcValue(EvalContext* context) {
  CalcStack* stack = &context->stack;
  ++stack->top;
  CalcValue* entry = &CalcTop(stack);
  entry->owner = stack->owner;
  entry->codeSet = stack->codeSet;
  entry->hasHandle = 0;
  entry->kind = 0;
  entry->status = kEmpty;
  entry->payload.number = 0;
  return entry;
}

// The dispatch table checks only a minimum, so a handler that needs more entries asks here. After
// false it must return without touching them; the failed flag then ends the run.
Boolean HaveEntries(EvalContext* context, int16_t count) {
  if (context->stack.top >= count) return true;
  context->failed = true;
  return false;
}

// The order matters: CombineStatus works on the top two entries, so the upper one must still be
// there when its status is folded into the lower.
void CombineAndPop(EvalContext* context) {
  CombineStatus(&context->stack);
  PopCalcValue(&context->stack);
}

// --- operators ---------------------------------------------------------------------------

static void Arithmetic(EvalContext* context, uint8_t opcode) {
  CalcStack* stack = &context->stack;
  CalcValue& left = CalcEntry(stack, int16_t(stack->top - 1));
  CalcValue& right = CalcTop(stack);
  CalcToNumber(stack, &left);
  CalcToNumber(stack, &right);
  // Read only after both conversions, because a text entry carries a handle and no number until
  // then.
  double a = left.payload.number, b = right.payload.number;
  switch (opcode) {
    case op::kAdd: a = a + b; break;
    case op::kSubtract: a = a - b; break;
    case op::kMultiply: a = a * b; break;
    case op::kDivide: a = a / b; break;
    default: a = double(ML_XpwrY(extended(a), extended(b))); break;
  }
  left.payload.number = a;
  CombineAndPop(context);
}

static void Negate(EvalContext* context, uint8_t) {
  CalcValue& entry = CalcTop(&context->stack);
  CalcToNumber(&context->stack, &entry);
  entry.payload.number = -entry.payload.number;
}

// A constant other than a small whole number (those come back unchanged) through 15 decimal
// digits. Remembered by its bits, as a formula's constants come again and again.
static double RoundTripFifteenDigits(double x, uint64_t bits) {
  struct Remembered {
    uint64_t bits;
    double value;
    bool set;
  };
  static Remembered cache[64];
  // High bits are mixed into the low six because constants such as 0.5 have only zeros there and
  // would all share one slot. A collision simply overwrites the slot, so the full bit pattern is
  // compared before a remembered value is used.
  Remembered& slot = cache[(bits ^ (bits >> 29) ^ (bits >> 47)) & 63];
  if (slot.set && slot.bits == bits) return slot.value;
  // Fifteen significant digits, not decimal places: 0.30000000000000004 comes back as 0.3.
  DecForm form{kFloatDecimal, 0, 15};
  Decimal d;
  Num2Dec(&form, extended(x), &d);
  slot = Remembered{bits, double(ML_Dec2Num(&d)), true};
  return slot.value;
}

static Boolean IsTextEntry(const CalcValue& entry) { return entry.hasHandle; }

// Returns the order found by CompareMultiParts, or -2 when either entry lacks an owner or a
// well-formed key. CompareEntries tests only for 0 and 1, so -2 counts as neither equal nor
// greater. A three-byte key has n 4 and a first byte of 3; the limit of 6 keeps the copy inside
// the eight-byte arrays.
int16_t CompareContainerEntries(const CalcValue* left, const CalcValue* right) {
  if (!left->hasHandle || !right->hasHandle || !left->owner || !right->owner) return -2;
  // The entry holds the item's key: a length byte and at most five bytes.
  unsigned char a[8], b[8];
  for (auto [entry, key] : {std::pair{left, a}, std::pair{right, b}}) {
    int32_t n = CalcTextLength(entry);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(*entry->payload.handle);
    if (n < 2 || n > 6 || bytes[0] != n - 1) return -2;
    std::memcpy(key, bytes, size_t(n));
  }
  return CompareMultiParts(left->owner, right->owner, kContainerFieldClass, a, b);
}

// 0 =, 1 >, 2 >=: true or false.
static Boolean CompareEntries(EvalContext* context, int mode) {
  CalcStack* stack = &context->stack;
  CalcValue& left = CalcEntry(stack, int16_t(stack->top - 1));
  CalcValue& right = CalcTop(stack);
  Boolean equal = false, greater = false;
  if (!IsTextEntry(left) && !IsTextEntry(right)) {
    double d = left.payload.number - right.payload.number;
    // A difference this small makes the values equal and leaves greater false, so = and > cannot
    // both hold for one pair.
    if (IsNearlyZero(d)) {
      equal = true;
    } else {
      greater = left.payload.number > right.payload.number;
    }
  } else if (left.kind == ck::kContainer && right.kind == ck::kContainer) {
    if (left.status == right.status && left.status == kValue) {
      int16_t order = CompareContainerEntries(&left, &right);
      equal = order == 0;
      greater = order == 1;
    }
    // A test for equality has an answer even when left is empty, so left becomes kValue. For the
    // ordering tests left keeps its own status, which Compare passes on to the result.
    if (mode == 0) left.status = kValue;
  } else {
    CalcToText(stack, &left);
    CalcToText(stack, &right);
    int32_t a = CalcTextLength(&left), b = CalcTextLength(&right);
    // The pointers are taken after both conversions, since a conversion may allocate and so move
    // the bytes of an unlocked handle. An empty text gets no pointer, as its entry need not have a
    // handle.
    const uint8_t* pa = a ? reinterpret_cast<const uint8_t*>(*left.payload.handle) : nullptr;
    const uint8_t* pb = b ? reinterpret_cast<const uint8_t*>(*right.payload.handle) : nullptr;
    // The international routines take 16-bit lengths; identity of longer texts is decided
    // on every byte.
    int16_t ca = int16_t(a > 32767 ? 32767 : a), cb = int16_t(b > 32767 ? 32767 : b);
    int16_t differ = IUMagIDString(pa, pb, ca, cb);
    if (differ == 0 && a != b) differ = 1;
    // With differ still 0 here a equals b, so one length fits both texts.
    if (differ == 0 && a > 32767 && std::memcmp(pa, pb, size_t(a)) != 0) differ = 1;
    equal = differ == 0;
    greater = differ != 0 && IUMagString(pa, pb, ca, cb) > 0;
    if (mode == 0) left.status = kValue;
  }
  if (mode == 0) return equal;
  if (mode == 1) return greater;
  return equal || greater;
}

static void Compare(EvalContext* context, uint8_t opcode) {
  // Three tests serve six operators, the rest being their opposites: < is not >=, <= is not >, <>
  // is not =. For 3 < 5, mode 2 finds neither equal nor greater and answers false, which inverts
  // to true.
  int mode = 0;
  Boolean invert = false;
  switch (opcode) {
    case op::kEqual: mode = 0; break;
    case op::kGreater: mode = 1; break;
    case op::kGreaterOrEqual: mode = 2; break;
    case op::kNotEqual: mode = 0; invert = true; break;
    case op::kLess: mode = 2; invert = true; break;
    default: mode = 1; invert = true; break;  // <=
  }
  Boolean answer = CompareEntries(context, mode);
  if (invert) answer = !answer;
  CalcStack* stack = &context->stack;
  CalcValue& left = CalcEntry(stack, int16_t(stack->top - 1));
  DisposeCalcValue(&CalcTop(stack));
  // SetCalcNumber stores a status along with the number, so left's status, which CompareEntries
  // may have changed, is handed back to it. CombineAndPop then folds in the status of right.
  uint8_t status = left.status;
  SetCalcNumber(&left, answer ? 1 : 0, ck::kNumber, status);
  CombineAndPop(context);
}

static void Logical(EvalContext* context, uint8_t opcode) {
  CalcStack* stack = &context->stack;
  CalcValue& left = CalcEntry(stack, int16_t(stack->top - 1));
  CalcValue& right = CalcTop(stack);
  CalcToNumber(stack, &left);
  CalcToNumber(stack, &right);
  ZeroIfNearlyZero(&left);
  ZeroIfNearlyZero(&right);
  // Tiny remainders are already zeroed, so any other number is true. 5 xor 3 has both sides true,
  // a != b is false, and the result is 0. Both operands were evaluated before this handler ran, so
  // nothing is skipped.
  Boolean a = left.payload.number != 0, b = right.payload.number != 0;
  Boolean answer = opcode == op::kAnd ? (a && b) : opcode == op::kOr ? (a || b) : (a != b);
  left.payload.number = answer ? 1 : 0;
  left.kind = ck::kNumber;
  CombineAndPop(context);
}

static void Not(EvalContext* context, uint8_t) {
  CalcValue& entry = CalcTop(&context->stack);
  CalcToNumber(&context->stack, &entry);
  ZeroIfNearlyZero(&entry);
  entry.payload.number = entry.payload.number == 0 ? 1 : 0;
  entry.kind = ck::kNumber;
}

static void Concatenate(EvalContext* context, uint8_t) {
  CalcStack* stack = &context->stack;
  CalcValue& left = CalcEntry(stack, int16_t(stack->top - 1));
  CalcValue& right = CalcTop(stack);
  CalcToText(stack, &left);
  CalcToText(stack, &right);
  int32_t a = CalcTextLength(&left), b = CalcTextLength(&right);
  // The right text is appended to the left one's handle, so left must have a handle even when
  // empty. The sum is taken in 64 bits so that two long texts cannot overflow it. On failure left
  // is emptied and stack->error makes EvaluateFormula stop after this handler.
  if (!left.hasHandle || !left.payload.handle || int64_t(a) + b > kMaxCalcText ||
      (b > 0 && HandAndHand(right.payload.handle, left.payload.handle) != 0)) {
    stack->error = 1;
    if (left.hasHandle && left.payload.handle) MemSetHandleSize(left.payload.handle, 0);
  }
  DisposeCalcValue(&right);
  CombineAndPop(context);
}

// --- constants and fields ----------------------------------------------------------------

static void PushText(EvalContext* context, uint8_t) {
  // EvaluateFormula has set pc just past the opcode and moves it on afterwards, so a handler only
  // reads here. The code is locked while handlers run, which keeps this pointer good across the
  // push.
  const uint8_t* operand = context->code + context->pc;  // length byte, bytes
  CalcValue* entry = PushCalcValue(context);
  SetCalcText(&context->stack, entry, operand + 1, operand[0], kConstant);
}

// A constant's eight big-endian bytes as the double they hold, rounded to 15 digits.
static inline double ConstantOperand(const uint8_t* b) {
  // Two 32-bit halves: on this 32-bit target a 64-bit shift per byte costs several times more.
  uint32_t high = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
  uint32_t low = uint32_t(b[4]) << 24 | uint32_t(b[5]) << 16 | uint32_t(b[6]) << 8 | b[7];
  // Whole numbers below 2^21, the commonest constants, are made from their integer: a double
  // put together from two 32-bit halves in memory waits for both stores when it is read.
  uint32_t k = ((high & 0x7FFFFFFFu) >> 20) - 1023u;
  if (k <= 20 && ((high & (0xFFFFFu >> k)) | low) == 0) {
    double whole = double(int32_t(((high & 0xFFFFFu) | 0x100000u) >> (20 - k)));
    return (high & 0x80000000u) ? -whole : whole;
  }
  uint64_t bits = uint64_t(high) << 32 | low;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  // Whole numbers below 10^15 are their own 15 digits.
  return IsSmallWholeNumberBits(bits) ? value : RoundTripFifteenDigits(value, bits);
}

static void PushNumber(EvalContext* context, uint8_t) {
  double value = ConstantOperand(context->code + context->pc);
  SetCalcNumber(PushCalcValue(context), value, ck::kNumber, kConstant);
}

static void KeyOfOperand(const uint8_t* operand, StringPtr key) {
  // The length byte and at most 255 bytes after it, which exactly fills a Str255.
  std::memcpy(key, operand, size_t(operand[0]) + 1);
}

static void PushField(EvalContext* context, uint8_t) {
  Str255 key;
  KeyOfOperand(context->code + context->pc, key);
  PushFieldValue(context, key, 0);
}

// Pushes the key of the field, length byte included, instead of its contents, for handlers that
// need the field itself. Left alone at the end of a formula it gives an empty result, because
// EvaluateFormula writes only kValue and kConstant.
static void PushFieldAlone(EvalContext* context, uint8_t) {
  const uint8_t* operand = context->code + context->pc;
  CalcValue* entry = PushCalcValue(context);
  SetCalcText(&context->stack, entry, operand, operand[0] + 1, kFieldAlone);
  entry->kind = 0;
  entry->status = kFieldAlone;
}

static void PushStatusFlag(EvalContext* context, uint8_t) {
  SetCalcNumber(PushCalcValue(context), context->code[context->pc], 0, kConstant);
}

static void PushMarker(EvalContext* context, uint8_t) {
  CalcValue* entry = PushCalcValue(context);
  // PushCalcValue has already raised top, so the marker holds its own position counted from 1:
  // pushed above two entries, it holds 3.
  entry->payload.number = context->stack.top;
  entry->status = kMarker;
}

namespace {

// Through the parent, a field reached through the given cursor's own relationship is read on
// that cursor; every other field on the evaluation cursor.
RecordCursor* ReadingCursor(EvalContext* context, const FieldRef* ref) {
  const unsigned char* own = context->givenRelationship;
  // givenCursor is set only when EvaluateFormula found a parent cursor; otherwise every read uses
  // the evaluation cursor. The test for a non-empty own keeps the file's own fields, whose
  // relationship id is empty, from matching an empty one.
  if (context->givenCursor != nullptr && own[0] != 0 && ref->relationshipId[0] == own[0] &&
      std::memcmp(ref->relationshipId + 1, own + 1, own[0]) == 0)
    return context->givenCursor;
  return context->cursor;
}

}  // namespace

// Fills an entry that must not own a handle yet, since the payload is overwritten. The entry stays
// as the caller prepared it when the field is empty or an error other than 101 comes back, so a
// fresh entry remains empty. A null cursor means the one ReadingCursor picks.
void ReadFieldIntoEntry(EvalContext* context, FieldRef* ref, CalcValue* entry,
                        RecordCursor* cursor) {
  if (cursor == nullptr) cursor = ReadingCursor(context, ref);
  FieldValue value;
  Handle data = NewHandle(0);
  if (!data) {
    context->stack.error = 1;
    return;
  }
  InitFieldValue(nullptr, data, 0, &value);
  value.exactSize = 1;
  ErrorNumber error = GetFieldValue(cursor, ref, &value);
  if (error == 101) entry->status = kInvalid;
  uint8_t type = ref->definition.type;
  int32_t length = value.length;
  // The reported length is cut to what the handle really holds, so the copy below cannot read past
  // its end.
  if (value.data && length > int32_t(GetHandleSize(value.data))) length = GetHandleSize(value.data);
  if (error == 0 && length > 0 && value.data) {
    // Dates, times and numbers are stored as text in the formats of the file that holds the field,
    // which need not be the file of the formula.
    FileRecord* holder = value.holder ? value.holder : context->file;
    Str255 text;
    int32_t n = length > 255 ? 255 : length;
    text[0] = uint8_t(n);
    std::memcpy(text + 1, *value.data, size_t(n));
    const uint8_t* formats = FormatsForFile(holder);
    if (type == ck::kText) {
      MemSetHandleSize(value.data, length);
      entry->payload.handle = value.data;
      // The entry now owns the handle; clearing value.data keeps the cleanup at the end from
      // disposing of it.
      value.data = nullptr;
      entry->hasHandle = 1;
      entry->owner = holder;
      entry->codeSet = ref->definition.codeSet;
      entry->kind = ck::kText;
      entry->status = kValue;
    } else if (type == ck::kContainer) {
      // The key is stored with its length byte, so five bytes make the six that
      // CompareContainerEntries accepts at most. Anything longer ends the evaluation.
      if (length > 5) {
        context->stack.error = 1;
      } else {
        SetCalcText(&context->stack, entry, text, n + 1, kValue);
        entry->owner = holder;
        entry->kind = ck::kContainer;
      }
    } else {
      double number = 0;
      int32_t whole = 0;
      Boolean ok = false;
      if (type == ck::kDate) {
        ok = DateTextToDays(text, &whole, formats);
        number = whole;
      } else if (type == ck::kTime) {
        ok = TimeTextToSeconds(text, &whole, formats);
        number = whole;
      } else {
        ok = TextToNumberConst(text, &number, formats);
      }
      // Contents that do not parse become 0 with status kInvalid, which keeps them apart from a
      // true 0 and from an empty field.
      entry->owner = holder;
      entry->payload.number = ok ? number : 0;
      entry->status = ok ? kValue : kInvalid;
    }
  }
  if (value.data) DisposeHandle(value.data);
  DisposeFieldValue(&value);
}

static int16_t MaxRepetitions(const FieldRef* ref) {
  if (!(ref->definition.entryOptions & kEntryRepeating)) return 1;
  return ref->definition.repetitions < 1 ? 1 : ref->definition.repetitions;
}

// Looks for the next repetition after the given one that holds a value; empty and invalid ones are
// passed over. From 2 in a field of 5 it tries 3, 4 and 5, and if 4 is the first with a value it
// sets repetition to 4. On false repetition is unchanged.
Boolean HasLaterRepetition(EvalContext* context, FieldRef* ref, int16_t* repetition) {
  int16_t last = MaxRepetitions(ref);
  // The second condition ends the loop when r passes 32767 and wraps to a negative number.
  for (int16_t r = int16_t(*repetition + 1); r <= last && r > *repetition; ++r) {
    FieldRef later = *ref;
    if (!SetFieldRefRepetition(&later, r)) return false;
    // Each try reads into a separate entry, so the stack keeps its height; a text found there has
    // its own handle and must be disposed of.
    CalcValue probe{};
    probe.owner = context->file;
    ReadFieldIntoEntry(context, &later, &probe);
    Boolean found = probe.status == kValue;
    DisposeCalcValue(&probe);
    if (found) {
      *repetition = r;
      return true;
    }
  }
  return false;
}

// A calculation the dependency table lists as giving one value for every repetition is read
// at its first.
static Boolean SameInEveryRepetition(const FieldRef* ref) {
  uint8_t kind = ref->definition.kind;
  if (kind != kFieldKindStoredCalculation && kind != kFieldKindUnstoredCalculation) return false;
  // Without a holder the reference's base file is asked; with neither, the field counts as one
  // that may vary.
  FileRecord* file = ref->holder ? ref->holder : ref->base;
  return file != nullptr && IsFixedRepetitionField(file, ref->fieldKey);
}

// A repetition of 0 means the one being calculated; any other is an explicit choice, and a
// negative one leaves the entry empty. One entry is pushed whatever happens, so the stack stays in
// step with the code even for a field that cannot be found.
void PushFieldValue(EvalContext* context, ConstStr255Param key, int16_t repetition) {
  FieldRef ref;
  Boolean resolved = FieldRefFromKey(context->file, key, &ref);
  CalcValue* entry = PushCalcValue(context);
  entry->kind = ref.definition.type <= ck::kContainer ? ref.definition.type : 0;
  // Raises access from 0 to 1 in this local reference only, and only for fields reached without a
  // relationship.
  if (resolved && context->ownFileAccess && ref.relationshipId[0] == 0 &&
      ref.definition.access == 0)
    ref.definition.access = 1;
  Boolean readable = resolved;
  if (repetition != 0) {
    readable = resolved && repetition > 0 && SetFieldRefRepetition(&ref, repetition);
  } else {
    // When repetition 3 is calculated with repeatingFieldsOnly, a repeating field is read at 3
    // while a plain one is read as the key gave it. Without that flag the plain field is asked for
    // repetition 3 too, and if that fails its entry stays empty.
    int16_t r = CalculatedRepetition(context);
    if (r > 1 && resolved && !SameInEveryRepetition(&ref) &&
        ((ref.definition.entryOptions & kEntryRepeating) || !context->repeatingFieldsOnly))
      readable = SetFieldRefRepetition(&ref, r);
  }
  if (readable) {
    CalcValue value = *entry;
    ReadFieldIntoEntry(context, &ref, &value);
    *entry = value;
  }
  // One field with a later value settles the question, so the remaining fields are not searched. A
  // field without one leaves it open for the next.
  if (resolved && context->askMoreRepetitions && !context->moreAnswered) {
    int16_t r = ref.repetition;
    if (HasLaterRepetition(context, &ref, &r)) {
      context->moreRepetitions = true;
      context->moreAnswered = true;
    }
  }
}

// --- the dispatch ------------------------------------------------------------------------

// The commonest instructions, run in a tight loop from pc on with the results of PushNumber
// and Arithmetic: constants, and + - * / on two entries that are numbers already. Nothing here
// moves memory. Stops at the end of the code, before any other instruction (pc on it), or
// after a push that leaves the stack needing to grow.
static void RunInPlace(EvalContext* context) {
  CalcStack* stack = &context->stack;
  const uint8_t* code = context->code;
  const uint8_t* at = code + context->pc;
  const uint8_t* end = code + context->codeLength;
  CalcValue* bottom = stack->entriesPointer;
  CalcValue* next = bottom + stack->top;  // where the next push goes
  // Room is tested after a push, not before, so the loop must be entered with top below this
  // limit. EvaluateFormula sees to that by growing the stack after each stop here and after each
  // handler.
  CalcValue* limit = bottom + (stack->capacity - kCalcStackReserve);
  while (at < end) {
    uint8_t opcode = *at;
    if (opcode == op::kNumber) {
      // An opcode and eight bytes. A constant cut short by the end of the code is left to the
      // length check in EvaluateFormula.
      if (end - at < 9) break;
      next->owner = stack->owner;
      next->codeSet = stack->codeSet;
      next->hasHandle = 0;
      next->kind = ck::kNumber;
      next->status = kConstant;
      next->payload.number = ConstantOperand(at + 1);
      ++next;
      at += 9;
      if (next >= limit) break;
      continue;
    }
    if (opcode > op::kDivide || next - bottom < 2) break;
    CalcValue& left = next[-2];
    CalcValue& right = next[-1];
    // Text needs converting, which may move memory while the code is not yet locked. Leaving at on
    // this opcode hands it to Arithmetic, which runs under the lock.
    if (left.hasHandle || right.hasHandle) break;
    double a = left.payload.number, b = right.payload.number;
    switch (opcode) {
      case op::kAdd: a = a + b; break;
      case op::kSubtract: a = a - b; break;
      case op::kMultiply: a = a * b; break;
      default: a = a / b; break;
    }
    // Only the number is replaced, so the left operand's kind carries over: a date plus 7 is still
    // a date when WriteResult turns it into text.
    left.payload.number = a;
    // Two operands of the same status keep it (CombineStatus) unless always evaluated.
    if (left.status != right.status || stack->alwaysEvaluate) {
      // CombineStatus sees only the stack, so top must first catch up with next, with the right
      // operand still counted.
      stack->top = int16_t(next - bottom);
      CombineStatus(stack);
    }
    right.kind = 0;  // popped, as PopCalcValue leaves it
    --next;
    ++at;
  }
  stack->top = int16_t(next - bottom);
  context->pc = int32_t(at - code);
}

namespace {

struct OpcodeRow {
  CalcHandler handler;
  int8_t entries;  // taken from the stack (at least)
};

// Entries each function takes; the variable ones at least 1.
constexpr int8_t kFunctionEntries[77] = {
    1, 1, 1, 1, 1, 1, 1, 3, 1, 1,  // 29 Abs .. 38 Day
    1, 1, 1, 1, 2, 1, 1, 3, 2, 0,  // 39 DayName .. 48 GetSummary
    1, 3, 1, 1, 1, 1, 2, 2, 1, 1,  // 49 Hour .. 58 Ln
    1, 1, 1, 3, 3, 1, 1, 2, 1, 1,  // 59 Log .. 68 MonthName
    2, 1, 2, 0, 3, 4, 1, 3, 1, 0,  // 69 NPV .. 78 Random
    4, 2, 2, 2, 1, 1, 1, 1, 1, 1,  // 79 Replace .. 88 StDev
    1, 3, 1, 1, 1, 1, 1, 3, 1, 0,  // 89 StDevP .. 98 Today
    1, 2, 1, 1, 2, 1, 1};          // 99 Trim .. 105 Year

// Gives the handler of an opcode and the fewest entries it needs. The functions run from 29 to
// 105, one count for each of the 77. An opcode without a handler gets a null row, which ends the
// evaluation.
OpcodeRow Row(uint8_t opcode) {
  switch (opcode) {
    case op::kAdd:
    case op::kSubtract:
    case op::kMultiply:
    case op::kDivide:
    case op::kPower: return {Arithmetic, 2};
    case op::kNegate: return {Negate, 1};
    case op::kText: return {PushText, 0};
    case op::kNumber: return {PushNumber, 0};
    case op::kField: return {PushField, 0};
    case op::kFieldAlone: return {PushFieldAlone, 0};
    case op::kStatusFlag: return {PushStatusFlag, 0};
    case op::kArgumentList: return {PushMarker, 0};
    case op::kEqual:
    case op::kNotEqual:
    case op::kGreater:
    case op::kGreaterOrEqual:
    case op::kLess:
    case op::kLessOrEqual: return {Compare, 2};
    case op::kAnd:
    case op::kOr:
    case op::kXor: return {Logical, 2};
    case op::kNot: return {Not, 1};
    case op::kConcatenate: return {Concatenate, 2};
    default: break;
  }
  if (opcode >= op::kFirstFunction && opcode <= op::kLastFunction)
    return {FunctionHandler(opcode), kFunctionEntries[opcode - op::kFirstFunction]};
  return {nullptr, 0};
}

struct DispatchTable {
  OpcodeRow rows[op::kLastFunction + 1];
  DispatchTable() {
    for (int i = 0; i <= op::kLastFunction; ++i) rows[i] = Row(uint8_t(i));
  }
};

// Built once, on first use. It has no rows beyond kLastFunction, so the opcode must be checked
// before it is used as an index.
const DispatchTable& Table() {
  static const DispatchTable table;
  return table;
}

void WriteResultBytes(FieldValue* result, const void* bytes, int32_t length) {
  if (result->data) {
    Size size = GetHandleSize(result->data);
    // An exact-size handle is set to the length in either direction; any other only grows, so its
    // size may exceed result->length. If resizing fails the result is empty.
    if (size < length || result->exactSize) {
      if (MemSetHandleSize(result->data, length) != 0) {
        result->length = 0;
        return;
      }
    }
    if (length > 0) std::memmove(*result->data, bytes, size_t(length));
    result->length = length;
  } else if (result->text) {
    // A text buffer is a Pascal string, so a longer result is cut to its first 255 bytes.
    int32_t n = length > 255 ? 255 : length;
    if (n > 0) std::memmove(result->text + 1, bytes, size_t(n));
    result->text[0] = uint8_t(n);
    result->length = n;
  }
}

// A number or text result from a whole number below 10^15: its digits go straight into the
// result's buffer, or into its handle when that is not exact-size and holds any such text (16
// bytes), without the file's formats. False, nothing written, for any other result.
bool WriteWholeNumber(EvalContext* context, const CalcValue* entry, FieldValue* result) {
  // Without a field the result is text. A number field takes the digits whatever the entry's kind,
  // while a text result must be a plain number, since a date or time has to be written in its own
  // form.
  int16_t type = context->field ? context->field->definition.type : ck::kText;
  if (entry->hasHandle ||
      !(type == ck::kNumber || (type == ck::kText && entry->kind <= ck::kNumber)))
    return false;
  uint64_t bits;
  std::memcpy(&bits, &entry->payload.number, sizeof bits);
  if (!IsSmallWholeNumberBits(bits)) return false;
  if (result->data) {
    if (result->exactSize || GetHandleSize(result->data) < 16) return false;
    result->length = WholeNumberDigits(bits, reinterpret_cast<uint8_t*>(*result->data));
  } else if (result->text) {
    result->text[0] = uint8_t(WholeNumberDigits(bits, result->text + 1));
    result->length = result->text[0];
  }
  result->holder = context->file;
  return true;
}

void WriteResult(EvalContext* context, CalcValue* entry, FieldValue* result) {
  if (WriteWholeNumber(context, entry, result)) return;
  CalcStack* stack = &context->stack;
  int16_t type = context->field ? context->field->definition.type : ck::kText;
  const uint8_t* formats = FormatsForFile(context->file);
  result->holder = context->file;
  Str255 text;  // only its length byte is read before it is written
  text[0] = 0;
  // Text calculated for a number field is stored as it stands, not converted. A container gives
  // nothing as text.
  if (type == ck::kText || (type == ck::kNumber && entry->hasHandle && entry->kind != ck::kContainer)) {
    if (entry->kind == ck::kContainer) {
      WriteResultBytes(result, text, 0);
    } else if (entry->hasHandle) {
      int32_t n = CalcTextLength(entry);
      WriteResultBytes(result, n ? static_cast<const void*>(*entry->payload.handle) : text, n);
    } else {
      NumberToTextByType(entry->payload.number, entry->kind == 0 ? ck::kNumber : entry->kind, text,
                         formats);
      WriteResultBytes(result, text + 1, text[0]);
    }
    return;
  }
  if (entry->kind == ck::kContainer && entry->hasHandle) {
    int32_t n = CalcTextLength(entry);
    const uint8_t* reference = reinterpret_cast<const uint8_t*>(*entry->payload.handle);
    // The length byte is dropped and only the key is written: six bytes starting with 5 give five.
    // The key is cut if the entry holds fewer bytes than it says.
    int32_t keyLength = n > 0 ? reference[0] : 0;
    if (keyLength > n - 1) keyLength = n > 0 ? n - 1 : 0;
    WriteResultBytes(result, n > 0 ? reference + 1 : text, keyLength);
    // A container key has meaning only in the file it came from, so the holder set above is
    // replaced by the entry's owner.
    result->holder = entry->owner;
    return;
  }
  CalcToNumber(stack, entry);
  NumberToTextByType(entry->payload.number, type, text, formats);
  WriteResultBytes(result, text + 1, text[0]);
}

}  // namespace

void EvaluateFormula(RecordCursor* cursor, FieldRef* field, FieldValue* result, Handle byteCode,
                     Boolean* moreRepetitions, Boolean alwaysEvaluate, Boolean throughParent,
                     Boolean ownFileAccess, Boolean repeatingFieldsOnly) {
  // Cleared first, so that every path that writes no result leaves an empty one.
  result->length = 0;
  if (result->text) result->text[0] = 0;
  // Every member set one by one: clearing the whole record costs more than the evaluation of a
  // small formula.
  EvalContext context;
  context.stack.top = 0;
  context.stack.capacity = 0;
  context.stack.error = 0;
  context.stack.entries = nullptr;
  context.stack.entriesPointer = nullptr;
  context.code = nullptr;
  context.codeLength = 0;
  context.pc = 0;
  context.field = field;
  context.cursor = cursor;
  context.givenCursor = nullptr;
  context.givenRelationship[0] = 0;
  context.file = field ? field->holder : nullptr;
  context.moreRepetitions = false;
  context.moreAnswered = false;
  context.failed = false;
  // Without a parent the evaluation stays on the given cursor and in the field's own file. With
  // one, the parent becomes the evaluation cursor, and the given cursor serves only the fields
  // reached through its relationship.
  RecordCursor* parent = throughParent ? GetParentCursor(cursor) : nullptr;
  if (parent != nullptr) {
    context.cursor = parent;
    context.givenCursor = cursor;
    GetCursorRelationshipId(cursor, context.givenRelationship);
    context.file = GetCursorFile(parent);
  }
  // moreRepetitions works both ways: the caller sets it to true to ask, and finds the answer in it
  // afterwards.
  context.askMoreRepetitions = moreRepetitions && *moreRepetitions;
  context.ownFileAccess = ownFileAccess;
  context.repeatingFieldsOnly = repeatingFieldsOnly;
  CalcStack* stack = &context.stack;
  stack->owner = context.file;
  stack->codeSet = field ? field->definition.codeSet : 0;
  stack->alwaysEvaluate = alwaysEvaluate ? 1 : 0;
  if (!OpenCalcStack(stack)) return;

  int32_t length = 0;
  if (byteCode && *byteCode) length = int32_t(GetHandleSize(byteCode));
  // Taken after OpenCalcStack, because opening the stack may allocate and move a block that is not
  // locked.
  context.code = length > 0 ? reinterpret_cast<const uint8_t*>(*byteCode) : nullptr;
  context.codeLength = length;
  // The code is read where it lies: it is locked, keeping the lock state the caller gave it,
  // only before something that may move memory runs (a handler, the stack's growth).
  Boolean locked = false;
  SignedByte codeState = 0;
  auto lockCode = [&] {
    if (locked) return;
    codeState = MemGetHandleState(byteCode);
    HLock(byteCode);
    locked = true;
  };
  Boolean ok = length > 0;
  while (ok) {
    RunInPlace(&context);
    // Growing comes before the test for the end of the code, and the loop then goes back to
    // RunInPlace, which continues from the saved pc.
    if (stack->top >= stack->capacity - kCalcStackReserve) {
      lockCode();
      if (!GrowCalcStack(stack, kCalcStackBlock, false)) ok = false;
      continue;
    }
    if (context.pc >= length) break;
    int32_t start = context.pc;
    uint8_t opcode = context.code[start];
    int32_t size = FormulaInstructionLength(context.code, length, start);
    const DispatchTable& table = Table();
    if (opcode > op::kLastFunction || size == 0 || !table.rows[opcode].handler) {
      ok = false;
      break;
    }
    const OpcodeRow& row = table.rows[opcode];
    // Handlers read the entries below the top without checking, so code that supplies too few must
    // stop here.
    if (stack->top < row.entries) {
      ok = false;
      break;
    }
    lockCode();
    context.pc = start + 1;  // operands follow the opcode
    row.handler(&context, opcode);
    // A handler may move pc forward to skip code, and that is kept. Otherwise pc goes to the next
    // instruction; since it never ends up before that point, the loop always advances.
    if (context.pc < start + size) context.pc = start + size;
    if (context.failed || stack->top <= 0 || stack->error) {
      ok = false;
      break;
    }
    if (stack->top >= stack->capacity - kCalcStackReserve &&
        !GrowCalcStack(stack, kCalcStackBlock, false)) {
      ok = false;
      break;
    }
  }
  if (locked) MemSetHandleState(byteCode, codeState);
  // Code that leaves more than one entry, or one that is empty, invalid, a marker or a lone field,
  // gives an empty result.
  if (ok && stack->top == 1 &&
      (CalcTop(stack).status == kValue || CalcTop(stack).status == kConstant))
    WriteResult(&context, &CalcTop(stack), result);
  CloseCalcStack(stack);
  // When no field read by the formula had a later value, the calculated field's own later
  // repetitions decide.
  if (context.askMoreRepetitions && !context.moreAnswered && field) {
    int16_t r = field->repetition;
    context.moreRepetitions = HasLaterRepetition(&context, field, &r);
  }
  if (moreRepetitions) *moreRepetitions = context.moreRepetitions;
}

Boolean CalcResultIsTrue(const FieldValue* value) {
  if (value->length <= 0) return false;
  if (value->text) return !(value->text[0] == 1 && value->text[1] == '0');
  if (value->data && *value->data) return (*value->data)[0] != '0';
  return false;
}

// Pops all but the first of n arguments, folding each status into the one below, so the first ends
// up with the status of them all.
void PopArguments(EvalContext* context, int16_t n) {
  for (int16_t i = 1; i < n; ++i) CombineAndPop(context);
}

// The result takes the place of argument 1 and is stored before the others are popped. An empty
// text is marked kEmpty, not kValue.
void FinishWithText(EvalContext* context, int16_t n, const void* bytes, int32_t length) {
  SetCalcText(&context->stack, &Argument(context, 1, n), bytes, length, length > 0 ? kValue : kEmpty);
  PopArguments(context, n);
}

// Keeps the first argument's status instead of setting kValue, so an empty or invalid argument can
// still show in the result.
void FinishWithNumber(EvalContext* context, int16_t n, double value, uint8_t kind) {
  CalcValue& first = Argument(context, 1, n);
  SetCalcNumber(&first, value, kind, first.status);
  PopArguments(context, n);
}

// The entry itself is converted, so a text argument is a number from here on.
double NumberOf(EvalContext* context, CalcValue* entry) {
  CalcToNumber(&context->stack, entry);
  return entry->payload.number;
}

// Asks the families in turn and takes the first answer. A null leaves the function without a
// handler in the dispatch table, and a formula that uses it gives an empty result.
CalcHandler FunctionHandler(uint8_t opcode) {
  CalcHandler (*families[])(uint8_t) = {NumberFunctionHandler, TextFunctionHandler,
                                        DateFunctionHandler, AggregateFunctionHandler,
                                        ChoiceFunctionHandler};
  for (auto family : families)
    if (CalcHandler handler = family(opcode)) return handler;
  return nullptr;
}
