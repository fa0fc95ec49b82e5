#include "value_text.h"

#include "eng_intl.h"
#include "intl_formats.h"
#include "number_text.h"
#include "number_utils.h"
#include "tb_numbers.h"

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
    NumberToText(formats, value, text);
  } else if (type == 3 || type == 4) {
    Intl_IntToStr(type, IntegerPartToLong(value), formats, text);
  }
}
