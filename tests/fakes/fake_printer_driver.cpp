/*
 * Plays a printer driver with one scripted printer. InstallFakePrinter fills in its default
 * settings and device capabilities, OpenPrinterDriver hands it out by name, and
 * DriverDocumentProperties merges a caller's settings into the defaults. Each device context is a
 * heap copy of the device that must go back through DeletePrinterDeviceContext, and
 * LiveDeviceContexts shows whether the two balance.
 */
#include "fake_printer_driver.h"

#include <cstring>
#include <memory>

#include "devmode_fields.h"
#include "printer_driver.h"

namespace fakes {

FakePrinter& Printer() {
  static FakePrinter printer;
  return printer;
}

std::vector<std::string>& DriverCalls() {
  static std::vector<std::string> calls;
  return calls;
}

int& LiveDeviceContexts() {
  static int live = 0;
  return live;
}

void InstallFakePrinter(const std::string& name, uint16_t extra) {
  FakePrinter& p = Printer();
  p.name = name;
  // The driver's extra bytes follow the fixed head. Zero filling also ends the name, as strncpy
  // stops one byte short of its field.
  p.defaults.assign(kDevModeHeadSize + extra, 0);
  std::strncpy(reinterpret_cast<char*>(p.defaults.data()), name.c_str(), kDevModeNameSize - 1);
  SetDevModeWord(p.defaults.data(), 32, 0x401);
  SetDevModeWord(p.defaults.data(), kDevModeSizeAt, kDevModeHeadSize);
  SetDevModeWord(p.defaults.data(), kDevModeDriverExtraAt, extra);
  SetDevModeWord(p.defaults.data(), kDevModeFieldsAt,
                 uint16_t(kDevModeHasOrientation | kDevModeHasCopies | kDevModeHasScale));
  SetDevModeWord(p.defaults.data(), kDevModeOrientationAt, kDevModePortrait);
  SetDevModeWord(p.defaults.data(), kDevModeScaleAt, 100);
  SetDevModeWord(p.defaults.data(), kDevModeCopiesAt, 1);
  // The extra bytes get a recognisable run, 0xA0, 0xA1 and so on, so a test can tell whether they
  // survived a copy.
  for (uint16_t i = 0; i < extra; ++i) p.defaults[kDevModeHeadSize + i] = uint8_t(0xA0 + i);
  // 300 dpi on Letter with quarter-inch margins.
  p.device.caps[int(PrinterCap::kLogPixelsX)] = 300;
  p.device.caps[int(PrinterCap::kLogPixelsY)] = 300;
  // The printable size is the sheet less both margins: 2550 - 2 * 75 = 2400 across and 3300 - 2 *
  // 75 = 3150 down. Change these values together.
  p.device.caps[int(PrinterCap::kHorzRes)] = 2400;
  p.device.caps[int(PrinterCap::kVertRes)] = 3150;
  p.device.caps[int(PrinterCap::kPhysicalWidth)] = 2550;
  p.device.caps[int(PrinterCap::kPhysicalHeight)] = 3300;
  p.device.caps[int(PrinterCap::kPhysicalOffsetX)] = 75;
  p.device.caps[int(PrinterCap::kPhysicalOffsetY)] = 75;
  p.device.devMode.clear();
}

}  // namespace fakes

using fakes::DriverCalls;
using fakes::Printer;

void* OpenPrinterDriver(const char* device) {
  DriverCalls().push_back(std::string("open ") + device);
  // The empty name means no printer is installed; without that test an empty device name would
  // match it.
  if (Printer().name.empty() || Printer().name != device) return nullptr;
  return &Printer();
}

void ClosePrinterDriver(void*) { DriverCalls().push_back("close"); }

int32_t DriverDocumentProperties(void* printer, const char*, void* output, const void* input,
                                 uint32_t mode) {
  DriverCalls().push_back("properties " + std::to_string(mode));
  auto* p = static_cast<fakes::FakePrinter*>(printer);
  // Mode 0 only asks for the size the output buffer must have; other modes return 1.
  if (mode == 0) return int32_t(p->defaults.size());
  // Starting from the defaults means that fields the input does not flag, and the extra bytes, are
  // the printer's own.
  std::vector<unsigned char> merged = p->defaults;
  if ((mode & kDriverInBuffer) && input != nullptr) {
    // A driver reads the whole of what the input says it is.
    int32_t size = DevModeTotalSize(input);
    DriverCalls().push_back("in " + std::to_string(size));
    std::vector<unsigned char> copy(static_cast<const unsigned char*>(input),
                                    static_cast<const unsigned char*>(input) + size);
    uint32_t fields = DevModeFields(copy.data());
    // Only flagged fields carry over: an input with copies 3 flagged and scale 50 not flagged
    // gives copies 3 and the default scale of 100.
    for (auto [bit, at] : {std::pair{kDevModeHasOrientation, kDevModeOrientationAt},
                           std::pair{kDevModeHasCopies, kDevModeCopiesAt},
                           std::pair{kDevModeHasScale, kDevModeScaleAt}})
      if (fields & bit) SetDevModeWord(merged.data(), at, DevModeWord(copy.data(), at));
  }
  if (output != nullptr) std::memcpy(output, merged.data(), merged.size());
  return 1;
}

void* CreatePrinterDeviceContext(const char* driver, const char* device, const char* port,
                                 const void* devMode) {
  DriverCalls().push_back(std::string("createdc ") + driver + " " + device + " " + port);
  if (Printer().name != device) return nullptr;
  // A copy, so later changes to the printer's device do not reach contexts that are already open.
  auto* dc = new fakes::FakePrinterDevice(Printer().device);
  if (devMode != nullptr)
    dc->devMode.assign(static_cast<const unsigned char*>(devMode),
                       static_cast<const unsigned char*>(devMode) + DevModeTotalSize(devMode));
  ++fakes::LiveDeviceContexts();
  return dc;
}

void* CreateDefaultPrinterDeviceContext() { return nullptr; }

void DeletePrinterDeviceContext(void* dc) {
  delete static_cast<fakes::FakePrinterDevice*>(dc);
  --fakes::LiveDeviceContexts();
}

int32_t PrinterDeviceCap(void* dc, PrinterCap cap) {
  return static_cast<fakes::FakePrinterDevice*>(dc)->caps[int(cap)];
}

void DevicePixelsToPoints(void* dc, Point* points, int32_t count) {
  auto* d = static_cast<fakes::FakePrinterDevice*>(dc);
  int32_t x = d->caps[int(PrinterCap::kLogPixelsX)], y = d->caps[int(PrinterCap::kLogPixelsY)];
  for (int32_t i = 0; i < count; ++i) {
    // Adding half the resolution rounds to the nearest point: at 300 dpi, 153 pixels are 36.72
    // points, and (11016 + 150) / 300 gives 37.
    points[i].h = int16_t((points[i].h * 72 + x / 2) / x);
    points[i].v = int16_t((points[i].v * 72 + y / 2) / y);
  }
}

void SetPrintMapping(void*) { DriverCalls().push_back("pointmapping"); }

void ResetPrinterDeviceContext(void*, const void*) { DriverCalls().push_back("resetdc"); }
