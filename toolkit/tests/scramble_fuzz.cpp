// Scrambling then unscrambling gives back the text for any text and key.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "scramble.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  uint32_t key = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                 uint32_t(data[3]) << 24;
  Str255 text, scrambled, back;
  size_t n = size - 4 > 255 ? 255 : size - 4;
  text[0] = uint8_t(n);
  std::memcpy(text + 1, data + 4, n);
  ScrambleString(text, scrambled, key);
  UnscrambleString(scrambled, back, key);
  if (back[0] != text[0] || std::memcmp(back, text, n + 1) != 0) __builtin_trap();
  // In place as well.
  ScrambleString(text, text, key);
  if (std::memcmp(text, scrambled, n + 1) != 0) __builtin_trap();
  return 0;
}
