// Arbitrary bytes as the byte code of a calculation: the evaluator never pops below its
// stack or reads past the code, leaves no handle behind, and a program that reads the
// calculation itself (the field Calc holds the same code) stops at the stack guard.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "calc_values.h"
#include "evaluator_test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace calc_test;
  static bool ready = [] {
    UseResourceLibrary();
    SetUpEvaluatorFile();
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  // The first byte chooses the result type, alwaysEvaluate and the repetition.
  uint8_t mode = data[0];
  std::string code(reinterpret_cast<const char*>(data + 1), size - 1);
  fakes::ResetFieldValues();
  fakes::SetStackBudget(64 * 1024);
  fakes::SetStoredValue(TestFile(), Key(2), 1, "12.5");
  fakes::SetStoredValue(TestFile(), Key(13), 1, "Some words, here");
  fakes::SetStoredValue(TestFile(), Key(14), 1, "2/29/2000");
  fakes::SetStoredValue(TestFile(), Key(16), 1, "3");
  fakes::SetStoredValue(TestFile(), Key(16), 4, "x");
  fakes::SetStoredValue(TestFile(), Key(18), 1, "ab");
  fakes::SetCalculationCode(TestFile(), Key(19), code, (mode & 8) != 0);
  fakes::SetNoRelatedRecord((mode & 16) != 0);
  ReleaseSpareCalcStacks();
  Size inUse = MemBytesInUse();
  RunCode(code, uint8_t(1 + (mode & 7) % 5), (mode & 8) != 0, int16_t(1 + ((mode >> 5) & 3)));
  ReleaseSpareCalcStacks();
  if (MemBytesInUse() != inUse) abort();  // every handle of the evaluation is gone
  fakes::Log().clear();
  return 0;
}
