// The aggregates over a field's repetitions or a list of arguments, and the functions that
// read a field themselves: GetRepetition and GetSummary.
#include <cmath>
#include <cstring>

#include "error_numbers.h"
#include "evaluator_internal.h"
#include "formula_byte_code.h"
#include "number_utils.h"
#include "file_record.h"
#include "record_cursors.h"
#include "sort_orders.h"
#include "tb_memory.h"
#include "tb_numbers.h"
#include "text_values.h"

using namespace calc_status;
namespace ck = calc_kind;

// Computes aggregates such as sum, average, maximum and net present value, and fetches single
// repetitions and summary values, for the formula evaluator. AggregateFunctionHandler maps an
// opcode to its handler. The aggregate handlers share one iteration: BeginArguments turns a stack
// entry into the result slot, NextArgumentValue yields one value at a time, and EndArguments
// closes the related cursor and drops leftover entries before the result is stored. The values
// come either from one field, through its repetitions and related records, or from the stack
// entries above a marker.
static int16_t LastRepetition(const FieldRef* ref) {
  if (!(ref->definition.entryOptions & kEntryRepeating)) return 1;
  return ref->definition.repetitions < 1 ? 1 : ref->definition.repetitions;
}

// A field alone on top of the stack starts field mode, with that entry as base; otherwise the base
// is the nearest marker below. After a true return the caller must call EndArguments. False means
// no marker was found, and the evaluation is marked failed.
Boolean BeginArguments(EvalContext* context, Boolean numeric, ArgumentIteration* it) {
  CalcStack* stack = &context->stack;
  *it = ArgumentIteration{};
  it->context = context;
  it->numeric = numeric;
  CalcValue& top = CalcTop(stack);
  if (top.status == kFieldAlone && top.hasHandle) {
    it->fieldMode = true;
    it->base = stack->top;
    Str255 key = {0};
    int32_t n = CalcTextLength(&top);
    // The key is a Pascal string held in a handle. At most 256 bytes are copied, and a length byte
    // claiming more than was stored is cut: 5 bytes with a length byte of 9 give a length of 4.
    if (n > 0) std::memcpy(key, *top.payload.handle, size_t(n > 256 ? 256 : n));
    if (key[0] >= n) key[0] = uint8_t(n > 0 ? n - 1 : 0);
    it->fieldFound = FieldRefFromKey(context->file, key, &it->ref);
    // Only the iteration's own copy of the field reference gets the access, and only for a field
    // that isn't related.
    if (it->fieldFound && context->ownFileAccess && it->ref.relationshipId[0] == 0 &&
        it->ref.definition.access == 0)
      it->ref.definition.access = 1;
    // A related field: its values come from every related record in turn.
    if (it->fieldFound && it->ref.relationshipId[0] != 0 && context->cursor != nullptr &&
        OpenRelatedCursor(context->cursor, it->ref.relationshipId, 1, &it->related) != 0) {
      // With no related cursor to walk, the iteration is already over: NextArgumentValue returns
      // false at once and the slot keeps its starting number 0.
      CloseRecordCursor(&it->related);
      it->done = true;
    }
  } else {
    // With the marker at entry 3 and arguments in 4 to 6, the base is 3 and the marker's own entry
    // becomes the result slot.
    int16_t i = stack->top;
    while (i >= 1 && CalcEntry(stack, i).status != kMarker) --i;
    if (i < 1) {
      context->failed = true;
      return false;
    }
    it->base = i;
  }
  // The field's key was copied out above, so its entry can now be emptied and reused as the
  // result, starting from number 0.
  CalcValue& slot = CalcEntry(stack, it->base);
  DisposeCalcValue(&slot);
  slot.payload.number = 0;
  slot.kind = (!it->fieldMode || it->fieldFound) ? ck::kNumber : 0;
  slot.owner = stack->owner;
  return true;
}

