/*
 * Searches relocatable blocks for byte patterns and replaces ranges in place. ReplaceAllInHandle
 * alternates the two steps, resuming each search behind the last replacement. The caller's
 * handleSize is the count of bytes in use and is updated with every successful replacement.
 */
#include "block_edit.h"

#include <cstring>

#include "tb_memory.h"

int32_t FindInBlock(Handle handle, int32_t start, int32_t blockLength, const void* pattern,
                    int32_t patternLength) {
  if (handle == nullptr || *handle == nullptr || patternLength <= 0 || start < 0) return -1;
  Size size = GetHandleSize(handle);
  if (blockLength > size) blockLength = size;
  if (start >= blockLength) return -1;
  const unsigned char* block = reinterpret_cast<const unsigned char*>(*handle);
  const unsigned char* p = static_cast<const unsigned char*>(pattern);
  for (int32_t candidate = start; candidate <= blockLength - patternLength; ++candidate) {
    int32_t i = patternLength - 1;  // compared from the pattern's last byte backwards
    while (i >= 0 && block[candidate + i] == p[i]) --i;
    if (i < 0) return candidate;
  }
  return -1;
}

int32_t ReplaceRangeInHandle(Handle* handle, int32_t* handleSize, const void* newBytes,
                             int32_t oldLength, int32_t newLength, int32_t offset) {
  Handle h = *handle;
  int32_t size = *handleSize;
  // Comparing oldLength with size - offset, rather than adding the two, keeps large values from
  // overflowing.
  if (h == nullptr || offset < 0 || oldLength < 0 || newLength < 0 || offset > size ||
      oldLength > size - offset || size > GetHandleSize(h))
    return offset;
  int32_t tail = size - offset - oldLength;
  int32_t newSize = size - oldLength + newLength;
  if (newLength > oldLength) {
    if (SetHandleSize(h, newSize) != noErr) {
      SetHandleSize(h, size);
      return offset;
    }
  }
  // The pointer is taken only after the block has grown, because resizing may move it.
  unsigned char* block = reinterpret_cast<unsigned char*>(*h);
  // With size 10, offset 4, oldLength 2 and newLength 5, the 4 tail bytes move from 6 to 9 and the
  // size becomes 13.
  std::memmove(block + offset + newLength, block + offset + oldLength, size_t(tail));
  if (newLength > 0) std::memmove(block + offset, newBytes, size_t(newLength));
  // Shrinking waits until the tail has moved down; earlier it would cut off the tail's end.
  if (newLength < oldLength) SetHandleSize(h, newSize);
  *handleSize = newSize;
  return offset + newLength;
}

OSErr ReplaceAllInHandle(Handle handle, int32_t* handleSize, const void* pattern,
                         int32_t patternLength, const void* replacement,
                         int32_t replacementLength) {
  int32_t position = 0;
  for (;;) {
    int32_t found = FindInBlock(handle, position, *handleSize, pattern, patternLength);
    if (found < 0) return noErr;
    int32_t sizeBefore = *handleSize;
    int32_t next = ReplaceRangeInHandle(&handle, handleSize, replacement, patternLength,
                                        replacementLength, found);
    // A replacement that should have grown the block but left the size alone has failed.
    if (replacementLength > patternLength && *handleSize == sizeBefore) return memFullErr;
    // Inserted bytes are not searched again, so replacing "a" by "aa" comes to an end.
    position = next;
  }
}
