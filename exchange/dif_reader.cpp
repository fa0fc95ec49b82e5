// The DIF reader: items of two lines, an indicator line and a string line.
#include "dif_reader.h"

#include <utility>

#include "exchange_reader.h"
#include "exchange_separators.h"
#include "intl_formats.h"
#include "spreadsheet_cells.h"

namespace {

constexpr uint8_t kCr = 13;
constexpr int32_t kDifValueLimit = 255;

ExchangeReader& R() { return CurrentReader; }
bool AtLineEnd() { return R().endOfFile || R().current == kCr; }
void EndLine() {
  while (!AtLineEnd()) ReaderNextChar();
}
// The first character of the next line (CR for an empty one).
void NextLine() {
  EndLine();
  ReaderNextChar();
}

bool Starts(const char* word) {
  Str255 w;
  SetText(w, word);
  return !R().endOfFile && ReaderMatch(w);
}

uint8_t Gs() { return ExchangeSeparators[kRepetitionSeparator]; }
uint8_t Quote() { return ExchangeSeparators[kQuoteCharacter]; }

// The number after the next ',' (within reach of the reader), as ReaderInteger but 32 bits.
int32_t NumberAfterComma() {
  while (!R().endOfFile && R().current != ',') ReaderNextChar();
  while (!R().endOfFile && R().current != '-' && !(R().current >= '0' && R().current <= '9'))
    ReaderNextChar();
  bool negative = !R().endOfFile && R().current == '-';
  if (negative) ReaderNextChar();
  int64_t n = 0;
  while (!R().endOfFile && R().current >= '0' && R().current <= '9') {
    if (n < 0x7FFFFFFF) n = n * 10 + (R().current - '0');
    ReaderNextChar();
  }
  if (n > 0x7FFFFFFF) n = 0x7FFFFFFF;
  return int32_t(negative ? -n : n);
}

// A type indicator: an optional '-' and digits, after whatever comes before them.
int32_t IndicatorNumber() {
  while (!R().endOfFile && R().current != '-' && !(R().current >= '0' && R().current <= '9'))
    ReaderNextChar();
  bool negative = !R().endOfFile && R().current == '-';
  if (negative) ReaderNextChar();
  int32_t n = 0;
  while (!R().endOfFile && R().current >= '0' && R().current <= '9') {
    if (n < 1000) n = n * 10 + (R().current - '0');
    ReaderNextChar();
  }
  return negative ? -n : n;
}

void Append() {
  ImportRecord& v = CurrentImportRecord;
  if (v.valueSize >= kDifValueLimit) return;
  ReaderAppendValueChar();
}

// A string from the current character: a leading quote passed, up to CR, GS or a quote.
void CollectString() {
  if (!R().endOfFile && R().current == Quote()) ReaderNextChar();
  while (!AtLineEnd() && R().current != Gs() && R().current != Quote()) {
    Append();
    ReaderNextChar();
  }
  if (!R().endOfFile && R().current == Quote()) ReaderNextChar();
}

// A header item whose name line is current: its number after the comma; the string line
// passed. False when the line does not start with the name.
bool HeaderCount(const char* name, int32_t* count) {
  if (!Starts(name)) return false;
  NextLine();
  *count = NumberAfterComma();
  NextLine();  // the string line
  return true;
}

}  // namespace

Boolean DescribeDif(ImportState& info) {
  info.fieldsPerRecord = 0;
  info.recordCount = 0;
  info.thirdValue = 0;
  ReaderNextChar();
  while (!R().endOfFile && R().current == kCr) ReaderNextChar();
  if (!Starts("TABLE")) return false;
  NextLine();
  if (NumberAfterComma() != 1) return false;
  NextLine();
  const bool excel = Starts("\"EXCEL\"");
  NextLine();
  int32_t fields = 0, records = 0;
  if (!HeaderCount("VECTORS", &fields)) return false;
  NextLine();
  if (!HeaderCount("TUPLES", &records)) return false;
  if (excel) {
    int32_t tuples = 0;
    while (!R().endOfFile && tuples <= records) {
      NextLine();
      if (Starts("BOT")) ++tuples;
    }
    if (tuples != records) std::swap(fields, records);
  }
  info.fieldsPerRecord = fields;
  info.recordCount = records;
  return fields > 0 && records > 0;
}

void StartDif(void) {
  ReaderNextChar();
  while (!R().endOfFile && !Starts("DATA")) NextLine();
  EndLine();
  for (int i = 0; i < 3; ++i) NextLine();
  EndLine();
  ReaderNextChar();
  CurrentImport.insideQuotes = false;
  CurrentImportRecord.recordNumber = 1;
  CurrentImportRecord.fieldIndex = 0;
  CurrentImportRecord.repetition = 1;
}

Boolean ReadDifValue(void) {
  ImportRecord& v = CurrentImportRecord;
  v.text = nullptr;
  v.valueSize = 0;
  if (R().endOfFile) return false;
  enum { kSpecial = -1, kNumber = 0, kString = 1, kEmpty = 2 };
  int32_t type = kNumber;
  const bool further = R().current == Gs();
  if (further) {
    ReaderNextChar();
    type = R().current == Quote() ? kString : R().current == Gs() ? kEmpty : kNumber;
  } else {
    v.repetition = 1;
    ReaderNextChar();
    // Header items met between tuples are passed (three line ends each).
    while (Starts("LABEL") || Starts("DATA")) {
      for (int i = 0; i < 3; ++i) NextLine();
    }
  }
  for (;;) {
    if (!further) {
      type = IndicatorNumber();
      if (!R().endOfFile && R().current == ',') ReaderNextChar();
      const uint8_t decimal = ImportFormats()[kFormatDecimalSeparator];
      while (!AtLineEnd() && R().current != '-' && R().current != decimal && R().current != Gs() &&
             !(R().current >= '0' && R().current <= '9'))
        ReaderNextChar();
    }
    if (type != kSpecial) break;
    NextLine();
    if (Starts("BOT")) {
      ++v.recordNumber;
      v.fieldIndex = 0;
      EndLine();
      continue;
    }
    if (Starts("EOD")) {
      ++v.recordNumber;
      R().endOfFile = true;
    }
    return false;
  }
  switch (type) {
    case kNumber:
      if (further) ++v.repetition;
      else ++v.fieldIndex;
      while (!AtLineEnd() && R().current != Gs()) {
        Append();
        ReaderNextChar();
      }
      if (!R().endOfFile && R().current == Gs()) return true;
      NextLine();  // the V line
      EndLine();
      return true;
    case kString:
      if (further) {
        ++v.repetition;
      } else {
        ++v.fieldIndex;
        NextLine();
      }
      CollectString();
      return true;
    case kEmpty:
      ++v.repetition;
      return true;
    default:
      return false;
  }
}

Boolean ReadDifLabels(std::vector<std::string>* names) {
  names->clear();
  ReaderNextChar();
  while (!R().endOfFile && !Starts("DATA")) {
    if (Starts("LABEL")) {
      NextLine();
      NextLine();
      std::string name;
      if (!R().endOfFile && R().current == Quote()) ReaderNextChar();
      while (!AtLineEnd() && R().current != Quote() && name.size() < 255) {
        name += char(R().current);
        ReaderNextChar();
      }
      names->push_back(name);
    }
    NextLine();
  }
  return !names->empty();
}
