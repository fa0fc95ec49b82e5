/*
 * Edits length-prefixed strings in place. Doubling builds its result in a second buffer because
 * the output can outgrow the input, while stripping never writes ahead of where it reads.
 */
#include "ampersands.h"

void DoubleAmpersands(Str255 text) {
  Str255 out;
  uint8_t n = 0;
  for (int i = 1; i <= text[0] && n < 255; ++i) {
    out[++n] = text[i];
    if (text[i] == '&' && n < 255) out[++n] = '&';
  }
  out[0] = n;
  for (int i = 0; i <= n; ++i) text[i] = out[i];
}

void StripAmpersands(Str255 text, Boolean keepDoubled) {
  uint8_t n = 0;
  for (int i = 1; i <= text[0]; ++i) {
    if (text[i] != '&') {
      text[++n] = text[i];
    } else if (i < text[0] && text[i + 1] == '&') {
      // With keepDoubled "A&&B" becomes "A&B", otherwise "AB"; the second marker is skipped either
      // way.
      if (keepDoubled) text[++n] = '&';
      ++i;
    }
  }
  text[0] = n;
}
