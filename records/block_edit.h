// Searching and replacing byte patterns inside relocatable blocks.
#pragma once

#include <cstdint>

#include "tb_types.h"

// Offset of the first occurrence of the pattern at or after start, -1 when none.
// blockLength is limited to the handle's real size.
int32_t FindInBlock(Handle handle, int32_t start, int32_t blockLength, const void* pattern,
                    int32_t patternLength);
// Replaces oldLength bytes at offset by newLength new bytes; returns the offset just behind
// them. When the block cannot grow (or the range lies outside it) nothing changes and the
// old offset is returned.
int32_t ReplaceRangeInHandle(Handle* handle, int32_t* handleSize, const void* newBytes,
                             int32_t oldLength, int32_t newLength, int32_t offset);
// Replaces every occurrence from left to right; noErr, or memFullErr when the block could
// not grow (the replacements made up to then stay).
OSErr ReplaceAllInHandle(Handle handle, int32_t* handleSize, const void* pattern,
                         int32_t patternLength, const void* replacement, int32_t replacementLength);
