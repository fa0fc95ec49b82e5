// The calls that reach the printer's driver and device context. The program makes them
// through the Windows spooler and GDI (printer_driver_calls.cpp, Windows build only); the
// native tests link a recording driver (tests/fakes/fake_printer_driver.cpp).
#pragma once

#include <cstdint>

#include "tb_types.h"

// DocumentProperties modes.
constexpr uint32_t kDriverOutBuffer = 2;  // DM_OUT_BUFFER
constexpr uint32_t kDriverInBuffer = 8;   // DM_IN_BUFFER

enum class PrinterCap : int16_t {
  kLogPixelsX,
  kLogPixelsY,
  kHorzRes,
  kVertRes,
  kPhysicalWidth,
  kPhysicalHeight,
  kPhysicalOffsetX,
  kPhysicalOffsetY,
};

// The printer named device, opened for its settings; nil when it cannot be opened.
void* OpenPrinterDriver(const char* device);
void ClosePrinterDriver(void* printer);
// DocumentPropertiesA: mode 0 returns the size of the driver's DEVMODE; otherwise the
// driver reads input (with kDriverInBuffer) and writes output; negative on failure.
int32_t DriverDocumentProperties(void* printer, const char* device, void* output,
                                 const void* input, uint32_t mode);
// A device context for driver, device and port with the settings devMode (may be nil);
// nil on failure.
void* CreatePrinterDeviceContext(const char* driver, const char* device, const char* port,
                                 const void* devMode);
// The system's default printer's device context (the Print dialog's default); nil when none.
void* CreateDefaultPrinterDeviceContext();
void DeletePrinterDeviceContext(void* dc);
int32_t PrinterDeviceCap(void* dc, PrinterCap cap);
// Device pixels to points (the point mapping, the context saved and restored around it).
void DevicePixelsToPoints(void* dc, Point* points, int32_t count);
// One logical unit is one point from now on (MM_ANISOTROPIC, 72 x 72 onto the dpi).
void SetPrintMapping(void* dc);
// ResetDCA with the new settings.
void ResetPrinterDeviceContext(void* dc, const void* devMode);
