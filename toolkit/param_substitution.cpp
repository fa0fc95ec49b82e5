// The substitution of "^0".."^3" in a text, on given strings: no window involved, so the
// native tests run it directly.
#include <cstring>

#include "dialogs.h"
#include "tb_memory.h"

void SubstituteParamStrings(const unsigned char* const params[4], Str255 text) {
  // Built in a buffer wide enough for four full replacements per placeholder; the
  // result is cut to 255 only at the end, so a cut never splits the scan.
  unsigned char out[256 * 128 + 256];
  size_t length = 0;
  const size_t in = text[0];
  size_t i = 1;
  while (i <= in) {
    unsigned char c = text[i];
    if (c == '^' && i + 1 <= in && text[i + 1] >= '0' && text[i + 1] <= '3') {
      const unsigned char* p = params[text[i + 1] - '0'];
      size_t n = p ? p[0] : 0;
      if (length + n > sizeof out) n = sizeof out - length;
      if (n) std::memcpy(out + length, p + 1, n);
      length += n;
      i += 2;  // continue after the placeholder: the inserted text is not searched
      continue;
    }
    if (length < sizeof out) out[length++] = c;
    ++i;
  }
  if (length > 255) length = 255;
  std::memcpy(text + 1, out, length);
  text[0] = static_cast<unsigned char>(length);
}

Handle SubstituteParamStringsInHandle(const unsigned char* const params[4], Handle text) {
  if (!text) return text;
  static const unsigned char kNothing = 0;
  Handle result = text;
  int32_t i = 0;
  while (i + 1 < int32_t(GetHandleSize(result))) {
    const char* bytes = *result;
    if (bytes[i] != '^' || bytes[i + 1] < '0' || bytes[i + 1] > '3') {
      ++i;
      continue;
    }
    if (result == text) {
      // The caller's text is left as it is: the replacements go into a copy.
      Handle copy = text;
      if (HandToHand(&copy) != 0 || !copy) return text;
      result = copy;
    }
    const unsigned char* p = params[bytes[i + 1] - '0'];
    const int32_t n = p ? p[0] : 0;
    const int32_t next = MemMunger(result, i, nullptr, 2, n ? p + 1 : &kNothing, n);
    if (next < 0) break;  // no memory for the longer text: the rest stays as it is
    i = next;              // the inserted text is not searched again
  }
  return result;
}
