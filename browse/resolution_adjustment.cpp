// The resolution a job runs at, set on its settings and device context before it starts.
#include "resolution_adjustment.h"

#include "app_globals.h"
#include "devmode_fields.h"
#include "layout_parts.h"
#include "print_options.h"
#include "printer_driver.h"
#include "printer_resolution.h"

void AdjustPrinterResolution(Handle devMode, void* dc, FileRecord* file) {
  if (file == nullptr || dc == nullptr) return;
  int32_t percent = PrinterScalePercent();
  int32_t height = LayoutContentHeight(file);
  switch (ChooseResolutionAdjustment(percent, IsWindowsNT, PrintOptionsRecord.printChoice, height)) {
    case ResolutionChange::kPrintAt300Dpi:
      // Without sound settings nothing changes; the point mapping is not tried instead.
      if (devMode != nullptr && DevModeHandleIsSound(devMode)) {
        SetDevModeWord(*devMode, kDevModePrintQualityAt, 300);
        // The context is reset from the settings, so the 300 has to be written into them first.
        ResetPrinterDeviceContext(dc, *devMode);
      }
      break;
    case ResolutionChange::kForcePointMapping:
      SetPrintMapping(dc);
      // Set only in this case; the other two leave the flag as it was, so an earlier true is not
      // cleared here.
      PointMappingForced = true;
      break;
    case ResolutionChange::kNone:
      break;
  }
}
