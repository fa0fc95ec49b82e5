// The status area's geometry, computed without a window so start-up only supplies the
// font's line height and the stored rectangles.
#include "status_regions.h"

#include <cmath>

// The starting values fit scale 1: 68 is the unscaled width, and 17 is the line height 13 plus 4.
// The functions below take their inputs as arguments and don't read these.
double StatusScale = 1.0;
int16_t StatusWidth = 68;
int16_t BarHeight = 17;
Rect StatusRegions[kStatusRegionCount];

namespace {
constexpr int16_t kUnscaledStatusWidth = 68;
constexpr int16_t kUnscaledLineHeight = 13;
// Item 1 none, 2 hairline, 3 to 10 one to eight points, 11 twelve points.
constexpr int16_t kLineWidths[] = {0, -1, 1, 2, 3, 4, 5, 6, 7, 8, 12};
constexpr int16_t kOnePointItem = 3;

// Joined as unsigned, then cast, so the bytes FF FF give -1 whatever the machine's byte order.
int16_t LittleEndian16(const uint8_t* p) { return int16_t(uint16_t(p[0] | (p[1] << 8))); }
}  // namespace

double StatusScaleForLineHeight(int16_t lineHeight) {
  // Line height 26 gives 2.0; 10 would give about 0.77 and is held at 1.0, so the area never
  // shrinks.
  double scale = double(lineHeight) / kUnscaledLineHeight;
  return scale < 1.0 ? 1.0 : scale;
}

int16_t ScaleStatusCoordinate(int16_t value, double scale) {
  // Rounds to the nearest, halves away from zero: 17 at scale 1.5 is 25.5 and becomes 26.
  return int16_t(std::lround(double(value) * scale));
}

int16_t StatusWidthForScale(double scale) {
  return ScaleStatusCoordinate(kUnscaledStatusWidth, scale);
}

int16_t BarHeightFor(int16_t scrollBarHeight, int16_t lineHeight) {
  int16_t text = int16_t(lineHeight + 4);
  return scrollBarHeight > text ? scrollBarHeight : text;
}

Boolean ScaleStatusRegions(const uint8_t* bytes, size_t size, double scale,
                           Rect out[kStatusRegionCount]) {
  // The size must match exactly; on failure out is not written.
  if (!bytes || size != kStatusRegionBytes) return false;
  for (int i = 0; i < kStatusRegionCount; ++i) {
    const uint8_t* r = bytes + i * 8;
    out[i].left = ScaleStatusCoordinate(LittleEndian16(r), scale);
    out[i].top = ScaleStatusCoordinate(LittleEndian16(r + 2), scale);
    out[i].right = ScaleStatusCoordinate(LittleEndian16(r + 4), scale);
    out[i].bottom = ScaleStatusCoordinate(LittleEndian16(r + 6), scale);
  }
  return true;
}

void AnchorBottomBar(Rect regions[kStatusRegionCount], int16_t windowBottom, int16_t barHeight,
                     Boolean layoutMode) {
  // Measured before the loop moves that region. With its bottom at 300 and windowBottom 399 the
  // shift is 100, and a bar 17 high then spans 384 to 400. Repeating the call shifts by 0.
  const int16_t shift = int16_t(windowBottom + 1 - regions[kFirstBottomBarRegion].bottom);
  for (int i = kFirstBottomBarRegion; i <= kLastBottomBarRegion; ++i) {
    regions[i].bottom = int16_t(regions[i].bottom + shift);
    regions[i].top = int16_t(regions[i].bottom - barHeight + 1);
  }
  Rect& mode = regions[27];
  const int16_t start = layoutMode ? regions[28].right : regions[26].right;
  // Region 27 slides to start and keeps its width. The right edge must move first because it needs
  // the old left: 50 to 68 with start 60 becomes 60 to 78.
  mode.right = int16_t(mode.right + (start - mode.left));
  mode.left = start;
}

int16_t LineWidthMenuItem(int16_t width) {
  // The table counts from 0 and the menu from 1: width 12 is item 11. A width not listed, such as
  // 9, gives item 3.
  for (int16_t i = 0; i < int16_t(sizeof kLineWidths / sizeof kLineWidths[0]); ++i)
    if (kLineWidths[i] == width) return int16_t(i + 1);
  return kOnePointItem;
}

int16_t LineWidthOfMenuItem(int16_t item) {
  // An item outside 1 to 11 falls back to one point, the same default as in the other direction.
  if (item < 1 || item > int16_t(sizeof kLineWidths / sizeof kLineWidths[0])) return 1;
  return kLineWidths[item - 1];
}
