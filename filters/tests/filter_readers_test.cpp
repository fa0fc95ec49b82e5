// The GIF and MacPaint readers' cores on ImageMagick's fixtures: the pixels they draw
// equal ImageMagick's decode of the same file; bad files give the readers' error results.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gif_decode.h"
#include "mac_decode.h"
#include "picture_compose.h"

namespace filters {
namespace {

struct Recorder {
  std::vector<int> values;
  int cancelAfter = -1;  // cancel at this report
  static bool Report(void* c, int v) {
    auto* r = static_cast<Recorder*>(c);
    r->values.push_back(v);
    return r->cancelAfter < 0 || int(r->values.size()) <= r->cancelAfter;
  }
  FilterProgress Progress() { return {&Recorder::Report, this}; }
};

GifOutcome Gif(const std::vector<uint8_t>& bytes, PictureRecords& p) {
  return DecodeGif(bytes.data(), bytes.size(), FilterProgress{}, p);
}

struct GifCase {
  const char* name;
  int32_t width, height;
  uint16_t bitCount;
};

TEST(GifReader, DrawsImageMagicksPixels) {
  const GifCase cases[] = {
      {"colours8", 37, 45, 8},    {"colours6bit", 37, 45, 8}, {"colours5bit", 37, 45, 8},
      {"colours3bit", 23, 21, 4}, {"bilevel", 33, 21, 1},     {"interlaced7", 20, 7, 4},
      {"interlaced23", 30, 23, 8}, {"wide", 700, 3, 4},       {"two_images", 23, 21, 4},
  };
  for (const GifCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = ReadFixture(std::string(c.name) + ".gif");
    ASSERT_FALSE(bytes.empty());
    PictureRecords p;
    GifOutcome o = Gif(bytes, p);
    ASSERT_EQ(o.result, kFilterOk);
    EXPECT_EQ(p.left, 0);
    EXPECT_EQ(p.top, 0);
    EXPECT_EQ(p.right, c.width);
    EXPECT_EQ(p.bottom, c.height);
    EXPECT_EQ(p.unitsPerInch, 72);
    EXPECT_EQ(p.stretchMode, 3);
    ASSERT_FALSE(p.draws.empty());
    for (const DibDraw& d : p.draws) {
      EXPECT_EQ(d.bitCount, c.bitCount);
      EXPECT_EQ(d.rop, c.bitCount == 1 ? kRopSrcAnd : kRopSrcCopy);
      EXPECT_EQ(d.stride % 4, 0u);
    }
    EXPECT_EQ(ComposeRgb(p, c.width, c.height), ReadFixture(std::string(c.name) + ".rgb"));
  }
}

TEST(GifReader, DrawsBandsOfTwentyRowsTopDown) {
  PictureRecords p;
  ASSERT_EQ(Gif(ReadFixture("colours8.gif"), p).result, kFilterOk);
  ASSERT_EQ(p.draws.size(), 3u);
  const int32_t rows[] = {20, 20, 5}, ys[] = {0, 20, 40};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(p.draws[i].height, rows[i]);
    EXPECT_EQ(p.draws[i].destHeight, rows[i]);
    EXPECT_EQ(p.draws[i].destY, ys[i]);
    EXPECT_EQ(p.draws[i].destX, 0);
  }
  EXPECT_EQ(p.palette.size(), 256u);
}

TEST(GifReader, RefusesOtherSignatures) {
  PictureRecords p;
  GifOutcome o = Gif(ReadFixture("version89.gif"), p);
  EXPECT_EQ(o.result, kFilterNotFormat);
  EXPECT_TRUE(o.version89);
  auto bytes = ReadFixture("colours3bit.gif");
  for (const char* sig : {"GIF87b", "GIF88a", "PNG87a"}) {
    std::memcpy(bytes.data(), sig, 6);
    o = Gif(bytes, p);
    EXPECT_EQ(o.result, kFilterNotFormat) << sig;
    EXPECT_FALSE(o.version89) << sig;
  }
}

// A 2 x 1 GIF87a with a 4-colour table and the given LZW bytes (minimum code size `size`).
std::vector<uint8_t> TinyGif(uint8_t size, std::vector<uint8_t> lzw, uint8_t screenFlags = 0x81) {
  std::vector<uint8_t> g = {'G', 'I', 'F', '8', '7', 'a', 2, 0, 1, 0, screenFlags, 0, 0};
  for (int i = 0; i < 4; ++i) g.insert(g.end(), {uint8_t(i * 80), 0, 0});
  g.insert(g.end(), {',', 0, 0, 0, 0, 2, 0, 1, 0, 0, size, uint8_t(lzw.size())});
  g.insert(g.end(), lzw.begin(), lzw.end());
  g.insert(g.end(), {0, ';'});
  return g;
}

TEST(GifReader, DecodesAHandPackedImageAndRefusesBadCodes) {
  PictureRecords p;
  // Codes of 3 bits: clear 4, pixel 1, pixel 3, end 5.
  auto good = TinyGif(2, {uint8_t(4 | 1 << 3 | 3 << 6), uint8_t(3 >> 2 | 5 << 1)});
  ASSERT_EQ(Gif(good, p).result, kFilterOk);
  ASSERT_EQ(p.draws.size(), 1u);
  EXPECT_EQ(p.draws[0].bits[0], 0x13);  // indices 1 and 3 as 4-bit values
  // A code past the next free entry (7 after a clear, where 6 is next) fails the import.
  EXPECT_EQ(Gif(TinyGif(2, {uint8_t(4 | 7 << 3 | 5 << 6), uint8_t(5 >> 2)}), p).result,
            kFilterNotFormat);
  EXPECT_TRUE(p.draws.empty());
  for (uint8_t size : {0, 1, 10, 12, 255})
    EXPECT_EQ(Gif(TinyGif(size, {0x0C}), p).result, kFilterNotFormat) << int(size);
  // Bit 3 of the screen flags must be clear.
  EXPECT_EQ(Gif(TinyGif(2, {0x0C}, 0x89), p).result, kFilterNotFormat);
}

TEST(GifReader, TrailerBeforeAnyImageGives5313) {
  std::vector<uint8_t> g = {'G', 'I', 'F', '8', '7', 'a', 2, 0, 1, 0, 0, 0, 0, '!', 0xF9, 1, 0, 0, ';'};
  PictureRecords p;
  EXPECT_EQ(Gif(g, p).result, kFilterNoMetafile);
  g.pop_back();  // no trailer, no image: the file ends early
  EXPECT_EQ(Gif(g, p).result, kFilterNotFormat);
}

TEST(GifReader, RefusesHugeDimensionsWithoutAllocating) {
  auto g = TinyGif(2, {0x0C});
  size_t descriptor = 13 + 12;
  ASSERT_EQ(g[descriptor], ',');
  for (auto [w, h] : {std::pair{0xFFFF, 0xFFFF}, std::pair{0xFFFF, 0x0400}}) {
    g[descriptor + 5] = uint8_t(w);
    g[descriptor + 6] = uint8_t(w >> 8);
    g[descriptor + 7] = uint8_t(h);
    g[descriptor + 8] = uint8_t(h >> 8);
    PictureRecords p;
    EXPECT_EQ(Gif(g, p).result, kFilterNoMemory);
  }
}

TEST(GifReader, EveryTruncationFailsCleanly) {
  for (const char* name : {"colours8.gif", "interlaced23.gif", "bilevel.gif"}) {
    auto bytes = ReadFixture(name);
    for (size_t n = 0; n + 2 < bytes.size(); ++n) {
      std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
      PictureRecords p;
      EXPECT_EQ(Gif(cut, p).result, kFilterNotFormat) << name << " cut at " << n;
    }
  }
}

TEST(GifReader, ReportsProgressAndStopsOnCancel) {
  auto bytes = ReadFixture("colours8.gif");
  Recorder r;
  PictureRecords p;
  ASSERT_EQ(DecodeGif(bytes.data(), bytes.size(), r.Progress(), p).result, kFilterOk);
  ASSERT_GE(r.values.size(), 3u + 45u);
  EXPECT_EQ(r.values[0], 9);
  EXPECT_EQ(r.values[1], 18);
  EXPECT_EQ(r.values[2], 27);
  EXPECT_EQ(r.values[3], 21);
  EXPECT_EQ(r.values.back(), 100 * 44 / 45 + 21 > 100 ? 100 : 100 * 44 / 45 + 21);
  Recorder cancel;
  cancel.cancelAfter = 10;
  EXPECT_EQ(DecodeGif(bytes.data(), bytes.size(), cancel.Progress(), p).result, kFilterCancelled);
  EXPECT_EQ(cancel.values.size(), 11u);
  EXPECT_TRUE(p.draws.empty());
}

// MacPaint: ImageMagick decodes the whole 576 x 720 page; the reader crops it.
struct MacCase {
  const char* name;
  int32_t x, y, w, h;  // the window of ImageMagick's page the reader's picture shows
};

TEST(MacPaintReader, DrawsImageMagicksPixelsCropped) {
  const MacCase cases[] = {
      {"shapes", 15, 100, 485, 130},  // rows from 200 start with a literal run of zero bytes
      {"dot", 300, 10, 1, 1},
      {"literal_zero", 15, 5, 33, 1},  // the first run's literal zero byte is kept
  };
  for (const MacCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = ReadFixture(std::string(c.name) + ".mac");
    PictureRecords p;
    ASSERT_EQ(DecodeMacPaint(bytes.data(), bytes.size(), FilterProgress{}, p), kFilterOk);
    EXPECT_EQ(p.right, c.w);
    EXPECT_EQ(p.bottom, c.h);
    EXPECT_EQ(p.unitsPerInch, 72);
    EXPECT_EQ(p.stretchMode, 1);
    ASSERT_EQ(p.draws.size(), 1u);
    EXPECT_EQ(p.draws[0].bitCount, 1);
    EXPECT_EQ(p.draws[0].pixelsPerMetre, 2835);
    auto page = ReadFixture(std::string(c.name) + ".rgb");
    ASSERT_EQ(page.size(), 576u * 720u * 3u);
    EXPECT_EQ(ComposeRgb(p, c.w, c.h), CropRgb(page, 576, c.x, c.y, c.w, c.h));
  }
}

TEST(MacPaintReader, AllWhiteGivesAnEmptyPicture) {
  auto bytes = ReadFixture("white.mac");
  PictureRecords p;
  ASSERT_EQ(DecodeMacPaint(bytes.data(), bytes.size(), FilterProgress{}, p), kFilterOk);
  EXPECT_TRUE(p.draws.empty());
  EXPECT_EQ(p.stretchMode, 1);
  EXPECT_EQ(p.right, 0);
  EXPECT_EQ(p.bottom, 0);
  EXPECT_EQ(p.unitsPerInch, 72);
}

std::vector<uint8_t> BlankMac() {
  std::vector<uint8_t> f(512, 0);
  for (int r = 0; r < 720; ++r) f.insert(f.end(), {0xB9, 0});  // 72 zero bytes
  return f;
}

TEST(MacPaintReader, RefusesBadLengthsAndRows) {
  PictureRecords p;
  for (size_t n : {size_t{0}, size_t{1951}, size_t{53073}}) {
    std::vector<uint8_t> f(n, 0);
    EXPECT_EQ(DecodeMacPaint(f.data(), f.size(), FilterProgress{}, p), kFilterNotFormat) << n;
  }
  auto f = BlankMac();
  ASSERT_EQ(DecodeMacPaint(f.data(), f.size(), FilterProgress{}, p), kFilterOk);
  // Row 3's runs make 71 bytes and then cross the row's end; a run of 73 bytes.
  for (std::vector<uint8_t> row : {std::vector<uint8_t>{0xBA, 0, 0xFF, 0},
                                   std::vector<uint8_t>{0xB8, 0xFF}}) {
    auto bad = BlankMac();
    bad.erase(bad.begin() + 512 + 6, bad.begin() + 512 + 8);
    bad.insert(bad.begin() + 512 + 6, row.begin(), row.end());
    EXPECT_EQ(DecodeMacPaint(bad.data(), bad.size(), FilterProgress{}, p), kFilterNotFormat);
  }
  // Literal rows that run out of data before 720 rows.
  std::vector<uint8_t> shortData(512, 0);
  while (shortData.size() < 1952) shortData.insert(shortData.end(), {71});
  EXPECT_EQ(DecodeMacPaint(shortData.data(), shortData.size(), FilterProgress{}, p), kFilterNotFormat);
  // Every truncation of a real file within the allowed lengths fails cleanly.
  auto shapes = ReadFixture("shapes.mac");
  for (size_t n = kMacMinFile; n < shapes.size(); ++n)
    EXPECT_EQ(DecodeMacPaint(shapes.data(), n, FilterProgress{}, p), kFilterNotFormat) << n;
}

TEST(MacPaintReader, StepsTheBarAndStopsOnCancel) {
  auto bytes = ReadFixture("dot.mac");
  Recorder r;
  PictureRecords p;
  ASSERT_EQ(DecodeMacPaint(bytes.data(), bytes.size(), r.Progress(), p), kFilterOk);
  // 30 steps of 1 over the first pass, then one step of 45 for the single row.
  ASSERT_EQ(r.values.size(), 31u);
  for (size_t i = 0; i < 30; ++i) EXPECT_EQ(r.values[i], 1);
  EXPECT_EQ(r.values[30], 45);
  Recorder cancel;
  cancel.cancelAfter = 2;
  EXPECT_EQ(DecodeMacPaint(bytes.data(), bytes.size(), cancel.Progress(), p), kFilterCancelled);
  auto white = ReadFixture("white.mac");
  Recorder empty;
  ASSERT_EQ(DecodeMacPaint(white.data(), white.size(), empty.Progress(), p), kFilterOk);
  EXPECT_EQ(empty.values.back(), 50);
}

}  // namespace
}  // namespace filters
