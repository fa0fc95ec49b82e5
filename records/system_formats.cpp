// The system's formats, read from the Windows locale through the engine's locale seam.
#include <cstring>

#include "eng_intl.h"
#include "eng_intl_locale.h"
#include "intl_formats.h"
#include "pstring.h"
#include "tb_text.h"

namespace {

// The formats in one block, addressed by the kFormat offsets. Byte 0 holds the block's size less
// one once loaded; while it is 0 the accessors at the end take the block as not yet read and load
// it.
uint8_t gBlock[kFileFormatBlockSize];
IntlFormatRecord gRecord;
Str255 gCurrency;
uint8_t gCurrencyFlags = 0;
Boolean gMetric = false;

constexpr uint8_t kNonBreakingSpace = 0xCA;  // in the stored character set

// A locale item in the stored character set; empty when the locale does not supply it.
void GetLocaleText(int16_t systemDefault, uint32_t item, StringPtr text) {
  // The count includes the closing zero, so 1 means an empty text and 0 a failed call; both give
  // an empty result. "fr" comes back as 3 and is stored with length 2. A full buffer gives 255,
  // the most a length byte can hold.
  char buffer[256];
  int32_t count = Intl_GetLocaleText(item, systemDefault, buffer, 256);
  text[0] = 0;
  if (count < 2) return;
  text[0] = uint8_t(count - 1);
  std::memcpy(text + 1, buffer, size_t(text[0]));
  MapText(text + 1, text[0], kMapWindowsToMac);
}
void GetUserText(uint32_t item, StringPtr text) { GetLocaleText(0, item, text); }
uint8_t FirstChar(uint32_t item) {
  Str255 text;
  GetUserText(item, text);
  return text[0] > 0 ? text[1] : 0;
}
// True for exactly "1": an empty text, "0" or "10" counts as off.
bool IsOne(uint32_t item) {
  Str255 text;
  GetUserText(item, text);
  return text[0] == 1 && text[1] == '1';
}
// The field needs capacity + 1 bytes, one of them for the length; what is beyond the capacity is
// cut off.
void PutCapped(ConstStr255Param text, uint8_t* field, int capacity) {
  field[0] = uint8_t(text[0] > capacity ? capacity : text[0]);
  std::memcpy(field + 1, text + 1, field[0]);
}
// A space in front unless it is empty or begins with one; at most 5 characters.
void PutSuffix(uint32_t item, uint8_t* field) {
  Str255 text, spaced;
  GetUserText(item, text);
  // "AM" becomes " AM". The cap comes after the space is added, so " a.m." just fills the 5
  // characters and a longer suffix loses its end.
  if (text[0] > 0 && text[1] != ' ') {
    spaced[0] = 1;
    spaced[1] = ' ';
    PStrAppend(spaced, text);
    PStrCopy(spaced, text);
  }
  PutCapped(text, field, 5);
}
bool SameText(const uint8_t* a, const uint8_t* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}
int32_t DecimalValue(ConstStr255Param text) {
  int32_t value = 0;
  // Stops at the first character that is no digit, so an empty text gives 0. The bound is tested
  // before each multiplication, which keeps the result below 1000000.
  for (int i = 1; i <= text[0] && text[i] >= '0' && text[i] <= '9' && value < 100000; ++i)
    value = value * 10 + (text[i] - '0');
  return value;
}
uint16_t HexValue(ConstStr255Param text) {
  uint16_t value = 0;
  // Four hex digits are the most 16 bits hold, so later ones are ignored. "0409" runs through 0,
  // 4, 64 to 1033.
  for (int i = 1; i <= text[0] && i <= 4; ++i) {
    unsigned char c = text[i];
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    if (digit < 0) break;
    value = uint16_t(value * 16 + digit);
  }
  return value;
}

void AddToSeparator(uint8_t* separator, const unsigned char* text, int count) {
  // A separator is 8 bytes, length byte first, so text beyond 7 characters is dropped.
  for (int i = 0; i < count && separator[0] < 7; ++i) separator[++separator[0]] = text[i];
}

}  // namespace

