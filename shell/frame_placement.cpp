// Parsing and clamping of the stored frame placement.
#include "frame_placement.h"

#include <cstdlib>

namespace {
constexpr int32_t kShowNormal = 1;    // SW_SHOWNORMAL
constexpr int32_t kShow = 5;          // SW_SHOW
constexpr int32_t kShowDefault = 10;  // SW_SHOWDEFAULT

// One decimal integer (an optional minus sign and 1 to 9 digits); advances text.
bool ParseNumber(const char*& text, int32_t& value) {
  // Scanning uses a copy, so text stays where it was when the number is refused.
  const char* p = text;
  bool negative = *p == '-';
  if (negative) ++p;
  int digits = 0;
  int32_t v = 0;
  while (*p >= '0' && *p <= '9') {
    // Nine digits give at most 999999999, which fits int32_t with either sign; a tenth digit is
    // refused before it is added.
    if (++digits > 9) return false;
    v = v * 10 + (*p - '0');
    ++p;
  }
  if (digits == 0) return false;
  value = negative ? -v : v;
  text = p;
  return true;
}

// An origin of 700 with extent 640 on a screen of 1024 becomes 384, and -20 becomes 0.
int32_t Clamp(int32_t origin, int32_t extent, int32_t screen) {
  if (origin + extent > screen) origin = screen - extent;
  return origin < 0 ? 0 : origin;
}
}  // namespace

FramePlacement PlaceFrame(const char* value, int32_t showCommand, int32_t screenWidth,
                          int32_t screenHeight) {
  FramePlacement defaults = {kUseDefaultPosition, kUseDefaultPosition, kUseDefaultPosition,
                             kUseDefaultPosition, false};
  // An empty value counts as missing; SaveFramePlacement writes one for a maximised frame.
  if (value == nullptr || *value == 0) {
    defaults.maximize =
        showCommand == kShowNormal || showCommand == kShow || showCommand == kShowDefault;
    return defaults;
  }
  int32_t n[4];
  const char* p = value;
  for (int i = 0; i < 4; ++i) {
    // Exactly one blank is taken between numbers; a second one makes ParseNumber fail.
    if (i > 0 && *p++ != ' ') return defaults;
    if (!ParseNumber(p, n[i])) return defaults;
  }
  if (*p != 0) return defaults;
  if (n[2] <= 0 || n[3] <= 0) return defaults;
  FramePlacement placed = {0, 0, n[2], n[3], false};
  // The size is cut before the position is clamped: an extent wider than the screen would leave no
  // origin that fits.
  if (placed.width > screenWidth) placed.width = screenWidth;
  if (placed.height > screenHeight) placed.height = screenHeight;
  placed.left = Clamp(n[0], placed.width, screenWidth);
  placed.top = Clamp(n[1], placed.height, screenHeight);
  return placed;
}
