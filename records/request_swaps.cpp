#include "request_swaps.h"

#include <cstring>

namespace {

// Converts the number of width bytes at offset between memory order and big-endian, when it
// lies within length.
void SwapField(unsigned char* buffer, int offset, int width, int32_t length,
               WireDirection direction) {
  if (offset + width > length) return;
  unsigned char* p = buffer + offset;
  uint32_t v = 0;
  if (direction == kToWire) {
    std::memcpy(&v, p, size_t(width));  // memory order
    for (int i = width - 1; i >= 0; --i, v >>= 8) p[i] = uint8_t(v);
  } else {
    for (int i = 0; i < width; ++i) v = v << 8 | p[i];
    if (width == 2) {
      uint16_t v16 = uint16_t(v);
      std::memcpy(p, &v16, 2);
    } else {
      std::memcpy(p, &v, 4);
    }
  }
}

// The converted number fields, one row each, as the wire form lists them.
struct WireField {
  uint8_t command;
  uint8_t offset;
  uint8_t width;
};

constexpr WireField kRequestFields[] = {
    {9, 4, 2},  // data length
    {38, 4, 4},
    {42, 4, 2},
    {42, 6, 4},
};

constexpr WireField kReplyFields[] = {
    {0, 4, 2},                           // result
    {0, 6, 2},                           // extra word
    {0, 8, 2},                           // the privilege word the host granted
    {8, 0, 2},  {11, 0, 2}, {12, 0, 2},  // data length
    {23, 0, 4}, {23, 4, 4},              // record and layout counts
    {37, 0, 4}, {54, 0, 4}, {55, 0, 4}, {38, 4, 4}, {42, 4, 2}, {42, 6, 4},
};

template <size_t N>
void SwapFields(const WireField (&fields)[N], unsigned char* buffer, uint8_t command,
                int32_t length, WireDirection direction) {
  for (const WireField& f : fields)
    if (f.command == command) SwapField(buffer, f.offset, f.width, length, direction);
}

}  // namespace

void SwapRequest(unsigned char* buffer, int32_t length, WireDirection direction) {
  if (length < 4) return;
  SwapFields(kRequestFields, buffer, buffer[2], length, direction);
}

void SwapReply(unsigned char* buffer, uint8_t command, int32_t length, WireDirection direction) {
  SwapFields(kReplyFields, buffer, command, length, direction);
}
