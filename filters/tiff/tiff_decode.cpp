/*
 * Turns the first image of a TIFF file into a stack of bottom-up bitmap draws. DecodeTiff reads
 * the directories and checks the first one before it sizes any buffer from it. It then pulls rows
 * one at a time through a closure that decodes the next strip when the current one is used up, and
 * packs them into bands. Strips and bands may differ in height, because the closure keeps its
 * place between bands. A cancel or a bad strip drops the bands already made.
 */
#include "tiff_decode.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "tiff_directory.h"
#include "tiff_fax.h"

namespace filters {
namespace {

// The data of one strip: from its offset to its byte count, or to the file's end when
// no count was given.
bool StripData(const TiffDirectory& d, const uint8_t* data, size_t size, uint32_t index,
               const uint8_t*& p, size_t& n) {
  if (index >= d.stripOffsets.size()) return false;
  size_t at = d.stripOffsets[index];
  // An offset equal to the size passes with no bytes, and a count that runs past the file is cut
  // to what is there.
  if (at > size) return false;
  n = size - at;
  if (index < d.stripByteCounts.size() && d.stripByteCounts[index] != 0)
    n = std::min<size_t>(n, d.stripByteCounts[index]);
  p = data + at;
  return true;
}

// TIFF LZW: most significant bit first, 9 to 12 bits, the width grows one code early.
bool DecodeLzw(const uint8_t* p, size_t n, std::vector<uint8_t>& out, size_t want) {
  constexpr int kClear = 256, kEnd = 257, kMax = 4096;
  std::vector<uint16_t> prefix(kMax);
  std::vector<uint8_t> suffix(kMax), stack(kMax + 1);
  for (int i = 0; i < 256; ++i) suffix[size_t(i)] = uint8_t(i);
  int next = 258, width = 9, prev = -1;
  uint32_t buffer = 0;
  int count = 0;
  size_t pos = 0;
  while (out.size() < want) {
    while (count < width) {
      if (pos >= n) return true;  // data end without the end code
      buffer = (buffer << 8) | p[pos++];
      count += 8;
    }
    // Bits already used stay in the buffer above `count`; the mask removes them.
    int code = int((buffer >> (count - width)) & ((1u << width) - 1));
    count -= width;
    if (code == kClear) {
      next = 258;
      width = 9;
      prev = -1;
      continue;
    }
    if (code == kEnd) return true;
    // A code equal to `next` isn't stored yet: it stands for the previous string plus that
    // string's own first byte. After 65, code 258 gives 65, 65. With no previous code it has no
    // meaning.
    if (code > next || (code == next && prev < 0)) return false;
    int c = code == next ? prev : code;
    size_t k = 0;
    // An entry's prefix is always a lower code than its own, so the walk ends at a plain byte. It
    // yields the string backwards, hence the reverse below.
    for (; c >= 258; c = prefix[size_t(c)]) stack[k++] = suffix[size_t(c)];
    stack[k++] = uint8_t(c);
    std::reverse(stack.begin(), stack.begin() + std::ptrdiff_t(k));
    if (code == next) stack[k++] = stack[0];
    out.insert(out.end(), stack.begin(), stack.begin() + std::ptrdiff_t(k));
    // A full table stays as it is until the next clear code.
    if (prev >= 0 && next < kMax) {
      prefix[size_t(next)] = uint16_t(prev);
      suffix[size_t(next)] = stack[0];
      ++next;
    }
    // Storing entry 510 makes `next` 511, and from then on codes are read with 10 bits.
    if (next >= (1 << width) - 1 && width < 12) ++width;
    prev = code;
  }
  return true;
}

// PackBits with runs cut at each row's end.
bool DecodePackBits(const uint8_t* p, size_t n, std::vector<uint8_t>& out, size_t rowSize, size_t rows) {
  size_t pos = 0;
  for (size_t r = 0; r < rows; ++r) {
    size_t filled = 0;
    while (filled < rowSize) {
      if (pos >= n) return false;
      auto c = static_cast<int8_t>(p[pos++]);
      if (c == -128) continue;
      // A negative byte repeats the next one: -2 gives 3 copies. Otherwise literal bytes follow: 4
      // means 5 of them.
      size_t run = c < 0 ? size_t(1 - c) : size_t(c) + 1;
      size_t take = std::min(run, rowSize - filled);
      if (c < 0) {
        if (pos >= n) return false;
        out.insert(out.end(), take, p[pos++]);
      } else {
        if (n - pos < run) return false;
        out.insert(out.end(), p + pos, p + pos + take);
        // Moves past the whole run, even when the row took only part of it, so the next control
        // byte is found.
        pos += run;
      }
      filled += take;
    }
  }
  return true;
}

// One plane's rows of a strip, `rowSize` bytes each: false when the data end early or are bad.
bool DecodeStrip(const TiffDirectory& d, const uint8_t* data, size_t size, uint32_t index,
                 size_t rowSize, size_t rows, int pixelBytes, std::vector<uint8_t>& out) {
  const uint8_t* p;
  size_t n;
  if (!StripData(d, data, size, index, p, n)) return false;
  size_t want = rowSize * rows;
  out.clear();
  switch (d.compression[0]) {
    case 1:
      if (n < want) return false;
      out.assign(p, p + want);
      break;
    case 5:
      // DecodeLzw also returns true when the data stop early, and its last string may overshoot,
      // so the length is checked and then trimmed.
      if (!DecodeLzw(p, n, out, want) || out.size() < want) return false;
      out.resize(want);
      // Each byte was stored as the difference from the one a pixel earlier, so sums run left to
      // right over bytes already restored: 10, 5, 5 becomes 10, 15, 20 with one byte per pixel.
      if (d.predictor == 2)
        for (size_t r = 0; r < rows; ++r)
          for (size_t i = size_t(pixelBytes); i < rowSize; ++i)
            out[r * rowSize + i] = uint8_t(out[r * rowSize + i] + out[r * rowSize + i - size_t(pixelBytes)]);
      break;
    case 32773:
      if (!DecodePackBits(p, n, out, rowSize, rows)) return false;
      break;
    case 2:
      if (!DecodeModifiedHuffman(p, n, d.width, rows, rowSize, out)) return false;
      break;
    default:
      return false;
  }
  return true;
}

bool Supported(const TiffDirectory& d) {
  if (!d.hasWidth || !d.hasLength || d.width == 0 || d.length == 0) return false;
  uint16_t c = d.compression[0];
  // Modified Huffman runs only make sense of one bilevel sample.
  if (c != 1 && c != 2 && c != 5 && c != 32773) return false;
  if (c == 2 && d.kind != 0) return false;
  // The decoder reads only the first entry of these arrays, so the three must agree.
  if (d.bits[0] != d.bits[1] || d.bits[1] != d.bits[2]) return false;
  if (d.compression[0] != d.compression[1] || d.compression[1] != d.compression[2]) return false;
  switch (d.kind) {
    case 0: return true;
    case 1: return d.bits[0] == 4 || d.bits[0] == 8;
    case 2: return d.samples == 3 && d.bits[0] == 8;
    // The map holds 3 values per colour, 48 at 4 bits and 768 at 8; ColourTable reads that many
    // unchecked.
    case 3: return (d.bits[0] == 4 || d.bits[0] == 8) && d.colourMap.size() >= 3u << d.bits[0];
    default: return false;
  }
}

std::vector<RgbColour> ColourTable(const TiffDirectory& d) {
  std::vector<RgbColour> t;
  int bits = d.bits[0];
  size_t n = size_t{1} << bits;
  if (d.kind == 0) {
    RgbColour white{255, 255, 255}, black{0, 0, 0};
    t = d.photometric == 0 ? std::vector<RgbColour>{white, black} : std::vector<RgbColour>{black, white};
  } else if (d.kind == 1) {
    for (size_t i = 0; i < n; ++i) {
      // Spreads 4-bit greys up to full white: 1 gives 31, 7 gives 127 and 15 gives 255.
      int g = bits == 4 ? (i == 0 ? 0 : int(255 * (i + 1) / 16)) : int(i);
      if (d.photometric == 0) g = 255 - g;
      t.push_back({uint8_t(g), uint8_t(g), uint8_t(g)});
    }
  } else if (d.kind == 3) {
    // The shift is the number of bits the largest entry uses in its high byte, so maps of smaller
    // range keep their brightness: 65535 is shifted by 8, 4095 by 4 and 255 not at all.
    uint16_t largest = *std::max_element(d.colourMap.begin(), d.colourMap.begin() + std::ptrdiff_t(3 * n));
    int shift = 0;
    for (int b = 8; b >= 1; --b)
      if ((largest >> 8) & (1 << (b - 1))) {
        shift = b;
        break;
      }
    // The map stores all the reds, then all the greens, then all the blues.
    for (size_t i = 0; i < n; ++i)
      t.push_back({uint8_t(d.colourMap[i] >> shift), uint8_t(d.colourMap[n + i] >> shift),
                   uint8_t(d.colourMap[2 * n + i] >> shift)});
  }
  return t;
}

int16_t UnitsPerInch(const TiffDirectory& d) {
  uint16_t unit = d.resolutionUnit ? d.resolutionUnit : 2;
  if (d.xResolution == 0 || d.yResolution == 0 || unit == 1) return 72;
  if (unit == 2) return int16_t(d.xResolution);
  // Converts from pixels per centimetre: 100 becomes 254.
  return int16_t(uint64_t{d.xResolution} * 254 / 100);
}

}  // namespace

FilterResult DecodeTiff(const uint8_t* data, size_t size, const FilterProgress& progress,
                        PictureRecords& out) {
  out = PictureRecords{};
  TiffFile file;
  FilterResult r = ReadTiffDirectories(data, size, file);
  if (r != kFilterOk) return r;
  if (file.directories.empty() || !Supported(file.directories[0])) return kFilterBadDirectory;
  const TiffDirectory& d = file.directories[0];
  // The product is taken in 64 bits, since two 32-bit sizes could wrap round and pass the limit.
  if (uint64_t{d.width} * d.length > kTiffMaxPixels) return kFilterNoMemory;

  const bool planar = d.kind == 2 && d.planar == 2;
  const int samples = d.kind == 2 ? 3 : 1;
  const uint16_t bitCount = uint16_t(samples * d.bits[0]);
  // Rows are rounded up to whole bytes, then to 4 for the bitmap: 10 pixels at 1 bit take 2 bytes
  // and a stride of 4.
  const size_t rowSize = (size_t{bitCount} * d.width + 7) / 8;
  const size_t planeRow = planar ? d.width : rowSize;
  const uint32_t stride = uint32_t((rowSize + 3) & ~size_t{3});
  std::vector<RgbColour> colours = ColourTable(d);
  if (d.kind == 1 || d.kind == 3) {
    out.palette = colours;
    out.stretchMode = 3;
  }
  // For LZW the first height from 16 to 48 that divides the strip is used, so strips end where
  // bands do: 40 rows per strip give bands of 20. With no such height it stays 16.
  uint32_t band = 16;
  if (d.compression[0] == 5)
    for (uint32_t h = 16; h <= 48; ++h)
      if (d.rowsPerStrip % h == 0) {
        band = h;
        break;
      }

  // Rows come from the strips in order; each strip is decoded when its first row is needed.
  std::vector<uint8_t> strip, planes[3];
  uint32_t stripIndex = 0, stripRow = 0, stripRows = 0;
  // Must be called once per row from the top, as the strip position lives outside it. Both
  // counters start at 0, which makes the first call load a strip.
  auto nextRow = [&](uint8_t* row) -> bool {
    if (stripRow == stripRows) {
      if (stripIndex >= d.strips) return false;
      // The last strip may be shorter: 50 rows in strips of 20 leave 10.
      stripRows = std::min(d.rowsPerStrip, d.length - stripIndex * d.rowsPerStrip);
      stripRow = 0;
      if (planar) {
        // Strips are stored plane by plane: with 4 strips per plane, strip 2 of the second plane
        // has index 6.
        for (uint32_t p = 0; p < 3; ++p)
          if (!DecodeStrip(d, data, size, p * d.strips + stripIndex, planeRow, stripRows, 1, planes[p]))
            return false;
      } else if (!DecodeStrip(d, data, size, stripIndex, rowSize, stripRows, samples, strip)) {
        return false;
      }
      ++stripIndex;
    }
    if (planar) {
      for (uint32_t x = 0; x < d.width; ++x)
        for (int s = 0; s < 3; ++s) row[3 * x + size_t(s)] = planes[s][size_t(stripRow) * planeRow + x];
    } else {
      std::memcpy(row, &strip[size_t(stripRow) * rowSize], rowSize);
    }
    // The bitmap wants blue first, while the file's samples come red first.
    if (d.kind == 2)
      for (uint32_t x = 0; x < d.width; ++x) std::swap(row[3 * x], row[3 * x + 2]);
    ++stripRow;
    return true;
  };

  std::vector<uint8_t> row(rowSize);
  for (uint32_t top = 0; top < d.length; top += band) {
    if (!progress.Report(int(uint64_t{top} * 100 / d.length))) {
      out.draws.clear();
      return kFilterCancelled;
    }
    uint32_t rows = std::min(band, d.length - top);
    DibDraw draw;
    draw.width = int32_t(d.width);
    draw.height = int32_t(rows);
    draw.bitCount = bitCount;
    draw.stride = stride;
    draw.colours = colours;
    draw.bits.assign(size_t(rows) * stride, 0);
    for (uint32_t i = 0; i < rows; ++i) {
      if (!nextRow(row.data())) {
        out.draws.clear();
        return kFilterReadError;
      }
      // The band's first row goes last in the buffer. The padding after each row keeps the zeros
      // from the assign.
      std::memcpy(&draw.bits[size_t(rows - 1 - i) * stride], row.data(), rowSize);
    }
    draw.destX = 0;
    draw.destY = int32_t(top);
    draw.destWidth = draw.srcWidth = int32_t(d.width);
    draw.destHeight = draw.srcHeight = int32_t(rows);
    // With an and, white pixels of a bilevel image leave the page as it was and black ones cover
    // it.
    draw.rop = bitCount == 1 ? kRopSrcAnd : kRopSrcCopy;
    out.draws.push_back(std::move(draw));
  }
  out.left = 0;
  out.top = 0;
  // The edges are inclusive, so a width of 100 gives 99.
  out.right = int32_t(d.width) - 1;
  out.bottom = int32_t(d.length) - 1;
  out.unitsPerInch = UnitsPerInch(d);
  return kFilterOk;
}

}  // namespace filters
