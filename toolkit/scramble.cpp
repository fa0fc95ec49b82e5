/*
 * Chains each byte to the scrambled byte before it, so UnscrambleString must carry its input
 * forward, not its output.
 */
#include "scramble.h"

namespace {
// The remainder keeps the shift below 32, the width of the key; i = 32 shifts by 0 again.
uint8_t KeyByte(uint32_t key, int i) { return uint8_t(key >> (i % 32)); }
}  // namespace

void ScrambleString(ConstStr255Param text, Str255 out, uint32_t key) {
  uint8_t n = text[0];
  uint8_t running = kScrambleSeed;
  for (int i = 1; i <= n; ++i) {
    running = uint8_t(running ^ text[i] ^ KeyByte(key, i));
    out[i] = running;
  }
  out[0] = n;
}

void UnscrambleString(ConstStr255Param text, Str255 out, uint32_t key) {
  uint8_t n = text[0];
  uint8_t previous = kScrambleSeed;
  for (int i = 1; i <= n; ++i) {
    uint8_t c = text[i];  // read before writing: out may be text
    out[i] = uint8_t(previous ^ c ^ KeyByte(key, i));
    previous = c;
  }
  out[0] = n;
}
