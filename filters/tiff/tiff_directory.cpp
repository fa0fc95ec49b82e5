/*
 * Walks the linked chain of image directories in a TIFF file and turns each one into a
 * TiffDirectory. ReadTiffDirectories checks where an entry's values lie, Values widens them to
 * 32-bit numbers in the file's byte order, and Apply files them under their tag. Complete then
 * runs once per directory, after its last entry, because the strip count and kind depend on
 * several fields that may come in varied order. The low-level readers do no bounds checks of their
 * own and rely on those made in ReadTiffDirectories.
 */
#include "tiff_directory.h"

#include <algorithm>
#include <set>

namespace filters {
namespace {

constexpr size_t kMaxDirectories = 4096;

struct Bytes {
  const uint8_t* data;
  size_t size;
  bool big;
  uint16_t U16(size_t at) const {
    return big ? uint16_t(data[at] << 8 | data[at + 1]) : GetLE16(data + at);
  }
  uint32_t U32(size_t at) const {
    return big ? uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 | data[at + 3]
               : GetLE32(data + at);
  }
};

// Bytes per value; 0 marks a type that is not handled, which makes the caller reject the whole
// file.
size_t TypeSize(uint16_t type) {
  switch (type) {
    case 1: case 2: return 1;
    case 3: return 2;
    case 4: return 4;
    case 5: return 8;
    default: return 0;
  }
}

// An entry's values as 32-bit numbers (rationals as numerator / denominator).
std::vector<uint32_t> Values(const Bytes& b, uint16_t type, uint32_t count, size_t at) {
  std::vector<uint32_t> v;
  v.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    switch (type) {
      case 1: case 2: v.push_back(b.data[at + i]); break;
      case 3: v.push_back(b.U16(at + 2 * size_t(i))); break;
      case 4: v.push_back(b.U32(at + 4 * size_t(i))); break;
      default: {
        // Rationals keep only the whole part, so 3001/10 becomes 300; a zero denominator gives 0
        // instead of a division by zero.
        uint32_t num = b.U32(at + 8 * size_t(i)), den = b.U32(at + 8 * size_t(i) + 4);
        v.push_back(den ? num / den : 0);
      }
    }
  }
  return v;
}

void ThreeOf(const std::vector<uint32_t>& v, uint16_t out[3]) {
  if (v.empty()) return;
  // With any count other than three, the first value stands for all three channels: {8} and {8, 4}
  // both give 8, 8, 8.
  for (int i = 0; i < 3; ++i) out[i] = uint16_t(v.size() == 3 ? v[size_t(i)] : v[0]);
}

void Apply(TiffDirectory& d, uint16_t tag, const std::vector<uint32_t>& v) {
  uint32_t first = v.empty() ? 0 : v[0];
  switch (tag) {
    case 254: d.subfileType = first; break;
    case 255: d.subfileType = first - 1; break;
    case 256: d.width = first; d.hasWidth = !v.empty(); break;
    case 257: d.length = first; d.hasLength = !v.empty(); break;
    case 258: ThreeOf(v, d.bits); break;
    case 259: ThreeOf(v, d.compression); break;
    case 262: d.photometric = uint16_t(first); break;
    case 266: d.fillOrder = uint16_t(first); break;
    case 273: case 32768: d.stripOffsets = v; break;
    case 277: d.samples = uint16_t(first); break;
    case 278: d.rowsPerStrip = first; break;
    case 279: d.stripByteCounts = v; break;
    case 282: d.xResolution = first; break;
    case 283: d.yResolution = first; break;
    case 284: d.planar = uint16_t(first); break;
    case 296: d.resolutionUnit = uint16_t(first); break;
    case 317: d.predictor = uint16_t(first); break;
    case 320:
      d.colourMap.assign(v.begin(), v.end());
      break;
    default: break;
  }
}

void Complete(TiffDirectory& d) {
  if (d.stripOffsets.empty()) {
    // Without offsets the pixels are taken as one strip that begins right behind the 8-byte file
    // header.
    d.stripOffsets = {8};
    d.rowsPerStrip = d.length;
  }
  if (d.rowsPerStrip == 0 || d.rowsPerStrip > d.length) d.rowsPerStrip = d.length;
  // Rounded up so that a short last strip counts: 100 rows at 32 per strip give 131 / 32 = 4. A
  // zero length leaves rowsPerStrip at 0 and must not reach the division.
  d.strips = d.rowsPerStrip ? (d.length + d.rowsPerStrip - 1) / d.rowsPerStrip : 0;
  if (d.samples == 1) {
    if (d.bits[0] == 1) d.kind = 0;
    else if (d.photometric == 0 || d.photometric == 1) d.kind = 1;
    else if (d.photometric == 3) d.kind = 3;
    else d.kind = 5;
  } else {
    d.kind = 2;
  }
}

}  // namespace

FilterResult ReadTiffDirectories(const uint8_t* data, size_t size, TiffFile& out) {
  out = TiffFile{};
  if (size < 8 || (data[1] != 'I' && data[1] != 'M')) return kFilterNotFormat;
  Bytes b{data, size, data[1] == 'M'};
  out.bigEndian = b.big;
  uint32_t offset = b.U32(4);
  // Offsets already visited, so that a chain that points back to itself ends. A chain that stops
  // here still returns kFilterOk, even with no directory read, so callers must check for an empty
  // list.
  std::set<uint32_t> seen;
  size_t firstStart = 0, firstEnd = 0;
  while (out.directories.size() < kMaxDirectories) {
    if (offset == 0 || uint64_t{offset} + 2 > size || !seen.insert(offset).second) break;
    if (!out.directories.empty() && offset >= firstStart && offset < firstEnd) break;
    uint16_t count = b.U16(offset);
    if (count == 0) break;
    size_t entries = size_t{offset} + 2;
    if (uint64_t{entries} + 12 * uint64_t{count} + 4 > size) return kFilterReadError;
    if (out.directories.empty()) {
      firstStart = offset;
      firstEnd = entries + 12 * size_t{count};
    }
    TiffDirectory d;
    for (uint16_t i = 0; i < count; ++i) {
      size_t e = entries + 12 * size_t{i};
      uint16_t tag = b.U16(e), type = b.U16(e + 2);
      uint32_t n = b.U32(e + 4);
      size_t unit = TypeSize(type);
      // The 32 KB limit is tested in 64 bits before total is formed, and it also bounds what
      // Values reserves.
      if (unit == 0 || uint64_t{n} * unit >= 32768) return kFilterNotFormat;
      size_t total = unit * n, at = e + 8;
      // Up to 4 bytes sit in the entry itself: two 16-bit values are read in place, three take 6
      // bytes and are found through the offset.
      if (total > 4) {
        at = b.U32(e + 8);
        if (at > size || size - at < total) return kFilterReadError;
      }
      Apply(d, tag, Values(b, type, n, at));
    }
    Complete(d);
    out.directories.push_back(std::move(d));
    offset = b.U32(entries + 12 * size_t{count});
  }
  return kFilterOk;
}

}  // namespace filters
