/*
 * Keeps a window's measurement unit in its window state and converts paragraph measures to and
 * from it, passing through unzoomed layout pixels in both directions.
 */
#include "ruler_unit_values.h"

#include <cmath>

#include "layout_units.h"
#include "document_windows.h"
#include "file_record.h"
#include "zoom.h"

uint8_t MeasurementUnitOf(const FileRecord* file) {
  const DocumentWindowState* w = file ? WindowStateOf(file) : nullptr;
  const uint8_t unit = w ? w->sizeUnit : kUnitInches;
  // SetMeasurementUnit stores what it is given, so the range is enforced here: a value above
  // kUnitPixels reads as inches.
  return unit <= kUnitPixels ? unit : kUnitInches;
}

void SetMeasurementUnit(FileRecord* file, uint8_t unit) {
  if (DocumentWindowState* w = WindowStateOf(file)) w->sizeUnit = unit;
}

double RulerUnitMaximum(uint8_t unit) {
  return unit == kUnitCentimetres ? 281.0 : unit == kUnitPixels ? 8000.0 : 111.0;
}

double ZoomedPixelsToRulerUnit(FileRecord* file, Fixed pixels, uint8_t unit) {
  const Fixed layout = UnzoomFixed(pixels, file);
  // Dividing by 65536 turns 16.16 into a double: 98304 becomes 1.5.
  return double(PixelsToUnit(file, layout, unit, 0)) / 65536.0;
}

Fixed RulerUnitToZoomedPixels(FileRecord* file, double value, uint8_t unit) {
  // Negative values (a first-line indent) convert by their magnitude.
  const double magnitude = std::fabs(value);
  // A value of -0.5 goes in as 32768, and the sign returns after the zoom.
  const Fixed layout = UnitToPixels(file, Fixed(std::lround(magnitude * 65536.0)), unit, 0);
  const Fixed zoomed = ZoomFixed(layout, file);
  return value < 0 ? -zoomed : zoomed;
}
