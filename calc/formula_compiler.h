// The formula compiler: a tokenizer feeding an operator-precedence parser. It writes
// FormulaByteCode and, in the same pass, rewrites the formula text into StoredFormulaText.
// One compilation at a time (the compiler keeps its state in globals).
#pragma once

#include <cstdint>

#include "formula_errors.h"
#include "tb_types.h"

struct FileRecord;

// Token kinds read by NextFormulaToken.
namespace token_kind {
constexpr uint8_t kOperator = 0;  // one character or operator word byte, or the list separator
constexpr uint8_t kNumber = 1;
constexpr uint8_t kName = 2;  // after resolution: opcode 7 or 8, then the FieldRefKey
constexpr uint8_t kParenthesis = 3;
constexpr uint8_t kFunction = 4;   // opcode, separator count, [10]
constexpr uint8_t kFunction0 = 5;  // as kFunction
constexpr uint8_t kText = 6;       // 5, length, text
constexpr uint8_t kStatusFlag = 7;
}  // namespace token_kind

// Compiles the formula text (rewritten in place into its stored form) into byteCode.
// definedField is the key of the field whose formula this is (nil or empty for none).
// nameList is 7, or 25 for formulas of previous-version files. True on success. On failure
// byteCode has size 0, errorCode is set and [errorStart, errorEnd) is the offending range of
// the text as it was given; the text keeps the rewriting done before the error. A text
// longer than 32767 bytes fails with 3100 over its whole length; one holding a zero byte
// (the start of an escape in stored text) fails with 3106 at that byte, untouched.
Boolean CompileFormula(FileRecord* file, Handle text, Handle byteCode,
                       ConstStr255Param definedField, int16_t* errorStart, int16_t* errorEnd,
                       ErrorNumber* errorCode, int16_t nameList);

// True when name reads as one plain field name (no operator character, separator,
// parenthesis, quotation mark or framed operator word; not starting with a digit or the
// decimal separator; not a function without arguments; no zero byte).
Boolean IsValidFormulaName(ConstStr255Param name, FileRecord* file);
