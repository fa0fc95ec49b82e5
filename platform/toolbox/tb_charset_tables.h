// Byte tables of the Macintosh character set (generated into tb_charset_tables.cpp).
#pragma once

#include <cstdint>

namespace tb {
extern const uint8_t kMacToWin[256], kWinToMac[256];
extern const uint8_t kMacToDos[256], kDosToMac[256];
extern const uint8_t kMacToLics[256], kLicsToMac[256];
extern const uint8_t kMacUpper[256], kMacLower[256];
extern const uint8_t kMacBase[256];  // the letter without its accent, same case
// International order: primary weight (letter, case and accents folded), the second
// letter of a ligature (0 none), accent weight, case weight (1 upper).
extern const uint8_t kMacPrimary[256], kMacExpansion[256];
extern const uint8_t kMacSecondary[256], kMacTertiary[256];
}  // namespace tb
