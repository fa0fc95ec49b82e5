/*
 * Checks a Windows metafile's headers and walks its records to find the box they span. ReadWmf
 * copies the bytes behind any placeable header, then passes each record's parameter words to
 * Widen, which knows for each function where the coordinates stand and grows one shared Bounds.
 * Sizes and positions in the walk count 16-bit words, not bytes. Apart from a corrected size
 * field, the metafile is handed on as it was read.
 */
#include "wmf_bounds.h"

#include <algorithm>

namespace filters {
namespace {

struct Bounds {
  // The limits start at the opposite ends of the 16-bit range, so the first point replaces all
  // four of them.
  int32_t minX = 32767, minY = 32767, maxX = -32768, maxY = -32768;
  void Min(int32_t x, int32_t y) {
    minX = std::min(minX, x);
    minY = std::min(minY, y);
  }
  void Max(int32_t x, int32_t y) {
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  void Point(int32_t x, int32_t y) {
    Min(x, y);
    Max(x, y);
  }
};

// A record's parameter words; a word past the record's end reads as missing.
class Params {
 public:
  Params(const uint8_t* p, uint32_t count) : p_(p), count_(count) {}
  bool Has(uint32_t i) const { return i < count_; }
  // Words read as signed coordinates; Widen casts counts back to uint16_t, since 40000 would
  // otherwise come out as -25536. The index is not checked here, so Has must be asked first.
  int32_t operator[](uint32_t i) const { return static_cast<int16_t>(GetLE16(p_ + 2 * i)); }
  uint32_t Count() const { return count_; }

