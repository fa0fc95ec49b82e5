// The measurement units layout positions are shown and typed in (the rulers, the text
// ruler's unit control, the Size palette), and the conversions between them and layout units.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// MeasurementUnit.
constexpr uint8_t kUnitInches = 0, kUnitCentimetres = 1, kUnitPixels = 2;

// value layout units as the unit, by the resolution of the axis (vertical: top, bottom,
// height).
Fixed PixelsToUnit(FileRecord* file, Fixed value, uint8_t unit, Boolean vertical);
// value in the unit as layout units; -1.0 (an invalid size) above 32767 units.
Fixed UnitToPixels(FileRecord* file, Fixed value, uint8_t unit, Boolean vertical);
