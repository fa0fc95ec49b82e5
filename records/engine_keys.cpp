/*
 * Writes length-prefixed keys into caller buffers, numbers high byte first so byte order is
 * numeric order.
 */
#include "engine_keys.h"

void MakeKindKey(unsigned char* key, uint8_t kind) {
  key[0] = 2;
  key[1] = 1;
  key[2] = kind;
}

void MakeLongKey(uint32_t value, unsigned char* key) {
  key[0] = 5;
  key[1] = 4;
  key[2] = uint8_t(value >> 24);
  key[3] = uint8_t(value >> 16);
  key[4] = uint8_t(value >> 8);
  key[5] = uint8_t(value);
}