 private:
  const uint8_t* p_;
  uint32_t count_;
};

// Points (x = word x, y = word y); skipped when a word lies outside the record.
void Pt(Bounds& b, const Params& w, uint32_t x, uint32_t y) {
  if (w.Has(x) && w.Has(y)) b.Point(w[x], w[y]);
}
void MinPt(Bounds& b, const Params& w, uint32_t x, uint32_t y) {
  if (w.Has(x) && w.Has(y)) b.Min(w[x], w[y]);
}
void MaxPt(Bounds& b, const Params& w, uint32_t x, uint32_t y) {
  if (w.Has(x) && w.Has(y)) b.Max(w[x], w[y]);
}
// A box from an origin (x, y) and an extent (dx, dy).
void Extent(Bounds& b, const Params& w, uint32_t x, uint32_t y, uint32_t dx, uint32_t dy) {
  if (!(w.Has(x) && w.Has(y) && w.Has(dx) && w.Has(dy))) return;
  b.Min(w[x], w[y]);
  b.Max(w[x] + w[dx], w[y] + w[dy]);
}

void Widen(Bounds& b, uint16_t function, const Params& w) {
  switch (function) {
    case 0x0213: case 0x0214:
      Pt(b, w, 1, 0);
      break;
    // A point count, followed by x, y pairs; this order is the reverse of the y, x order in most
    // other cases.
    case 0x0324: case 0x0325: {
      if (!w.Has(0)) break;
      uint32_t n = static_cast<uint16_t>(w[0]);
      for (uint32_t i = 0; i < n && w.Has(2 + 2 * i); ++i) Pt(b, w, 1 + 2 * i, 2 + 2 * i);
      break;
    }
    case 0x0538: {
      if (!w.Has(0)) break;
      uint32_t polygons = static_cast<uint16_t>(w[0]);
      // Summed in 64 bits, as up to 65535 counts of 65535 do not fit in 32. With 2 polygons the
      // counts are words 1 and 2, and the points begin at word 3.
      uint64_t points = 0;
      for (uint32_t i = 0; i < polygons && w.Has(1 + i); ++i) points += static_cast<uint16_t>(w[1 + i]);
      uint32_t at = 1 + polygons;
      for (uint64_t i = 0; i < points && w.Has(at + 1); ++i, at += 2) Pt(b, w, at, at + 1);
      break;
    }
    // The high corner comes first, and y before x within each corner.
    case 0x0416: case 0x0418: case 0x041B:
      MaxPt(b, w, 1, 0);
      MinPt(b, w, 3, 2);
      break;
    case 0x061C:
      MaxPt(b, w, 3, 2);
      MinPt(b, w, 5, 4);
      break;
    case 0x041F:
      Pt(b, w, 3, 2);
      break;
    case 0x0521: {
      if (!w.Has(0)) break;
      // The string sits between its length and the position and is padded to whole words: 5
      // characters take 3 words, so y is word 4 and x is word 5.
      uint32_t n = (static_cast<uint16_t>(w[0]) + 1u) / 2;
      Pt(b, w, n + 2, n + 1);
      break;
    }
    case 0x061D:
      Extent(b, w, 5, 4, 3, 2);
      break;
    case 0x062F:
      MinPt(b, w, 2, 3);
      MaxPt(b, w, 4, 5);
      break;
    case 0x0817: case 0x081A: case 0x0830:
      MaxPt(b, w, 1, 0);
      MinPt(b, w, 3, 2);
      MaxPt(b, w, 5, 4);
      MinPt(b, w, 7, 6);
      break;
    case 0x0922:
      Extent(b, w, 6, 5, 4, 3);
      break;
    case 0x0940:
      Extent(b, w, 8, 7, 6, 5);
      break;
    case 0x0A32:
      Pt(b, w, 1, 0);
      // The rectangle in words 4 to 7 is read only when the options word is nonzero.
      if (w.Has(3) && w[3] != 0) {
        MinPt(b, w, 4, 5);
        MaxPt(b, w, 6, 7);
      }
      break;
    case 0x0B23: case 0x0B41: case 0x0F43:
      Extent(b, w, 10, 9, 8, 7);
      break;
    case 0x0D33:
      Pt(b, w, 8, 7);
      break;
    default:
      break;
  }
}

WmfOutcome Fail(FilterResult r) {
  WmfOutcome o;
  o.result = r;
  return o;
}

}  // namespace

WmfOutcome ReadWmf(const uint8_t* data, size_t size, const FilterProgress& progress) {
  if (size < 4) return Fail(kFilterReadError);
  size_t start = 0;
  bool placeable = GetLE32(data) == kPlaceableKey;
  if (placeable) {
    if (size < kPlaceableSize) return Fail(kFilterReadError);
    uint16_t sum = 0;
    // The checksum is the XOR of the first ten words and is stored in the eleventh.
    for (size_t i = 0; i < 10; ++i) sum ^= GetLE16(data + 2 * i);
    if (sum != GetLE16(data + 20)) return Fail(kFilterNotFormat);
    start = kPlaceableSize;
  }
  if (!progress.Report(-1)) return Fail(kFilterCancelled);
  WmfOutcome o;
  o.bits.assign(data + start, data + size);
  if (o.bits.size() < kMetafileHeaderSize) return Fail(kFilterReadError);
  uint8_t* h = o.bits.data();
  uint32_t headerWords = GetLE16(h + 2);
  uint32_t sizeWords = GetLE32(h + 6);
  uint32_t largest = GetLE32(h + 12);
  // A first, loose limit against the whole file, placeable header included; the exact check
  // against the copied bits follows once the size is settled.
  if (sizeWords < 9 || uint64_t{sizeWords} > size / 2) return Fail(kFilterReadError);
  if (placeable && size < kPlaceableSize + 2 * uint64_t{sizeWords}) {
    // The size counts the placeable header too.
    if (sizeWords < 9 + 11) return Fail(kFilterReadError);
    // 11 words are the 22 bytes of the placeable header. In a file of 122 bytes a size of 61 words
    // becomes 50, which is just what remains. The copy's header is patched too, so that it agrees
    // with the bits handed on.
    sizeWords -= 11;
    PutLE32(h + 6, sizeWords);
  }
  if (2 * uint64_t{sizeWords} > o.bits.size()) return Fail(kFilterReadError);
  if (headerWords < 9 || headerWords > sizeWords) return Fail(kFilterReadError);

  Bounds b;
  FilterResult result = kFilterOk;
  bool ended = false;
  for (uint32_t at = headerWords; !ended;) {
    // A report of -1 carries no position; it only gives the receiver a chance to cancel.
    if (!progress.Report(-1)) return Fail(kFilterCancelled);
    if (!progress.Report(static_cast<int>(uint64_t{at} * 100 / sizeWords))) return Fail(kFilterCancelled);
    if (uint64_t{at} + 3 > sizeWords) return Fail(kFilterReadError);
    const uint8_t* rec = h + 2 * size_t{at};
    uint32_t words = GetLE32(rec);
    uint16_t function = GetLE16(rec + 4);
    // Three words are the size and function alone. The minimum also keeps the walk moving forward
    // and words - 3 from wrapping.
    if (words < 3 || uint64_t{at} + words > sizeWords) return Fail(kFilterReadError);
    // A record above the header's stated maximum spoils the result, but the walk goes on to the
    // end record.
    if (words > largest) result = kFilterReadError;
    if (function == 0) {
      ended = true;
      break;
    }
    Widen(b, function, Params(rec + 6, words - 3));
    at += words;
  }
  // Fail returns a fresh outcome, which leaves the copied bits behind.
  if (result != kFilterOk) return Fail(result);
  o.left = static_cast<int16_t>(b.minX);
  o.top = static_cast<int16_t>(b.minY);
  o.right = static_cast<int16_t>(b.maxX);
  o.bottom = static_cast<int16_t>(b.maxY);
  // The larger of right and bottom is made to measure three inches: 3000 by 2400 gives 1000 units
  // per inch.
  o.unitsPerInch = static_cast<int16_t>(std::max(o.right, o.bottom) / 3);
  return o;
}

}  // namespace filters
