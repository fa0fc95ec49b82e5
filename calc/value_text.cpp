/*
 * Turns text into day counts, seconds and doubles, and turns doubles back into text, through the
 * Intl routines and the format block the caller passes in. Each reader parses into a local record
 * or string and reports refusal by returning false; the date and time readers then leave the
 * output untouched, while the number reader sets it to 0. Writing is chosen by result type, with a
 * shortcut for whole numbers.
 */
#include "value_text.h"

#include <cmath>
#include <cstdint>

#include "eng_intl.h"
#include "intl_formats.h"
#include "number_text.h"
#include "number_utils.h"
#include "tb_numbers.h"

// Collects digits from the lowest up, then writes them reversed: -120 gives 0, 2, 1 and becomes
// "-120" with length 4. The loop runs once even for 0, which yields "0". The caller keeps values
// below 10^15, so the conversion is exact.
static void WholeNumberText(double value, StringPtr text) {
  uint64_t n = uint64_t(std::fabs(value));
  uint8_t digits[20];
  int count = 0;
  do {
    digits[count++] = uint8_t('0' + n % 10);
    n /= 10;
  } while (n > 0);
  int length = 0;
  if (value < 0) text[++length] = '-';
  while (count > 0) text[++length] = digits[--count];
  text[0] = uint8_t(length);
}

const uint8_t* FormatsForFile(const FileRecord* file) { return FileFormatBlockOf(file); }

Boolean DateTextToDays(ConstStr255Param text, int32_t* days, const uint8_t* formats) {
  IntlDateRec record{};
  Intl_DateStrToDRec(text, &record, formats, 1);
  if (record.result >= 2) return false;
  *days = Intl_DRecToDays(&record);
  return true;
}

Boolean TimeTextToSeconds(ConstStr255Param text, int32_t* seconds, const uint8_t* formats) {
  IntlTimeRec record{};
  Intl_TimeStrToTRec(text, &record, formats);
  // Times accept result 2, which dates refuse.
  if (record.result >= 3) return false;
  *seconds = Intl_TRecToSeconds(&record);
  return true;
}

Boolean TextToNumberConst(ConstStr255Param text, double* value, const uint8_t* formats) {
  Str255 numeric = {0};
  Intl_NumStrToNRec(text, numeric, formats);
  if (numeric[0] == 0) {
    *value = 0;
    return false;
  }
  *value = double(ML_Str2Num(numeric));
  return true;
}

void NumberToTextByType(double value, int16_t type, StringPtr text, const uint8_t* formats) {
  if (type == 1 || type == 2) {
    // Whole numbers below 10^15 are their own 15 digits: the rule gives their decimal text.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
      WholeNumberText(value, text);
      return;
    }
    // Fractions, magnitudes from 10^15 up, infinities and NaN come here, as they fail the test
    // above.
    NumberToText(formats, value, text);
  } else if (type == 3 || type == 4) {
    Intl_IntToStr(type, IntegerPartToLong(value), formats, text);
  }
}
