// A recording printer driver and device for the native tests of printing set-up. The
// driver reads an input DEVMODE the way a real one does, dmSize + dmDriverExtra bytes of
// it, so a DEVMODE that claims more than its block is caught by AddressSanitizer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fakes {

// A device context of the fake: its capabilities, indexed by PrinterCap.
struct FakePrinterDevice {
  int32_t caps[8];
  std::vector<unsigned char> devMode;  // what it was made with (empty: none)
};

struct FakePrinter {
  std::string name;                     // empty: no printer can be opened
  std::vector<unsigned char> defaults;  // the driver's DEVMODE (head and private bytes)
  FakePrinterDevice device;             // what its device contexts report
};

FakePrinter& Printer();
// Installs a printer named name with a DEVMODE of 124 + extra bytes (portrait, one
// copy, dmFields orientation | copies | scale) and a 300 dpi Letter device.
void InstallFakePrinter(const std::string& name, uint16_t extra);
// Calls as lines: "open NAME", "properties MODE", "in SIZE", "close", "createdc DRIVER DEVICE PORT".
std::vector<std::string>& DriverCalls();
// Device contexts made and not yet deleted.
int& LiveDeviceContexts();

}  // namespace fakes