// False means the values are used up. True with *valid false means an entry was taken that doesn't
// count, such as an empty value or a container. Either way a true return hands the caller *taken
// to dispose or keep.
Boolean NextArgumentValue(ArgumentIteration* it, Boolean* valid, double* value, CalcValue* taken) {
  EvalContext* c = it->context;
  CalcStack* stack = &c->stack;
  *valid = false;
  *value = 0;
  *taken = CalcValue{};
  taken->owner = stack->owner;
  if (it->fieldMode) {
    if (!it->fieldFound || it->done) return false;
    // The first call reads the reference as it stands and later calls step on first. A field of
    // three repetitions over two related records goes through the first record up to repetition 3,
    // then repetitions 1, 2 and 3 of the second.
    if (it->started) {
      bool nextRepetition = it->ref.repetition < LastRepetition(&it->ref) &&
                            SetFieldRefRepetition(&it->ref, int16_t(it->ref.repetition + 1));
      if (!nextRepetition) {
        // The next related record, from its first repetition.
        if (it->related == nullptr || !MoveCursorBy(it->related, 1)) {
          it->done = true;
          return false;
        }
        SetFieldRefRepetition(&it->ref, 1);
      }
    }
    it->started = true;
    taken->kind = it->ref.definition.type;
    ReadFieldIntoEntry(c, &it->ref, taken, it->related);
    if (taken->status != kValue || taken->kind == ck::kContainer) return true;
    if (it->numeric || it->ref.definition.type == ck::kNumber) {
      // Conversion can change the status, so validity is judged afterwards.
      if (taken->hasHandle) CalcToNumber(stack, taken);
      *valid = taken->status == kValue;
      *value = taken->payload.number;
    } else {
      *valid = true;
      if (!taken->hasHandle) *value = taken->payload.number;
    }
    return true;
  }
  if (stack->top <= it->base) return false;
  *taken = CalcTop(stack);
  // The entry was copied together with its handle, so the stack's copy gives up the handle before
  // the top moves down. Otherwise two entries would own the same memory.
  CalcTop(stack).hasHandle = 0;
  --stack->top;
  if (taken->status != kValue && taken->status != kConstant) return true;
  if (!it->numeric) {
    *valid = true;
    if (!taken->hasHandle) *value = taken->payload.number;
    return true;
  }
  if (taken->kind == ck::kContainer) return true;
  if (taken->hasHandle) CalcToNumber(stack, taken);
  *valid = taken->status == kValue || taken->status == kConstant;
  *value = taken->payload.number;
  return true;
}

void EndArguments(ArgumentIteration* it) {
  CloseRecordCursor(&it->related);
  // Entries left above the base (an iteration stopped early) go.
  CalcStack* stack = &it->context->stack;
  while (stack->top > it->base) PopCalcValue(stack);
}

