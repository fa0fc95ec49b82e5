// Arbitrary stored device settings (they come from the database file): a DEVMODE that
// lies about its size never reaches the driver, which reads dmSize + dmDriverExtra bytes
// of what it is given (AddressSanitizer catches a read past the block), and the merged
// settings are always the driver's own size.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "devmode_fields.h"
#include "fake_printer_driver.h"
#include "printer_settings.h"
#include "tb_desktop.h"
#include "tb_memory.h"
#include "test_library.h"

void ReloadFontMenu() {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    UseResourceLibrary();
    SetWinIniStringForHost("windows", "device", "Tessory_PDF,winspool,CUPS:Tessory_PDF");
    SetWinIniStringForHost("devices", "Tessory_PDF", "winspool,CUPS:Tessory_PDF");
    fakes::InstallFakePrinter("Tessory_PDF", 16);
    return true;
  }();
  (void)ready;
  if (size > 4096) return 0;
  Handle devMode = NewHandle(int32_t(size));
  if (devMode == nullptr) return 0;
  if (size > 0) std::memcpy(*devMode, data, size);
  fakes::DriverCalls().clear();
  PrinterBlocks blocks{nullptr, nullptr};
  PreparePrinterSettings(devMode, &blocks, false);
  bool reached = false;
  for (const auto& call : fakes::DriverCalls()) reached |= call.rfind("in ", 0) == 0;
  if (reached && !DevModeFitsBlock(data, int32_t(size))) std::abort();
  if (blocks.devMode == nullptr ||
      GetHandleSize(blocks.devMode) != int32_t(fakes::Printer().defaults.size()))
    std::abort();
  FreePrinterBlocks(&blocks);
  DisposeHandle(devMode);
  return 0;
}
