#include "serial_key.h"

#include <cstring>

#include "engine_keys.h"
#include "engine_record_layer.h"

namespace {

// gBound[L] for L = 2..9; computed at engine start, also valid before it.
uint8_t gBound[kSerialKeyMaxLength + 1] = {0, 0, 0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE};

// Bits of value a key of total length L holds.
int ValueBits(int length) { return length == kSerialKeyMaxLength ? 57 : 7 * (length - 1); }

// Total length implied by a first counter byte.
int LengthOfFirstByte(uint8_t first) {
  for (int length = kSerialKeyMinLength; length < kSerialKeyMaxLength; ++length)
    if (first < gBound[length + 1]) return length;
  return kSerialKeyMaxLength;
}

}  // namespace

uint8_t SerialKeyBound(int length) {
  if (length < kSerialKeyMinLength || length > kSerialKeyMaxLength) return 0;
  return gBound[length];
}

void InitSerialKeyBounds() {
  gBound[2] = 0;
  for (int n = 3; n <= kSerialKeyMaxLength; ++n) gBound[n] = uint8_t(gBound[n - 1] / 2 + 0x80);
}

void IncrementSerialKey(unsigned char* key) {
  if (key[0] == 0) {
    key[0] = 2;
    key[1] = 1;
    key[2] = 0;
  }
  int length = key[0];
  if (length < kSerialKeyMinLength || length > kSerialKeyMaxLength) return;  // not a counter
  if (length == kSerialKeyMaxLength) {
    // The longest length cannot grow: the largest value stays as it is rather than wrap.
    bool allOnes = true;
    for (int i = 2; i <= length; ++i) allOnes = allOnes && key[i] == 0xFF;
    if (allOnes) return;
  }
  for (int i = length; i >= 2; --i) {
    if (++key[i] != 0) break;  // the carry out of the first counter byte is dropped
  }
  if (length < kSerialKeyMaxLength && key[2] == gBound[length + 1]) {
    // The length class overflowed: one more counter byte, value bits carried into it.
    std::memmove(key + 4, key + 3, size_t(length - 2));
    key[3] = uint8_t(key[2] - gBound[length]);
    key[0] = uint8_t(length + 1);
    key[1] = uint8_t(length);
  }
}

Boolean NextSerialKey(FileNumber fileNumber, unsigned char* key) {
  KindKey counterKey;
  MakeKindKey(counterKey, 0);
  Str255 stored;
  if (!DbGet(fileNumber, counterKey, stored)) stored[0] = 0;
  if (stored[0] != 0 && stored[0] != stored[1] + 1) {
    // Counters of older versions lack the inner length byte.
    if (stored[0] >= kSerialKeyMaxLength) {
      key[0] = 0;
      return false;
    }
    std::memmove(stored + 2, stored + 1, stored[0]);
    stored[1] = stored[0];
    stored[0] = uint8_t(stored[0] + 1);
  }
  if (stored[0] != 0 && !IsValidSerialKey(stored)) {
    key[0] = 0;
    return false;
  }
  IncrementSerialKey(stored);
  std::memcpy(key, stored, size_t(stored[0]) + 1);
  DbPut(fileNumber, counterKey, stored);
  return true;
}

void TrimSerialKey(unsigned char* key) {
  if (key[0] < kSerialKeyMinLength + 1) return;
  int implied = LengthOfFirstByte(key[2]);
  if (key[0] > implied) {
    key[0] = uint8_t(implied);
    key[1] = uint8_t(implied - 1);
  }
}

Boolean IsValidSerialKey(const unsigned char* key) {
  int length = key[0];
  if (length < kSerialKeyMinLength || length > kSerialKeyMaxLength) return false;
  if (key[1] != length - 1) return false;
  uint8_t first = key[2];
  if (first < gBound[length]) return false;
  if (length < kSerialKeyMaxLength && first >= gBound[length + 1]) return false;
  return true;
}

void SerialKeyFromValue(uint64_t value, unsigned char* key) {
  if (value > kSerialKeyMaxValue) value = kSerialKeyMaxValue;
  int length = kSerialKeyMinLength;
  while (length < kSerialKeyMaxLength && (value >> ValueBits(length)) != 0) ++length;
  key[0] = uint8_t(length);
  key[1] = uint8_t(length - 1);
  for (int i = length; i >= 3; --i) {
    key[i] = uint8_t(value);
    value >>= 8;
  }
  key[2] = uint8_t(gBound[length] + value);
}

uint64_t SerialKeyValue(const unsigned char* key) {
  if (!IsValidSerialKey(key)) return 0;
  int length = key[0];
  uint64_t value = uint64_t(key[2] - gBound[length]);
  for (int i = 3; i <= length; ++i) value = (value << 8) | key[i];
  return value;
}
