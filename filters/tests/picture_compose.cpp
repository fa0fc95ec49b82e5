/*
 * Paints a reader's bitmap draws in order onto a white RGB page, so that tests can compare pixels
 * with fixture images. Later draws combine with what earlier ones left, according to their raster
 * operation. The fixture and crop helpers supply the expected side of such a comparison.
 */
#include "picture_compose.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace filters {

std::vector<uint8_t> ComposeRgb(const PictureRecords& p, int32_t width, int32_t height) {
  std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3, 255);
  for (const DibDraw& d : p.draws) {
    for (int32_t dy = 0; dy < d.destHeight; ++dy) {
      for (int32_t dx = 0; dx < d.destWidth; ++dx) {
        int32_t x = d.destX + dx, y = d.destY + dy;
        // Source and destination advance together, so a draw is never stretched.
        int32_t sx = d.srcX + dx;
        // Bottom-up bitmap: the source rectangle's top row is counted from the bottom.
        int32_t row = d.height - 1 - (d.srcY + dy);
        if (x < 0 || y < 0 || x >= width || y >= height || row < 0 || sx >= d.width) continue;
        size_t bit = size_t(sx) * d.bitCount;
        const uint8_t* at = &d.bits[size_t(row) * d.stride + bit / 8];
        RgbColour c;
        if (d.bitCount == 24) {
          c = {at[2], at[1], at[0]};  // blue, green, red
        } else {
          // Pixels are packed from the high bit down: at 1 bit, sx 10 is in byte 1 and is shifted
          // right by 8 - 1 - 2 = 5.
          unsigned index = (*at >> (8 - d.bitCount - bit % 8)) & ((1u << d.bitCount) - 1);
          c = index < d.colours.size() ? d.colours[index] : RgbColour{};
        }
        uint8_t* out = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
        uint8_t src[3] = {c.red, c.green, c.blue};
        for (int k = 0; k < 3; ++k) out[k] = d.rop == kRopSrcAnd ? (out[k] & src[k]) : src[k];
      }
    }
  }
  return rgb;
}

std::string FixtureDir() {
  const char* dir = std::getenv("TESSORY_BUILD_DIR");
  return std::string(dir ? dir : ".") + "/filters/tests/fixtures/";
}

// A file that can't be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(FixtureDir() + name, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Nothing is clipped, so the window must lie inside the image.
std::vector<uint8_t> CropRgb(const std::vector<uint8_t>& rgb, int32_t width, int32_t x,
                             int32_t y, int32_t w, int32_t h) {
  std::vector<uint8_t> out;
  for (int32_t r = y; r < y + h; ++r) {
    auto from = rgb.begin() + (std::ptrdiff_t(r) * width + x) * 3;
    out.insert(out.end(), from, from + std::ptrdiff_t(w) * 3);
  }
  return out;
}

}  // namespace filters
