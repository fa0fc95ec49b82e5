// What each build's clipboard does: Windows' clipboard, or natively blocks in memory.
#pragma once

#include <cstdint>
#include <string>

#include "tb_types.h"

namespace tb {
bool ScrapEmpty();                                  // false when the clipboard is held elsewhere
bool ScrapPutText(const char* text, int32_t size);  // size includes the NUL
// A memory block of format on the clipboard beside what is there.
bool ScrapPut(uint32_t format, const void* bytes, int32_t size);
bool ScrapHas(uint32_t format);
// A copy of the whole block of format in a new handle (the caller disposes of it): 0, -102
// when the clipboard has none, -1 when it cannot be opened, -108 without memory for the copy.
int16_t ScrapGet(uint32_t format, Handle* copy);
// The number of a clipboard format registered by name (0 when it cannot be registered).
uint32_t ScrapRegisteredFormat(const char* name);
// Natively: the CF_TEXT bytes last put (NUL excluded), and whether the scrap holds text.
bool HostScrapText(std::string* text);
}  // namespace tb