// Splits a Windows date picture into up to four elements, kept at indexes 1 to 4, with
// separators[0] before the first and separators[n] after element n. "dddd, MMMM d, yyyy" gives the
// codes 3, 6, 1, 8 and the separators ", ", " " and ", " after the first three.
void ParseLongDate(ConstStr255Param picture, uint8_t* elements, uint8_t (*separators)[8]) {
  std::memset(elements, 0, 5);
  std::memset(separators, 0, 5 * 8);
  unsigned char token[256];
  int length = 0;
  int slot = 0;
  auto isCode = [](unsigned char c) { return c == 'd' || c == 'M' || c == 'y'; };
  // Runs one step past the last character, so that the token still being gathered is put away too.
  for (int i = 1; i <= picture[0] + 1; ++i) {
    bool end = i > picture[0];
    unsigned char c = end ? 0 : picture[i];
    if (length > 0 && token[0] == '\'') {
      // A quoted literal keeps its opening quote as its mark and drops it when added: d' de 'MMMM
      // puts " de " after the day. Letters inside it are never taken as codes; an unclosed literal
      // runs to the end.
      if (!end && c != '\'') {
        if (length < 255) token[length++] = c;
        continue;
      }
      AddToSeparator(separators[slot], token + 1, length - 1);
      length = 0;
      if (end) break;
      continue;  // the closing quote ends the literal
    }
    if (length > 0 && isCode(token[0]) && c == token[0] && !end) {
      if (length < 255) token[length++] = c;
      continue;
    }
    if (length > 0) {
      uint8_t code = 0;
      if (token[0] == 'd') code = length <= 2 ? 1 : length <= 4 ? 3 : 0;
      if (token[0] == 'M') code = length <= 2 ? 4 : length <= 4 ? 6 : 0;
      if (token[0] == 'y') code = length <= 2 || length == 4 ? 8 : 0;
      // A run of a length without a code, such as "yyy", goes into the separator as text; it has
      // used up its slot, whose element stays 0.
      if (code != 0)
        elements[slot] = code;
      else
        AddToSeparator(separators[slot], token, length);
      length = 0;
    }
    if (end) break;
    if (isCode(c)) {
      if (slot == 4) break;
      ++slot;
    }
    token[length++] = c;
  }
}

// Takes the text that follows the digits of a formatted hour as the 24-hour suffix: "14 Uhr" gives
// " Uhr". The morning and afternoon suffixes must already be in the block, as they are compared
// and may be changed.
void ApplyTwentyFourSuffix(ConstStr255Param hourText, uint8_t* block) {
  uint8_t* suffix = block + kFormatTwentyFourSuffix;
  uint8_t* morning = block + kFormatMorningSuffix;
  uint8_t* afternoon = block + kFormatAfternoonSuffix;
  suffix[0] = 0;
  if (hourText[0] > 1 && hourText[1] >= '0' && hourText[1] <= '9') {
    int i = 1;
    while (i <= hourText[0] && hourText[i] >= '0' && hourText[i] <= '9') ++i;
    suffix[0] = uint8_t(hourText[0] - i + 1 > 9 ? 9 : hourText[0] - i + 1);
    std::memcpy(suffix + 1, hourText + i, suffix[0]);
  }
  // Equal morning and afternoon suffixes tell nothing apart, so the text becomes the 24-hour
  // suffix and both are emptied.
  if (morning[0] > 0 && SameText(morning, afternoon)) {
    std::memcpy(suffix, morning, size_t(morning[0]) + 1);
    morning[0] = 0;
    afternoon[0] = 0;
  }
  // An hour text such as "2 PM" yields " PM", which is the afternoon suffix and not one for 24
  // hours, so it is dropped.
  if (SameText(suffix, morning) || SameText(suffix, afternoon)) suffix[0] = 0;
}

