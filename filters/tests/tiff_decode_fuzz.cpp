// Any bytes through the TIFF reader's core.
#include <cstddef>
#include <cstdint>

#include "tiff_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  filters::PictureRecords p;
  filters::DecodeTiff(data, size, filters::FilterProgress{}, p);
  return 0;
}
