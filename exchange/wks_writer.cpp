// The WK1 writer. Every number is little-endian, as the format has it.
#include "wks_writer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "eng_intl.h"
#include "export_buffer.h"

namespace {

constexpr uint8_t kTypeDate = 3, kTypeTime = 4, kTypeContainer = 5;
constexpr int32_t kLabelLimit = 240;
constexpr uint8_t kLabelFormat = 0xFF, kDateFormat = 0xF2, kTimeWithSeconds = 0xF7;

using Bytes = std::vector<uint8_t>;

void Word(Bytes& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}

void Double(Bytes& b, double v) {
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 8; ++i) b.push_back(uint8_t(bits >> (8 * i)));
}

void Repeat(Bytes& b, const Bytes& part, int times) {
  for (int i = 0; i < times; ++i) b.insert(b.end(), part.begin(), part.end());
}

void Zeros(Bytes& b, int n) { b.insert(b.end(), size_t(n), 0); }

// The length is a word, so data has to stay below 65536 bytes. Header and data go out in a single
// write.
void Record(uint16_t type, const Bytes& data) {
  Bytes r;
  Word(r, type);
  Word(r, uint16_t(data.size()));
  r.insert(r.end(), data.begin(), data.end());
  ExportWrite(r.data(), int32_t(r.size()));
}

// An unset range: start column and row -1, end 0.
const Bytes kNoRange = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};

// Six bytes per column, whatever the row count. CorrectWksCount relies on this to write a new
// record exactly over the old one.
Bytes ColumnRecord(int32_t columns, int32_t rows) {
  Bytes b;
  for (int32_t i = 1; i <= columns; ++i) {
    Word(b, uint16_t(i));
    Word(b, 0);
    Word(b, uint16_t(rows));
  }
  return b;
}

void Cell(Bytes& b, uint8_t format, int32_t column, int32_t row) {
  b.push_back(format);
  Word(b, uint16_t(column));
  Word(b, uint16_t(row));
}

void Label(int32_t column, int32_t row, const uint8_t* text, int32_t length) {
  Bytes b;
  Cell(b, kLabelFormat, column, row);
  // The alignment mark the reader strips again. At most 240 characters follow, with line breaks as
  // blanks, then a zero.
  b.push_back('\'');
  for (int32_t i = 0; i < length && i < kLabelLimit; ++i)
    b.push_back(text[i] == 13 || text[i] == 10 ? uint8_t(' ') : text[i]);
  b.push_back(0);
  Record(0x000F, b);
}

void Formula(int32_t column, int32_t row, uint8_t format, double value, int16_t a, int16_t m,
             int16_t c, uint8_t function) {
  Bytes b;
  Cell(b, format, column, row);
  Double(b, value);
  // Length of the formula proper: three constants of 3 bytes, the function and the closing byte.
  Word(b, 11);
  for (int16_t part : {a, m, c}) {
    b.push_back(0x05);
    Word(b, uint16_t(part));
  }
  b.push_back(function);
  b.push_back(0x03);
  Record(0x0010, b);
}

// Makes a length-prefixed copy for the Intl_ parsers and cuts it at 255, the most the length byte
// can hold.
Str255* P(const uint8_t* text, int32_t length, Str255* p) {
  (*p)[0] = uint8_t(length > 255 ? 255 : length);
  std::memcpy(*p + 1, text, (*p)[0]);
  return p;
}

}  // namespace

