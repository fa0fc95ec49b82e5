// Checks of the start-up pictures shared by both builds.
#include <cstring>
#include <string>

#include "tb_splash.h"

namespace {
// Checks that a bitmap file's parts lie within its data before giving out their offsets, and keeps
// the latest progress text. The little-endian readers do no bounds checks, so SplashBitmapParts
// tests the size first.
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
std::string gText;
}  // namespace

namespace tb {
void SetSplashText(const char* text) { gText = text ? text : ""; }

bool SplashBitmapParts(const uint8_t* data, uint32_t size, uint32_t* infoOffset,
                       uint32_t* bitsOffset, int32_t* width, int32_t* height) {
  if (data == nullptr || size < 14 + 40 || data[0] != 'B' || data[1] != 'M') return false;
  uint32_t bits = Le32(data + 10);
  uint32_t infoSize = Le32(data + 14);
  if (infoSize < 40 || infoSize > size - 14) return false;
  int32_t w = int32_t(Le32(data + 18));
  int32_t h = int32_t(Le32(data + 22));
  uint16_t bpp = Le16(data + 28);
  if (w <= 0 || w > 4096 || h == 0 || h > 4096 || h < -4096) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) return false;
  uint32_t rows = uint32_t(h < 0 ? -h : h);
  // Rows are padded to four bytes: 10 pixels at 24 bits fill 30 bytes and take 32.
  uint32_t stride = ((uint32_t(w) * bpp + 31) / 32) * 4;
  // Dividing the remaining bytes by the stride avoids overflow in a product.
  if (bits < 14 + infoSize || bits > size || (size - bits) / stride < rows) return false;
  *infoOffset = 14;
  *bitsOffset = bits;
  *width = w;
  *height = int32_t(rows);
  return true;
}
}  // namespace tb

// The pointer is good only until SetSplashText next changes the text.
extern "C" const char* HalvardSplashText(void) { return gText.c_str(); }
