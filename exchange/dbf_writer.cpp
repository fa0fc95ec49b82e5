// The dBASE writer.
#include "dbf_writer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "eng_intl.h"
#include "error_alerts.h"
#include "exchange_separators.h"
#include "export_buffer.h"

namespace {

// Writes rows as a dBASE file in two passes, because the header with the field widths precedes the
// data. BeginDbfSizing and MeasureDbfValue must see the values first; WriteDbfHeader then fixes
// the layout, and each row follows as a begin byte and one value per column. Columns carries the
// widths from pass to pass. Values are padded or cut to them, so records match the length in the
// header.
constexpr uint8_t kTypeNumber = 2, kTypeDate = 3, kTypeTime = 4, kKindSummary = 3;
constexpr int kDecimal = 4;
constexpr int16_t kMostWidth = 254, kNumberWidth = 19, kMostDecimals = 15;
constexpr int32_t kMostRecord = 4001;
constexpr ErrorNumber kTruncated = 3904;

struct Column {
  DbfField field;
  int16_t width;
  int16_t decimals;
};
std::vector<Column> Columns;

std::string Text(const uint8_t* text, int32_t length) {
  // A negative length is read as an empty text.
  return std::string(reinterpret_cast<const char*>(text), size_t(std::max<int32_t>(length, 0)));
}

// The number as the engine reads it, written back with '.' for the file's decimal separator.
std::string Normalized(const std::string& text, const uint8_t* formats) {
  Str255 source, numeric, out;
  source[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::memcpy(source + 1, text.data(), source[0]);
  // Without formats, or with a result of 3 or more, the text is passed on as it stands.
  if (formats == nullptr || Intl_NumStrToNRec(source, numeric, formats) >= 3) return text;
  Intl_NRecToNumStr(numeric, formats, out);
  for (int i = 1; i <= out[0]; ++i)
    if (out[i] == formats[kDecimal]) out[i] = '.';
  return std::string(reinterpret_cast<const char*>(out + 1), out[0]);
}

// Counts what follows the first point: "12.50" gives 2, "12" gives 0.
int Decimals(const std::string& number) {
  const size_t point = number.find('.');
  return point == std::string::npos ? 0 : int(number.size() - point - 1);
}

// Low byte first, as dBASE stores its numbers: 0x0FA1 becomes A1 0F.
void PutWord(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

void PutLong(uint8_t* p, uint32_t v) {
  PutWord(p, v & 0xFFFF);
  PutWord(p + 2, v >> 16);
}

// The descriptor name: upper case, a letter first, at most 10 of A-Z, 0-9 and '_'.
void DescriptorName(const unsigned char* name, uint8_t out[11]) {
  // At most 10 of the 11 bytes are filled, so the name always ends in a zero.
  std::memset(out, 0, 11);
  std::string s(reinterpret_cast<const char*>(name + 1), name[0]);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  // The letter is put in front before the cut to 10: "2nd name" becomes "X2ND_NAME".
  if (s.empty() || s[0] < 'A' || s[0] > 'Z') s = "X" + s;
  s.resize(std::min<size_t>(s.size(), 10));
  for (char& c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) c = '_';
  std::memcpy(out, s.data(), s.size());
  ExportConvertCharset(out, int32_t(s.size()));
}

}  // namespace

void BeginDbfSizing(const std::vector<DbfField>& fields) {
  Columns.clear();
  for (const DbfField& f : fields) {
    // Starting at 1 keeps a column whose values are all empty from having no width; a date is
    // fixed at the 8 digits of YYYYMMDD.
    int16_t width = 1;
    if (f.type == kTypeDate) width = 8;
    else if (f.kind == kKindSummary && f.type == kTypeTime) width = 16;
    Columns.push_back(Column{f, width, 0});
  }
}

void MeasureDbfValue(int32_t column, const uint8_t* text, int32_t length) {
  if (column < 0 || size_t(column) >= Columns.size()) return;
  Column& c = Columns[size_t(column)];
  if (c.field.type == kTypeDate) return;
  // The length is capped before narrowing, since a larger one could turn negative as int16_t.
  c.width = int16_t(std::max<int32_t>(c.width, std::min<int32_t>(length, 0x7FFF)));
  if (c.field.type == kTypeNumber && length > 0) {
    c.width = std::min(c.width, kNumberWidth);
    const std::string n = Normalized(Text(text, length), c.field.formats);
    if (n.find('.') != std::string::npos)
      c.decimals = int16_t(std::min<int>(kMostDecimals, std::max<int>(c.decimals, Decimals(n))));
    // Leaves room for a sign, a digit and the point: 3 decimals need at least 6, as in "-0.125".
    c.width = std::max<int16_t>(c.width, int16_t(c.decimals + 3));
  }
}

int32_t WriteDbfHeader(int32_t rows, int year, int month, int day) {
  // 3, 5.
  int32_t recordLength = 1;
  size_t kept = 0;
  for (; kept < Columns.size(); ++kept) {
    Column& c = Columns[kept];
    // The descriptor stores the width in a single byte.
    c.width = std::min(c.width, kMostWidth);
    // The first column that does not fit ends the table, and narrower ones after it are dropped
    // too. Fifteen columns of 254 make 3811; a sixteenth would make 4065.
    if (recordLength + c.width > kMostRecord) break;
    recordLength += c.width;
  }
  if (kept < Columns.size()) {
    Columns.resize(kept);
    ShowErrorAlert(kTruncated);
  }
  // 4, 6.
  uint8_t head[32] = {0};
  head[0] = 0x03;
  head[1] = uint8_t(year < 2000 ? year - 1900 : year - 2000);
  head[2] = uint8_t(month);
  head[3] = uint8_t(day);
  PutLong(head + 4, uint32_t(std::max(rows, 0)));
  // 32 bytes of head, 32 for each descriptor and 1 for the closing byte: three columns give 129.
  PutWord(head + 8, uint32_t(32 * Columns.size() + 33));
  PutWord(head + 10, uint32_t(recordLength));
  ExportWrite(head, sizeof head);
  // 7, 8.
  for (const Column& c : Columns) {
    uint8_t d[32] = {0};
    DescriptorName(c.field.name, d);
    d[11] = c.field.type == kTypeNumber ? 'N' : c.field.type == kTypeDate ? 'D' : 'C';
    d[16] = uint8_t(c.width);
    d[17] = c.field.type == kTypeNumber ? uint8_t(c.decimals) : 0;
    ExportWrite(d, sizeof d);
  }
  ExportWriteByte(ExchangeSeparators[kRecordSeparator]);
  // The number of columns kept, which may be fewer than were sized; WriteDbfValue ignores indexes
  // beyond it.
  return int32_t(Columns.size());
}

// A space marks the record as not deleted.
void WriteDbfBeginRecord(void) { ExportWriteByte(' '); }

void WriteDbfValue(int32_t column, const uint8_t* text, int32_t length) {
  if (column < 0 || size_t(column) >= Columns.size()) return;
  const Column& c = Columns[size_t(column)];
  std::string s = Text(text, length);
  std::replace(s.begin(), s.end(), '\t', ' ');
  if (c.field.type == kTypeDate) {
    Str255 p;
    p[0] = uint8_t(std::min<size_t>(s.size(), 255));
    std::memcpy(p + 1, s.data(), p[0]);
    IntlDateRec date{};
    // The year range keeps the result at 8 digits: 7 March 1998 becomes 19980307. A date that
    // cannot be read keeps its text and is fitted to the width below.
    if (!s.empty() && c.field.formats != nullptr &&
        Intl_DateStrToDRec(p, &date, c.field.formats, 0) <= 1 && date.year >= 0 && date.year <= 9999) {
      char digits[16];
      std::snprintf(digits, sizeof digits, "%04d%02d%02d", date.year, date.month, date.day);
      s = digits;
    }
  } else if (c.field.type == kTypeNumber && !s.empty()) {
    s = Normalized(s, c.field.formats);
    if (c.decimals > 0) {
      // Brings the number to the column's decimals so that the points line up: with 2 decimals "7"
      // becomes "7.00".
      if (s.find('.') == std::string::npos) s += '.';
      while (Decimals(s) < c.decimals) s += '0';
      const size_t point = s.find('.');
      if (Decimals(s) > kMostDecimals) s.resize(point + 1 + kMostDecimals);
    }
    // Numbers are filled from the left: "7.00" in a width of 6 gets two leading spaces.
    if (int32_t(s.size()) < c.width) s.insert(0, size_t(c.width) - s.size(), ' ');
  }
  // Pads or cuts to the exact width; a single byte more or less would shift every field after it.
  s.resize(size_t(c.width), ' ');
  ExportWrite(s.data(), int32_t(s.size()));
}

void EndDbfColumns(void) { Columns.clear(); }

void CorrectDbfCount(int32_t rows) {
  // Offset 4 is where WriteDbfHeader put the row count, so the header must have been written
  // before.
  ExportFlushAndSeek(4);
  ExportWriteLong(uint32_t(std::max(rows, 0)));
}
