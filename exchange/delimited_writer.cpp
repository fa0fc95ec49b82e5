// The bytes an export writes for the delimited text formats.
#include "delimited_text.h"

#include <cstring>
#include <vector>

#include "eng_intl.h"
#include "exchange_separators.h"
#include "export_buffer.h"
#include "import_types.h"

namespace {

// Turns exported values and the marks around them into bytes for the tab, comma, BASIC and merge
// formats. Nothing is remembered between calls and all output goes straight to the export buffer,
// so the order of the calls is the order of the file. Comma and merge values get their quotes from
// the begin and end calls, around all repetitions together; BASIC text gets its quotes inside the
// value call, for each text written.
constexpr uint8_t kCr = 13, kTab = 9, kApostrophe = 39;
constexpr int kDecimal = 4;
constexpr int32_t kBasicTextLimit = 255;

uint8_t Quote() { return ExchangeSeparators[kQuoteCharacter]; }

// The number as the engine reads it, written back with '.' for the decimal separator. A
// text that holds no number at all is kept as it is rather than written empty.
void Normalize(const uint8_t* text, int32_t length, const uint8_t* formats, Str255 out) {
  Str255 source, numeric;
  // The length byte of a Str255 holds at most 255, so longer text is cut.
  source[0] = uint8_t(length > 255 ? 255 : length);
  std::memcpy(source + 1, text, source[0]);
  if (formats == nullptr || Intl_NumStrToNRec(source, numeric, formats) >= 3) {
    std::memcpy(out, source, size_t(source[0]) + 1);
    return;
  }
  Intl_NRecToNumStr(numeric, formats, out);
  // With ',' as the file's decimal separator, 3,5 goes out as 3.5. formats cannot be null here, as
  // that case has returned above.
  for (int i = 1; i <= out[0]; ++i)
    if (out[i] == formats[kDecimal]) out[i] = '.';
}

// CR becomes VT, TAB becomes space (tabs only), quotes doubled (when asked).
void WriteText(const uint8_t* text, int32_t length, bool tabsToSpaces, bool doubleQuotes) {
  std::vector<uint8_t> out;
  out.reserve(size_t(length) + 16);
  for (int32_t i = 0; i < length; ++i) {
    uint8_t c = text[i];
    if (c == kCr)
      c = ExchangeSeparators[kValueReturn];
    else if (tabsToSpaces && c == kTab)
      c = ' ';
    // The quote test comes after the replacements, on the byte really written: a"b becomes a""b.
    out.push_back(c);
    if (doubleQuotes && c == Quote()) out.push_back(c);
  }
  ExportWrite(out.data(), int32_t(out.size()));
}

}  // namespace

void WriteDelimitedHeader(OSType type, const ConstStr255Param* names, int16_t count) {
  if (type != kImportMerge) return;
  uint8_t separator = ExchangeSeparators[kMergeSeparator];
  for (int16_t i = 0; i < count; ++i) {
    if (i > 0) ExportWriteByte(separator);
    Str255 name;
    // The change is made in a copy, since the names belong to the caller. A separator left in a
    // name would split it in two; First Name becomes First_Name.
    std::memcpy(name, names[i], size_t(names[i][0]) + 1);
    for (int k = 1; k <= name[0]; ++k)
      if (name[k] == ' ' || name[k] == separator) name[k] = '_';
    ExportConvertCharset(name + 1, name[0]);
    ExportWriteString(name);
  }
  ExportWriteLineEnd();
}

void WriteDelimitedFieldSeparator(OSType type) {
  if (type == kImportTabs)
    ExportWriteByte(ExchangeSeparators[kTabSeparator]);
  else if (type == kImportMerge)
    ExportWriteByte(ExchangeSeparators[kMergeSeparator]);
  else
    ExportWriteByte(ExchangeSeparators[kCommaSeparator]);
}

void WriteDelimitedBeginValue(OSType type) {
  if (type == kImportCommas || type == kImportMerge) ExportWriteByte(Quote());
}

void WriteDelimitedValue(OSType type, const uint8_t* text, int32_t length, const DelimitedEntry& entry) {
  if (type == kImportTabs) {
    WriteText(text, length, true, false);
  } else if (type == kImportCommas) {
    // Numbers formatted as on the layout are written as text, without normalizing; BASIC below
    // normalizes them in either case.
    if (entry.isNumber && !entry.formatOutput) {
      Str255 number;
      Normalize(text, length, entry.formats, number);
      WriteText(number + 1, number[0], false, true);
    } else {
      WriteText(text, length, false, true);
    }
  } else if (type == kImportBasic) {
    if (entry.isNumber) {
      Str255 number;
      Normalize(text, length, entry.formats, number);
      ExportWriteString(number);
      return;
    }
    // Room for 255 characters and two quotes. Every replacement below is one byte for one byte, so
    // the text cannot outgrow the buffer: say "hi" becomes say 'hi' between quotes.
    uint8_t out[kBasicTextLimit + 2];
    int32_t n = length > kBasicTextLimit ? kBasicTextLimit : length;
    out[0] = Quote();
    for (int32_t i = 0; i < n; ++i) {
      uint8_t c = text[i];
      out[i + 1] = c == Quote() ? kApostrophe : c == kCr ? ' ' : c;
    }
    out[n + 1] = Quote();
    ExportWrite(out, n + 2);
  } else if (type == kImportMerge) {
    WriteText(text, length, false, true);
  }
}

void WriteDelimitedRepetitionSeparator(OSType type) {
  ExportWriteByte(ExchangeSeparators[kRepetitionSeparator]);
}

// The closing quote is the same byte as the opening one, and the types without an opening quote
// get none here either.
void WriteDelimitedEndValue(OSType type) { WriteDelimitedBeginValue(type); }

void WriteDelimitedEndRecord(OSType type) { ExportWriteLineEnd(); }
