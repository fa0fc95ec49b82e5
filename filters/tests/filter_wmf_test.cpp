// The WMF reader's core: the bounding box it works out from a metafile's records, the bits
// it hands on, and the results for broken files.
#include <gtest/gtest.h>

#include <vector>

#include "wmf_bounds.h"
#include "wmf_builder.h"

namespace filters {
namespace {

WmfOutcome Read(const std::vector<uint8_t>& b) { return ReadWmf(b.data(), b.size(), FilterProgress{}); }

// The words given to Record are in file order, and a move or line stores y before x: the line to
// {40, -5} ends at x -5, y 40, hence left -5 and bottom 40.
struct BoundsCase {
  const char* name;
  WmfBuilder file;
  int32_t left, top, right, bottom;
};

// Blits store height and width ahead of y and x, so the pat blt with 20, 30, 2, 4 runs from (4, 2)
// to 4 + 30 = 34 and 2 + 20 = 22. Ext text out counts its rectangle when its third word is 4 and
// its text point when that is 0. Arc widens the box by all four of its pairs. Records without
// coordinates leave the starting box, whose left and top exceed its right and bottom.
TEST(WmfReader, BoundsFromTheRecordTable) {
  const BoundsCase cases[] = {
      {"move and line", WmfBuilder().Record(0x0214, {10, 20}).Record(0x0213, {40, -5}), -5, 10, 20, 40},
      {"rectangle", WmfBuilder().Record(0x041B, {90, 80, 7, 3}), 3, 7, 80, 90},
      {"polygon", WmfBuilder().Record(0x0324, {3, 1, 2, 30, 40, -7, 9}), -7, 2, 30, 40},
      {"polypolygon", WmfBuilder().Record(0x0538, {2, 1, 2, 5, 6, 1, 1, 70, 80}), 1, 1, 70, 80},
      {"round rect", WmfBuilder().Record(0x061C, {0, 0, 50, 60, 5, 6}), 6, 5, 60, 50},
      {"set pixel", WmfBuilder().Record(0x041F, {0, 0, 11, 12}), 12, 11, 12, 11},
      {"text out", WmfBuilder().Record(0x0521, {3, 0x4241, 0x43, 15, 25}), 25, 15, 25, 15},
      {"pat blt", WmfBuilder().Record(0x061D, {0, 0, 20, 30, 2, 4}), 4, 2, 34, 22},
      {"draw text", WmfBuilder().Record(0x062F, {0, 0, 1, 2, 30, 40}), 1, 2, 30, 40},
      {"arc", WmfBuilder().Record(0x0817, {100, 90, 10, 5, 60, 70, 20, 30}), 5, 10, 90, 100},
      {"ext text out", WmfBuilder().Record(0x0A32, {8, 9, 0, 4, 2, 3, 50, 60}), 2, 3, 50, 60},
      {"ext text out no rect", WmfBuilder().Record(0x0A32, {8, 9, 0, 0, 2, 3, 50, 60}), 9, 8, 9, 8},
      {"stretch dib", WmfBuilder().Record(0x0F43, {0, 0, 0, 0, 0, 0, 0, 40, 30, 5, 6}), 6, 5, 36, 45},
      {"bitblt", WmfBuilder().Record(0x0922, {0, 0, 0, 7, 8, 2, 1}), 1, 2, 9, 9},
      {"dib bitblt", WmfBuilder().Record(0x0940, {0, 0, 0, 0, 0, 7, 8, 2, 1}), 1, 2, 9, 9},
      {"set dibits", WmfBuilder().Record(0x0D33, {0, 0, 0, 0, 0, 0, 0, 44, 33}), 33, 44, 33, 44},
      {"others only", WmfBuilder().Record(0x0201, {0, 0}).Record(0x0103, {8}), 32767, 32767, -32768, -32768},
  };
  for (const BoundsCase& c : cases) {
    WmfOutcome o = Read(c.file.Bytes());
    ASSERT_EQ(o.result, kFilterOk) << c.name;
    EXPECT_EQ(o.left, c.left) << c.name;
    EXPECT_EQ(o.top, c.top) << c.name;
    EXPECT_EQ(o.right, c.right) << c.name;
    EXPECT_EQ(o.bottom, c.bottom) << c.name;
    // The rectangle's 90 gives 30. The untouched box gives -32768 / 3 = -10922, as integer
    // division drops the fraction towards zero.
    EXPECT_EQ(o.unitsPerInch, int16_t(std::max(c.right, c.bottom) / 3)) << c.name;
    EXPECT_EQ(o.bits, c.file.Bytes()) << c.name;
  }
}

TEST(WmfReader, UnitsPerInchFromTheLargerMaximum) {
  EXPECT_EQ(Read(WmfBuilder().Record(0x0213, {2, 1}).Bytes()).unitsPerInch, 0);
  EXPECT_EQ(Read(WmfBuilder().Record(0x0213, {1440, 4320}).Bytes()).unitsPerInch, 1440);
}

TEST(WmfReader, PlaceableHeader) {
  WmfBuilder f;
  f.Record(0x041B, {90, 80, 7, 3});
  WmfOutcome o = Read(f.Placeable());
  ASSERT_EQ(o.result, kFilterOk);
  EXPECT_EQ(o.bits, f.Bytes());  // handed on without the placeable header
  EXPECT_EQ(o.right, 80);
  // A wrong checksum means another format, not a broken file, so the result differs from the read
  // errors below.
  EXPECT_EQ(Read(f.Placeable(true)).result, kFilterNotFormat);
  EXPECT_TRUE(Read(f.Placeable(true)).bits.empty());
  // A size that counts the placeable header is lowered by 11 words.
  auto counted = f.Placeable();
  // The metafile starts at byte 22 and its size in words sits 6 bytes in: here 9 + 7 + 3 = 19,
  // raised to 30.
  uint32_t words = GetLE32(&counted[22 + 6]) + 11;
  PutLE32(&counted[22 + 6], words);
  o = Read(counted);
  ASSERT_EQ(o.result, kFilterOk);
  EXPECT_EQ(GetLE32(&o.bits[6]), words - 11);
  // A size too small to have counted the placeable header is refused, not lowered below it.
  std::vector<uint8_t> tiny(counted.begin(), counted.begin() + 22 + 18);
  // As an unsigned count, 10 - 11 would wrap round to a huge size.
  PutLE32(&tiny[22 + 6], 10);
  EXPECT_EQ(Read(tiny).result, kFilterReadError);
}

TEST(WmfReader, BrokenFilesGive5309) {
  // These 34 bytes are an 18-byte header, a 10-byte line record and the 6-byte end record. Each
  // break overwrites one field, `width` bits wide, at byte `at` of a fresh copy.
  auto good = WmfBuilder().Record(0x0213, {1, 2}).Bytes();
  struct Break {
    const char* name;
    size_t at;
    uint32_t value;
    int width;
  } breaks[] = {
      {"size below 9 words", 6, 8, 32},
      {"size over half the file", 6, 1000, 32},
      {"header words below 9", 2, 8, 16},
      {"record of size 0", 18, 0, 32},
      {"record past the end", 18, 100, 32},
      {"record above the largest", 12, 3, 32},
  };
  for (const Break& b : breaks) {
    auto bad = good;
    if (b.width == 32) PutLE32(&bad[b.at], b.value);
    else PutLE16(&bad[b.at], uint16_t(b.value));
    WmfOutcome o = Read(bad);
    EXPECT_EQ(o.result, kFilterReadError) << b.name;
    EXPECT_TRUE(o.bits.empty()) << b.name;
  }
  for (size_t n : {0, 3, 10, 17}) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(n));
    EXPECT_EQ(Read(cut).result, kFilterReadError) << n;
  }
  // No end record before the size runs out.
  auto noEnd = good;
  noEnd.resize(noEnd.size() - 6);
  // The size is rewritten to 14 words to match the 28 bytes left, so that the missing end record
  // is what fails, not the size check.
  PutLE32(&noEnd[6], uint32_t(noEnd.size() / 2));
  EXPECT_EQ(Read(noEnd).result, kFilterReadError);
  // Records whose parameters stop short read only the words they have.
  auto shortRecord = WmfBuilder().Record(0x0324, {30000}).Record(0x0F43, {1}).Bytes();
  EXPECT_EQ(Read(shortRecord).result, kFilterOk);
}

