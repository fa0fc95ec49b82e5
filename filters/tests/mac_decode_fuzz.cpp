// Any bytes through the MacPaint reader's core.
#include <cstddef>
#include <cstdint>

#include "mac_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  filters::PictureRecords p;
  filters::DecodeMacPaint(data, size, filters::FilterProgress{}, p);
  return 0;
}
