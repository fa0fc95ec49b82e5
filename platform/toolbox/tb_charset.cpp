// Character-set conversion between the Macintosh set and the foreign sets.
#include "tb_charset_tables.h"
#include "tb_text.h"

// Converts in place, one byte for one byte, so the length never changes. Each byte is looked up
// once, by its old value, in the table the direction selects; an unknown direction leaves the text
// as it was.
extern "C" void MapText(void* text, int32_t length, int16_t direction, int16_t reserved) {
  (void)reserved;
  if (!text || length <= 0) return;
  const uint8_t* table = nullptr;
  switch (direction) {
    case kMapMacToWindows:
      table = tb::kMacToWin;
      break;
    case kMapWindowsToMac:
      table = tb::kWinToMac;
      break;
    case kMapMacToLics:
      table = tb::kMacToLics;
      break;
    case kMapLicsToMac:
      table = tb::kLicsToMac;
      break;
    case kMapMacToDos:
      table = tb::kMacToDos;
      break;
    case kMapDosToMac:
      table = tb::kDosToMac;
      break;
    default:
      return;
  }
  auto* p = static_cast<uint8_t*>(text);
  for (int32_t i = 0; i < length; ++i) p[i] = table[p[i]];
}
