// The program printer's settings for one set-up: a DEVNAMES block and a DEVMODE block,
// made by PreparePrinterSettings and freed by FreePrinterBlocks. (The Print and Print
// Setup dialogs take them as their hDevNames and hDevMode.)
#pragma once

#include <cstdint>

#include "tb_types.h"

constexpr int32_t kDevNamesSize = 300;
constexpr int32_t kDevNamesDeviceAt = 8;  // device name offset; the header is 4 offsets

struct PrinterBlocks {
  Handle devMode;   // nil when none
  Handle devNames;  // nil when none
};

// The device, driver and port of a DEVNAMES block (each empty when its offset is outside
// the block or its text is not ended within it).
struct DevNamesParts {
  char device[kDevNamesSize];
  char driver[kDevNamesSize];
  char port[kDevNamesSize];
};

// A zeroed 300-byte DEVNAMES from "device,driver,port": the device at offset 8, the
// driver and port after it, each ended by a zero. Nil when the names do not fit or there
// is no memory.
Handle BuildDevNames(const char* deviceString);
Boolean ReadDevNames(Handle devNames, DevNamesParts* parts);
void FreePrinterBlocks(PrinterBlocks* blocks);

// The program printer's settings merged with devMode (may be nil). A devMode that a
// driver may not be given (DevModeHandleIsSound false) is never passed on: the printer's
// defaults are taken instead. With defaultsOnly, or a devMode made for another printer,
// only the defaults (another printer's orientation is kept). The blocks are cleared first.
// True when the printer could be opened, also when its driver then reports no DEVMODE.
Boolean PreparePrinterSettings(Handle devMode, PrinterBlocks* blocks, Boolean defaultsOnly);
// The program printer's default DEVMODE copied into devMode (resized) when the driver's is
// at least the 124-byte head; false otherwise, devMode unchanged.
Boolean ReadDefaultDevMode(Handle devMode);
// A device context for the blocks, or the system's default printer's without a DEVNAMES
// block; nil on failure. The blocks stay.
void* CreatePrinterDCFromBlocks(const PrinterBlocks* blocks);
