/*
 * Turns the first image of a GIF87a file into bitmap bands of up to 20 rows. DecodeGif checks the
 * header, takes the colour tables, steps over extensions to the image descriptor and then runs
 * DecodeLzw. That pulls codes through CodeReader and passes rows of pixel indices to RowSink,
 * which packs them and puts interlaced rows into display order for BandWriter. The parsing steps
 * share one Reader and its position, so they must run in file order. Finish has to follow the last
 * row, or a band that is not yet full would be lost.
 */
#include "gif_decode.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace filters {
namespace {

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Take(size_t n, const uint8_t*& p) {
    // pos_ never exceeds size_, so the subtraction can't wrap, whereas pos_ + n could. A failed
    // Take consumes nothing and leaves p unset.
    if (size_ - pos_ < n) return false;
    p = data_ + pos_;
    pos_ += n;
    return true;
  }
  bool Byte(uint8_t& b) {
    const uint8_t* p;
    if (!Take(1, p)) return false;
    b = *p;
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Skips data sub-blocks up to the zero-length one.
bool SkipSubBlocks(Reader& r) {
  for (;;) {
    uint8_t n;
    const uint8_t* p;
    if (!r.Byte(n)) return false;
    if (n == 0) return true;
    if (!r.Take(n, p)) return false;
  }
}

// Rounds a colour depth up to one of the bitmap depths used here, 1, 4 or 8: a 3-bit image becomes
// 4-bit and a 5-bit one 8-bit.
uint16_t RoundedBitCount(int bits) {
  if (bits >= 5) return 8;
  if (bits >= 2) return 4;
  return 1;
}

bool ReadColourTable(Reader& r, int bits, std::vector<RgbColour>& table) {
  // Callers pass 1 to 8 bits, so a table has 2 to 256 entries of three bytes.
  size_t n = size_t{1} << bits;
  const uint8_t* p;
  if (!r.Take(3 * n, p)) return false;
  table.resize(n);
  for (size_t i = 0; i < n; ++i) table[i] = {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
  return true;
}

// Codes, least significant bit first, from the data sub-blocks.
class CodeReader {
 public:
  explicit CodeReader(Reader& r) : r_(r) {}
  // False at the end of the data: the zero-length block (ended) or the file's end (!ended).
  bool Code(int width, int& code) {
    // At most 11 bits are waiting when a byte is added, since width stays at 12 or below, so the
    // 32-bit buffer can't overflow. The buffer outlives a sub-block, which lets a code straddle
    // two of them.
    while (count_ < width) {
      if (left_ == 0) {
        uint8_t n;
        if (done_ || !r_.Byte(n)) return false;
        if (n == 0) {
          // done_ keeps later calls from reading on past the terminator, and ended_ lets DecodeLzw
          // tell this end from a truncated file.
          done_ = ended_ = true;
          return false;
        }
        if (!r_.Take(n, block_)) return false;
        left_ = n;
      }
      buffer_ |= static_cast<uint32_t>(*block_++) << count_;
      --left_;
      count_ += 8;
    }
    // With width 3 and a first byte of 0x8C (10001100), the first code is 100 = 4, the second 001
    // = 1, and the two bits left over wait for the next byte.
    code = static_cast<int>(buffer_ & ((1u << width) - 1));
    buffer_ >>= width;
    count_ -= width;
    return true;
  }
  bool Ended() const { return ended_; }

 private:
  Reader& r_;
  const uint8_t* block_ = nullptr;
  size_t left_ = 0;
  uint32_t buffer_ = 0;
  int count_ = 0;
  bool done_ = false;
  bool ended_ = false;
};

struct Image {
  int32_t width = 0, height = 0;
  uint16_t bitCount = 1;
  uint32_t stride = 0;
  bool interlaced = false;
  std::vector<RgbColour> colours;
};

// Rows in display order into bands of 20, each band drawn when full or at the end.
class BandWriter {
 public:
  BandWriter(const Image& im, PictureRecords& out) : im_(im), out_(out) {
    band_.reserve(size_t{kGifBandRows} * im.stride);
  }
  // The row must be exactly im_.stride bytes long, because Flush finds rows in band_ by multiples
  // of the stride.
  void Add(const std::vector<uint8_t>& row) {
    band_.insert(band_.end(), row.begin(), row.end());
    ++rows_;
    ++next_;
    if (rows_ == kGifBandRows) Flush();
  }
  void Flush() {
    if (rows_ == 0) return;
    DibDraw d;
    d.width = im_.width;
    d.height = rows_;
    d.bitCount = im_.bitCount;
    d.stride = im_.stride;
    d.colours = im_.colours;
    // The file's table can be shorter than the bitmap depth calls for: 3 bits give 8 colours,
    // while a 4-bit bitmap has 16.
    d.colours.resize(size_t{1} << im_.bitCount);
    d.bits.resize(band_.size());
    for (int32_t i = 0; i < rows_; ++i)  // bitmaps are stored bottom-up
      std::memcpy(&d.bits[size_t(rows_ - 1 - i) * im_.stride], &band_[size_t(i) * im_.stride],
                  im_.stride);
    d.destX = 0;
    // next_ already stands past the band, so this is its top display row: after 40 rows, 39 - 20 +
    // 1 = 20.
    d.destY = (next_ - 1) - rows_ + 1;
    d.destWidth = d.srcWidth = im_.width;
    d.destHeight = d.srcHeight = rows_;
    d.rop = im_.bitCount == 1 ? kRopSrcAnd : kRopSrcCopy;
    out_.draws.push_back(std::move(d));
    band_.clear();
    rows_ = 0;
  }
  int32_t Next() const { return next_; }

 private:
  const Image& im_;
  PictureRecords& out_;
  std::vector<uint8_t> band_;
  int32_t rows_ = 0;
  int32_t next_ = 0;  // display row the band expects next
};

// The display row of the n-th row of an interlaced image.
int32_t InterlacedRow(int32_t n, int32_t height) {
  // The passes take rows 0, 8, 16..., then 4, 12..., then 2, 6..., then the odd ones. For height
  // 10 they hold 2, 1, 2 and 5 rows, so n = 3 uses up the first two passes and gives row 2.
  static constexpr int32_t kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    int32_t count = height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
    if (n < count) return kStart[pass] + n * kStep[pass];
    n -= count;
  }
  // Reached for n >= height, which RowSink::Row rules out before it calls.
  return -1;
}

class RowSink {
 public:
  RowSink(const Image& im, const FilterProgress& progress, PictureRecords& out)
      : im_(im), progress_(progress), band_(im, out),
        stored_(im.interlaced ? size_t(im.height) : 0), packed_(im.stride) {}

  // One decoded row of pixel indices; false on a cancel.
  bool Row(const std::vector<uint8_t>& pixels, int32_t count) {
    if (arrived_ >= im_.height) return true;  // rows beyond the image are dropped
    int32_t row = arrived_++;
    // Height is at most 65535, so row * 100 fits in 32 bits. Reporting comes before packing, so a
    // cancelled row is not stored.
    if (!progress_.Report(std::min(100, row * 100 / im_.height + 21))) return false;
    Pack(pixels, count);
    if (!im_.interlaced) {
      band_.Add(packed_);
      return true;
    }
    int32_t display = InterlacedRow(row, im_.height);
    stored_[size_t(display)] = packed_;
    // An empty slot means the row has not arrived; a packed row has at least 4 bytes. Each arrival
    // releases as many consecutive rows as are ready: in the last pass, row 1 lets row 2 follow at
    // once. The swap frees the slot's memory early.
    while (band_.Next() < im_.height && !stored_[size_t(band_.Next())].empty()) {
      std::vector<uint8_t> r;
      r.swap(stored_[size_t(band_.Next())]);
      band_.Add(r);
    }
    return true;
  }
  void Finish() { band_.Flush(); }

 private:
  void Pack(const std::vector<uint8_t>& pixels, int32_t count) {
    // Clearing is needed because pixels are ORed in, and it leaves the rest of a short last row at
    // index 0.
    std::fill(packed_.begin(), packed_.end(), 0);
    int bits = im_.bitCount;
    uint8_t mask = static_cast<uint8_t>((1u << bits) - 1);
    for (int32_t x = 0; x < count; ++x) {
      size_t bit = size_t(x) * bits;
      // The leftmost pixel goes into the high bits: at 4 bits, x = 0 shifts by 4 and x = 1 by 0.
      // The mask keeps a large index from spilling into its neighbour.
      packed_[bit / 8] |= static_cast<uint8_t>((pixels[size_t(x)] & mask) << (8 - bits - bit % 8));
    }
  }

  const Image& im_;
  const FilterProgress& progress_;
  BandWriter band_;
  std::vector<std::vector<uint8_t>> stored_;
  std::vector<uint8_t> packed_;
  int32_t arrived_ = 0;
};

// The LZW data: 5301 for a bad code size, truncated data or any code past the table.
FilterResult DecodeLzw(Reader& r, const Image& im, const FilterProgress& progress,
                       PictureRecords& out) {
  uint8_t minSize;
  if (!r.Byte(minSize)) return kFilterNotFormat;
  if (minSize < 2 || minSize > 9) return kFilterNotFormat;
  constexpr int kMaxCodes = 4096;
  std::vector<uint16_t> prefix(kMaxCodes);
  // The stack holds the longest string the table can describe plus the one extra pixel of emit.
  std::vector<uint8_t> suffix(kMaxCodes), first(kMaxCodes), stack(kMaxCodes + 1);
  // Codes below clear stand for single pixels. With minSize 2, clear is 4, end is 5, new strings
  // start at 6 and codes start 3 bits wide.
  const int clear = 1 << minSize, end = clear + 1;
  for (int i = 0; i < clear; ++i) suffix[size_t(i)] = first[size_t(i)] = static_cast<uint8_t>(i);
  int next = clear + 2, width = minSize + 1, prev = -1, badCodes = 0;
  std::vector<uint8_t> row(size_t(im.width));
  int32_t fill = 0;
  RowSink sink(im, progress, out);
  CodeReader codes(r);
  bool cancelled = false;

  auto emit = [&](int code, int extra) {  // the string of code, then extra if >= 0
    size_t n = 0;
    // The chain yields the string back to front, hence the reversal. Each prefix is a lower code
    // than its owner, so the walk must reach a single pixel and stop.
    for (int c = code; c >= clear; c = prefix[size_t(c)]) stack[n++] = suffix[size_t(c)];
    stack[n++] = static_cast<uint8_t>(code < clear ? code : first[size_t(code)]);
    std::reverse(stack.begin(), stack.begin() + static_cast<std::ptrdiff_t>(n));
    if (extra >= 0) stack[n++] = static_cast<uint8_t>(extra);
    for (size_t i = 0; i < n && !cancelled; ++i) {
      // Strings ignore row ends: fill carries over between calls, and one string may complete
      // several rows.
      row[size_t(fill++)] = stack[i];
      if (fill == im.width) {
        cancelled = !sink.Row(row, fill);
        fill = 0;
      }
    }
  };
  auto firstOf = [&](int code) { return code < clear ? code : first[size_t(code)]; };

  bool sawEnd = false;
  int code;
  while (!cancelled && codes.Code(width, code)) {
    if (code == clear) {
      // The old table entries can stay, because codes above next are refused until their entries
      // are written anew.
      next = clear + 2;
      width = minSize + 1;
      prev = -1;
      continue;
    }
    if (code == end) {
      sawEnd = true;
      break;
    }
    // A code may be at most next, the entry about to be defined, and the first one after a clear
    // must be a single pixel. Bad codes are skipped but counted, and the count fails the image at
    // the end.
    if (code > next || (code == next && prev < 0) || (prev < 0 && code > end)) {
      ++badCodes;
      continue;
    }
    if (prev < 0) {
      emit(code, -1);
      prev = code;
      continue;
    }
    // When code equals next, its string is the previous one plus that string's own first pixel.
    // With minSize 2, the codes 4, 1, 6 clear the table, emit 1, then emit 1 1 and define 6 as 1
    // 1.
    int added = code < next ? firstOf(code) : firstOf(prev);
    if (code < next) emit(code, -1);
    else emit(prev, added);
    if (next < kMaxCodes) {
      prefix[size_t(next)] = static_cast<uint16_t>(prev);
      suffix[size_t(next)] = static_cast<uint8_t>(added);
      first[size_t(next)] = static_cast<uint8_t>(firstOf(prev));
      ++next;
      // The width grows as soon as next no longer fits, so 8 entries move 3-bit codes to 4. At
      // 4096 entries the table stays as it is until a clear code.
      if (next == (1 << width) && width < 12) ++width;
    }
    prev = code;
  }
  if (cancelled) return kFilterCancelled;
  if (!sawEnd && !codes.Ended()) return kFilterNotFormat;  // the file ends inside the data
  // The data may end in the middle of a row; the pixels present are kept.
  if (fill > 0 && !sink.Row(row, fill)) return kFilterCancelled;
  sink.Finish();
  return badCodes > 0 ? kFilterNotFormat : kFilterOk;
}

}  // namespace

GifOutcome DecodeGif(const uint8_t* data, size_t size, const FilterProgress& progress,
                     PictureRecords& out) {
  GifOutcome o;
  out = PictureRecords{};
  Reader r(data, size);
  const uint8_t* p;
  if (!r.Take(6, p)) {
    o.result = kFilterNotFormat;
    return o;
  }
  if (std::memcmp(p, "GIF87a", 6) != 0) {
    // Five characters are compared, so the flag covers every GIF89 variant. The result is still a
    // refusal.
    o.version89 = std::memcmp(p, "GIF89", 5) == 0;
    o.result = kFilterNotFormat;
    return o;
  }
  const uint8_t* screen;
  if (!r.Take(7, screen) || (screen[4] & 0x08)) {
    o.result = kFilterNotFormat;
    return o;
  }
  // The low three bits hold the depth less one: a packed byte of 0xF7 means a table is present
  // with 7 + 1 = 8 bits, or 256 colours.
  int globalBits = (screen[4] & 7) + 1;
  std::vector<RgbColour> global;
  progress.Report(9);
  if (screen[4] & 0x80) {
    if (!ReadColourTable(r, globalBits, global)) {
      o.result = kFilterNotFormat;
      return o;
    }
    out.palette = global;
    out.stretchMode = 3;
    progress.Report(18);
  }
  // Looks for the image separator; bytes that are no known introducer are stepped over one at a
  // time.
  for (;;) {
    uint8_t introducer;
    if (!r.Byte(introducer)) {
      o.result = kFilterNotFormat;
      return o;
    }
    if (introducer == '!') {
      uint8_t label;
      if (!r.Byte(label) || !SkipSubBlocks(r)) {
        o.result = kFilterNotFormat;
        return o;
      }
    } else if (introducer == ';') {
      o.result = kFilterNoMetafile;  // a trailer before any image
      return o;
    } else if (introducer == ',') {
      break;
    }
  }
  const uint8_t* d;
  if (!r.Take(9, d)) {
    o.result = kFilterNotFormat;
    return o;
  }
  Image im;
  // The first four descriptor bytes, the image's position on the screen, are not used: the bands
  // are placed from 0,0.
  im.width = GetLE16(d + 4);
  im.height = GetLE16(d + 6);
  im.interlaced = (d[8] & 0x40) != 0;
  int bits = globalBits;
  im.colours = global;
  if (d[8] & 0x80) {
    // A local table replaces the global one together with its depth, so bits and im.colours must
    // change as a pair.
    bits = (d[8] & 7) + 1;
    if (!ReadColourTable(r, bits, im.colours)) {
      o.result = kFilterNotFormat;
      return o;
    }
  }
  progress.Report(27);
  if (im.width == 0 || im.height == 0) {
    o.result = kFilterNotFormat;
    return o;
  }
  // Both sides are at most 65535, so the product fits in 32 bits. Exactly 4096 x 4096 is still
  // accepted.
  if (uint32_t(im.width) * uint32_t(im.height) > kGifMaxPixels) {
    o.result = kFilterNoMemory;
    return o;
  }
  im.bitCount = RoundedBitCount(bits);
  // Rows are rounded up to whole bytes and then to multiples of 4, as bitmaps require: 10 pixels
  // at 4 bits take 5 bytes, padded to 8.
  im.stride = ((uint32_t(im.bitCount) * uint32_t(im.width) + 7) / 8 + 3) & ~3u;
  out.stretchMode = 3;
  o.result = DecodeLzw(r, im, progress, out);
  if (o.result != kFilterOk) {
    // Bands finished before the failure are dropped, so a partial picture is not passed on.
    out.draws.clear();
    return o;
  }
  out.left = 0;
  out.top = 0;
  out.right = im.width;
  out.bottom = im.height;
  out.unitsPerInch = 72;
  return o;
}

}  // namespace filters
