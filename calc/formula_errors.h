// Error numbers of the formula compiler; each has its text in string list 8.
#pragma once

#include <cstdint>

typedef int16_t ErrorNumber;

namespace formula_error {
constexpr ErrorNumber kNone = 0;
constexpr ErrorNumber kTooLong = 3100;
constexpr ErrorNumber kFieldAloneNeeded = 3101;
constexpr ErrorNumber kTooFewSeparators = 3102;
constexpr ErrorNumber kTooManySeparators = 3103;
constexpr ErrorNumber kTooManyClosing = 3104;
constexpr ErrorNumber kTooManyOpening = 3105;
constexpr ErrorNumber kOperandExpected = 3106;
constexpr ErrorNumber kOperatorExpected = 3107;
constexpr ErrorNumber kFunctionNotFound = 3108;
constexpr ErrorNumber kBadNumber = 3109;
constexpr ErrorNumber kFieldNotFound = 102;
constexpr ErrorNumber kFieldInvalid = 3110;
constexpr ErrorNumber kCircular = 3111;
constexpr ErrorNumber kBadTextConstant = 3112;
constexpr ErrorNumber kNestedSummary = 3113;
constexpr ErrorNumber kSummaryFieldNeeded = 3114;
constexpr ErrorNumber kSecondSummaryField = 3115;
constexpr ErrorNumber kUnknownStatusFlag = 3116;
}  // namespace formula_error

// Item of string list 8 that holds the error's text; 0 for a number that is not the
// compiler's.
int16_t FormulaErrorTextItem(ErrorNumber code);
