// Number, date and time texts as entered in one file, rewritten in another file's formats, so
// that "1.5" typed where the decimal separator is a point matches "1,5" where it is a comma,
// and a day-month date reaches a month-day file as the same day. Alone in its file: tests
// of the display layer record the call in its place.
#include <cstring>

#include "eng_intl.h"
#include "find_requests.h"
#include "intl_formats.h"

namespace {

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Only separators standing in a number are rewritten: "approx. 1.5" keeps its first point.
// Both separators change at once, so swapped ones do not run into each other.
void RewriteNumberText(StringPtr text, const uint8_t* from, const uint8_t* to) {
  unsigned char fromThousands = from[kFormatThousandsSeparator];
  unsigned char fromDecimal = from[kFormatDecimalSeparator];
  Str255 out;
  std::memcpy(out, text, size_t(text[0]) + 1);
  for (int i = 1; i <= text[0]; i++) {
    bool digitAfter = i < text[0] && IsDigit(text[i + 1]);
    bool digitBefore = i > 1 && IsDigit(text[i - 1]);
    if (text[i] == fromDecimal && digitAfter)
      out[i] = to[kFormatDecimalSeparator];
    else if (text[i] == fromThousands && digitBefore && digitAfter)
      out[i] = to[kFormatThousandsSeparator];
  }
  std::memcpy(text, out, size_t(out[0]) + 1);
}

void RewriteDateText(StringPtr text, const uint8_t* from, const uint8_t* to) {
  IntlDateRec date;
  if (Intl_DateStrToDRec(text, &date, from, 1) > 1) return;
  Str255 out;
  Intl_DRecToDateStr(&date, to, out);
  if (out[0] > 0) std::memcpy(text, out, size_t(out[0]) + 1);
}

void RewriteTimeText(StringPtr text, const uint8_t* from, const uint8_t* to) {
  IntlTimeRec time;
  if (Intl_TimeStrToTRec(text, &time, from) > 2) return;
  time.clock = to[kFormatTwelveHourClock] ? 1 : 2;
  Str255 out;
  Intl_TRecToTimeStr(&time, to, out);
  if (out[0] > 0) std::memcpy(text, out, size_t(out[0]) + 1);
}

}  // namespace

void XlatTextBetweenFiles(FileRecord* from, FileRecord* to, StringPtr text, int16_t kind,
                          Boolean findMode) {
  if (text == nullptr || text[0] == 0 || from == to) return;
  const uint8_t* fromFormats = StoredFormatBlockOf(from);
  const uint8_t* toFormats = StoredFormatBlockOf(to);
  if (!FormatsDifferForKind(fromFormats, toFormats, kind)) return;
  if (findMode) {
    TranslateFindRequestText(uint8_t(kind), fromFormats, toFormats, text);
    return;
  }
  switch (kind) {
    case 2:
      RewriteNumberText(text, fromFormats, toFormats);
      break;
    case 3:
      RewriteDateText(text, fromFormats, toFormats);
      break;
    case 4:
      RewriteTimeText(text, fromFormats, toFormats);
      break;
    default:
      break;
  }
}
