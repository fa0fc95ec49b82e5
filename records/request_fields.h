// Number fields of a FileRequest in memory order (the guest protocol converts the ones that
// travel big-endian, request_swaps.h).
#pragma once

#include <cstdint>

inline int16_t Get16(const unsigned char* p) { return int16_t(p[0] | p[1] << 8); }
inline void Put16(unsigned char* p, int16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(uint16_t(v) >> 8);
}
inline void Put32(unsigned char* p, int32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(uint32_t(v) >> (8 * i));
}
