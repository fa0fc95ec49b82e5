// The substitution of "^0".."^3" in a text, on given strings: no window involved, so the
// native tests run it directly.
#include <cstring>

#include "dialogs.h"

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
