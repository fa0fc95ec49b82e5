// The WKS reader: records of a 16-bit type, a 16-bit length and that many bytes.
#include "wks_reader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "exchange_reader.h"
#include "intl_formats.h"
#include "spreadsheet_cells.h"
#include "tb_numbers.h"
#include "tb_text.h"

namespace {

constexpr uint16_t kBof = 0x00, kEof = 0x01, kRange = 0x06, kWindow1 = 0x07;
constexpr uint16_t kBlank = 0x0C, kInteger = 0x0D, kNumber = 0x0E, kLabel = 0x0F, kFormula = 0x10;
// A cell format of kSheetDefault hands the choice to W.defaultFormat, unless that holds
// kNoDefault; the cell then keeps 0x7F and its digits are not rounded.
constexpr uint8_t kGeneralFormat = 0x71, kSheetDefault = 0x7F, kNoDefault = 0x6D;

// The one parse position that header, cell moves and value reading share. Between calls it stands
// just behind a cell's format, column and row, so the next bytes taken are that cell's value.
struct WksState {
  uint16_t type;       // the current record
  int32_t remaining;   // its bytes not yet read
  bool cut;            // the data ended inside a record
  bool endOfFile;
  uint8_t format;      // the cell's format byte without bit 7
  int32_t column, row;
  uint8_t defaultFormat;
  int32_t startColumn, startRow;
};
WksState W = {};
// ImportRecord.text points here, so the text of a value lasts only until the next one is
// delivered.
Str255 CellText;

// One byte of the current record; false past its end or at the end of the data.
bool Take(uint8_t* b) {
  *b = 0;
  if (W.remaining <= 0) return false;
  *b = ReaderByte();
  // The end of the data shows only after the read, as a block count of 0. Zeroing remaining makes
  // further takes in this record fail without another read, and cut stays set until the next
  // ReadHeader.
  if (CurrentReader.blockCount == 0) {
    W.cut = true;
    W.remaining = 0;
    return false;
  }
  --W.remaining;
  return true;
}

bool TakeWord(uint16_t* w) {
  uint8_t low = 0, high = 0;
  bool ok = Take(&low) && Take(&high);
  *w = uint16_t(low | high << 8);
  return ok;
}

bool TakeBytes(uint8_t* bytes, int n) {
  for (int i = 0; i < n; ++i)
    if (!Take(&bytes[i])) return false;
  return true;
}

void SkipRest() {
  uint8_t b;
  while (W.remaining > 0 && Take(&b)) {
  }
}

// The next record's type and length; false at the end of the data.
bool NextRecord() {
  // Whatever the last record's handler left unread is passed over first; otherwise its bytes would
  // be taken for a type and length.
  SkipRest();
  // The four header bytes go through Take as well, so they are granted here as if they were a
  // record of their own.
  W.remaining = 4;
  uint16_t type = 0, length = 0;
  if (!TakeWord(&type) || !TakeWord(&length)) {
    W.remaining = 0;
    return false;
  }
  W.type = type;
  W.remaining = length;
  return true;
}

void ReadWindow1() {
  uint8_t bytes[5];
  // Only the fifth byte matters, without its bit 7. A shorter record leaves the earlier default in
  // force.
  if (TakeBytes(bytes, 5)) W.defaultFormat = bytes[4] & 0x7F;
}

// Moves to the next cell record and reads its format, column and row.
void MoveToNextCell() {
  for (;;) {
    if (!NextRecord() || W.type == kEof) {
      W.endOfFile = true;
      ++W.row;
      return;
    }
    if (W.type == kWindow1) {
      ReadWindow1();
      continue;
    }
    // The five cell types are consecutive, 0x0C to 0x10, so one range test finds them. Skipped
    // records are emptied by the next NextRecord.
    if (W.type < kBlank || W.type > kFormula) continue;
    uint8_t format = 0;
    uint16_t column = 0, row = 0;
    if (!Take(&format) || !TakeWord(&column) || !TakeWord(&row)) {
      if (W.cut) {
        W.endOfFile = true;
        return;
      }
      continue;  // shorter than a cell: not one
    }
    W.format = format & 0x7F;
    // Columns and rows are signed words: 0xFFFF becomes -1, which ReadWksValue then drops as lying
    // before the range.
    W.column = int16_t(column);
    W.row = int16_t(row);
    return;
  }
}

// BOF of a known version, then the records up to RANGE; false without them.
bool ReadHeader(ImportState* info) {
  // Clears cut and endOfFile too, so the same data can be walked again from byte 0 after
  // DescribeWks.
  W = {};
  W.defaultFormat = kGeneralFormat;
  uint16_t version = 0;
  if (!NextRecord() || W.type != kBof || W.remaining != 2 || !TakeWord(&version) ||
      version < 0x0404 || version > 0x0406)
    return false;
  for (;;) {
    if (!NextRecord() || W.type == kEof) return false;
    if (W.type == kWindow1) {
      ReadWindow1();
      continue;
    }
    if (W.type != kRange) continue;
    uint16_t range[4];
    if (W.remaining != 8) return false;
    for (uint16_t& r : range)
      if (!TakeWord(&r)) return false;
    const int32_t startColumn = int16_t(range[0]), startRow = int16_t(range[1]);
    const int32_t endColumn = int16_t(range[2]), endRow = int16_t(range[3]);
    // StartWks passes null, as it needs only the start of the range. The counts are written just
    // before success, so a refusal leaves the caller's values alone.
    if (info != nullptr) {
      int32_t fields = endColumn - startColumn + 1, records = endRow - startRow + 1;
      info->fieldsPerRecord = fields < 0 ? 0 : fields;
      // Both ends count: rows 0 to 9 make 10 records. A start column of -1 marks an empty sheet
      // and gives 0.
      info->recordCount = startColumn == -1 || records < 0 ? 0 : records;
    }
    W.startColumn = startColumn;
    W.startRow = startRow;
    W.column = startColumn;
    W.row = startRow;
    return true;
  }
}

bool IsNumberText(const std::string& s) {
  // Turns away texts such as NA and ERR, which FormatNumber then hands back as they are.
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e'))
      return false;
  return !s.empty();
}

// Rounds the digits of s (with a point and at least d decimals) half up to d decimals.
std::string RoundHalfUp(std::string s, int d) {
  size_t point = s.find('.');
  if (point == std::string::npos) {
    point = s.size();
    s += '.';
  }
  while (s.size() < point + 1 + size_t(d) + 1) s += '0';
  // The first dropped digit decides. "9.995" to 2 decimals sees the last 5, is cut to "9.99", and
  // the carry below runs through all three nines to "0.00", so a 1 goes in front: "10.00".
  const bool up = s[point + 1 + size_t(d)] >= '5';
  s.resize(point + 1 + size_t(d));
  if (!up) return s;
  for (size_t i = s.size(); i-- > 0;) {
    if (s[i] == '.') continue;
    if (s[i] != '9') {
      ++s[i];
      return s;
    }
    s[i] = '0';
  }
  return "1" + s;
}

std::string Grouped(const std::string& s) {
  size_t point = s.find('.');
  std::string whole = s.substr(0, point), rest = point == std::string::npos ? "" : s.substr(point);
  std::string out;
  for (size_t i = 0; i < whole.size(); ++i) {
    // A comma goes in wherever a multiple of three digits is still to come: "1234567.5" becomes
    // "1,234,567.5". The sign has to be off by now, or it would count as a digit.
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  return out + rest;
}

std::string Counted(const uint8_t* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

// The text of a number by the cell's format byte.
std::string FormatNumber(std::string s, uint8_t f) {
  if (f == kSheetDefault && W.defaultFormat != kNoDefault) f = W.defaultFormat;
  size_t lead = s.find_first_not_of(' ');
  s = lead == std::string::npos ? "" : s.substr(lead);
  if (!IsNumberText(s)) return s;
  bool negative = false;
  // The sign is set aside so that rounding and grouping see digits only. It also makes a half
  // round away from zero: -2.5 without decimals gives -3.
  if (s[0] == '-' || s[0] == '+') {
    negative = s[0] == '-';
    s.erase(0, 1);
  }
  int exponent = 0;
  size_t e = s.find_first_of("Ee");
  if (e != std::string::npos) {
    std::string power = s.substr(e + 1, 4);
    s.erase(e);
    exponent = std::atoi(power.c_str());
    if (exponent > 300 || exponent < -300) return "?";
    size_t point = s.find('.');
    std::string digits = s;
    if (point != std::string::npos) digits.erase(point, 1);
    // Writes the power out by moving the point. "1.5E3" has digits "15" and at = 4, giving
    // "1500."; "1.5E-3" has at = -2, so two zeros go in front, giving ".0015". From 254 on the
    // text would not fit a Str255, hence "?".
    long at = long(point == std::string::npos ? s.size() : point) + exponent;
    if (at >= 254) return "?";
    if (at < 0) {
      digits.insert(0, size_t(-at), '0');
      at = 0;
    }
    if (size_t(at) > digits.size()) digits.append(size_t(at) - digits.size(), '0');
    s = digits.substr(0, size_t(at)) + "." + digits.substr(size_t(at));
  }
  if (!s.empty() && s[0] == '.') s.insert(0, "0");
  const uint8_t kind = f & 0x70;
  bool dateOrTime = false;
  if (f < 0x50) {
    // The low four bits are the number of decimals, the upper ones the kind. Kind 0x30 gets two
    // more: format 0x32 shows 0.125 as "0.1250".
    int d = f & 0x0F;
    if (kind == 0x10 || kind == 0x30) d = std::max(0, d - exponent);
    if (kind == 0x30) d += 2;
    if (kind == 0x10) d = std::max(0, d - exponent);
    s = RoundHalfUp(s, d);
    if (kind == 0x20 || kind == 0x40) s = Grouped(s);
    if (negative) s.insert(0, "-");
    if (kind == 0x20) s.insert(0, Counted(CurrencySymbol()));
  } else if ((f >= 0x72 && f <= 0x74) || (f >= 0x77 && f <= 0x7C)) {
    size_t point = s.find('.');
    std::string fraction = point == std::string::npos ? "" : s.substr(point + 1);
    const bool noFraction = fraction.find_first_not_of('0') == std::string::npos;
    Str255 text;
    // Formats up to 0x74 are read as dates whatever the fraction. From 0x77 on the fraction
    // decides: 0.5 is a time, a whole number a date.
    if (f <= 0x74 || noFraction) {
      const std::string whole = s.substr(0, point);
      long serial = std::atol(whole.c_str());
      IntlDateRec date;
      // Nine digits at most keep the value within 32 bits. A number that is no date is returned as
      // its digits instead.
      if (whole.size() > 9 || !SerialToDate(int32_t(negative ? -serial : serial), &date))
        return (negative ? "-" : "") + s;
      DateRecordText(date, text);
      KeepValueParts(date.month, date.day, date.year);
    } else {
      IntlTimeRec time;
      DayFractionToTime(std::atof(("0." + fraction).c_str()), &time);
      TimeRecordText(time, text);
      KeepValueParts(time.hours, time.minutes, time.seconds);
    }
    return Counted(text);
  } else {
    // Zeros are stripped only behind a point, so "100" stays whole while "12.500" becomes "12.5".
    // "12.000" becomes "12.", and its point is dropped further down.
    if (f == kGeneralFormat && s.find('.') != std::string::npos) {
      while (!s.empty() && s.back() == '0') s.pop_back();
      if (!s.empty() && s[0] == '.') s.insert(0, "0");
    }
    // General too: a negative number keeps its sign.
    if (negative) s.insert(0, "-");
  }
  if (!dateOrTime) {
    if (!s.empty() && s.back() == '.') s.pop_back();
    const uint8_t* formats = ImportFormats();
    // One pass with either-or replaces each character once. With the two separators exchanged,
    // "1,234.5" becomes "1.234,5"; two passes in a row would turn both into the same character.
    for (char& c : s) {
      if (c == ',') c = char(formats[kFormatThousandsSeparator]);
      else if (c == '.') c = char(formats[kFormatDecimalSeparator]);
    }
  }
  return s;
}

std::string DoubleText(const uint8_t bytes[8]) {
  const uint16_t high = uint16_t(bytes[6] | bytes[7] << 8);
  bool lowZero = true;
  // Two bit patterns stand for values that are not numbers: minus infinity is NA, plus infinity
  // ERR. They must be caught before the conversion to digits.
  for (int i = 0; i < 6; ++i) lowZero = lowZero && bytes[i] == 0;
  if (lowZero && high == 0xFFF0) return "NA";
  if (lowZero && high == 0x7FF0) return "ERR";
  uint64_t bits = 0;
  // Put together from the highest byte down, so the result does not depend on the byte order of
  // the machine.
  for (int i = 7; i >= 0; --i) bits = bits << 8 | bytes[i];
  double x;
  std::memcpy(&x, &bits, 8);
  DecForm form{kFloatDecimal, 0, 15};
  Str255 text;
  Num2Str(&form, extended(x), text);
  return FormatNumber(Counted(text), W.format);
}

std::string Constant(const uint8_t* at, bool* ok) {
  *ok = *ok && at[0] == 0x05;
  return std::to_string(int16_t(at[1] | at[2] << 8));
}

// A formula cell: a @DATE or @TIME of three constants as text, another formula of that
// length as "?", any other formula as its cached value.
bool FormulaText(std::string* text) {
  uint8_t cached[8];
  uint16_t length = 0;
  if (!TakeBytes(cached, 8) || !TakeWord(&length)) return false;
  // The length word counts the formula's own bytes. They are left unread here, and the next
  // NextRecord skips them.
  if (length != 11) {
    *text = DoubleText(cached);
    return true;
  }
  uint8_t f[11];
  if (!TakeBytes(f, 11)) return false;
  // The shape looked for is three constants of 3 bytes each (0x05 and a word), a function byte and
  // the closing 0x03: 3 * 3 + 2 = 11 bytes, just what the WKS writer's Formula puts out.
  bool ok = f[10] == 0x03;
  std::string a = Constant(f, &ok), b = Constant(f + 3, &ok), c = Constant(f + 6, &ok);
  const uint8_t* system = SystemFormatBlock();
  auto two = [](const std::string& s) { return s.size() < 2 ? "0" + s : s; };
  if (ok && f[9] == 0x36) {
    int year = std::atoi(a.c_str());
    if (year < 100) year += 1900;
    const char separator = char(system[kFormatDateSeparator]);
    *text = b + separator + c + separator + std::to_string(year);
    KeepValueParts(std::atoi(b.c_str()), std::atoi(c.c_str()), year);
  } else if (ok && f[9] == 0x40) {
    // Hours stay as they are, minutes and seconds get two digits: 9, 5, 7 with a colon gives
    // "9:05:07".
    const char separator = char(system[kFormatTimeSeparator]);
    *text = a + separator + two(b) + separator + two(c);
    KeepValueParts(std::atoi(a.c_str()), std::atoi(b.c_str()), std::atoi(c.c_str()));
  } else {
    *text = "?";
  }
  return true;
}

bool LabelText(std::string* text) {
  std::string s;
  uint8_t b;
  // Reads to the end of the record even when the text is full, so that a cut in the data is still
  // noticed.
  while (W.remaining > 0 && Take(&b))
    if (s.size() < 255) s += char(b);
  if (W.cut) return false;
  if (!s.empty() && s.back() == 0) s.pop_back();
  // One leading alignment mark is taken off, so a stored 'Total arrives as Total. A second mark
  // belongs to the text.
  if (!s.empty() && (s[0] == '"' || s[0] == '\'' || s[0] == '^')) s.erase(0, 1);
  static const int16_t kDirections[4] = {kMapWindowsToMac, kMapDosToMac, 0, kMapLicsToMac};
  // Set 2 and sets from 4 on need no mapping. The length is unchanged by the mapping, which works
  // in place.
  int16_t direction = ImportCharacterSet < 4 ? kDirections[ImportCharacterSet] : 0;
  if (direction != 0 && !s.empty()) MapText(reinterpret_cast<uint8_t*>(s.data()), int32_t(s.size()), direction);
  *text = s;
  return true;
}

}  // namespace

Boolean DescribeWks(ImportState& info) {
  // The values left standing when the header is refused.
  info.fieldsPerRecord = -1;
  info.recordCount = -1;
  info.thirdValue = 0;
  if (!ReadHeader(&info)) return false;
  MoveToNextCell();
  return true;
}

void StartWks(void) {
  if (ReadHeader(nullptr))
    MoveToNextCell();
  else
    W.endOfFile = true;
}

Boolean ReadWksValue(void) {
  ImportRecord& v = CurrentImportRecord;
  v.text = nullptr;
  v.valueSize = 0;
  while (!W.endOfFile) {
    // Clears the date or time parts of the cell before, which a plain number or label would
    // otherwise appear to have.
    KeepValueParts(0, 0, 0);
    std::string text;
    bool whole = true;
    switch (W.type) {
      case kBlank: break;
      case kLabel: whole = LabelText(&text); break;
      case kInteger: {
        uint16_t n = 0;
        whole = TakeWord(&n);
        if (whole) text = FormatNumber(std::to_string(int16_t(n)), W.format);
        break;
      }
      case kNumber: {
        uint8_t bytes[8];
        whole = TakeBytes(bytes, 8);
        if (whole) text = DoubleText(bytes);
        break;
      }
      default: whole = FormulaText(&text); break;
    }
    // A cell cut off by the end of the data is not delivered, nor one shorter than its
    // record type, nor one before the range's start.
    if (W.cut) break;
    // Counted from 1: in a range starting at column 2, a cell in column 2 is field 1.
    const int32_t field = W.column - W.startColumn + 1, record = W.row - W.startRow + 1;
    const bool deliver = whole && field >= 1 && record >= 1;
    if (deliver) {
      SetText(CellText, "");
      for (char c : text) AppendText(CellText, uint8_t(c));
      v.text = CellText;
      v.fieldIndex = field;
      v.recordNumber = record;
    }
    // The move comes after the record is filled in, since it overwrites W's column, row and type.
    // It also carries the loop past cells that are not delivered.
    MoveToNextCell();
    if (deliver) return true;
  }
  W.endOfFile = true;
  v.text = nullptr;
  return false;
}
