// The SYLK writer.
#include "sylk_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "exchange_separators.h"
#include "export_buffer.h"
#include "tb_numbers.h"

namespace {

// Turns an export's bounds and values into SYLK text records and passes them to the export buffer.
// The header comes first, then the cells of each row from column 1 on, then the closing E record.
// Values marked as numbers are reread and reformatted, and whatever fails that goes out as quoted
// text. Once the real row count is known, the start of the output is written over.
constexpr int32_t kSylkTextLimit = 245, kSylkQuotedLimit = 243;
constexpr int kDecimal = 4;
constexpr uint8_t kCr = 13;
const char kIdentification[] = "ID;PTessory Dex";

void WriteText(const std::string& s) { ExportWrite(s.data(), int32_t(s.size())); }

// The number as a real, with the digits it had after the decimal separator; false when the
// text holds no number.
bool Number(const std::string& text, const uint8_t* formats, std::string* out) {
  const uint8_t decimal = formats != nullptr ? formats[kDecimal] : '.';
  std::string plain;
  // Stays at -1 until a decimal separator is met, then counts: "12,50" with a comma as separator
  // becomes "12.50" and 2.
  int digits = -1;
  for (unsigned char c : text) {
    if (c == decimal) {
      plain += '.';
      digits = 0;
    } else if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == 'e' || c == 'E') {
      plain += char(c);
      if (digits >= 0 && c >= '0' && c <= '9') ++digits;
    } else if (c != ' ' && !(formats != nullptr && c == formats[3])) {
      return false;  // not a number the engine would read back
    }
  }
  // A Str255 keeps its length in its first byte, so 255 characters is the most it can carry.
  if (plain.empty() || plain.size() > 255) return false;
  Str255 p;
  p[0] = uint8_t(plain.size());
  std::memcpy(p + 1, plain.data(), plain.size());
  const extended x = ML_Str2Num(p);
  if (std::isnan(double(x)) || std::isinf(double(x))) return false;
  DecForm form{kFixedDecimal, 0, int16_t(std::max(digits, 0))};
  Str255 shown;
  Num2Str(&form, x, shown);
  if (shown[0] == 1 && shown[1] == '?') return false;
  out->assign(reinterpret_cast<const char*>(shown + 1), shown[0]);
  return true;
}

}  // namespace

void WriteSylkHeader(int32_t rows, int32_t columns) {
  WriteText(kIdentification);
  ExportWriteLineEnd();
  WriteText("B;Y" + PaddedRowCount(rows) + ";X" + std::to_string(columns));
  ExportWriteLineEnd();
}

// Y is written for column 1 only; later cells of the row carry X alone and rely on the Y before
// them, so a row must start with column 1.
void WriteSylkCell(int32_t row, int32_t column, const uint8_t* text, int32_t length,
                   Boolean isNumber, const uint8_t* formats) {
  // 1, 2.
  std::string value;
  for (int32_t i = 0; i < length && int32_t(value.size()) < kSylkTextLimit; ++i) {
    const uint8_t c = text[i] == kCr ? uint8_t(' ') : text[i];
    if (c == ';') {
      // The limit counts doubled characters: 122 semicolons fill 244, and one more pair would pass
      // 245.
      if (int32_t(value.size()) + 2 > kSylkTextLimit) break;
      value += ";;";
    } else {
      value += char(c);
    }
  }
  // 3, 4. A number field's empty or unreadable value is written as text.
  std::string number;
  if (isNumber && Number(value, formats, &number)) {
    value = number.substr(0, size_t(kSylkTextLimit));
  } else {
    // Two characters fewer than the general limit, because the quotes bring 243 back to 245.
    value.resize(std::min(value.size(), size_t(kSylkQuotedLimit)));
    if (!value.empty() && value.back() == ';' &&
        (value.size() < 2 || value[value.size() - 2] != ';'))
      value.pop_back();  // half of a doubled ';' cut off
    const char quote = char(ExchangeSeparators[kQuoteCharacter]);
    value = quote + value + quote;
  }
  // 5.
  WriteText((column == 1 ? "C;Y" + std::to_string(row) : std::string("C")) + ";X" +
            std::to_string(column) + ";K" + value);
  ExportWriteLineEnd();
}

void WriteSylkTrailer(void) {
  WriteText("E");
  ExportWriteLineEnd();
}

// Works only because the padded count keeps its width: the new bytes cover the old ones exactly,
// and the ";X" part and line end behind them stay.
void CorrectSylkCount(int32_t rows) {
  ExportFlushAndSeek(0);
  WriteText(kIdentification);
  ExportWriteLineEnd();
  WriteText("B;Y" + PaddedRowCount(rows));
}
