// Arbitrary bytes as byte code and as stored text: the walkers and the text regeneration
// never read past what they are given.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "calc_test_support.h"
#include "formula_byte_code.h"
#include "formula_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace calc_test;
  SetUpOnce();
  Size inUse = MemBytesInUse();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  Handle code = HandleOf(bytes);
  Str255 key = {2, 1, 1};
  FormulaUsesField(key, code, int32_t(size));
  FormulaUsesField(key, code, int32_t(size) + 7);
  FormulaNeedsUnstoredResult(TestFile(), code, int32_t(size));
  int32_t limit = size > 0 ? data[0] * 4 : 0;
  RegenerateFormulaText(TestFile(), code, limit);
  DisposeHandle(code);
  if (MemBytesInUse() != inUse) abort();  // every handle made for the input is gone
  fakes::Log().clear();  // the recording fakes keep nothing from one input to the next
  return 0;
}
