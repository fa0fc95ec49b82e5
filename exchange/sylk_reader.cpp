// The SYLK reader: records of one line each, fields after ';' and a letter.
#include "sylk_reader.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "display_formats.h"
#include "engine.h"
#include "exchange_reader.h"
#include "format_records.h"
#include "intl_formats.h"
#include "number_text.h"
#include "spreadsheet_cells.h"
#include "tb_resources.h"
#include "tb_text.h"

namespace {

// Reads SYLK records character by character through the shared CurrentReader. DescribeSylk checks
// the ID record, gathers the cell formats and finds the table's size; ReadSylkValue then delivers
// one converted cell per call. Formats links the two, since a cell's P number is an index into it,
// so the tables must not be released or reloaded in between. Column and Row outlive a call because
// a record may give just the coordinate that changed; StartSylk resets them before the first
// value.
constexpr uint8_t kCr = 13, kEsc = 27;
constexpr int kCharEntries = 87;
constexpr uint8_t kGeneral = 1, kDate = 3, kTime = 4;
// Date components.
constexpr uint8_t kDay = 1, kWeekdayShort = 2, kWeekday = 3, kMonth = 4, kMonthShort = 5;
constexpr uint8_t kMonthName = 6, kYearTwo = 7, kYearFour = 8;

// The same bytes as resource 'SYLK' 1: prefix (0, or the accent letter), code, character.
const uint8_t kBuiltInChars[kCharEntries * 3] = {
    0x00, 0x21, 0xC1, 0x00, 0x22, 0xA2, 0x00, 0x23, 0xA3, 0x00, 0x25, 0xB4, 0x00, 0x27, 0xA4,
    0x00, 0x28, 0xDB, 0x00, 0x2B, 0xC7, 0x00, 0x30, 0xA1, 0x00, 0x31, 0xB1, 0x00, 0x32, 0x32,
    0x00, 0x33, 0x33, 0x00, 0x35, 0xB5, 0x00, 0x36, 0xA6, 0x00, 0x37, 0xE1, 0x00, 0x3B, 0xC8,
    0x00, 0x3F, 0xC0, 0x00, 0x51, 0x31, 0x00, 0x52, 0xA8, 0x00, 0x53, 0xA9, 0x00, 0x60, 0xBD,
    0x00, 0x61, 0xAE, 0x00, 0x62, 0x44, 0x00, 0x63, 0xBB, 0x00, 0x69, 0xAF, 0x00, 0x6A, 0xCE,
    0x00, 0x6B, 0xBC, 0x00, 0x71, 0xBE, 0x00, 0x73, 0x9B, 0x00, 0x78, 0xA0, 0x00, 0x79, 0xBF,
    0x00, 0x7A, 0xCF, 0x00, 0x7B, 0xA7, 0x00, 0x7C, 0x62, 0x42, 0x20, 0xAB, 0x42, 0x41, 0xE7,
    0x42, 0x45, 0x83, 0x42, 0x49, 0xEA, 0x42, 0x4F, 0xEE, 0x42, 0x55, 0xF2, 0x42, 0x61, 0x87,
    0x42, 0x65, 0x8E, 0x42, 0x69, 0x92, 0x42, 0x6F, 0x97, 0x42, 0x75, 0x9C, 0x48, 0x20, 0xAC,
    0x48, 0x41, 0x80, 0x48, 0x45, 0xE8, 0x48, 0x49, 0xEC, 0x48, 0x4F, 0x85, 0x48, 0x55, 0x86,
    0x48, 0x61, 0x8A, 0x48, 0x65, 0x91, 0x48, 0x69, 0x95, 0x48, 0x6F, 0x9A, 0x48, 0x75, 0x9F,
    0x48, 0x79, 0xD8, 0x4A, 0x20, 0xA1, 0x4A, 0x41, 0x81, 0x4A, 0x61, 0x8C, 0x41, 0x41, 0xCB,
    0x41, 0x45, 0xE9, 0x41, 0x49, 0xED, 0x41, 0x4F, 0xF1, 0x41, 0x55, 0xF4, 0x41, 0x61, 0x88,
    0x41, 0x65, 0x8F, 0x41, 0x69, 0x93, 0x41, 0x6F, 0x98, 0x41, 0x75, 0x9D, 0x43, 0x41, 0xE5,
    0x43, 0x45, 0xE6, 0x43, 0x49, 0xEB, 0x43, 0x4F, 0xEF, 0x43, 0x55, 0xF3, 0x43, 0x61, 0x89,
    0x43, 0x65, 0x90, 0x43, 0x69, 0x94, 0x43, 0x6F, 0x99, 0x43, 0x75, 0x9E, 0x44, 0x41, 0xCC,
    0x44, 0x4E, 0x84, 0x44, 0x4F, 0xCD, 0x44, 0x61, 0x8B, 0x44, 0x6E, 0x96, 0x44, 0x6F, 0x9B,
    0x4B, 0x43, 0x82, 0x4B, 0x63, 0x8D,
};

// kind tells which member is filled: date for kDate, time for kTime, neither for kGeneral.
struct SylkFormat {
  uint8_t kind;
  DateFormat date;
  TimeFormat time;
};

// Null selects the built-in table in TableCharacter.
const uint8_t* CharTable = nullptr;
std::vector<SylkFormat> Formats;
int32_t Column = 0, Row = 0;

ExchangeReader& R() { return CurrentReader; }
// The end of the file counts as a line end, so the loops over a record also stop in a file whose
// last line has no return.
bool AtLineEnd() { return R().endOfFile || R().current == kCr; }
void EndLine() {
  while (!AtLineEnd()) ReaderNextChar();
}

// The next byte of the line after the current character, as read (0 at the line's end).
uint8_t Peek() { return R().linePos <= R().line[0] ? R().line[R().linePos] : 0; }

// Moves to the first character of the next record; false at the end of the file.
bool NextRecord() {
  do {
    // The read comes first because the caller stands on the return that closed the previous
    // record. Code that leaves a record early must therefore call EndLine, or the rest of that
    // line would be taken for a new record.
    ReaderNextChar();
    if (R().endOfFile) return false;
  } while (R().current == kCr);
  return true;
}

// A field's number: an optional '-' and digits, held below the cell limit + 1.
int32_t FieldNumber() {
  bool negative = R().current == '-';
  if (negative) ReaderNextChar();
  int64_t n = 0;
  while (!AtLineEnd() && R().current >= '0' && R().current <= '9') {
    // Growth stops once the limit is passed, while the remaining digits are still consumed:
    // 99999999 stays at 9999999 and is returned as 1048577, which the column and row checks
    // reject.
    if (n <= kSpreadsheetCellLimit) n = n * 10 + (R().current - '0');
    ReaderNextChar();
  }
  if (n > kSpreadsheetCellLimit) n = kSpreadsheetCellLimit + 1;
  return int32_t(negative ? -n : n);
}

// Passes a field's text: ";;" belongs to it, a single ';' starts the next field.
std::string FieldText() {
  std::string s;
  while (!AtLineEnd()) {
    // For "a;;b;c" the result is "a;b", and the reader is left on the ';' before c, where the
    // callers' loops look for the next field.
    if (R().current == ';') {
      if (Peek() != ';') break;
      ReaderNextChar();
    }
    s += char(R().current);
    ReaderNextChar();
  }
  return s;
}

uint8_t TableCharacter(uint8_t prefix, uint8_t code) {
  const uint8_t* table = CharTable != nullptr ? CharTable : kBuiltInChars;
  for (int i = 0; i < kCharEntries; ++i)
    if (table[i * 3] == prefix && table[i * 3 + 1] == code) return table[i * 3 + 2];
  // An unknown code still yields one visible character instead of vanishing from the text.
  return '?';
}

uint8_t WindowsCharacter(uint8_t b) {
  MapText(&b, 1, kMapWindowsToMac);
  return b;
}

// The value after ";K" to the line's end, escapes resolved, at most 254 bytes.
void CollectValue(StringPtr text) {
  // Semicolons pass through untouched here; ConvertCell later tells a doubled one from the start
  // of another field.
  text[0] = 0;
  auto add = [&](uint8_t c) {
    // Bytes past the 254th are dropped but the reading goes on, so the reader still ends at the
    // line's end as NextRecord expects.
    if (text[0] < 254) text[++text[0]] = c;
  };
  while (!AtLineEnd()) {
    uint8_t c = R().current;
    ReaderNextChar();
    if (c != kEsc) {
      add(c);
      continue;
    }
    if (AtLineEnd()) break;
    uint8_t b = R().current;
    ReaderNextChar();
    if (b == 'N') {
      if (AtLineEnd()) break;
      uint8_t code = R().current;
      ReaderNextChar();
      // Codes in this range are accent prefixes and take one more character, the letter; other
      // codes stand alone and are looked up with prefix 0.
      if (code >= 0x40 && code <= 0x4F) {
        if (AtLineEnd()) break;
        uint8_t letter = R().current;
        ReaderNextChar();
        add(TableCharacter(code, letter));
      } else {
        add(TableCharacter(0, code));
      }
    } else if ((b & 0xF0) == 0x20) {
      // The two characters carry one Windows byte, four bits each: '.' (0x2E) and '9' (0x39) give
      // 0xE9. If the second is not in 0x30 to 0x3F it is left unread as ordinary text and the low
      // bits are 0.
      if (!AtLineEnd() && (R().current & 0xF0) == 0x30) {
        add(WindowsCharacter(uint8_t((b & 0x0F) << 4 | (R().current & 0x0F))));
        ReaderNextChar();
      } else {
        add(WindowsCharacter(uint8_t((b & 0x0F) << 4)));
      }
    } else {
      // With an unrecognised escape the escape byte is dropped and the character after it kept.
      add(b);
    }
  }
}

void SetStr7(uint8_t* text, uint8_t c) {
  text[0] = 1;
  text[1] = c;
}

// The date format record of a P;P format text starting with d, m or y.
DateFormat ParseDateFormat(const std::string& s) {
  DateFormat f{};
  int slot = 2, lastSlot = 0, runs = 0, highest = 0;
  size_t i = 0;
  while (i < s.size() && slot <= 4) {
    char letter = char(s[i] | 0x20);
    if (letter != 'd' && letter != 'm' && letter != 'y') {
      // Filed under the slot of the run before it, or 0 ahead of the first run. Each character
      // replaces the last, so of ", " the space remains.
      SetStr7(f.separators[lastSlot], uint8_t(s[i]));
      ++i;
      continue;
    }
    size_t n = 0;
    while (i < s.size() && char(s[i] | 0x20) == letter) ++n, ++i;
    uint8_t code = 0;
    bool toFirst = false;
    if (letter == 'd') {
      code = n <= 2 ? kDay : n == 3 ? kWeekdayShort : kWeekday;
      toFirst = code != kDay && slot == 2;
    } else if (letter == 'm') {
      code = n <= 2 ? kMonth : n == 3 ? kMonthShort : kMonthName;
      toFirst = code == kMonth && slot == 2;
    } else {
      code = n <= 2 ? kYearTwo : kYearFour;
    }
    if (code == kWeekdayShort || code == kWeekday || code == kMonthShort || code == kMonthName)
      f.kind = kDateCustom;
    // A run moved into slot 1 leaves slot 2 to the next run: m/d/yy and d/m/yy both read.
    int at = toFirst ? 1 : slot++;
    f.components[at - 1] = code;
    lastSlot = at;
    if (at > highest) highest = at;
    ++runs;
  }
  if (runs == 1) f.components[2] = kYearTwo;
  // A numeric format that began in slot 2 is moved down by one: "d/m/yy" filled slots 2, 3 and 4
  // and ends as day, month, year in 1 to 3, its separators moving along. Custom formats keep slot
  // 1 free for a weekday.
  if (highest == 4 && f.kind != kDateCustom) {
    for (int k = 0; k < 3; ++k) {
      f.components[k] = f.components[k + 1];
      std::memcpy(f.separators[k + 1], f.separators[k + 2], 8);
    }
    f.components[3] = 0;
    std::memset(f.separators[4], 0, 8);
  }
  return f;
}

// Letters set the parts shown: "hh:mm:ss" gives all three on a 24-hour clock with padded hours,
// while the 'A' in "h:mm AM/PM" switches to the 12-hour clock.
TimeFormat ParseTimeFormat(const std::string& s) {
  TimeFormat f{};
  f.flags = kTimeTwentyFourHour;
  f.separator = ':';
  f.minuteLead = kPadZero;  // minutes and seconds always in two digits
  if (s.find("hh") != std::string::npos || s.find("HH") != std::string::npos) f.hourLead = kPadZero;
  SetText(f.morningText, "AM");
  SetText(f.eveningText, "PM");
  for (char c : s) {
    if (c == 'h' || c == 'H') f.flags |= kTimeHours;
    else if (c == 'm' || c == 'M') f.flags |= kTimeMinutes;
    else if (c == 's' || c == 'S') f.flags |= kTimeSeconds;
    else if (c == 'A' || c == 'a') f.flags &= uint16_t(~kTimeTwentyFourHour);
  }
  return f;
}

void AddFormat(const std::string& text) {
  SylkFormat f{};
  f.kind = kGeneral;
  char first = text.empty() ? 0 : char(text[0] | 0x20);
  if (first == 'd' || first == 'm' || first == 'y') {
    f.kind = kDate;
    f.date = ParseDateFormat(text);
  } else if (first == 'h') {
    f.kind = kTime;
    f.time = ParseTimeFormat(text);
  }
  // General formats are stored as well. Cells refer to formats by position, so leaving one out
  // would shift the numbers of those after it.
  Formats.push_back(f);
}

// Tests the characters, not their order: a lone "-" passes, and PlainTextToNumber has the last
// word.
bool IsNumberText(const std::string& s, uint8_t decimal, uint8_t thousands) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e' ||
          c == decimal || c == thousands))
      return false;
  return true;
}

