#include "request_swaps.h"

#include <cstring>

namespace {

void Swap16(unsigned char* buffer, int offset, int32_t length, WireDirection direction) {
  if (offset + 2 > length) return;
  unsigned char* p = buffer + offset;
  if (direction == kToWire) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
  } else {
    uint16_t v = uint16_t(p[0] << 8 | p[1]);
    std::memcpy(p, &v, 2);
  }
}

void Swap32(unsigned char* buffer, int offset, int32_t length, WireDirection direction) {
  if (offset + 4 > length) return;
  unsigned char* p = buffer + offset;
  if (direction == kToWire) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
  } else {
    uint32_t v = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    std::memcpy(p, &v, 4);
  }
}

}  // namespace

void SwapRequest(unsigned char* buffer, int32_t length, WireDirection direction) {
  if (length < 4) return;
  switch (buffer[2]) {
    case 9:
      Swap16(buffer, 4, length, direction);
      break;
    case 38:
      Swap32(buffer, 4, length, direction);
      break;
    case 42:
      Swap16(buffer, 4, length, direction);
      Swap32(buffer, 6, length, direction);
      break;
    default:
      break;
  }
}

void SwapReply(unsigned char* buffer, uint8_t command, int32_t length, WireDirection direction) {
  switch (command) {
    case 0:
      Swap16(buffer, 4, length, direction);
      Swap16(buffer, 6, length, direction);
      break;
    case 8:
    case 11:
    case 12:
      Swap16(buffer, 0, length, direction);
      break;
    case 23:
      Swap32(buffer, 0, length, direction);
      Swap32(buffer, 4, length, direction);
      break;
    case 37:
    case 54:
    case 55:
      Swap32(buffer, 0, length, direction);
      break;
    case 38:
      Swap32(buffer, 4, length, direction);
      break;
    case 42:
      Swap16(buffer, 4, length, direction);
      Swap32(buffer, 6, length, direction);
      break;
    default:
      break;
  }
}
