// Paragraph measures (16.16 pixels at the window's zoom) as values in the window's ruler
// unit and back, for the paragraph and tab dialogs.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// The window's MeasurementUnit (kUnitInches, kUnitCentimetres, kUnitPixels): the rulers',
// the Size palette's and the paragraph and tab dialogs' unit.
uint8_t MeasurementUnitOf(const FileRecord* file);
void SetMeasurementUnit(FileRecord* file, uint8_t unit);
// The largest indent or tab position a unit takes: 111 in, 281 cm, 8000 px.
double RulerUnitMaximum(uint8_t unit);
double ZoomedPixelsToRulerUnit(FileRecord* file, Fixed pixels, uint8_t unit);
Fixed RulerUnitToZoomedPixels(FileRecord* file, double value, uint8_t unit);
