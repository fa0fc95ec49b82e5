/*
 * Decides whether a job draws in device pixels or in points, and at what scale.
 * PrinterScalePercent reads the two globals below, and its percentage is of the kind
 * ChooseResolutionAdjustment tests against the coordinate limit.
 */
#include "printer_resolution.h"

#include "page_setup.h"
#include "printer_driver.h"

Boolean PointMappingForced = false;
void* PrintDeviceContext = nullptr;

Boolean ResolutionIsSquare(int16_t vertical, int16_t horizontal) {
  // Equal values must leave here, or the division below would be by zero.
  if (vertical == horizontal) return true;
  int32_t difference = int32_t(horizontal) - int32_t(vertical);
  if (difference < 0) difference = -difference;
  int32_t larger = horizontal > vertical ? horizontal : vertical;
  // 600 by 572 gives 600 / 28 = 21 and passes; 600 by 571 gives 600 / 29 = 20 and fails.
  return larger / difference > 20;
}

Boolean DeviceResolution(int16_t* vertical, int16_t* horizontal, void* dc) {
  *horizontal = int16_t(PrinterDeviceCap(dc, PrinterCap::kLogPixelsX));
  *vertical = int16_t(PrinterDeviceCap(dc, PrinterCap::kLogPixelsY));
  return ResolutionIsSquare(*vertical, *horizontal);
}

// Works in tenths of a percent to round: 300 gives 4166, plus 5 is 4171, and a tenth of that is
// 417.
int32_t ScalePercentForDpi(int32_t dpi) { return (dpi * 1000 / 72 + 5) / 10; }

int32_t PrinterScalePercent() {
  if (PointMappingForced || PrintDeviceContext == nullptr) return 100;
  int16_t vertical, horizontal;
  if (!DeviceResolution(&vertical, &horizontal, PrintDeviceContext)) return 100;
  return ScalePercentForDpi(horizontal);
}

ResolutionChange ChooseResolutionAdjustment(int32_t percent, Boolean windowsNT,
                                            uint8_t printChoice, int32_t layoutHeight) {
  if (windowsNT && percent >= 833 &&
      (printChoice == kPrintScript || printChoice == kPrintFieldDefinitions))
    return ResolutionChange::kPrintAt300Dpi;
  // At 833 %, a height of 5000 gives 41650, too tall, but 20850 at 417 %, so 300 dpi is enough. A
  // height of 8000 still gives 33360 there and goes to points.
  if (layoutHeight * percent / 100 <= kMaxPageCoordinate) return ResolutionChange::kNone;
  if (percent > kScaleAt300Dpi && layoutHeight * kScaleAt300Dpi / 100 <= kMaxPageCoordinate)
    return ResolutionChange::kPrintAt300Dpi;
  // Already at 300 dpi (or below) and still too tall: only points keep it within 16 bits.
  return ResolutionChange::kForcePointMapping;
}