void LoadSystemFormats() {
  // Cleared first, because this also runs as a reload: nothing of the former settings may remain
  // where the new locale supplies less.
  std::memset(gBlock, 0, sizeof gBlock);
  std::memset(&gRecord, 0, sizeof gRecord);
  gBlock[0] = kFileFormatBlockSize - 1;
  Str255 text;
  GetUserText(intl::kLocaleILanguage, text);
  int16_t language = NormaliseLanguage(CountryOfWindowsLanguage(HexValue(text)));
  gBlock[kFormatIndexLanguage] = uint8_t(language);
  gBlock[kFormatCodeSet] = uint8_t(HIUIndexLang2CodeSet(language));
  gBlock[kFormatListSeparator] = language == 14 ? ',' : FirstChar(intl::kLocaleSList);
  gBlock[kFormatThousandsSeparator] = FirstChar(intl::kLocaleSThousand);
  gBlock[kFormatDecimalSeparator] = FirstChar(intl::kLocaleSDecimal);
  GetUserText(intl::kLocaleIDate, text);
  gBlock[kFormatDateOrder] = text[0] > 0 && text[1] == '1'   ? 1
                             : text[0] > 0 && text[1] == '2' ? 2
                                                             : 0;
  gBlock[kFormatDateSeparator] = FirstChar(intl::kLocaleSDate);
  gBlock[kFormatTimeSeparator] = FirstChar(intl::kLocaleSTime);
  PutSuffix(intl::kLocaleS1159, gBlock + kFormatMorningSuffix);
  PutSuffix(intl::kLocaleS2359, gBlock + kFormatAfternoonSuffix);
  gBlock[kFormatMonthLeadingZero] = IsOne(intl::kLocaleIMonLZero);
  gBlock[kFormatDayLeadingZero] = IsOne(intl::kLocaleIDayLZero);
  gBlock[kFormatFourDigitYears] = IsOne(intl::kLocaleICentury);
  gBlock[kFormatHourLeadingZero] = IsOne(intl::kLocaleITLZero);
  GetUserText(intl::kLocaleITime, text);
  gBlock[kFormatTwelveHourClock] = text[0] == 1 && text[1] == '0';
  char hour[64];
  int32_t count = Intl_GetHourText(hour, sizeof hour);
  text[0] = uint8_t(count > 1 ? count - 1 : 0);
  std::memcpy(text + 1, hour, text[0]);
  MapText(text + 1, text[0], kMapWindowsToMac);
  ApplyTwentyFourSuffix(text, gBlock);

  GetUserText(intl::kLocaleSCurrency, text);
  PutCapped(text, gCurrency, 3);
  gCurrencyFlags = IsOne(intl::kLocaleILZero) ? 0x80 : 0;
  GetUserText(intl::kLocaleINegCurr, text);
  int32_t negative = DecimalValue(text);
  // Windows shows negative amounts in parentheses for 0, 4, 14 and 15, so 0x20 marks the styles
  // with a minus sign. A missing setting reads as 0.
  if (negative != 0 && negative != 4 && negative != 14 && negative != 15) gCurrencyFlags |= 0x20;
  // The styles with the currency symbol in front of the number. Style 8, "-1.1 $", is not among
  // them and ends with 0x20 alone.
  if (negative <= 3 || negative == 9 || negative == 11 || negative == 12 || negative == 14)
    gCurrencyFlags |= 0x10;
  gMetric = !IsOne(intl::kLocaleIMeasure);

  GetLocaleText(1, intl::kLocaleSAbbrevDayName1, text);
  gRecord.abbreviationLength = text[0];
  for (int d = 0; d < 7; ++d) {
    // Sunday first: the locale's day 7, then days 1 to 6.
    GetLocaleText(1, intl::kLocaleSDayName1 + uint32_t(d == 0 ? 6 : d - 1), text);
    PutCapped(text, gRecord.dayNames[d], 15);
  }
  for (int m = 0; m < 12; ++m) {
    GetLocaleText(1, intl::kLocaleSMonthName1 + uint32_t(m), text);
    PutCapped(text, gRecord.monthNames[m], 15);
  }
  GetLocaleText(1, intl::kLocaleSLongDate, text);
  ParseLongDate(text, gRecord.longDateElements, gRecord.longDateSeparators);
  if (gBlock[kFormatThousandsSeparator] == kNonBreakingSpace)
    gBlock[kFormatThousandsSeparator] = ' ';
  // The eighth quarter name ends where the element codes begin (offset 561).
  for (int q = 0; q < 8; ++q) {
    // Each name has a slot of 32 bytes, length byte included. The eighth takes bytes 224 to 254,
    // one less than the others.
    GetStrListItem(text, 400, int16_t(q + 1));
    PutCapped(text, gRecord.quarterNames + q * 32, q == 7 ? 30 : 31);
  }
  GetStrListItem(text, 9, 4);
  PutCapped(text, gBlock + kFormatTrueLetters, 5);
  GetStrListItem(text, 9, 3);
  PutCapped(text, gBlock + kFormatFalseLetters, 5);
}

const uint8_t* SystemFormatBlock() {
  if (gBlock[0] == 0) LoadSystemFormats();
  return gBlock;
}
const IntlFormatRecord* SystemFormatRecord() {
  if (gBlock[0] == 0) LoadSystemFormats();
  return &gRecord;
}
// These three hand out what the last load left and start no load themselves; before one, the
// symbol is empty and the flags are 0.
const uint8_t* CurrencySymbol() { return gCurrency; }
uint8_t CurrencyFlags() { return gCurrencyFlags; }
Boolean MetricMeasures() { return gMetric; }
