/*
 * Builds and reads the two blocks that describe a printer: its names and its driver settings.
 * PreparePrinterSettings turns the program's printer string into a names block, opens that printer
 * and has its driver write a settings block, optionally starting from settings the caller
 * supplies. CreatePrinterDCFromBlocks then makes a device context from the pair. PrinterBlocks
 * owns both handles, and FreePrinterBlocks releases them.
 */
#include "printer_settings.h"

#include <cstring>

#include "cursor_stack.h"
#include "devmode_fields.h"
#include "printer_driver.h"
#include "program_printer.h"
#include "tb_memory.h"

namespace {

constexpr uint8_t kBusyCursor = 4;

// Stores the low byte first, one byte at a time, so the offset needs no alignment.
void SetWordAt(unsigned char* block, int at, uint16_t value) {
  block[at] = uint8_t(value);
  block[at + 1] = uint8_t(value >> 8);
}

uint16_t WordAt(const unsigned char* block, int at) {
  return uint16_t(block[at] | (block[at + 1] << 8));
}

// The zero-ended text at offset of the block; empty when it is not ended within it.
void TextAt(const unsigned char* block, int32_t size, uint16_t offset, char* out) {
  out[0] = 0;
  // An offset below the device position would point into the offset words themselves.
  if (offset < kDevNamesDeviceAt || offset >= size) return;
  const void* end = std::memchr(block + offset, 0, size_t(size - offset));
  if (end == nullptr) return;
  std::memcpy(out, block + offset,
              size_t(static_cast<const unsigned char*>(end) - (block + offset)) + 1);
}

void DisposeIfAny(Handle* h) {
  if (*h != nullptr) DisposeHandle(*h);
  *h = nullptr;
}

}  // namespace

Handle BuildDevNames(const char* deviceString) {
  size_t length = std::strlen(deviceString);
  // The extra 1 is the final zero, which the cleared block already supplies.
  if (kDevNamesDeviceAt + int32_t(length) + 1 > kDevNamesSize) return nullptr;
  Handle h = NewHandleClear(kDevNamesSize);
  if (h == nullptr) return nullptr;
  unsigned char* block = reinterpret_cast<unsigned char*>(*h);
  std::memcpy(block + kDevNamesDeviceAt, deviceString, length);
  // The first two commas end the device and the driver; the port is the rest.
  uint16_t offsets[3] = {uint16_t(kDevNamesDeviceAt), 0, 0};
  int part = 1;
  // For "Laser,winspool,LPT1:" the driver starts 6 bytes and the port 15 bytes after the device. A
  // third comma would stay in the port.
  for (size_t i = 0; i < length && part < 3; ++i) {
    unsigned char* c = block + kDevNamesDeviceAt + i;
    if (*c == ',') {
      *c = 0;
      offsets[part++] = uint16_t(kDevNamesDeviceAt + i + 1);
    }
  }
  // A missing driver or port points at the final zero and so reads back as empty text.
  uint16_t end = uint16_t(kDevNamesDeviceAt + length);  // an empty text: the final zero
  SetWordAt(block, 0, offsets[1] ? offsets[1] : end);    // wDriverOffset
  SetWordAt(block, 2, offsets[0]);                       // wDeviceOffset
  SetWordAt(block, 4, offsets[2] ? offsets[2] : end);    // wOutputOffset
  SetWordAt(block, 6, 0);                                // wDefault
  return h;
}

Boolean ReadDevNames(Handle devNames, DevNamesParts* parts) {
  parts->device[0] = parts->driver[0] = parts->port[0] = 0;
  if (devNames == nullptr || *devNames == nullptr) return false;
  int32_t size = GetHandleSize(devNames);
  if (size < kDevNamesDeviceAt) return false;
  const unsigned char* block = reinterpret_cast<const unsigned char*>(*devNames);
  // The cap bounds how long a text TextAt can copy out, whatever the handle's real size.
  if (size > kDevNamesSize) size = kDevNamesSize;
  TextAt(block, size, WordAt(block, 0), parts->driver);
  TextAt(block, size, WordAt(block, 2), parts->device);
  TextAt(block, size, WordAt(block, 4), parts->port);
  // Only the device name is required; driver and port may be empty.
  return parts->device[0] != 0;
}

void FreePrinterBlocks(PrinterBlocks* blocks) {
  DisposeIfAny(&blocks->devMode);
  DisposeIfAny(&blocks->devNames);
}

