// What the evaluator's handlers share: the context of one evaluation and the one table of
// handlers indexed by opcode. Every handler checks that the entries it takes are on the
// stack (byte code may come from a damaged file or a hostile guest).
#pragma once

#include <cstdint>

#include "calc_values.h"
#include "field_values.h"
#include "tb_numbers.h"
#include "tb_types.h"

struct RecordCursor;

struct EvalContext {
  CalcStack stack;
  const uint8_t* code;
  int32_t codeLength;
  int32_t pc;  // behind the opcode while its handler runs
  FieldRef* field;  // the calculated field
  RecordCursor* cursor;  // the evaluation cursor: the given one, or its parent through it
  // Evaluating through the parent: the given cursor, whose own relationship's fields are read
  // on it; nil otherwise.
  RecordCursor* givenCursor;
  unsigned char givenRelationship[6];
  FileRecord* file;
  Boolean askMoreRepetitions;
  Boolean moreRepetitions;
  Boolean moreAnswered;
  Boolean ownFileAccess;
  Boolean repeatingFieldsOnly;
  Boolean failed;  // a malformed program: end without result
};

// A handler that finds its program malformed sets failed: the evaluation ends without result.
typedef void (*CalcHandler)(EvalContext* context, uint8_t opcode);

// Handlers of the functions, by opcode (29..105); nil outside them. Each family answers for
// its own opcodes.
CalcHandler FunctionHandler(uint8_t opcode);
CalcHandler NumberFunctionHandler(uint8_t opcode);
CalcHandler TextFunctionHandler(uint8_t opcode);
CalcHandler DateFunctionHandler(uint8_t opcode);
CalcHandler AggregateFunctionHandler(uint8_t opcode);
CalcHandler ChoiceFunctionHandler(uint8_t opcode);
// Status (opcode 87).
void StatusFlagHandler(EvalContext* context, uint8_t opcode);

// Int, Round and Truncate: the value nudged just above itself, written with digits fraction
// digits (negative: tens, hundreds ...) and read back.
double RoundingRule(double x, int16_t digits, Boolean towardZero);

// Pushes an entry (the stack keeps room ahead of every instruction).
CalcValue* PushCalcValue(EvalContext* context);
// True when at least count entries are on the stack; otherwise marks the program malformed.
Boolean HaveEntries(EvalContext* context, int16_t count);
// Pops the top entry after combining its status into the one below.
void CombineAndPop(EvalContext* context);

// Argument k (1-based) of a call with n arguments on top of the stack.
inline CalcValue& Argument(EvalContext* context, int16_t k, int16_t n) {
  return CalcEntry(&context->stack, int16_t(context->stack.top - n + k));
}
// Pops the n - 1 arguments above the first, combining each one's status into it.
void PopArguments(EvalContext* context, int16_t n);
// The first of n arguments becomes the text (status 1 when not empty, else 0); the others go.
void FinishWithText(EvalContext* context, int16_t n, const void* bytes, int32_t length);
// The first of n arguments becomes a number of the kind; the others go, statuses combined.
void FinishWithNumber(EvalContext* context, int16_t n, double value, uint8_t kind);
// The entry as a number (CalcToNumber), its value.
double NumberOf(EvalContext* context, CalcValue* entry);

// The repetition being computed.
inline int16_t CalculatedRepetition(const EvalContext* context) {
  return context->field ? context->field->repetition : 1;
}

// Opcode 7 and GetRepetition: the field named by key at a repetition (0: the calculated
// repetition rule), pushed as a value.
void PushFieldValue(EvalContext* context, ConstStr255Param key, int16_t repetition);
// True with the repetition when the field holds a value in a later repetition.
Boolean HasLaterRepetition(EvalContext* context, FieldRef* ref, int16_t* repetition);

// The argument iteration of the aggregates.
struct ArgumentIteration {
  EvalContext* context;
  int16_t base;  // the result slot: the field entry or the marker
  Boolean fieldMode;
  Boolean numeric;
  Boolean started;
  Boolean fieldFound;
  Boolean done;
  FieldRef ref;
  RecordCursor* related;  // a related field's records; closed by EndArguments
};
// False when neither a field given as a field nor a marker is there.
Boolean BeginArguments(EvalContext* context, Boolean numeric, ArgumentIteration* iteration);
// valid: the value counts; false when no argument is left. Text values come back as text
// entries only for Count; otherwise value holds the number.
Boolean NextArgumentValue(ArgumentIteration* iteration, Boolean* valid, double* value,
                          CalcValue* taken);
void EndArguments(ArgumentIteration* iteration);

// A field's value as the evaluator reads it into an entry (kind by the field's type), on the
// given cursor, or (nil) on the cursor the evaluation reads that field with.
void ReadFieldIntoEntry(EvalContext* context, FieldRef* ref, CalcValue* entry,
                        RecordCursor* cursor = nullptr);

// Two container entries' stored items compared by the multi-part store: 0 the same item or
// equal contents, 1 the left's parts total more bytes, -1 fewer; -2 when either holds no
// item reference.
int16_t CompareContainerEntries(const CalcValue* left, const CalcValue* right);

// The program's seed of Random.
extended* CalcRandomSeed();
