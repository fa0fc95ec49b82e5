// Arbitrary bytes as formula text: compiling, showing the stored text again and checking a
// name never crash, hang or leak, and a successful compilation gives well-formed byte code.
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
  if (size > 8192) return 0;  // long texts only repeat what short ones reach
  // The first byte picks the file's separators and the field being defined.
  uint8_t choice = size > 0 ? data[0] : 0;
  fakes::SetSeparators(TestFile(), (choice & 1) ? ',' : ';', (choice & 2) ? ',' : '.');
  std::string defined = (choice & 4) ? Key(1) : "";
  std::string text(reinterpret_cast<const char*>(data), size);
  Compiled c = Compile(size > 0 ? text.substr(1) : text, defined, (choice & 8) ? 25 : 7);
  if (c.ok) {
    // The walkers go over the program from end to end.
    int32_t p = 0, n = int32_t(c.code.size());
    const uint8_t* code = reinterpret_cast<const uint8_t*>(c.code.data());
    while (p < n) {
      int32_t length = FormulaInstructionLength(code, n, p);
      if (length == 0) abort();
      p += length;
    }
    if (c.errorStart != -1) abort();
  } else if (!c.code.empty() || c.errorStart < 0 || c.errorEnd < c.errorStart) {
    abort();
  }
  Handle stored = HandleOf(c.stored);
  RegenerateFormulaText(TestFile(), stored, GetHandleSize(stored));
  DisposeHandle(stored);
  Str255 name;
  name[0] = uint8_t(size > 255 ? 255 : size);
  if (size > 0) std::memcpy(name + 1, data, name[0]);
  IsValidFormulaName(name, TestFile());
  if (MemBytesInUse() != inUse) abort();  // every handle made for the input is gone
  fakes::Log().clear();  // the recording fakes keep nothing from one input to the next
  return 0;
}
