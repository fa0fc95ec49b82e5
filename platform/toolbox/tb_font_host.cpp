#include "tb_font_seam.h"

namespace tb {
bool FontInstalled(const char*) { return false; }  // the native build knows the table only
bool FontFacts(const char*, int16_t*, uint8_t*) { return false; }
int32_t MeasureText(const char*, int32_t, const char*, int16_t, int16_t) { return -1; }
bool MeasureFont(const char*, int16_t, int16_t, int16_t*, int16_t*, int16_t*, int16_t*) {
  return false;
}
}  // namespace tb
