// Any bytes through the HPGL reader's interpreter.
#include <cstddef>
#include <cstdint>

#include "hpgl_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  filters::HpglPicture p;
  filters::DecodeHpgl(data, size, filters::HpglPreferences{}, filters::FilterProgress{}, p);
  return 0;
}
