/*
 * Turns a packed bitmap of fixed size into one cropped 1-bit draw record, in two passes over the
 * same rows. The first pass only measures: it checks that each row unpacks to 72 bytes and finds
 * the used rows and byte columns. The second unpacks the used rows into a bottom-up bitmap and
 * finds how many blank pixels remain in the edge bytes. Those are cut off through the source
 * rectangle, not by shifting bits. A blank page succeeds with no draw record.
 */
#include "mac_decode.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace filters {
namespace {

// Looking at the outer runs alone can understate a margin but not overstate it, so cropping by
// these values loses no black pixel.
struct RowMeasure {
  int left = 0;    // blank bytes at the left, from the first run only
  int right = 0;   // the edge after the last non-blank byte, from the last run only
};

// Walks one packed row; false when its runs do not make exactly 72 bytes or data run out.
// With `unpacked` the row's bytes are written there too.
bool WalkRow(const uint8_t* data, size_t size, size_t& pos, RowMeasure& m, uint8_t* unpacked) {
  int total = 0;
  bool firstRun = true;
  int lastBlank = 0;
  while (total < kMacRowBytes) {
    if (pos >= size) return false;
    auto n = static_cast<int8_t>(data[pos++]);
    int count;
    int blankLeft, blankRight;
    if (n < 0) {
      // A repeat run: -71 gives 72 bytes, a whole row. -128 gives 129, which the length check
      // below refuses.
      count = 1 - n;
      if (pos >= size) return false;
      uint8_t v = data[pos++];
      if (total + count > kMacRowBytes) return false;
      if (unpacked) std::memset(unpacked + total, v, size_t(count));
      blankLeft = blankRight = v == 0 ? count : 0;
    } else {
      count = n + 1;
      if (size - pos < size_t(count) || total + count > kMacRowBytes) return false;
      if (unpacked) std::memcpy(unpacked + total, data + pos, size_t(count));
      blankLeft = data[pos] == 0 ? 1 : 0;
      blankRight = data[pos + size_t(count) - 1] == 0 ? 1 : 0;
      pos += size_t(count);
    }
    if (firstRun) m.left = blankLeft;
    firstRun = false;
    lastBlank = blankRight;
    total += count;
  }
  m.right = kMacRowBytes - lastBlank;
  return true;
}

int LeadingZeroBits(uint8_t b) {
  int n = 0;
  for (int bit = 7; bit >= 0 && !(b & (1 << bit)); --bit) ++n;
  return n;
}

int TrailingZeroBits(uint8_t b) {
  int n = 0;
  for (int bit = 0; bit < 8 && !(b & (1 << bit)); ++bit) ++n;
  return n;
}

void EmptyPicture(PictureRecords& out) {
  out = PictureRecords{};
  out.stretchMode = 1;
  out.unitsPerInch = 72;
}

}  // namespace

FilterResult DecodeMacPaint(const uint8_t* data, size_t size, const FilterProgress& progress,
                            PictureRecords& out) {
  out = PictureRecords{};
  // The limits are 1952 and 53072 bytes; the lower one also keeps the subtraction below from
  // wrapping.
  if (size < kMacMinFile || size > kMacMaxFile) return kFilterNotFormat;
  const uint8_t* rows = data + kMacHeaderSize;
  size_t rowsSize = size - kMacHeaderSize;

  int first = -1, after = 0, leftmost = kMacRowBytes, rightEdge = 0;
  size_t firstOffset = 0, pos = 0;
  for (int row = 0; row < kMacRows; ++row) {
    size_t start = pos;
    RowMeasure m;
    if (!WalkRow(rows, rowsSize, pos, m, nullptr)) return kFilterNotFormat;
    // A row counts as blank only when a single zero run fills it. Blank rows between used ones
    // stay in the picture.
    if (m.left < kMacRowBytes) {
      if (first < 0) {
        first = row;
        firstOffset = start;
      }
      after = row + 1;
      leftmost = std::min(leftmost, m.left);
      rightEdge = std::max(rightEdge, m.right);
    }
    if ((row + 1) % 24 == 0 && !progress.Report(1)) return kFilterCancelled;
  }

  // Blank rows split into several runs end up here: zero runs of 40 and 32 bytes give left 40 and
  // right 40.
  if (first < 0 || rightEdge <= leftmost) {
    EmptyPicture(out);
    if (!progress.Report(50)) return kFilterCancelled;
    return kFilterOk;
  }

  int count = after - first;
  int widthBytes = rightEdge - leftmost;
  // Bitmap rows are padded to four bytes, so 10 bytes take 12.
  uint32_t stride = (uint32_t(widthBytes) + 3) & ~3u;
  DibDraw d;
  d.width = widthBytes * 8;
  d.height = count;
  d.bitCount = 1;
  d.stride = stride;
  d.pixelsPerMetre = 2835;
  d.colours = {{255, 255, 255}, {0, 0, 0}};
  d.bits.assign(size_t(count) * stride, 0);
  int leading = 7, trailing = 7;
  uint8_t unpacked[kMacRowBytes];
  pos = firstOffset;
  // 720 rows report one step every 16 rows, 45 in all; 10 rows report 4 steps each.
  int every = count > 45 ? count / 45 : 1;
  int step = count > 45 ? 1 : 45 / count;
  for (int i = 0; i < count; ++i) {
    RowMeasure m;
    if (!WalkRow(rows, rowsSize, pos, m, unpacked)) return kFilterNotFormat;
    std::memcpy(&d.bits[size_t(count - 1 - i) * stride], unpacked + leftmost, size_t(widthBytes));
    leading = std::min(leading, LeadingZeroBits(unpacked[leftmost]));
    trailing = std::min(trailing, TrailingZeroBits(unpacked[rightEdge - 1]));
    if ((i + 1) % every == 0 && !progress.Report(step)) return kFilterCancelled;
  }
  // For example, 10 bytes are 80 pixels; 3 leading and 2 trailing blanks leave 75. One blank byte
  // column gives 8 - 7 - 7, which is negative.
  int w = d.width - trailing - leading;
  if (w <= 0) {
    EmptyPicture(out);
    if (!progress.Report(50)) return kFilterCancelled;
    return kFilterOk;
  }
  d.destX = 0;
  d.destY = 0;
  d.destWidth = w;
  d.destHeight = count;
  d.srcX = leading;
  d.srcY = 0;
  d.srcWidth = w;
  d.srcHeight = count;
  d.rop = kRopSrcCopy;
  out.stretchMode = 1;
  out.draws.push_back(std::move(d));
  out.left = 0;
  out.top = 0;
  out.right = w;
  out.bottom = count;
  out.unitsPerInch = 72;
  return kFilterOk;
}

}  // namespace filters
