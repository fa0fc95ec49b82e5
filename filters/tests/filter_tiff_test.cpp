// The TIFF reader's core: ImageMagick's TIFF files of every kind it decodes drawn with
// ImageMagick's pixels, hand-made directories for the checks, and broken files.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "picture_compose.h"
#include "tiff_decode.h"

namespace filters {
namespace {

// Decodes TIFF files held in memory with DecodeTiff and checks the list of bitmap draws it
// produces. Fixture files are composed back into RGB and compared byte for byte with a stored
// decode, while HandTiff and Grey build small files whose single entries can be changed to provoke
// one particular result. PictureRecords is often reused between calls in a test, so a decode must
// not depend on what the previous one left there. Failed and cancelled decodes are expected to
// leave no draws.
FilterResult Tiff(const std::vector<uint8_t>& b, PictureRecords& p) {
  return DecodeTiff(b.data(), b.size(), FilterProgress{}, p);
}

TEST(TiffReader, DrawsImageMagicksPixels) {
  for (const char* name : {"none", "lzw", "predictor", "packbits", "planar", "strips", "motorola",
                           "palette4", "palette8", "grey8", "grey_white_zero", "black_white",
                           "black_white_zero", "centimetres", "two_directories"}) {
    SCOPED_TRACE(name);
    auto bytes = ReadFixture(std::string(name) + ".tif");
    ASSERT_FALSE(bytes.empty());
    PictureRecords p;
    ASSERT_EQ(Tiff(bytes, p), kFilterOk);
    EXPECT_EQ(p.left, 0);
    EXPECT_EQ(p.top, 0);
    // The box names the last pixel, not the size: these images are 29 x 37, so right is 28 and
    // bottom is 36.
    EXPECT_EQ(p.right, 28);
    EXPECT_EQ(p.bottom, 36);
    EXPECT_EQ(ComposeRgb(p, 29, 37), ReadFixture(std::string(name) + ".rgb"));
  }
}

TEST(TiffReader, FaxRunsDrawLibtiffsPixels) {
  auto bytes = ReadFixture("fax.tif");
  ASSERT_FALSE(bytes.empty());
  PictureRecords p;
  ASSERT_EQ(Tiff(bytes, p), kFilterOk);
  EXPECT_EQ(p.right, 2599);
  EXPECT_EQ(p.bottom, 132);
  // With an AND, white source pixels leave the destination as it was and only the dark ones show.
  for (const DibDraw& d : p.draws) EXPECT_EQ(d.rop, kRopSrcAnd);
  EXPECT_EQ(ComposeRgb(p, 2600, 133), ReadFixture("fax.rgb"));
  // Cut or damaged data: a run past the row's end, an unknown code, data ending early.
  for (size_t n = 8; n < bytes.size(); n += 97) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
    EXPECT_NE(Tiff(cut, p), kFilterOk) << n;
  }
  auto damaged = bytes;
  // The damage hits the coded data and not the directory, hence a read error rather than a bad
  // directory.
  std::fill(damaged.begin() + 8, damaged.begin() + 40, uint8_t(0));  // zero bits are no code
  EXPECT_EQ(Tiff(damaged, p), kFilterReadError);
  EXPECT_TRUE(p.draws.empty());
}

TEST(TiffReader, BandsBitCountsAndResolution) {
  // 37 rows in bands of 16 leave a last band of 5. The LZW file needs a band height that divides
  // 37, which is prime, so 16 cannot serve and the whole image is one band. 762 is 300 per
  // centimetre converted at 2.54 centimetres to the inch.
  struct Case {
    const char* name;
    std::vector<int32_t> bands;
    uint16_t bitCount;
    int16_t unitsPerInch;
  } cases[] = {
      {"none", {16, 16, 5}, 24, 72},      {"lzw", {37}, 24, 72},  // LZW: a band that divides 37 rows
      {"strips", {16, 16, 5}, 24, 72},    {"palette4", {16, 16, 5}, 4, 72},
      {"black_white", {16, 16, 5}, 1, 72},    {"centimetres", {16, 16, 5}, 24, 762},
  };
  for (const Case& c : cases) {
    PictureRecords p;
    ASSERT_EQ(Tiff(ReadFixture(std::string(c.name) + ".tif"), p), kFilterOk) << c.name;
    std::vector<int32_t> bands;
    for (const DibDraw& d : p.draws) {
      bands.push_back(d.height);
      EXPECT_EQ(d.bitCount, c.bitCount) << c.name;
      EXPECT_EQ(d.rop, c.bitCount == 1 ? kRopSrcAnd : kRopSrcCopy) << c.name;
    }
    // Comparing the whole list checks the number of bands and their order as well as their
    // heights.
    EXPECT_EQ(bands, c.bands) << c.name;
    EXPECT_EQ(p.unitsPerInch, c.unitsPerInch) << c.name;
  }
}

TEST(TiffReader, FourBitGreyUsesItsRamp) {
  PictureRecords p;
  ASSERT_EQ(Tiff(ReadFixture("grey4.tif"), p), kFilterOk);
  ASSERT_FALSE(p.draws.empty());
  const auto& table = p.draws[0].colours;
  ASSERT_EQ(table.size(), 16u);
  // Above level 0 the ramp is 16 * i + 15, so level 1 is 31 and not the 17 of an even spread.
  const uint8_t ramp[] = {0, 31, 47, 63, 79, 95, 111, 127, 143, 159, 175, 191, 207, 223, 239, 255};
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(table[i].red, ramp[i]) << i;
  EXPECT_EQ(p.palette.size(), 16u);
  EXPECT_EQ(p.stretchMode, 3);
  // Each pixel is the ramp's grey of ImageMagick's level.
  auto oracle = ReadFixture("grey4.rgb");
  auto drawn = ComposeRgb(p, 29, 37);
  ASSERT_EQ(drawn.size(), oracle.size());
  // The stored decode spreads 16 levels evenly as multiples of 17, so dividing gives the level
  // back: 34 / 17 = 2, which the ramp draws as 47.
  for (size_t i = 0; i < oracle.size(); ++i) ASSERT_EQ(drawn[i], ramp[oracle[i] / 17]) << i;
}

// A little-endian TIFF with one strip of uncompressed data after its directories.
struct Entry {
  // One 12-byte directory entry. Type 3 is a 16-bit value and type 4 a 32-bit one; value holds the
  // number itself when it fits in four bytes.
  uint16_t tag, type;
  uint32_t count, value;
};

// Lays out the 8-byte header, the first directory, the optional second one and then the pixels,
// which both directories share. The lists are taken by value, so filling in offsets leaves the
// caller's entries unchanged and reusable.
std::vector<uint8_t> HandTiff(std::vector<Entry> entries, const std::vector<uint8_t>& pixels,
                              std::vector<Entry> second = {}) {
  std::vector<uint8_t> f = {'I', 'I', 42, 0, 8, 0, 0, 0};
  auto put16 = [&](uint16_t v) { f.insert(f.end(), {uint8_t(v), uint8_t(v >> 8)}); };
  auto put32 = [&](uint32_t v) { put16(uint16_t(v)); put16(uint16_t(v >> 16)); };
  size_t firstSize = 2 + 12 * entries.size() + 4;
  // A directory is a 2-byte count, 12 bytes per entry and a 4-byte next offset. Six entries take
  // 78 bytes, so the pixels start at 86, or at 164 when a second directory of six follows.
  size_t secondAt = 8 + firstSize, dataAt = secondAt + (second.empty() ? 0 : 2 + 12 * second.size() + 4);
  auto directory = [&](std::vector<Entry>& list, uint32_t next) {
    put16(uint16_t(list.size()));
    for (Entry& e : list) {
      // The caller cannot know where the strip will land, so a strip offset of 0 is replaced here.
      if (e.tag == 273 && e.value == 0) e.value = uint32_t(dataAt);
      put16(e.tag);
      put16(e.type);
      put32(e.count);
      // In little-endian order the low half comes first, so a 16-bit value lands in the first two
      // bytes of the field, where TIFF expects it.
      put32(e.value);
    }
    put32(next);
  };
  directory(entries, second.empty() ? 0 : uint32_t(secondAt));
  if (!second.empty()) directory(second, 0);
  f.insert(f.end(), pixels.begin(), pixels.end());
  return f;
}

// Tests rely on the order and number of these entries: width is first, bits per sample is at index
// 2, and there are six in all. Compression is left out, and the reader then takes the strip as
// uncompressed.
std::vector<Entry> Grey(uint32_t w, uint32_t h, uint16_t bits, uint16_t photometric) {
  return {{256, 4, 1, w}, {257, 4, 1, h}, {258, 3, 1, bits}, {262, 3, 1, photometric},
          {273, 4, 1, 0}, {277, 3, 1, 1}};
}

TEST(TiffReader, ChecksTheFirstImage) {
  PictureRecords p;
  auto ok = Grey(4, 2, 8, 1);
  ASSERT_EQ(Tiff(HandTiff(ok, std::vector<uint8_t>(8, 7)), p), kFilterOk);
  struct Case {
    const char* name;
    Entry change;
  } refused[] = {
      {"JPEG", {259, 3, 1, 6}},         {"two-dimensional fax", {259, 3, 1, 3}},
      {"two samples", {277, 3, 1, 2}},  {"palette without a map", {262, 3, 1, 3}},
      {"greyscale of 2 bits", {258, 3, 1, 2}}, {"other photometric", {262, 3, 1, 5}},
      {"fax runs of greys", {259, 3, 1, 2}},
  };
  for (const Case& c : refused) {
    auto e = ok;
    bool replaced = false;
    for (Entry& x : e)
      if (x.tag == c.change.tag) x = c.change, replaced = true;
    // Grey has no compression entry, so the compression cases are appended instead of replaced.
    if (!replaced) e.push_back(c.change);
    // 16 bytes are enough even for two samples per pixel (4 x 2 x 2), so a refusal comes from the
    // directory and not from a short strip.
    EXPECT_EQ(Tiff(HandTiff(e, std::vector<uint8_t>(16, 7)), p), kFilterBadDirectory) << c.name;
  }
  // ImageMagick's JPEG files carry their tables in an entry of the undefined field type.
  EXPECT_EQ(Tiff(ReadFixture("jpeg.tif"), p), kFilterNotFormat);
  auto noWidth = ok;
  noWidth.erase(noWidth.begin());
  EXPECT_EQ(Tiff(HandTiff(noWidth, std::vector<uint8_t>(8, 7)), p), kFilterBadDirectory);
}

TEST(TiffReader, BoxResolutionAndByteOrder) {
  PictureRecords p;
  auto e = Grey(100, 50, 8, 1);
  ASSERT_EQ(Tiff(HandTiff(e, std::vector<uint8_t>(5000, 1)), p), kFilterOk);
  EXPECT_EQ(p.right, 99);
  EXPECT_EQ(p.bottom, 49);
  auto bytes = HandTiff(e, std::vector<uint8_t>(5000, 1));
  bytes[2] = 7;  // the version word is not checked
  EXPECT_EQ(Tiff(bytes, p), kFilterOk);
  // The first byte stays 'I', so this shows that the second byte of the order mark is checked too.
  for (uint8_t second : {uint8_t('X'), uint8_t(0)}) {
    bytes[1] = second;
    EXPECT_EQ(Tiff(bytes, p), kFilterNotFormat);
  }
}

TEST(TiffReader, ADamagedLaterDirectoryFailsTheImport) {
  PictureRecords p;
  auto first = Grey(4, 2, 8, 1);
  // Control case: with a sound second directory the file imports, so the failures below come from
  // the one entry changed in it.
  EXPECT_EQ(Tiff(HandTiff(first, std::vector<uint8_t>(8, 7), Grey(4, 2, 8, 1)), p), kFilterOk);
  auto bad = Grey(4, 2, 8, 1);
  bad[2].type = 9;  // an unknown field type
  EXPECT_EQ(Tiff(HandTiff(first, std::vector<uint8_t>(8, 7), bad), p), kFilterNotFormat);
  auto big = Grey(4, 2, 8, 1);
  big.push_back({320, 3, 20000, 0});  // 40000 bytes: too large an entry
  EXPECT_EQ(Tiff(HandTiff(first, std::vector<uint8_t>(8, 7), big), p), kFilterNotFormat);
}

TEST(TiffReader, DirectoryLoopsEnd) {
  auto f = HandTiff(Grey(4, 2, 8, 1), std::vector<uint8_t>(8, 7));
  // The next offset points back at the directory itself.
  size_t next = 8 + 2 + 12 * 6;
  PutLE32(&f[next], 8);
  PictureRecords p;
  EXPECT_EQ(Tiff(f, p), kFilterOk);
  // Offsets at the top of the range end the chain rather than wrap around.
  PutLE32(&f[next], 0xFFFFFFFE);
  EXPECT_EQ(Tiff(f, p), kFilterOk);
  // This is the header's offset to the first directory. A bad next offset only ends the chain, but
  // without a first directory there is no image to import.
  PutLE32(&f[4], 0xFFFFFFFF);
  EXPECT_EQ(Tiff(f, p), kFilterBadDirectory);
}

TEST(TiffReader, HugeAndTruncatedFilesFailCleanly) {
  PictureRecords p;
  // 60000 x 60000 is 3.6 billion bytes, more than a signed 32-bit size can hold. The size is
  // refused before the three bytes of data are found too short.
  EXPECT_EQ(Tiff(HandTiff(Grey(60000, 60000, 8, 1), {1, 2, 3}), p), kFilterNoMemory);
  EXPECT_EQ(Tiff(HandTiff(Grey(4, 2, 8, 1), {1, 2, 3}), p), kFilterReadError);  // strip too short
  for (const char* name : {"lzw", "packbits", "planar", "palette8"}) {
    auto bytes = ReadFixture(std::string(name) + ".tif");
    for (size_t n = 0; n < bytes.size(); n += 7) {
      std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
      EXPECT_NE(Tiff(cut, p), kFilterOk) << name << " cut at " << n;
    }
  }
}

TEST(TiffReader, ReportsProgressPerBandAndStopsOnCancel) {
  auto bytes = ReadFixture("none.tif");
  std::vector<int> seen;
  auto report = [](void* c, int v) {
    static_cast<std::vector<int>*>(c)->push_back(v);
    // The first report, 0, lets the decode go on; the second is 1600 / 37 = 43, which is not below
    // 40 and cancels it.
    return v < 40;
  };
  PictureRecords p;
  EXPECT_EQ(DecodeTiff(bytes.data(), bytes.size(), FilterProgress{report, &seen}, p), kFilterCancelled);
  EXPECT_EQ(seen, (std::vector<int>{0, 16 * 100 / 37}));  // the second band is cancelled
  // The first band was already past when the cancel came, yet its draw must not remain.
  EXPECT_TRUE(p.draws.empty());
}

}  // namespace
}  // namespace filters
