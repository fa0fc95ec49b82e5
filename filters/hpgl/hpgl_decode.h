// ZTHPGL32's reader: plot files of two-letter commands, interpreted through the plotter's
// scaling (plot area, scaling points, user units) into drawing records in device units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "filter_interface.h"
#include "picture_records.h"

namespace filters {

// The preference block (432 bytes, little-endian): units per inch, paper size, six pen
// colours and widths; the rest is working state, then the cancelled flag.
struct HpglPreferences {
  int32_t unitsPerInch = 936;
  int32_t paper = 0;  // 0 A, 1 B, 2 A4, 3 A3
  uint32_t colours[6] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00};  // COLORREF
  int32_t widths[6] = {12, 12, 12, 12, 12, 12};
  uint32_t cancelled = 0;
};
constexpr size_t kHpglCancelledAt = kHpglPrefsSize - 4;
void ReadHpglPreferences(const uint8_t* block, HpglPreferences& out);
void WriteHpglPreferences(const HpglPreferences& in, uint8_t* block);
// Defaults with the paper named by the resource (0 to 3, else A).
HpglPreferences DefaultHpglPreferences(int32_t paperResource);

struct HpglDevicePoint {
  int32_t x = 0, y = 0;
  bool operator==(const HpglDevicePoint&) const = default;
};

struct HpglRecord {
  enum Kind { kLine, kCircle, kFrame, kFilledRect, kArc, kLabel } kind = kLine;
  uint32_t colour = 0;   // COLORREF of the pen
  int32_t penWidth = 0;  // device units
  int lineStyle = 0;     // 0 solid, 1 dotted, 2 dashed, 3 dash-dot, 4 dash-dot-dot
  int fillType = 0;      // 0 solid, 1 hatched, 2 cross-hatched, 3 hollow
  int hatch = 0;         // 0 horizontal, 1 backward diagonal, 2 vertical, 3 forward diagonal
  std::vector<HpglDevicePoint> points;  // line: from, to; circle: centre, a point on it;
                                        // frame/rect: corners; arc: centre, start, end
  int32_t radius = 0;
  bool clockwise = false;
  std::string text;                     // label: drawn at points[0]
  int32_t charWidth = 0, charHeight = 0, angleTenths = 0;
};

struct HpglPicture {
  std::vector<HpglRecord> records;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int16_t unitsPerInch = 936;
};

// Progress: bytes read × 100 / file length after every command; false stops with 5310.
FilterResult DecodeHpgl(const uint8_t* data, size_t size, const HpglPreferences& prefs,
                        const FilterProgress& progress, HpglPicture& out);

}  // namespace filters
