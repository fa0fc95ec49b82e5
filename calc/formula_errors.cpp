/*
 * Maps a compiler error number to its item in string list 8: three numbers singly, two consecutive
 * ranges by offset, so 3109 gives 19.
 */
#include "formula_errors.h"

int16_t FormulaErrorTextItem(ErrorNumber code) {
  namespace fe = formula_error;
  switch (code) {
    case fe::kFieldNotFound:
      return 20;
    case fe::kFieldInvalid:
      return 21;
    case fe::kCircular:
      return 28;
    default:
      if (code >= fe::kTooLong && code <= fe::kBadNumber) return int16_t(10 + code - fe::kTooLong);
      if (code >= fe::kBadTextConstant && code <= fe::kUnknownStatusFlag)
        return int16_t(22 + code - fe::kBadTextConstant);
      return 0;
  }
}
