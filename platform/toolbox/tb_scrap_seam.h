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
// Metafiles: made from their bits (0 when the bits make none), their bits into a new handle
// (false when unreadable), copied, deleted. Natively metafiles are blocks of this process.
uint32_t MetafileFromBits(const void* bits, int32_t size);
bool MetafileBits(uint32_t metafile, Handle* bits);
uint32_t CopyMetafile(uint32_t metafile);
void DeleteMetafile(uint32_t metafile);
// What a metafile picture draws, played into a white 32-bit bitmap of width by height, as a
// packed bitmap in a new handle (natively the white bitmap alone).
bool MetafileToDib(int32_t mappingMode, int32_t xExtent, int32_t yExtent, uint32_t metafile,
                   int16_t width, int16_t height, Handle* dib);
// The clipboard's metafile picture format: put with a copy of the metafile (the clipboard
// owns it), read back with a copy the caller deletes. Get: 0, -102, -1 as ScrapGet.
bool ScrapPutMetafilePicture(int32_t mappingMode, int32_t xExtent, int32_t yExtent,
                             uint32_t metafile);
int16_t ScrapGetMetafilePicture(int32_t* mappingMode, int32_t* xExtent, int32_t* yExtent,
                                uint32_t* metafile);
// Natively: the CF_TEXT bytes last put (NUL excluded), and whether the scrap holds text.
bool HostScrapText(std::string* text);
}  // namespace tb
