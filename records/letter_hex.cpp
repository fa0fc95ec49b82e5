/*
 * Converts a Str255 to letter pairs behind a marker byte and back, working through a local buffer
 * so that source and destination may be the same string; byte 0x4B becomes 'E' 'L'.
 */
#include "letter_hex.h"

void EncodeLetterHex(StringPtr dest, ConstStr255Param source) {
  int32_t count = source[0];
  if (count > 127) count = 127;  // 1 + 2 x 127 = 255
  unsigned char bytes[127];
  for (int32_t i = 0; i < count; ++i) bytes[i] = source[i + 1];  // source may be dest
  dest[1] = 1;
  for (int32_t i = 0; i < count; ++i) {
    dest[2 + 2 * i] = uint8_t('A' + (bytes[i] >> 4));
    dest[3 + 2 * i] = uint8_t('A' + (bytes[i] & 0x0F));
  }
  dest[0] = uint8_t(1 + 2 * count);
}

Boolean DecodeLetterHex(StringPtr dest, ConstStr255Param text, int32_t maximum) {
  int32_t length = text[0];
  int32_t count = (length - 1) / 2;
  if (maximum > 255) maximum = 255;
  // A valid text is the marker plus whole pairs, so its length is odd; an empty text fails before
  // text[1] is read.
  if (length % 2 == 0 || text[1] != 1 || count > maximum) {
    dest[0] = 0;
    return false;
  }
  unsigned char bytes[127];
  for (int32_t i = 0; i < count; ++i) {
    unsigned char high = text[2 + 2 * i], low = text[3 + 2 * i];
    if (high < 'A' || high > 'P' || low < 'A' || low > 'P') {
      dest[0] = 0;
      return false;
    }
    bytes[i] = uint8_t(((high - 'A') << 4) | (low - 'A'));
  }
  for (int32_t i = 0; i < count; ++i) dest[i + 1] = bytes[i];
  dest[0] = uint8_t(count);
  return true;
}