// A number text written back: with an exponent by the calculation engine's conversion,
// otherwise fixed with the decimals it had.
void ConvertNumberText(StringPtr text) {
  const uint8_t* formats = ImportFormats();
  const uint8_t decimal = formats[kFormatDecimalSeparator];
  const uint8_t thousands = formats[kFormatThousandsSeparator];
  std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
  if (!IsNumberText(s, decimal, thousands)) return;
  bool exponent = s.find_first_of("Ee") != std::string::npos;
  size_t point = s.find('.');
  // Counted so that trailing zeros survive: "1234.50" has two decimals and is written with two, as
  // 1234,50 where the target's decimal separator is a comma.
  int16_t decimals = 0;
  if (point != std::string::npos)
    while (point + 1 + size_t(decimals) < s.size() && std::isdigit(uint8_t(s[point + 1 + size_t(decimals)])))
      ++decimals;
  // '.' is the file's decimal separator; thousands separators go for the conversion.
  std::string plain;
  for (char c : s) {
    // '.' is tested before the thousands separator, so 1.5 keeps its point even when the target
    // file groups thousands with '.'.
    if (c == '.' || uint8_t(c) == decimal) plain += '.';
    else if (uint8_t(c) != thousands) plain += c;
  }
  Str255 number;
  SetText(number, plain.c_str());
  double value = 0;
  // Returning here leaves the cell's text as it was read.
  if (!PlainTextToNumber(number, &value)) return;
  if (exponent)
    NumberToText(formats, value, text);
  else
    FixedNumberText(value, decimals, text);
}

