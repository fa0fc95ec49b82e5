/*
 * Converts 16.16 fixed-point lengths between layout units and inches or centimetres, using the
 * window's resolution for the axis.
 */
#include "layout_units.h"

#include "content_areas.h"
#include "tb_fixed.h"
#include "tb_numbers.h"

namespace {

constexpr Fixed kFixedOne = 0x10000;
constexpr Fixed kCentimetresPerInch = 166461;  // 2.54 in 16.16, rounded
constexpr int16_t kDefaultResolution = 72;

int16_t Resolution(FileRecord* file, Boolean vertical) {
  const WindowContentState* content = ContentStateOf(file);
  const int16_t r = vertical ? content->verticalResolution : content->horizontalResolution;
  // A resolution of zero or less falls back to 72, which also keeps the divisions below from
  // dividing by zero.
  return r > 0 ? r : kDefaultResolution;
}

}  // namespace

Fixed PixelsToUnit(FileRecord* file, Fixed value, uint8_t unit, Boolean vertical) {
  const Fixed resolution = Long2Fix(Resolution(file, vertical));
  switch (unit) {
    case kUnitInches:
      return FixDiv(value, resolution);
    case kUnitCentimetres:
      // Divides by units per centimetre: at 72 per inch that is about 28.35, so 72 units give
      // about 2.54.
      return FixDiv(value, FixDiv(resolution, kCentimetresPerInch));
    default:
      return value;
  }
}

Fixed UnitToPixels(FileRecord* file, Fixed value, uint8_t unit, Boolean vertical) {
  const int16_t code = unit == kUnitInches ? 2 : unit == kUnitCentimetres ? 3 : 1;
  const Fixed pixels = ConvertToPixels(value, code, Long2Fix(Resolution(file, vertical)));
  return pixels > Long2Fix(32767) ? -kFixedOne : pixels;
}
