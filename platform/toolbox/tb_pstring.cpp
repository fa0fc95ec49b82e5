// Length-prefixed string helpers.
#include <cstring>

#include "tb_text.h"

extern "C" {

void NumToString(int32_t number, Str255 text) {
  if (!text) return;
  char digits[12];
  int n = 0;
  // Negating as unsigned keeps -2147483648 well defined: it becomes 2147483648, whose ten digits
  // fit in the array.
  uint32_t v = number < 0 ? 0u - uint32_t(number) : uint32_t(number);
  // Digits come out lowest first and are copied back in reverse. The body runs once even for 0,
  // which gives "0".
  do {
    digits[n++] = char('0' + v % 10);
    v /= 10;
  } while (v);
  int len = 0;
  if (number < 0) text[++len] = '-';
  while (n) text[++len] = uint8_t(digits[--n]);
  text[0] = uint8_t(len);
}

void StringToNum(ConstStr255Param text, int32_t* number) {
  if (!number) return;
  *number = 0;
  if (!text) return;
  int i = 1;
  bool negative = false;
  if (i <= text[0] && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  uint32_t v = 0;
  for (; i <= text[0]; ++i) {
    // A skipped character does not end the number: "1,234" gives 1234, and a minus sign after the
    // first character is ignored.
    if (text[i] < '0' || text[i] > '9') continue;  // as the classic routine: no check
    v = v * 10 + uint32_t(text[i] - '0');
  }
  *number = int32_t(negative ? 0u - v : v);
}

void StuffHex(void* destination, ConstStr255Param hexText) {
  if (!destination || !hexText) return;
  auto* out = static_cast<uint8_t*>(destination);
  int nibble = 0;
  for (int i = 1; i <= hexText[0]; ++i) {
    uint8_t c = hexText[i];
    int v;
    if (c >= '0' && c <= '9')
      v = c - '0';
    else if (c >= 'a' && c <= 'f')
      v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      v = c - 'A' + 10;
    else
      continue;
    // The first digit of a pair fills the high half and keeps the low one, so an odd count leaves
    // the last byte's low half as it was.
    if (nibble % 2 == 0)
      out[nibble / 2] = uint8_t((out[nibble / 2] & 0x0F) | (v << 4));
    else
      out[nibble / 2] = uint8_t((out[nibble / 2] & 0xF0) | v);
    ++nibble;
  }
}

StringPtr CtoPstr(char* text) {
  if (!text) return nullptr;
  size_t n = strnlen(text, 255);
  // The count byte takes the room of the terminating zero, so up to 255 characters convert in
  // place; the ranges overlap, hence memmove.
  std::memmove(text + 1, text, n);
  text[0] = char(uint8_t(n));
  return reinterpret_cast<StringPtr>(text);
}

char* PtoCstr(unsigned char* text) {
  if (!text) return nullptr;
  uint8_t n = text[0];
  std::memmove(text, text + 1, n);
  text[n] = 0;
  return reinterpret_cast<char*>(text);
}

}  // extern "C"