// The order is year, month, day, as in "1990,5,7", whereas the date record starts with the month.
bool ReadDateArguments(const std::string& args, IntlDateRec* date) {
  int32_t parts[3] = {0, 0, 0};
  size_t start = 0;
  for (int k = 0; k < 3; ++k) {
    size_t end = k < 2 ? args.find(',', start) : args.size();
    if (end == std::string::npos) return false;
    Str255 part;
    SetText(part, args.substr(start, end - start).c_str());
    if (OSStringToNum(part, &parts[k]) != noErr) return false;
    start = end + 1;
  }
  // Short years count from 1900: 95 becomes 1995 and 101 becomes 2001.
  if (parts[0] < 200) parts[0] += 1900;
  if (parts[0] < 1 || parts[0] > 3000 || parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31)
    return false;
  *date = {int16_t(parts[1]), int16_t(parts[2]), int16_t(parts[0]), 1, 0};
  return true;
}

bool IsDateEdge(uint8_t c) { return c == ',' || c == '-' || c == '.' || c == '/'; }

// Prefers the arguments of a DATE formula to the cell's serial. On false the text is untouched,
// since it is overwritten only after the last check, so ConvertCell can still treat it as a
// number.
bool ConvertDate(StringPtr text, const SylkFormat& format, bool hasArguments, const std::string& args) {
  IntlDateRec date{};
  if (hasArguments) {
    if (!ReadDateArguments(args, &date)) return false;
  } else {
    double serial = 0;
    // The bound keeps the cast to int32_t in range and, being negated, also refuses NaN. The floor
    // drops a time of day, so 33000.75 is read as day 33000.
    if (!PlainTextToNumber(text, &serial) || !(std::fabs(serial) < 1e7) ||
        !SerialToDate(int32_t(std::floor(serial)), &date))
      return false;
  }
  Str255 out;
  DateRecordText(date, out);
  if (out[0] == 0) return false;
  FormatDateText(CurrentImport.target, CurrentImport.target, out, &format.date, false);
  // One separator at either end is removed, such as one left beside a part the format does not
  // show. The length is tested again for the second removal because the first may have emptied the
  // text.
  if (out[0] > 0 && IsDateEdge(out[1])) {
    std::memmove(out + 1, out + 2, out[0] - 1u);
    --out[0];
  }
  if (out[0] > 0 && IsDateEdge(out[out[0]])) --out[0];
  std::memcpy(text, out, out[0] + 1u);
  KeepValueParts(date.month, date.day, date.year);
  return true;
}