TEST(WmfReader, ProgressAndCancel) {
  auto file = WmfBuilder().Record(0x0213, {1, 2}).Record(0x0213, {3, 4}).Bytes();
  std::vector<int> seen;
  struct Ctx {
    std::vector<int>* seen;
    int cancelAt;
  } ctx{&seen, -1};
  auto report = [](void* c, int v) {
    auto* x = static_cast<Ctx*>(c);
    x->seen->push_back(v);
    // A negative cancelAt never cancels; otherwise the call that brings the count up to cancelAt
    // returns false.
    return x->cancelAt < 0 || int(x->seen->size()) < x->cancelAt;
  };
  WmfOutcome o = ReadWmf(file.data(), file.size(), FilterProgress{report, &ctx});
  ASSERT_EQ(o.result, kFilterOk);
  // A pump after the header, then per record a pump and the offset's percentage.
  std::vector<int> expect = {-1, -1, 9 * 100 / 22, -1, 14 * 100 / 22, -1, 19 * 100 / 22};
  EXPECT_EQ(seen, expect);
  // The cancel test counts the entries in `seen`, so it has to start empty. The fourth call is
  // then the pump before the second record.
  seen.clear();
  ctx.cancelAt = 4;
  o = ReadWmf(file.data(), file.size(), FilterProgress{report, &ctx});
  EXPECT_EQ(o.result, kFilterCancelled);
  EXPECT_TRUE(o.bits.empty());
}

}  // namespace
}  // namespace filters
