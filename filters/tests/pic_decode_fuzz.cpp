// Any bytes through the PIC reader's interpreter.
#include <cstddef>
#include <cstdint>

#include "pic_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  filters::PicPicture p;
  filters::DecodePic(data, size, false, filters::PicMeasure{}, filters::FilterProgress{}, p);
  return 0;
}
