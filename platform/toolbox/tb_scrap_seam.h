// What each build's clipboard does: Windows' clipboard, or natively one buffer in memory.
#pragma once

#include <cstdint>
#include <string>

namespace tb {
bool ScrapEmpty();                                  // false when the clipboard is held elsewhere
bool ScrapPutText(const char* text, int32_t size);  // size includes the NUL
// Natively: the CF_TEXT bytes last put (NUL excluded), and whether the scrap holds text.
bool HostScrapText(std::string* text);
}  // namespace tb
