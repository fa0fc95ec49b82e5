// The words and default fonts loaded once at start-up: "No" and "Yes", the letters that read
// as false and true, the quote characters, and the text and second fonts with their sizes.
#include "intl_formats.h"
#include "pstring.h"
#include "tb_fonts.h"
#include "tb_text.h"

namespace {

constexpr int16_t kWordsList = 9;   // 1 "No", 2 "Yes", 3 false letters, 4 true letters
constexpr int16_t kFontsList = 701;  // 1 text font, 2 its size, 3 second font, 4 its size
constexpr int kMaxWordLength = 7;
const unsigned char kFallbackFont[] = "\x09Helvetica";

LocaleStrings gStrings;

void LoadWord(int16_t item, unsigned char* word) {
  Str255 text;
  GetStrListItem(text, kWordsList, item);
  if (text[0] > kMaxWordLength) text[0] = kMaxWordLength;
  PStrCopy(text, word);
}

int16_t FontSizeItem(int16_t item) {
  Str255 text;
  GetStrListItem(text, kFontsList, item);
  int32_t size = 0;
  StringToNum(text, &size);
  return int16_t(size);
}

int16_t FontNumberOf(ConstStr255Param name) {
  int16_t number = 0;
  GetFNum(name, &number);
  return number;
}

}  // namespace

void InitLocaleStrings() {
  LoadWord(1, gStrings.noWord);
  LoadWord(2, gStrings.yesWord);
  LoadWord(3, gStrings.falseLetters);
  LoadWord(4, gStrings.trueLetters);
  gStrings.openQuote = gStrings.closeQuote = '"';

  Str255 name;
  GetStrListItem(name, kFontsList, 3);
  gStrings.secondFont = FontNumberOf(name);
  if (gStrings.secondFont == 0) gStrings.secondFont = 1;
  gStrings.secondFontSize = FontSizeItem(4);

  GetStrListItem(name, kFontsList, 1);
  gStrings.textFont = FontNumberOf(name);
  if (gStrings.textFont == 0) gStrings.textFont = FontNumberOf(kFallbackFont);
  if (gStrings.textFont == 0) gStrings.textFont = gStrings.secondFont;
  gStrings.textFontSize = FontSizeItem(2);
}

const LocaleStrings* GetLocaleStrings() { return &gStrings; }
