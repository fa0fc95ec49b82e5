/*
 * Expands one-dimensional fax coding into packed bilevel rows. Each row is a series of alternating
 * white and black run lengths, which ReadRun assembles bit by bit by looking up every prefix in
 * the table of the current colour. The two tables are built on first use and then shared by later
 * calls.
 */
#include "tiff_fax.h"

#include <array>

#include "tiff_fax_codes.h"

namespace filters {
namespace {

constexpr int kMaxBits = 13;

// A code's run by its length and bits: -1 when no code has them.
class RunTable {
 public:
  RunTable(const FaxCode* codes, size_t count) {
    table_.fill(-1);
    Add(codes, count);
    Add(kSharedMakeUpCodes, std::size(kSharedMakeUpCodes));
  }
  // The length is part of the index because leading zeros matter: 000111 is found at 6 << 13 | 7,
  // apart from 0111 at 4 << 13 | 7.
  int Run(int bits, uint32_t code) const { return table_[size_t(bits) << kMaxBits | code]; }

 private:
  void Add(const FaxCode* codes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      uint32_t v = 0;
      for (int b = 0; b < codes[i].bits; ++b) v = v << 1 | uint32_t(codes[i].code[b] == '1');
      table_[size_t(codes[i].bits) << kMaxBits | v] = int16_t(codes[i].run);
    }
  }
  std::array<int16_t, size_t(kMaxBits + 1) << kMaxBits> table_;
};

const RunTable& White() {
  static const RunTable t(kWhiteCodes, std::size(kWhiteCodes));
  return t;
}
const RunTable& Black() {
  static const RunTable t(kBlackCodes, std::size(kBlackCodes));
  return t;
}

class Bits {
 public:
  Bits(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  bool Next(uint32_t& bit) {
    if (pos_ >= n_ * 8) return false;
    bit = (p_[pos_ / 8] >> (7 - pos_ % 8)) & 1;
    ++pos_;
    return true;
  }
  // Rounds up to the next byte border: position 13 becomes 16, and 16 stays.
  void Align() { pos_ = (pos_ + 7) & ~size_t{7}; }

 private:
  const uint8_t* p_;
  size_t n_;
  size_t pos_ = 0;
};

// One run: make-up codes, then a terminating code.
bool ReadRun(Bits& bits, const RunTable& table, uint32_t& run) {
  run = 0;
  for (;;) {
    uint32_t code = 0;
    int found = -1, length = 0;
    while (found < 0) {
      if (length == kMaxBits) return false;
      uint32_t bit;
      if (!bits.Next(bit)) return false;
      code = code << 1 | bit;
      found = table.Run(++length, code);
    }
    run += uint32_t(found);
    // Values from 64 up are make-up codes and another code must follow: a run of 70 is 64 and then
    // 6.
    if (found < 64) return true;
  }
}

}  // namespace

bool DecodeModifiedHuffman(const uint8_t* data, size_t size, uint32_t width, size_t rows,
                           size_t rowSize, std::vector<uint8_t>& out) {
  Bits bits(data, size);
  out.assign(rows * rowSize, 0);
  for (size_t r = 0; r < rows; ++r) {
    uint8_t* row = &out[r * rowSize];
    uint32_t x = 0;
    // A row starts with white, so one that begins black carries a white run of 0 first. rowSize
    // must hold at least width bits.
    bool black = false;
    while (x < width) {
      uint32_t run;
      if (!ReadRun(bits, black ? Black() : White(), run)) return false;
      // x never passes width, so the subtraction cannot wrap.
      if (run > width - x) return false;
      if (black)
        for (uint32_t i = x; i < x + run; ++i) row[i / 8] |= uint8_t(0x80 >> (i % 8));
      x += run;
      black = !black;
    }
    bits.Align();
  }
  return true;
}

}  // namespace filters
