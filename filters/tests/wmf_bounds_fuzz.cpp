// Any bytes through the WMF reader's record walk.
#include <cstddef>
#include <cstdint>

#include "wmf_bounds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  filters::ReadWmf(data, size, filters::FilterProgress{});
  return 0;
}
