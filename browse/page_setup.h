// A file's page setup in memory: the 24-byte header (memory order, as the record layer
// hands it over), the 26-byte device head (kept in stored order: its rectangle big-endian,
// top, left, bottom, right) and the printer's DEVMODE as the driver wrote it. The record
// layer stores the three parts (StoredPageSetup, DbGetPageSetup, DbPutPageSetup).
#pragma once

#include <cstdint>

#include "stored_record_access.h"
#include "tb_types.h"

// Header fields (byte offsets, memory order).
constexpr int kSetupPageOffsetAt = 0;   // i32: first printed page number minus 1
constexpr int kSetupPrintChoiceAt = 4;  // u8
constexpr int kSetupBlankStyleAt = 5;   // u8
constexpr int kSetupScriptKeyAt = 6;    // 6 bytes: length byte and up to 5 key bytes
constexpr int kSetupScriptKeySize = 6;
constexpr int kSetupFromPageAt = 12;  // i16
constexpr int kSetupToPageAt = 14;    // i16
constexpr int kSetupCopiesAt = 16;    // i16
constexpr int kSetupScaleAt = 18;     // i16
constexpr int kSetupPortraitAt = 20;  // u8
constexpr int kSetupAllPagesAt = 21;  // u8
constexpr int kSetupPrintToFileAt = 22;
constexpr int kSetupCollateAt = 23;

// Device head fields.
constexpr int kDeviceFlagsAt = 0;        // bit 0: the print options' colour flag
constexpr int kDevicePageRectAt = 1;     // Rect, stored order
constexpr int kDeviceUpdateLinksAt = 9;  // u8
constexpr int kDeviceReservedAt = 10;    // 16 bytes
constexpr uint8_t kDeviceColourFlag = 0x01;

// Print choices.
constexpr uint8_t kPrintNothing = 0;
constexpr uint8_t kPrintBrowsedRecords = 1;
constexpr uint8_t kPrintCurrentRecord = 2;
constexpr uint8_t kPrintBlankRecord = 3;
constexpr uint8_t kPrintScript = 4;
constexpr uint8_t kPrintFieldDefinitions = 5;

constexpr int16_t kLastPrintablePage = 9999;
// Without a printer: a Letter page, printable 540 x 720 points.
constexpr int16_t kDefaultPageWidth = 540;
constexpr int16_t kDefaultPageHeight = 720;

typedef StoredPageSetup PageSetup;

int32_t SetupLong(const PageSetup* setup, int at);
int16_t SetupWord(const PageSetup* setup, int at);
void SetSetupLong(PageSetup* setup, int at, int32_t value);
void SetSetupWord(PageSetup* setup, int at, int16_t value);
Rect DevicePageRect(const PageSetup* setup);
void SetDevicePageRect(PageSetup* setup, const Rect* rect);

// With create the header gets its defaults (offset 0, choice 1, blank style 1, the
// all-scripts key, pages 1 to 9999, one copy, scale 100, portrait, all pages, collated);
// with withDevice the device settings are initialised (InitDeviceSettings).
void InitPageSetup(PageSetup* setup, Boolean create, Boolean withDevice);
// The flag byte is cleared always; with create: the default page rectangle, no links
// update, the reserved bytes cleared and a new DEVMODE from the program printer's defaults
// (a zeroed head when there is none), set to the header's orientation and copies. False
// when the device data could not be allocated (the setup then has none).
Boolean InitDeviceSettings(PageSetup* setup, Boolean create);
// Frees the in-memory device data and print record.
void DisposePageSetup(PageSetup* setup);
// The setup's DEVMODE when it can be handed to a driver (DevModeHandleIsSound), else nil.
Handle SoundDevMode(const PageSetup* setup);
// StorePageSetup's first step: orientation (portrait unless the DEVMODE says landscape)
// and the driver's scale into the header.
void TakeDevModeIntoHeader(PageSetup* setup);
// The file's stored page setup under prefix of store, or the defaults; device settings
// are created when the file has none and a DEVMODE that a driver may not be given is
// replaced by the printer's defaults.
void ReadPageSetup(FileNumber store, ConstStr255Param prefix, PageSetup* setup);
// TakeDevModeIntoHeader, then the header and device settings written; false when the
// store refused them.
Boolean StorePageSetup(FileNumber store, ConstStr255Param prefix, PageSetup* setup);
