// The printer's device settings (the Windows DEVMODE) as bytes: the driver writes them in
// its own (little-endian) order and they are kept in the file exactly as it wrote them, so
// they are read and written here field by field, never through a structure of ours. A
// block's real size is dmSize + dmDriverExtra, whatever the block's allocation says.
#pragma once

#include <cstdint>

#include "tb_types.h"

constexpr int32_t kDevModeHeadSize = 124;  // the DEVMODE head every driver fills
constexpr int32_t kDevModeNameSize = 32;   // dmDeviceName

// Field offsets of the head.
constexpr int32_t kDevModeSizeAt = 36;          // dmSize
constexpr int32_t kDevModeDriverExtraAt = 38;   // dmDriverExtra
constexpr int32_t kDevModeFieldsAt = 40;        // dmFields
constexpr int32_t kDevModeOrientationAt = 44;   // dmOrientation
constexpr int32_t kDevModeScaleAt = 52;         // dmScale
constexpr int32_t kDevModeCopiesAt = 54;        // dmCopies
constexpr int32_t kDevModePrintQualityAt = 58;  // dmPrintQuality

// dmFields bits.
constexpr uint32_t kDevModeHasOrientation = 0x1;
constexpr uint32_t kDevModeHasScale = 0x10;
constexpr uint32_t kDevModeHasCopies = 0x100;
constexpr uint32_t kDevModeHasPrintQuality = 0x400;

constexpr int16_t kDevModePortrait = 1;
constexpr int16_t kDevModeLandscape = 2;

uint16_t DevModeWord(const void* devMode, int32_t at);
void SetDevModeWord(void* devMode, int32_t at, uint16_t value);
uint32_t DevModeFields(const void* devMode);
// dmSize + dmDriverExtra.
int32_t DevModeTotalSize(const void* devMode);
// Whether a block of storedSize bytes holds a DEVMODE a driver may be given: at least the
// head, dmSize at least the head, and dmSize + dmDriverExtra within the block.
Boolean DevModeFitsBlock(const void* devMode, int32_t storedSize);
// The same for a handle (nil: false).
Boolean DevModeHandleIsSound(Handle devMode);
