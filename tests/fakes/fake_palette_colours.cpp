// The shell's colour palettes as the toolkit's tests set them: how many colours the
// display shows and the colour at each palette position.
#include "pending_services.h"
#include "toolkit_fakes.h"

namespace fakes {
int16_t& PaletteColorCount() {
  static int16_t count = 8;
  return count;
}
std::vector<uint32_t>& PaletteColors() {
  static std::vector<uint32_t> colors;
  return colors;
}
}  // namespace fakes

int16_t PaletteMenuColorCount() { return fakes::PaletteColorCount(); }

uint32_t PaletteItemColor(int16_t position) {
  const std::vector<uint32_t>& c = fakes::PaletteColors();
  return position >= 1 && size_t(position) <= c.size() ? c[size_t(position - 1)] : 0;
}