bool ConvertTime(StringPtr text, const SylkFormat& format) {
  double fraction = 0;
  if (!PlainTextToNumber(text, &fraction)) return false;
  IntlTimeRec time{};
  DayFractionToTime(fraction, &time);
  Str255 out;
  TimeRecordText(time, out);
  FormatTimeText(CurrentImport.target, CurrentImport.target, out, &format.time, false);
  std::memcpy(text, out, out[0] + 1u);
  KeepValueParts(time.hours, time.minutes, time.seconds);
  return true;
}

// A cell's text as the field receives it.
void ConvertCell(StringPtr text, int32_t formatNumber) {
  std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
  std::string args;
  size_t open = s.find("EDATE(");
  bool hasArguments = false;
  if (open != std::string::npos) {
    size_t close = s.find(')', open + 6);
    if (close != std::string::npos) {
      args = s.substr(open + 6, close - open - 6);
      hasArguments = true;
    }
  }
  bool isText = !s.empty() && s[0] == '"';
  if (isText) s.erase(0, 1);
  std::string kept;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == ';') {
      if (i + 1 < s.size() && s[i + 1] == ';') {
        kept += ';';
        ++i;
        continue;
      }
      break;
    }
    kept += s[i];
  }
  // Quoted cells skip date and number conversion, so "007" keeps its zeros. The closing quote is
  // removed after the cut, when it has become the last character.
  if (isText) {
    if (!kept.empty() && kept.back() == '"') kept.pop_back();
    SetText(text, "");
    for (char c : kept) AppendText(text, uint8_t(c));
    return;
  }
  SetText(text, "");
  for (char c : kept) AppendText(text, uint8_t(c));
  // A cell without a P field arrives with -1, and an index beyond the list is possible in a
  // damaged file; both fall through to the number conversion.
  if (formatNumber >= 0 && size_t(formatNumber) < Formats.size()) {
    const SylkFormat& format = Formats[size_t(formatNumber)];
    if (format.kind == kDate && ConvertDate(text, format, hasArguments, args)) return;
    if (format.kind == kTime && ConvertTime(text, format)) return;
  }
  ConvertNumberText(text);
}

}  // namespace

