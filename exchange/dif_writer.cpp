// The DIF writer.
#include "dif_writer.h"

#include <cstring>
#include <string>

#include "exchange_separators.h"
#include "export_buffer.h"

namespace {

// Writes rows as DIF items, line by line, into the export buffer. The header comes first, then for
// each row a begin-record item and the begin, value and end calls of its columns, and last the
// trailer. A number shares the line of its indicator and is followed by a V line; a text stands on
// the line below its indicator. isNumber must therefore be the same in all calls for one value.
constexpr uint8_t kCr = 13, kApostrophe = 39;

void Line(const std::string& s) {
  ExportWrite(s.data(), int32_t(s.size()));
  ExportWriteLineEnd();
}

char Quote() { return char(ExchangeSeparators[kQuoteCharacter]); }

std::string Quoted(const unsigned char* p) {
  return Quote() + std::string(reinterpret_cast<const char*>(p + 1), p[0]) + Quote();
}

// TABLE through the line of the TUPLES count.
void WriteCounts(ConstStr255Param title, int32_t columns, int32_t rows) {
  Line("TABLE");
  Line("0,1");
  Line(Quoted(title));
  Line("VECTORS");
  Line("0," + std::to_string(columns));
  Line(std::string(2, Quote()));
  Line("TUPLES");
  // CorrectDifCount writes these lines again over the first ones, so they must keep their length,
  // or the items behind them would be damaged. Title and columns have to be the same both times.
  Line("0," + PaddedRowCount(rows));
}

}  // namespace

void WriteDifHeader(ConstStr255Param title, int32_t columns, int32_t rows,
                    const std::vector<const unsigned char*>& labels) {
  WriteCounts(title, columns, rows);
  Line(std::string(2, Quote()));
  for (size_t i = 0; i < labels.size(); ++i) {
    if (labels[i] == nullptr || labels[i][0] == 0) continue;
    Str255 name;
    std::memcpy(name, labels[i], size_t(labels[i][0]) + 1);
    ExportConvertCharset(name + 1, name[0]);
    Line("LABEL");
    // The number is the column's position, not a running count: with column 2 unnamed, the labels
    // are 1 and 3.
    Line(std::to_string(i + 1) + ",0");
    Line(Quoted(name));
  }
  Line("DATA");
  Line("0,0");
  Line(std::string(2, Quote()));
}

void WriteDifBeginRecord(void) {
  Line("-1,0");
  Line("BOT");
}

void WriteDifBeginValue(Boolean isNumber) {
  if (isNumber)
    ExportWrite("0,", 2);
  else
    Line("1,0");
}

void WriteDifValue(Boolean isNumber, const uint8_t* text, int32_t length) {
  std::string out;
  for (int32_t i = 0; i < length; ++i) {
    uint8_t c = text[i];
    if (c == kCr) c = ExchangeSeparators[kValueReturn];
    else if (c == uint8_t(Quote())) c = kApostrophe;
    out += char(c);
  }
  // Each repetition gets its own quotes, with the separator between the quoted parts.
  if (!isNumber) out = Quote() + out + Quote();
  ExportWrite(out.data(), int32_t(out.size()));
}

void WriteDifRepetitionSeparator(void) { ExportWriteByte(ExchangeSeparators[kRepetitionSeparator]); }

void WriteDifEndValue(Boolean isNumber) {
  ExportWriteLineEnd();
  if (isNumber) Line("V");
}

void WriteDifTrailer(void) {
  Line("-1,0");
  Line("EOD");
}

void CorrectDifCount(ConstStr255Param title, int32_t columns, int32_t rows) {
  ExportFlushAndSeek(0);
  WriteCounts(title, columns, rows);
}