namespace {

// Field mode in another repetition than the first keeps the start status.
void MarkTaken(ArgumentIteration* it, CalcValue* slot) {
  if (!it->fieldMode || CalculatedRepetition(it->context) == 1) slot->status = kValue;
}

Boolean CallerCountsAsNumbers(uint8_t opcode) {
  return opcode == 31 || opcode == 35 || opcode == 69 || opcode == 88 || opcode == 89 ||
         opcode == 91;
}

void Aggregate(EvalContext* c, uint8_t opcode) {
  // The rate lies on top and must be popped before BeginArguments, which looks at the top entry to
  // choose its mode.
  extended rate = 0;
  if (opcode == op::kNPV) {  // the rate is taken first
    if (!HaveEntries(c, 2)) return;
    rate = NumberOf(c, &CalcTop(&c->stack));
    PopCalcValue(&c->stack);
  }
  // Opcode 35 counts values of any kind but containers in a field, so it doesn't ask for
  // conversion to numbers.
  Boolean numeric = opcode != 35;
  ArgumentIteration it;
  if (!BeginArguments(c, numeric, &it)) return;
  CalcValue* slot = &CalcEntry(&c->stack, it.base);
  // If no value turns up, this status stands: 0 as a real value for the opcodes listed in
  // CallerCountsAsNumbers when the stack always evaluates, empty otherwise.
  slot->status = (c->stack.alwaysEvaluate && CallerCountsAsNumbers(opcode)) ? kValue : kEmpty;
  double sum = 0, squares = 0, best = 0, npv = 0;
  int32_t count = 0;
  Boolean valid;
  double v;
  CalcValue taken;
  while (NextArgumentValue(&it, &valid, &v, &taken)) {
    DisposeCalcValue(&taken);
    if (!valid) continue;
    ++count;
    sum += v;
    squares += v * v;
    // The first valid value is taken whatever its sign, so the maximum of -5 and -2 is -2 and not
    // the initial 0.
    if (count == 1 || (opcode == 61 && v > best) || (opcode == 64 && v < best)) best = v;
    // Each valid value is discounted by its place among the valid ones: at a rate of 0.1, 110 and
    // then 121 add 110 / 1.1 and 121 / 1.21, together 200.
    if (opcode == op::kNPV) npv += double(extended(v) / ML_Compound(rate, count));
    slot = &CalcEntry(&c->stack, it.base);
    MarkTaken(&it, slot);
  }
  EndArguments(&it);
  slot = &CalcEntry(&c->stack, it.base);
  double n = count;
  // Cases that need at least one value keep the 0 set by BeginArguments when there was none.
  double result = slot->payload.number;
  switch (opcode) {
    case 31: if (count > 0) result = sum / n; break;                     // Average
    case 35: result = n; break;                                          // Count
    case 61: case 64: if (count > 0) result = best; break;               // Max, Min
    case 69: result = npv; break;                                        // NPV
    // Sample deviation: 2, 4 and 6 have sum 12 and squares 56, so 56 / 2 - 144 / 6 is 4 and the
    // result 2.
    case 88: if (count > 0) result = std::sqrt(squares / (n - 1) - sum * sum / (n * (n - 1))); break;
    // Population deviation: the same three values give 56 / 3 - 16, about 2.67, and a result of
    // about 1.63.
    case 89: if (count > 0) result = std::sqrt(squares / n - (sum / n) * (sum / n)); break;
    default: result = sum; break;                                        // Sum
  }
  slot->payload.number = result;
}

// Last and Extend: a value of the field's own kind.
void FieldValueAggregate(EvalContext* c, uint8_t opcode) {
  ArgumentIteration it;
  if (!BeginArguments(c, false, &it)) return;
  CalcValue kept{};
  Boolean have = false;
  Boolean valid;
  double v;
  CalcValue taken;
  while (NextArgumentValue(&it, &valid, &v, &taken)) {
    Boolean nonEmpty = taken.status == kValue || taken.status == kConstant;
    // Empty values never replace the one kept. From "a", empty and "c" in a repeating field,
    // opcode 45 stops at "a" while opcode 54 goes on to "c". The kept value takes over the handle,
    // so the earlier one is disposed first.
    if (nonEmpty) {
      if (have) DisposeCalcValue(&kept);
      kept = taken;
      have = true;
      if (opcode == 45) break;  // Extend: the first value
    } else {
      DisposeCalcValue(&taken);
    }
  }
  EndArguments(&it);
  CalcValue* slot = &CalcEntry(&c->stack, it.base);
  if (have) {
    // The result takes the kept value's kind in place of the number kind that BeginArguments gave
    // the slot, so a text field yields text.
    uint8_t kind = kept.kind;
    CopyCalcValue(slot, &kept);
    slot->kind = kind;
    slot->status = kValue;
  }
}

void GetRepetitionHandler(EvalContext* c, uint8_t) {
  CalcStack* stack = &c->stack;
  CalcValue& field = Argument(c, 1, 2);
  if (field.status != kFieldAlone || !field.hasHandle) {
    c->failed = true;
    return;
  }
  // The number and the key are both read before the two arguments are popped, since popping gives
  // up their entries.
  int32_t n = IntegerPartToLong(NumberOf(c, &CalcTop(stack)));
  Str255 key = {0};
  int32_t size = CalcTextLength(&field);
  if (size > 0) std::memcpy(key, *field.payload.handle, size_t(size > 256 ? 256 : size));
  if (key[0] >= size) key[0] = uint8_t(size > 0 ? size - 1 : 0);
  PopCalcValue(stack);
  PopCalcValue(stack);
  // The upper bound is the largest repetition that fits the 16-bit cast below. Anything outside 1
  // to 32767 gives an empty number instead of a failure.
  if (n <= 0 || n > 32767) {
    SetCalcNumber(PushCalcValue(c), 0, ck::kNumber, kEmpty);
  } else {
    PushFieldValue(c, key, int16_t(n));
  }
  // In any calculated repetition but the first the result is marked empty, whatever was read.
  if (CalculatedRepetition(c) != 1) CalcTop(stack).status = kEmpty;
}

// Reads the field instruction at pc into key; false when the code holds none there.
Boolean ReadFieldOperand(EvalContext* c, StringPtr key) {
  // The instruction's size includes its opcode byte, so one byte less is copied. The program
  // counter moves on only after a successful read.
  int32_t size = FormulaInstructionLength(c->code, c->codeLength, c->pc);
  if (size == 0 || c->code[c->pc] != op::kField) return false;
  std::memcpy(key, c->code + c->pc + 1, size_t(size - 1));
  c->pc += size;
  return true;
}

void GetSummaryHandler(EvalContext* c, uint8_t) {
  Str255 summaryKey, breakKey;
  // The operands are field instructions in the code, not stack entries, and must be read in this
  // order: the summary, then the break field.
  if (!ReadFieldOperand(c, summaryKey) || !ReadFieldOperand(c, breakKey)) {
    c->failed = true;
    return;
  }
  // Pushed before the checks, so that each early return below still leaves one result entry on the
  // stack.
  CalcValue* entry = PushCalcValue(c);
  entry->kind = ck::kNumber;
  FieldRef summary;
  if (!FieldRefFromKey(c->file, summaryKey, &summary) ||
      summary.definition.kind != kFieldKindSummary)
    return;
  entry->kind = summary.definition.type;
  // The summary itself as break field: the whole found set. Any other field gives the
  // group of its position in the sort order, when the file is sorted by it.
  int16_t breakPosition = 0;
  // Equal keys skip this block and leave the position at 0, which asks for the whole found set.
  if (summaryKey[0] != breakKey[0] ||
      std::memcmp(summaryKey + 1, breakKey + 1, summaryKey[0]) != 0) {
    FieldRef breakField;
    if (c->file == nullptr || c->file->sortState == kUnsorted ||
        !FieldRefFromKey(c->file, breakKey, &breakField) || breakField.relationshipId[0] != 0)
      return;
    SortOrderPosition(c->file, breakKey, &breakPosition);
    // A break field that isn't part of the sort order has no group, so the result keeps its
    // starting state.
    if (breakPosition <= 0) return;
  }
  Handle data = NewHandle(0);
  if (!data) {
    c->stack.error = 1;
    return;
  }
  FieldValue value;
  InitFieldValue(nullptr, data, 0, &value);
  ErrorNumber error = GetSummaryValue(c->cursor, &summary, breakPosition, 4, &value);
  int32_t length = value.length;
  // The reported length is held to the bytes really in the handle, and then to the 255 that a
  // Pascal string can carry.
  if (length > int32_t(GetHandleSize(data))) length = GetHandleSize(data);
  if (error == 0 && length > 0) {
    Str255 text;
    text[0] = uint8_t(length > 255 ? 255 : length);
    std::memcpy(text + 1, *data, text[0]);
    // The text is read by the formats of the file that holds the value, or of the calculating file
    // when no holder is set.
    const uint8_t* formats = FormatsForFile(value.holder ? value.holder : c->file);
    int32_t whole = 0;
    double number = 0;
    Boolean ok = false;
    if (summary.definition.type == ck::kDate) {
      ok = DateTextToDays(text, &whole, formats);
      number = whole;
    } else if (summary.definition.type == ck::kTime) {
      ok = TimeTextToSeconds(text, &whole, formats);
      number = whole;
    } else {
      ok = TextToNumberConst(text, &number, formats);
    }
    // Text that cannot be read as the summary's type gives an empty result, not an error.
    entry->payload.number = ok ? number : 0;
    entry->status = ok ? kValue : kEmpty;
  }
  DisposeHandle(data);
  DisposeFieldValue(&value);
}

}  // namespace

// Null tells the caller that the opcode isn't handled here.
CalcHandler AggregateFunctionHandler(uint8_t opcode) {
  switch (opcode) {
    case 31: case 35: case 61: case 64: case 69: case 88: case 89: case 91: return Aggregate;
    case 45: case 54: return FieldValueAggregate;
    case 47: return GetRepetitionHandler;
    case 48: return GetSummaryHandler;
    default: return nullptr;
  }
}