void LoadSylkTables(void) {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  // A resource shorter than 87 entries of 3 bytes, 261 in all, is passed over for the built-in
  // table, as the search reads every entry. The pointer is kept, not a copy of the bytes.
  CharTable = ML_FindResourceBytes(nullptr, "SYLK", 0, 1, &data, &size) && size >= kCharEntries * 3
                  ? data
                  : nullptr;
  Formats.clear();
}

void ReleaseSylkTables(void) {
  CharTable = nullptr;
  Formats.clear();
  Formats.shrink_to_fit();
}

Boolean DescribeSylk(ImportState& info) {
  info.fieldsPerRecord = 0;
  info.recordCount = 0;
  info.thirdValue = 0;
  Formats.clear();
  // The first record that is not blank must begin with "ID"; otherwise the file is not accepted as
  // SYLK.
  if (!NextRecord() || R().current != 'I') return false;
  ReaderNextChar();
  if (AtLineEnd() || R().current != 'D') return false;
  EndLine();
  while (NextRecord()) {
    uint8_t type = R().current;
    ReaderNextChar();
    // Other P records, such as those for fonts, fail this test and take no place in the format
    // numbering.
    if (type == 'P' && R().current == ';' && Peek() == 'P') {
      ReaderNextChar();
      ReaderNextChar();
      AddFormat(FieldText());
    } else if (type == 'B' || type == 'C') {
      int32_t x = 0, y = 0;
      while (!AtLineEnd()) {
        if (R().current != ';') {
          ReaderNextChar();
          continue;
        }
        ReaderNextChar();
        uint8_t letter = AtLineEnd() ? 0 : R().current;
        if (letter != 0) ReaderNextChar();
        if (letter == 'X') x = FieldNumber();
        else if (letter == 'Y') y = FieldNumber();
        else if (letter == 'K' && type == 'C') break;
        else FieldText();
      }
      if (type == 'B') {
        info.fieldsPerRecord = x;
        info.recordCount = y;
        // Bounds with both numbers settle the size and end the scan, so formats count only if they
        // stand above this record. Failing that, the size grows with the cells' own coordinates.
        if (x != 0 && y != 0) break;
      } else {
        // Coordinates beyond the limit are ignored, so one damaged cell cannot inflate the size.
        if (x <= kSpreadsheetCellLimit && x > info.fieldsPerRecord) info.fieldsPerRecord = x;
        if (y <= kSpreadsheetCellLimit && y > info.recordCount) info.recordCount = y;
      }
    }
    EndLine();
  }
  return true;
}

