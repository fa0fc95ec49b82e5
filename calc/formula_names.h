// Names the formula language reads from the resource library's string lists: the function
// prototypes and their numbering string, the operator words and the status flags.
#pragma once

#include <cstdint>

#include "tb_types.h"

constexpr int16_t kFunctionNameList = 7;      // 77 prototypes, item 78 the numbering string
constexpr int16_t kOldFunctionNameList = 25;  // the same for formulas of previous-version files
constexpr int16_t kOperatorWordList = 6;      // items 7..10: and, or, xor, not
constexpr int16_t kOldOperatorWordList = 34;
constexpr int16_t kStatusFlagList = 28;  // items 1..32, item 33 the numbering string
constexpr int16_t kFunctionCount = 77;
constexpr int16_t kStatusFlagCount = 32;

// Item of a string list, the lists of this header read once per resource library.
void FormulaListItem(StringPtr text, int16_t list, int16_t item);

// Looks the token (a name) up among the prototypes of nameList; withParenthesis tells whether
// a "(" follows it in the text, at parenPosition. Found: the token becomes the function's
// opcode, its separator count and, for a variable number of arguments, the byte 10. For such
// a function the count is the larger of the prototype's and the one found in the text.
Boolean LookupFunctionName(StringPtr token, Boolean withParenthesis, const uint8_t* text,
                           int32_t textLength, int32_t parenPosition, int16_t nameList,
                           uint8_t listSeparator);

// Looks the token up among the status flags; found: the token becomes the flag number.
Boolean LookupStatusFlag(StringPtr token);

// Number (1..4) of an operator word in items 7..10 of wordList (compared folded); 0 if none.
int16_t OperatorWordNumber(ConstStr255Param word, int16_t wordList);

// Display names: the function of an opcode (its prototype up to the first space), a status
// flag, an operator word (1..4). "<unknown>" when no list item carries the number.
void FunctionNameOfOpcode(uint8_t opcode, StringPtr name);
void StatusFlagName(uint8_t flag, StringPtr name);
void OperatorWordName(uint8_t word, StringPtr name);
