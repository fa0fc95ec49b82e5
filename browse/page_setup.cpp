/*
 * Keeps a page setup's three parts, header, device head and DEVMODE, consistent from loading to
 * storing. The accessors copy bytes in and out, swapping only the device rectangle, which is held
 * in stored order. ReadPageSetup fills a setup from the store and falls back on InitPageSetup or
 * InitDeviceSettings when all or part of it is unusable. StorePageSetup first brings the driver's
 * choices back into the header. The setup owns its handles until DisposePageSetup.
 */
#include "page_setup.h"

#include <cstring>

#include "devmode_fields.h"
#include "printer_settings.h"
#include "stored_byte_order.h"
#include "tb_memory.h"

// Copied as bytes, so the offset needs no alignment; all four bytes must lie inside the header.
int32_t SetupLong(const PageSetup* setup, int at) {
  int32_t value;
  std::memcpy(&value, setup->header + at, 4);
  return value;
}

int16_t SetupWord(const PageSetup* setup, int at) {
  int16_t value;
  std::memcpy(&value, setup->header + at, 2);
  return value;
}

void SetSetupLong(PageSetup* setup, int at, int32_t value) {
  std::memcpy(setup->header + at, &value, 4);
}

void SetSetupWord(PageSetup* setup, int at, int16_t value) {
  std::memcpy(setup->header + at, &value, 2);
}

// The rectangle starts at odd offset 1 and in stored order, so a copy is swapped and the head
// itself stays as it was.
Rect DevicePageRect(const PageSetup* setup) {
  unsigned char bytes[8];
  std::memcpy(bytes, setup->deviceHead + kDevicePageRectAt, 8);
  SwapStoredRect(bytes);
  Rect r;
  std::memcpy(&r, bytes, 8);
  return r;
}

void SetDevicePageRect(PageSetup* setup, const Rect* rect) {
  unsigned char bytes[8];
  std::memcpy(bytes, rect, 8);
  SwapStoredRect(bytes);
  std::memcpy(setup->deviceHead + kDevicePageRectAt, bytes, 8);
}

void InitPageSetup(PageSetup* setup, Boolean create, Boolean withDevice) {
  if (create) {
    std::memset(setup->header, 0, sizeof setup->header);
    setup->header[kSetupPrintChoiceAt] = kPrintBrowsedRecords;
    setup->header[kSetupBlankStyleAt] = 1;
    // The script key stays empty: an empty key means all scripts.
    SetSetupWord(setup, kSetupFromPageAt, 1);
    SetSetupWord(setup, kSetupToPageAt, kLastPrintablePage);
    SetSetupWord(setup, kSetupCopiesAt, 1);
    SetSetupWord(setup, kSetupScaleAt, 100);
    setup->header[kSetupPortraitAt] = 1;
    setup->header[kSetupAllPagesAt] = 1;
    setup->header[kSetupPrintToFileAt] = 0;
    setup->header[kSetupCollateAt] = 1;
  }
  // Must follow the header defaults: InitDeviceSettings copies orientation and copies out of the
  // header.
  if (withDevice) InitDeviceSettings(setup, create);
}

// Without create, only the flag byte changes, and the page rectangle and DEVMODE stay.
Boolean InitDeviceSettings(PageSetup* setup, Boolean create) {
  setup->deviceHead[kDeviceFlagsAt] = 0;
  if (!create) return true;
  Rect page = {0, 0, kDefaultPageWidth, kDefaultPageHeight};
  SetDevicePageRect(setup, &page);
  setup->deviceHead[kDeviceUpdateLinksAt] = 0;
  std::memset(setup->deviceHead + kDeviceReservedAt, 0, 16);
  if (setup->deviceData != nullptr) DisposeHandle(setup->deviceData);
  setup->deviceData = NewHandleClear(kDevModeHeadSize);
  if (setup->deviceData == nullptr) return false;
  ReadDefaultDevMode(setup->deviceData);
  // The header overrides the printer's defaults here, which is how orientation and copies survive
  // when ReadPageSetup replaces an unusable DEVMODE.
  SetDevModeWord(*setup->deviceData, kDevModeOrientationAt,
                 setup->header[kSetupPortraitAt] ? kDevModePortrait : kDevModeLandscape);
  SetDevModeWord(*setup->deviceData, kDevModeCopiesAt,
                 uint16_t(SetupWord(setup, kSetupCopiesAt)));
  return true;
}

// Nulling both handles makes a second call harmless and lets the setup be filled again.
void DisposePageSetup(PageSetup* setup) {
  if (setup->deviceData != nullptr) DisposeHandle(setup->deviceData);
  if (setup->printRecord != nullptr) DisposeHandle(setup->printRecord);
  setup->deviceData = nullptr;
  setup->printRecord = nullptr;
}

// The handle still belongs to the setup; callers must not dispose it.
Handle SoundDevMode(const PageSetup* setup) {
  return DevModeHandleIsSound(setup->deviceData) ? setup->deviceData : nullptr;
}

void TakeDevModeIntoHeader(PageSetup* setup) {
  Handle devMode = SoundDevMode(setup);
  // With no sound DEVMODE no field counts as present: the header becomes portrait, even if it said
  // landscape, while its scale is kept.
  uint32_t fields = devMode ? DevModeFields(*devMode) : 0;
  Boolean portrait = true;
  if (fields & kDevModeHasOrientation)
    portrait = DevModeWord(*devMode, kDevModeOrientationAt) == uint16_t(kDevModePortrait);
  setup->header[kSetupPortraitAt] = portrait ? 1 : 0;
  if (fields & kDevModeHasScale)
    SetSetupWord(setup, kSetupScaleAt, int16_t(DevModeWord(*devMode, kDevModeScaleAt)));
}

void ReadPageSetup(FileNumber store, ConstStr255Param prefix, PageSetup* setup) {
  DisposePageSetup(setup);
  if (!DbGetPageSetup(store, prefix, setup)) {
    // Cleared so that InitDeviceSettings does not dispose a handle left by the failed read.
    setup->deviceData = nullptr;
    InitPageSetup(setup, true, true);
    return;
  }
  // Settings a driver may not read (too short, or claiming more than was stored) are
  // replaced by the printer's defaults; the header's orientation and copies are kept.
  if (!DevModeHandleIsSound(setup->deviceData)) {
    // Saved first because InitDeviceSettings resets both; they are put back only if the file had
    // device data.
    Rect page = DevicePageRect(setup);
    uint8_t links = setup->deviceHead[kDeviceUpdateLinksAt];
    Boolean hadHead = setup->deviceData != nullptr;
    InitDeviceSettings(setup, true);
    if (hadHead) {
      SetDevicePageRect(setup, &page);
      setup->deviceHead[kDeviceUpdateLinksAt] = links;
    }
  }
}

Boolean StorePageSetup(FileNumber store, ConstStr255Param prefix, PageSetup* setup) {
  TakeDevModeIntoHeader(setup);
  return DbPutPageSetup(store, prefix, setup);
}
