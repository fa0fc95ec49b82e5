// Numbers out of free text: the characters of the number as the block's separators read them.
#include "eng_intl.h"

namespace {
constexpr int kThousands = 3, kDecimal = 4;
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
void Put(StringPtr s, unsigned char c) {
  if (s[0] < 255) s[++s[0]] = c;
}
}  // namespace

extern "C" uint8_t Intl_NumStrToNRec(ConstStr255Param text, StringPtr numeric,
                                     const uint8_t* formats) {
  numeric[0] = 0;
  unsigned char decimal = formats[kDecimal], thousands = formats[kThousands];
  int first = 0;
  for (int i = 1; i <= text[0] && first == 0; ++i)
    if (IsDigit(text[i]) || (text[i] == decimal && i < text[0] && IsDigit(text[i + 1]))) first = i;
  if (first == 0) return 3;
  // A minus among the characters before the number (or a sign after it) makes it negative.
  bool negative = false, others = false, separators = false;
  for (int i = 1; i < first; ++i) {
    if (text[i] == '-')
      negative = true;
    else if (text[i] != ' ' && text[i] != '+')
      others = true;
    else if (text[i] == ' ')
      separators = true;
  }
  if (negative) Put(numeric, '-');
  bool point = false;
  int i = first;
  for (; i <= text[0]; ++i) {
    unsigned char c = text[i];
    if (IsDigit(c)) {
      Put(numeric, c);
    } else if (c == decimal && !point) {
      point = true;
      if (numeric[0] == 0 || numeric[numeric[0]] == '-') Put(numeric, '0');
      Put(numeric, '.');
    } else if (c == thousands && !point && thousands != decimal && i < text[0] &&
               IsDigit(text[i + 1])) {
      separators = true;
    } else {
      break;
    }
  }
  if (numeric[numeric[0]] == '.') --numeric[0];
  for (; i <= text[0]; ++i) {
    if (text[i] == '-' && !negative) {
      negative = true;
      separators = true;
      // The sign after the number: move it to the front.
      if (numeric[0] < 255) {
        for (int k = numeric[0]; k >= 1; --k) numeric[k + 1] = numeric[k];
        ++numeric[0];
        numeric[1] = '-';
      }
    } else if (text[i] == ' ') {
      separators = true;
    } else {
      others = true;
    }
  }
  if (others) return 2;
  return separators ? 1 : 0;
}

extern "C" void Intl_NRecToNumStr(ConstStr255Param numeric, const uint8_t* formats, StringPtr text) {
  text[0] = 0;
  for (int i = 1; i <= numeric[0]; ++i) Put(text, numeric[i] == '.' ? formats[kDecimal] : numeric[i]);
}
