// The printer's driver and device context through the spooler and GDI.
#include <windows.h>
#include <commdlg.h>
#include <winspool.h>

#include "printer_driver.h"

// Passes the program's printer calls on to the spooler and GDI, with handles as plain pointers so
// that callers need no Windows headers. A printer opened here serves DriverDocumentProperties and
// is released with ClosePrinterDriver. A device context from either create function belongs to the
// caller until DeletePrinterDeviceContext. Nothing is remembered between calls.
void* OpenPrinterDriver(const char* device) {
  HANDLE printer = nullptr;
  if (!OpenPrinterA(const_cast<char*>(device), &printer, nullptr)) return nullptr;
  return printer;
}

void ClosePrinterDriver(void* printer) { ClosePrinter(static_cast<HANDLE>(printer)); }

int32_t DriverDocumentProperties(void* printer, const char* device, void* output,
                                 const void* input, uint32_t mode) {
  return DocumentPropertiesA(nullptr, static_cast<HANDLE>(printer), const_cast<char*>(device),
                             static_cast<DEVMODEA*>(output),
                             static_cast<DEVMODEA*>(const_cast<void*>(input)), mode);
}

void* CreatePrinterDeviceContext(const char* driver, const char* device, const char* port,
                                 const void* devMode) {
  return CreateDCA(driver, device, port, static_cast<const DEVMODEA*>(devMode));
}

void* CreateDefaultPrinterDeviceContext() {
  PRINTDLGA pd{};
  pd.lStructSize = sizeof pd;
  // PD_RETURNDEFAULT fills the structure without showing a dialog and needs both block handles
  // null on entry, which the zeroed structure provides. The blocks are freed below because only
  // the context is handed on.
  pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
  if (!PrintDlgA(&pd)) return nullptr;
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  return pd.hDC;
}

void DeletePrinterDeviceContext(void* dc) { DeleteDC(static_cast<HDC>(dc)); }

int32_t PrinterDeviceCap(void* dc, PrinterCap cap) {
  // Indexed by the enum's value, so the order must match PrinterCap entry for entry.
  static const int kIndex[] = {LOGPIXELSX, LOGPIXELSY,     HORZRES,        VERTRES,
                               PHYSICALWIDTH, PHYSICALHEIGHT, PHYSICALOFFSETX, PHYSICALOFFSETY};
  return GetDeviceCaps(static_cast<HDC>(dc), kIndex[int(cap)]);
}

void SetPrintMapping(void* dc) {
  HDC hdc = static_cast<HDC>(dc);
  // The mode comes first because fixed mapping modes ignore the extents. At 600 dpi, 72 units then
  // span 600 pixels, one inch.
  SetMapMode(hdc, MM_ANISOTROPIC);
  SetWindowExtEx(hdc, 72, 72, nullptr);
  SetViewportExtEx(hdc, GetDeviceCaps(hdc, LOGPIXELSX), GetDeviceCaps(hdc, LOGPIXELSY), nullptr);
}

void DevicePixelsToPoints(void* dc, Point* points, int32_t count) {
  HDC hdc = static_cast<HDC>(dc);
  // The caller's mapping is restored afterwards; at 300 dpi a pixel position of 600 becomes 144
  // points.
  int saved = SaveDC(hdc);
  SetPrintMapping(dc);
  for (int32_t i = 0; i < count; ++i) {
    POINT p = {points[i].h, points[i].v};
    DPtoLP(hdc, &p, 1);
    points[i].h = int16_t(p.x);
    points[i].v = int16_t(p.y);
  }
  RestoreDC(hdc, saved);
}

void ResetPrinterDeviceContext(void* dc, const void* devMode) {
  ResetDCA(static_cast<HDC>(dc), static_cast<const DEVMODEA*>(devMode));
}