Boolean PreparePrinterSettings(Handle devMode, PrinterBlocks* blocks, Boolean defaultsOnly) {
  PushCursor(kBusyCursor);
  // The fields must hold null or owned handles on entry. devMode must not be the handle already in
  // blocks, since that one is disposed of here before devMode is read.
  FreePrinterBlocks(blocks);
  char device[kDeviceStringSize];
  // Reports only that the printer was opened; blocks->devMode can still be null then, so callers
  // test it separately.
  Boolean opened = false;
  if (GetProgramPrinter(device) && (blocks->devNames = BuildDevNames(device)) != nullptr) {
    DevNamesParts names;
    ReadDevNames(blocks->devNames, &names);
    void* printer = OpenPrinterDriver(names.device);
    if (printer != nullptr) {
      opened = true;
      // Mode 0 asks for the size alone. A negative or too small answer leaves devMode null.
      int32_t size = DriverDocumentProperties(printer, names.device, nullptr, nullptr, 0);
      if (size >= kDevModeHeadSize) blocks->devMode = NewHandleClear(size);
      if (blocks->devMode != nullptr) {
        // Settings from the file reach the driver only when they are what they claim.
        Handle input = nullptr;
        uint32_t mode = kDriverOutBuffer;
        if (!defaultsOnly && DevModeHandleIsSound(devMode)) {
          int32_t given = DevModeTotalSize(*devMode);
          // The larger size leaves zeroed room when the given settings are shorter than the
          // driver's own. If this allocation fails, the driver is asked for its defaults instead.
          input = NewHandleClear(given > size ? given : size);
          if (input != nullptr) {
            std::memcpy(*input, *devMode, size_t(given));
            mode = kDriverInBuffer | kDriverOutBuffer;
            char* name = *input;
            // Compares one character less than the field holds, because a longer device name is
            // stored cut off with a final zero.
            if (std::strncmp(name, names.device, kDevModeNameSize - 1) != 0) {
              // Made for another printer: only its orientation carries over.
              std::memset(name, 0, kDevModeNameSize);
              std::strncpy(name, names.device, kDevModeNameSize - 1);
              // The field mask tells the driver which members count, so with this single bit the
              // other values left in the block are not taken up.
              uint32_t fields = kDevModeHasOrientation;
              std::memcpy(name + kDevModeFieldsAt, &fields, 4);
            }
          }
        }
        // One byte longer than the name field, so the text is ended even when the field is full.
        char inputName[kDevModeNameSize + 1] = {0};
        if (input != nullptr) std::memcpy(inputName, *input, kDevModeNameSize);
        const char* deviceArgument = input != nullptr ? inputName : names.device;
        // A negative result or an unsound block drops the settings, while the names block stays
        // for the caller.
        if (DriverDocumentProperties(printer, deviceArgument, *blocks->devMode,
                                     input != nullptr ? *input : nullptr, mode) < 0 ||
            !DevModeHandleIsSound(blocks->devMode))
          DisposeIfAny(&blocks->devMode);
        if (input != nullptr) DisposeHandle(input);
      }
      ClosePrinterDriver(printer);
    }
  }
  PopCursor();
  return opened;
}

Boolean ReadDefaultDevMode(Handle devMode) {
  PrinterBlocks blocks = {nullptr, nullptr};
  Boolean read = false;
  if (PreparePrinterSettings(nullptr, &blocks, true) && blocks.devMode != nullptr) {
    int32_t size = DevModeTotalSize(*blocks.devMode);
    // The caller's handle is resized to fit and overwritten only if that succeeds.
    if (size >= kDevModeHeadSize && SetHandleSize(devMode, size) == 0) {
      std::memcpy(*devMode, *blocks.devMode, size_t(size));
      read = true;
    }
  }
  FreePrinterBlocks(&blocks);
  return read;
}

void* CreatePrinterDCFromBlocks(const PrinterBlocks* blocks) {
  // Only a missing names block selects the system's default printer; one without a device name
  // gives null.
  if (blocks->devNames == nullptr) return CreateDefaultPrinterDeviceContext();
  DevNamesParts names;
  if (!ReadDevNames(blocks->devNames, &names)) return nullptr;
  // Settings that fail the check are left out, and the context is then made with the driver's
  // defaults.
  const void* devMode = DevModeHandleIsSound(blocks->devMode) ? *blocks->devMode : nullptr;
  return CreatePrinterDeviceContext(names.driver, names.device, names.port, devMode);
}
