// Any bytes through the GIF reader's core: a result, never a crash or a runaway allocation.
#include <cstddef>
#include <cstdint>

#include "gif_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  filters::PictureRecords p;
  filters::DecodeGif(data, size, filters::FilterProgress{}, p);
  return 0;
}