void WriteWksHeader(int32_t columns, int32_t rows) {
  Bytes b;
  // This record and RANGE have to come first and keep their sizes, because CorrectWksCount seeks
  // to a fixed offset within them.
  Record(0x0000, {0x06, 0x04});
  Word(b, 0);
  Word(b, 0);
  Word(b, uint16_t(columns - 1));
  Word(b, uint16_t(rows - 1));
  Record(0x0006, b);
  Record(0x0096, ColumnRecord(columns, rows));
  Record(0x002F, {0x01});
  Record(0x0002, {0xFF});
  Record(0x0003, {0x00});
  Record(0x0004, {0x00});
  Record(0x0005, {0xFF});
  // The fifth byte, 0x71, is the sheet's default cell format, the one ReadWindow1 picks up on
  // import.
  b = {0, 0, 0, 0, 0x71, 0, 0x09, 0, 0x08, 0, 0x14, 0};
  Zeros(b, 12);
  b.insert(b.end(), {0x04, 0, 0x04, 0, 0x48, 0, 0, 0});
  Record(0x0007, b);
  b.clear();
  Zeros(b, 32);
  Record(0x0064, b);
  b = {0};
  Repeat(b, kNoRange, 3);
  Record(0x0018, b);
  b.clear();
  Repeat(b, kNoRange, 3);
  b.push_back(0);
  Record(0x0019, b);
  Record(0x001A, kNoRange);
  Record(0x0030, {0x00});
  Record(0x001C, kNoRange);
  Record(0x001B, kNoRange);
  b = kNoRange;
  b.push_back(0);
  Record(0x001D, b);
  Record(0x0023, b);
  b.clear();
  Repeat(b, kNoRange, 3);
  b.push_back(0);
  Record(0x0067, b);
  b.clear();
  Repeat(b, kNoRange, 5);
  Record(0x0069, b);
  b.clear();
  Repeat(b, kNoRange, 2);
  Record(0x0020, b);
  Record(0x0066, b);
  Record(0x0024, {0x00});
  b.clear();
  Zeros(b, 242);
  Record(0x0025, b);
  Record(0x0026, b);
  b.clear();
  Zeros(b, 40);
  Record(0x0027, b);
  b.clear();
  for (uint16_t v : {4, 76, 66, 2, 2}) Word(b, v);
  Record(0x0028, b);
  Record(0x0029, {0x27});
  b.clear();
  Repeat(b, kNoRange, 2);
  Record(0x0042, b);
  b.clear();
  Repeat(b, kNoRange, 13);
  b.insert(b.end(), {0x04, 0, 0, 3, 3, 3, 3, 3, 3});
  // With the 13 ranges and 9 bytes before and 4 bytes after, the record comes to 104 + 9 + 320 + 4
  // = 437 bytes.
  Zeros(b, 4 + 2 + 1 + 16 + 1 + 16 + 280);
  b.insert(b.end(), {0x71, 0x71, 0x01, 0x00});
  Record(0x002D, b);
}

void WriteWksCell(int32_t column, int32_t row, uint8_t type, const uint8_t* text, int32_t length,
                  const uint8_t* formats) {
  // An empty value leaves a gap in the sheet instead of a blank cell.
  if (length <= 0 || type == kTypeContainer) return;
  Str255 p;
  if (type == kTypeDate && formats != nullptr) {
    IntlDateRec d{};
    const uint8_t result = Intl_DateStrToDRec(*P(text, length, &p), &d, formats, 1);
    // Dates outside these years, or not understood, fall through to a label, so their text
    // survives.
    if (result <= 1 && d.year >= 1900 && d.year <= 2099 && d.month >= 1 && d.month <= 12) {
      static const int kBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
      const int y = d.year - 1900;
      // Counts 1 January 1900 as 1 and treats every fourth year as a leap year, 1900 included: 28
      // February 1900 is 59, 1 March is 61. Before March the leap day of the current year is taken
      // off again. 31 December 1995 gives 1 + 34675 + 23 + 334 + 31 = 35064.
      const int serial = 1 + 365 * y + y / 4 - ((y % 4 == 0 && d.month <= 2) ? 1 : 0) +
                         kBefore[d.month - 1] + d.day;
      Formula(column, row, kDateFormat, double(serial), int16_t(y), d.month, d.day, 0x36);
      return;
    }
  } else if (type == kTypeTime && formats != nullptr) {
    IntlTimeRec t{};
    if (Intl_TimeStrToTRec(*P(text, length, &p), &t, formats) < 3) {
      const int32_t seconds = Intl_TRecToSeconds(&t);
      // The cached value is a fraction of a day: noon is 43200 / 86400 = 0.5.
      Formula(column, row, kTimeWithSeconds, double(seconds) / 86400.0, int16_t(std::abs(t.hours)),
              int16_t(std::abs(t.minutes)), int16_t(std::abs(t.seconds)), 0x40);
      return;
    }
  }
  Label(column, row, text, length);
}

void WriteWksTrailer(void) { Record(0x0001, {}); }

void CorrectWksCount(int32_t columns, int32_t rows) {
  // The first record takes 6 bytes, the RANGE header 4, and three words precede the end row: 6 + 4
  // + 6 = 16. The word written there ends at 18, where the column record begins. Columns must
  // equal the number given to WriteWksHeader, or the new record would not cover the old one.
  ExportFlushAndSeek(16);
  ExportWriteWord(uint16_t(rows - 1));
  Record(0x0096, ColumnRecord(columns, rows));
}