void StartSylk(void) {
  Column = 0;
  Row = 0;
}

Boolean ReadSylkValue(void) {
  ImportRecord& v = CurrentImportRecord;
  v.text = nullptr;
  v.valueSize = 0;
  // Holds for the whole call, not one record: "F;P3;X2" followed by "C;K33000" gives the cell in
  // column 2 format 3. The next call starts without a format.
  int32_t format = -1;
  while (NextRecord()) {
    uint8_t type = R().current;
    ReaderNextChar();
    if (type != 'C' && type != 'F') {
      EndLine();
      continue;
    }
    bool value = false;
    while (!AtLineEnd()) {
      if (R().current != ';') {
        ReaderNextChar();
        continue;
      }
      ReaderNextChar();
      uint8_t letter = AtLineEnd() ? 0 : R().current;
      if (letter != 0) ReaderNextChar();
      if (letter == 'X') Column = FieldNumber();
      else if (letter == 'Y') Row = FieldNumber();
      else if (letter == 'P') format = FieldNumber();
      else if (letter == 'K' && type == 'C') {
        value = true;
        // The value runs to the line's end and belongs to CollectValue, so field parsing has to
        // stop here.
        break;
      } else {
        FieldText();
      }
    }
    // The record delivers no cell, but its column, row and format stay in force for the records
    // after it.
    if (!value) {
      EndLine();
      continue;
    }
    // Covers cells read before any coordinate was given, as StartSylk leaves both at 0, and
    // negative numbers.
    if (Column < 1) Column = 1;
    if (Row < 1) Row = 1;
    if (Column > kSpreadsheetCellLimit || Row > kSpreadsheetCellLimit) {
      EndLine();
      continue;
    }
    Str255 text;
    CollectValue(text);
    // Cleared before conversion, so a plain number or text does not carry the date or time parts
    // of an earlier cell.
    KeepValueParts(0, 0, 0);
    ConvertCell(text, format);
    // The block must already have room for up to 255 bytes, as nothing here enlarges it. Without a
    // handle the cell's position is still reported, with a size of 0.
    if (v.value != nullptr) {
      std::memcpy(*v.value, text + 1, text[0]);
      v.valueSize = text[0];
    }
    v.recordNumber = Row;
    v.fieldIndex = Column;
    return true;
  }
  R().endOfFile = true;
  return false;
}
