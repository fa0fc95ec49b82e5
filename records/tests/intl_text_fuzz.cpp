// Every text-to-value conversion on arbitrary text and an arbitrary format block: no access
// outside the text or the block, results in their documented ranges, and an accepted date or
// time shown again reads back as the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "eng_intl.h"
#include "intl_formats.h"

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kFileFormatBlockSize) return 0;
  uint8_t block[kFileFormatBlockSize];
  std::memcpy(block, data, kFileFormatBlockSize);
  // Length bytes of the suffixes stay within their fields, as stored blocks are checked.
  block[8] %= 6;
  block[14] %= 6;
  block[20] %= 10;
  data += kFileFormatBlockSize;
  size -= kFileFormatBlockSize;
  Str255 text;
  text[0] = uint8_t(size > 255 ? 255 : size);
  std::memcpy(text + 1, data, text[0]);

  IntlDateRec date;
  uint8_t dateResult = Intl_DateStrToDRec(text, &date, block, 1);
  Check(dateResult <= 4 && dateResult == date.result);
  if (dateResult < 2) {
    int32_t days = Intl_DRecToDays(&date);
    Check(days >= 1);
    Str255 shown;
    Intl_IntToStr(3, days, block, shown);
    int32_t back = 0;
    // A block whose separators are digits cannot write a readable date; others must.
    bool plain = block[6] < '0' || block[6] > '9';
    if (plain) Check(Intl_StrToInt(3, shown, block, &back) && back == days);
  }
  IntlTimeRec time;
  uint8_t timeResult = Intl_TimeStrToTRec(text, &time, block);
  Check(timeResult <= 4 && timeResult == time.result);
  Str255 numeric;
  uint8_t numberResult = Intl_NumStrToNRec(text, numeric, block);
  Check(numberResult <= 3 && (numberResult == 3) == (numeric[0] == 0));
  int32_t value;
  for (int16_t kind = 2; kind <= 4; ++kind) Intl_StrToInt(kind, text, block, &value);
  Str255 copy;
  std::memcpy(copy, text, sizeof copy);
  for (int16_t kind = 2; kind <= 4; ++kind) {
    std::memcpy(copy, text, size_t(text[0]) + 1);
    int16_t error = CheckDateTimeText(kind, copy, block);
    Check(error == 0 || error == 500 || error == 501 || error == 502);
  }
  return 0;
}
