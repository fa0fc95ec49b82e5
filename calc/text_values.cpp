/*
 * Turns date, time and number texts into values and back, leaving the parsing and formatting to
 * the engine and deciding here which of its results are accepted. FormatsForFile supplies the
 * format block that the other functions take as a parameter. The date and time readers write their
 * output only on success, so callers must test the returned Boolean first.
 */
#include "text_values.h"

#include "eng_intl.h"
#include "intl_formats.h"
#include "number_text.h"
#include "number_utils.h"
#include "tb_numbers.h"

namespace {
constexpr uint8_t kFirstRefusedDate = 2;  // an impossible date
constexpr uint8_t kFirstRefusedTime = 3;  // minutes or seconds of 60 and more
constexpr int16_t kCenturyFlag = 1;
}  // namespace

const uint8_t* FormatsForFile(const FileRecord* file) { return FileFormatBlockOf(file); }

Boolean DateTextToDays(ConstStr255Param text, int32_t* days, const uint8_t* formats) {
  IntlDateRec date{};
  Intl_DateStrToDRec(text, &date, formats, kCenturyFlag);
  if (date.result >= kFirstRefusedDate) return false;
  *days = Intl_DRecToDays(&date);
  return true;
}

Boolean TimeTextToSeconds(ConstStr255Param text, int32_t* seconds, const uint8_t* formats) {
  IntlTimeRec time{};
  Intl_TimeStrToTRec(text, &time, formats);
  if (time.result >= kFirstRefusedTime) return false;
  *seconds = Intl_TRecToSeconds(&time);
  return true;
}

Boolean TextToNumberConst(ConstStr255Param text, double* value, const uint8_t* formats) {
  Str255 numeric;
  numeric[0] = 0;
  Intl_NumStrToNRec(text, numeric, formats);
  if (numeric[0] == 0) {
    *value = 0;
    return false;
  }
  *value = ML_Num2Double(ML_Str2Num(numeric));
  return true;
}

void NumberToTextByType(double value, int16_t type, StringPtr text, const uint8_t* formats) {
  if (type == 1 || type == 2) {
    // NumberToText, with the file's formats, takes over for a value that WholeNumberText declines.
    if (!WholeNumberText(value, text)) NumberToText(formats, value, text);
  } else if (type == 3 || type == 4)
    Intl_IntToStr(type, IntegerPartToLong(value), formats, text);
}
