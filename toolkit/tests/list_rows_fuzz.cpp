// Any sequence of add, delete, set-text, set-flag and set-data steps keeps the list's
// rows equal to the model's, the 32767-byte limit included.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "list_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string failure = list_model::Run(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    __builtin_trap();
  }
  return 0;
}
