// The status area's geometry: its scale from the status font, its width, the bottom bar's
// height, and the 44 regions read from the resource library (FILLRECTDATA 300) and scaled.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tb_types.h"

constexpr int kStatusRegionCount = 44;
constexpr size_t kStatusRegionBytes = kStatusRegionCount * 8;
constexpr int16_t kStatusRegionsResource = 300;
constexpr int kFirstBottomBarRegion = 21;  // 21 to 28 follow the window's bottom
constexpr int kLastBottomBarRegion = 28;

extern double StatusScale;
extern int16_t StatusWidth;
extern int16_t BarHeight;
extern Rect StatusRegions[kStatusRegionCount];

// The status font's line height (ascent + descent + leading) over 13, never below 1.0.
double StatusScaleForLineHeight(int16_t lineHeight);
// round(68 x scale).
int16_t StatusWidthForScale(double scale);
// max(horizontal scroll bar height, line height + 4).
int16_t BarHeightFor(int16_t scrollBarHeight, int16_t lineHeight);
// Half away from zero, as every scaled coordinate is rounded.
int16_t ScaleStatusCoordinate(int16_t value, double scale);

// Reads 44 rectangles of four little-endian signed 16-bit values (left, top, right,
// bottom) and scales every coordinate. False, with out untouched, when size is not 352.
Boolean ScaleStatusRegions(const uint8_t* bytes, size_t size, double scale,
                           Rect out[kStatusRegionCount]);

// Moves regions 21 to 28 up or down together so region 21's bottom is windowBottom + 1,
// makes each barHeight tall (top = bottom - barHeight + 1), then puts region 27 (the
// mode pop-up) right of region 28 in Layout mode, right of region 26 otherwise.
void AnchorBottomBar(Rect regions[kStatusRegionCount], int16_t windowBottom, int16_t barHeight,
                     Boolean layoutMode);

// The line-width menu's item (1 to 11) for a width in points: none 0, hairline -1, 1 to 8,
// 12; item 3 (1 point) when no item has the width.
int16_t LineWidthMenuItem(int16_t width);
// The width of a line-width menu item; 1 point for an item outside 1 to 11.
int16_t LineWidthOfMenuItem(int16_t item);
