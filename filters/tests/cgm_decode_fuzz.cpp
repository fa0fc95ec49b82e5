// Any bytes through the CGM reader's interpreter, with the options off and on.
#include <cstddef>
#include <cstdint>

#include "cgm_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  filters::CgmPicture p;
  filters::CgmPreferences prefs;
  filters::DecodeCgm(data, size, prefs, filters::FilterProgress{}, p);
  prefs.ignoreBackground = prefs.forceVectorFonts = prefs.maintainDottedLines = 1;
  prefs.defaultColorTable = 1;
  filters::DecodeCgm(data, size, prefs, filters::FilterProgress{}, p);
  return 0;
}
