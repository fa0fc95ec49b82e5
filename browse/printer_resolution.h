// The printer's resolution against the drawing code's coordinates: whether a device is
// drawn in its own pixels (a square resolution) or in points, the scale the print engine
// and text measuring use, and the resolution a job runs at so that a page's coordinates
// stay within 16 bits.
#pragma once

#include <cstdint>

#include "tb_types.h"

// Set for a job whose page is drawn in points whatever the device (cleared when the
// Print command starts).
extern Boolean PointMappingForced;
// The device context of the Print dialog's result (the print dialog record's hDC); nil
// when there is none.
extern void* PrintDeviceContext;

// Equal, or max / |difference| above 20 (integer division): within about 5 %.
Boolean ResolutionIsSquare(int16_t vertical, int16_t horizontal);
// vertical and horizontal dpi of dc (LOGPIXELSY, LOGPIXELSX); ResolutionIsSquare of them.
Boolean DeviceResolution(int16_t* vertical, int16_t* horizontal, void* dc);
// dpi as a percentage of 72, rounded: 300 -> 417, 600 -> 833.
int32_t ScalePercentForDpi(int32_t dpi);
// 100 while the point mapping is forced; else ScalePercentForDpi of the horizontal dpi
// when DeviceResolution accepts PrintDeviceContext; else 100.
int32_t PrinterScalePercent();

enum class ResolutionChange { kNone, kPrintAt300Dpi, kForcePointMapping };
constexpr int32_t kMaxPageCoordinate = 32000;
constexpr int32_t kScaleAt300Dpi = 417;
// What a job at percent on a layout of layoutHeight points needs: on Windows NT a script
// or field definitions printed at 833 % or more go to 300 dpi; otherwise a page taller
// than 32000 units at this scale goes to 300 dpi when that is enough, else (also when it
// already prints at 300 dpi or less) to points.
ResolutionChange ChooseResolutionAdjustment(int32_t percent, Boolean windowsNT,
                                            uint8_t printChoice, int32_t layoutHeight);
