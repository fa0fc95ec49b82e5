// Prints, as hex lines, the stored bytes (header as the record layer converts it, then the
// device head) of the default page setup and of one with every field changed, for
// test_page_setup_bytes.py to compare with Python's struct.
#include <cstdio>
#include <cstring>

#include "page_setup.h"
#include "stored_byte_order.h"

// The tool never rebuilds menus.
void ReloadFontMenu() {}

namespace {

void PrintStored(const PageSetup& setup) {
  unsigned char header[kPageSetupHeaderSize];
  std::memcpy(header, setup.header, sizeof header);
  SwapPageSetupHeader(header);
  for (unsigned char b : header) std::printf("%02x", b);
  std::printf(" ");
  for (unsigned char b : setup.deviceHead) std::printf("%02x", b);
  std::printf("\n");
}

}  // namespace

int main() {
  PageSetup setup{};
  InitPageSetup(&setup, true, false);
  InitDeviceSettings(&setup, false);
  Rect page = {0, 0, kDefaultPageWidth, kDefaultPageHeight};
  SetDevicePageRect(&setup, &page);
  PrintStored(setup);

  SetSetupLong(&setup, kSetupPageOffsetAt, 4);
  setup.header[kSetupPrintChoiceAt] = kPrintScript;
  setup.header[kSetupBlankStyleAt] = 3;
  std::memcpy(setup.header + kSetupScriptKeyAt, "\x02" "AB", 3);
  SetSetupWord(&setup, kSetupFromPageAt, 2);
  SetSetupWord(&setup, kSetupToPageAt, 300);
  SetSetupWord(&setup, kSetupCopiesAt, 3);
  SetSetupWord(&setup, kSetupScaleAt, -80);
  setup.header[kSetupPortraitAt] = 0;
  setup.header[kSetupAllPagesAt] = 0;
  setup.header[kSetupPrintToFileAt] = 1;
  setup.header[kSetupCollateAt] = 0;
  setup.deviceHead[kDeviceFlagsAt] = kDeviceColourFlag;
  page = {-18, 12, 576, 756};
  SetDevicePageRect(&setup, &page);
  setup.deviceHead[kDeviceUpdateLinksAt] = 1;
  PrintStored(setup);
  return 0;
}
