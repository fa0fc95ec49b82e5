// The PIC reader's interpreter on hand-made files: records, the box with its margin, text
// alignment, and the results for broken files.
#include <gtest/gtest.h>

#include "pic_builder.h"
#include "pic_decode.h"

namespace filters {
namespace {

// Runs pictures assembled in memory by PicBuilder through DecodePic and compares the records, box
// and units per inch with values worked out by hand. Pic passes an empty FilterProgress, so the
// cancel test calls DecodePic itself with a callback. The decoder negates y, which is why 300 in
// the file is expected back as -300. A failed or cancelled decode must leave no records.
FilterResult Pic(const std::vector<uint8_t>& b, PicPicture& p, bool force = false,
                 PicMeasure m = PicMeasure{}) {
  return DecodePic(b.data(), b.size(), force, m, FilterProgress{}, p);
}

TEST(PicReader, LinesAreasAndTheBoxWithItsMargin) {
  PicPicture p;
  // A colour applies to the records after it, so the line keeps 1 and the area gets 3.
  auto file = PicBuilder().Move(0, 0).Colour(1).Line(600, 300).Colour(3)
                  .Area(true, {{100, 10}, {200, 10}, {150, 100}}).End();
  ASSERT_EQ(Pic(file, p), kFilterOk);
  ASSERT_EQ(p.records.size(), 2u);
  EXPECT_EQ(p.records[0].kind, PicRecord::kLine);
  EXPECT_EQ(p.records[0].colour, 1);
  EXPECT_EQ(p.records[0].points, (std::vector<PicPoint>{{0, 0}, {600, -300}}));
  EXPECT_EQ(p.records[1].kind, PicRecord::kArea);
  EXPECT_TRUE(p.records[1].outlined);
  EXPECT_EQ(p.records[1].colour, 3);
  // Three corners go in and four points come out, because the outline is closed by repeating the
  // first.
  EXPECT_EQ(p.records[1].points.size(), 4u);
  EXPECT_EQ(p.records[1].points.back(), p.records[1].points.front());
  // x 0..600, y -300..0; a twentieth of each extent on every side.
  EXPECT_EQ(p.left, -30);
  EXPECT_EQ(p.right, 630);
  EXPECT_EQ(p.top, -315);
  EXPECT_EQ(p.bottom, 15);
  EXPECT_EQ(p.unitsPerInch, 660 / 6);
}

TEST(PicReader, AnAreaOfCountZeroIsItsPointTwice) {
  PicPicture p;
  ASSERT_EQ(Pic(PicBuilder().Area(false, {{5, 7}}).End(), p), kFilterOk);
  ASSERT_EQ(p.records.size(), 1u);
  EXPECT_FALSE(p.records[0].outlined);
  EXPECT_EQ(p.records[0].points, (std::vector<PicPoint>{{5, -7}, {5, -7}}));
  // Width / 6 would give 0 units per inch here, so a fixed 1440 is expected instead.
  EXPECT_EQ(p.unitsPerInch, 1440);  // an empty extent
}

// Unrotated, code 8 moves the text back by its full length and height, (-30, -20). Direction 1
// turns that shift by a quarter to (-20, +30), so the length then acts on y and the height on x.
TEST(PicReader, TextIsAlignedByItsCodeAndDirection) {
  struct Case {
    int direction, code;
    PicPoint at;
  } cases[] = {
      {0, 0, {1000 - 15, -1000 - 10}},  // centred: L = 3 x 10, H = 20
      {0, 5, {1000, -1000}},           {0, 12, {1000, -1000}},
      {0, 8, {1000 - 30, -1000 - 20}}, {1, 8, {1000 - 20, -1000 + 30}},
      {2, 3, {1000 + 30, -1000 + 10}}, {3, 1, {1000 - 10, -1000}},
      {3, 7, {1000 + 20, -1000}},
  };
  for (const Case& c : cases) {
    PicPicture p;
    auto file = PicBuilder().Size(10, 20).Move(1000, 1000).Text(c.direction, c.code, "ABC").End();
    ASSERT_EQ(Pic(file, p), kFilterOk);
    ASSERT_EQ(p.records.size(), 1u);
    const PicRecord& t = p.records[0];
    EXPECT_EQ(t.kind, PicRecord::kText);
    EXPECT_EQ(t.text, "ABC");
    EXPECT_EQ(t.charWidth, 10);
    EXPECT_EQ(t.charHeight, 20);
    EXPECT_EQ(t.direction, c.direction);
    EXPECT_EQ(t.points[0], c.at) << c.direction << " " << c.code;
  }
  // Centred text's box is centred on the point.
  PicPicture p;
  ASSERT_EQ(Pic(PicBuilder().Size(10, 20).Move(1000, 1000).Text(0, 0, "ABC").End(), p), kFilterOk);
  // The margins on opposite sides are equal and cancel in the sum: the text spans 985 to 1015,
  // which adds up to 2000 with or without them.
  EXPECT_EQ(p.left + p.right, 2 * 1000);
  EXPECT_EQ(p.top + p.bottom, -2 * 1000);
}

TEST(PicReader, FontsSizesAndMeasuredText) {
  PicPicture p;
  // 0xA7 is followed by the font number, and a size belongs to the font selected when it is set.
  // Going back to font 0 therefore brings back height 16, not 6.
  auto file = PicBuilder().Size(8, 16).Op(0xA7).Op(1).Size(4, 6).Text(0, 5, "x").Op(0xA7).Op(0)
                  .Text(0, 5, "yy").End();
  ASSERT_EQ(Pic(file, p), kFilterOk);
  ASSERT_EQ(p.records.size(), 2u);
  EXPECT_EQ(p.records[0].font, 1);
  EXPECT_EQ(p.records[0].charWidth, 4);
  EXPECT_EQ(p.records[1].font, 0);
  EXPECT_EQ(p.records[1].charHeight, 16);
  // With Force Vector Fonts the caller's measure gives the extent.
  auto measure = [](void*, const PicRecord& t, int32_t& along, int32_t& across) {
    // Two letters measure 200 along; code 8 takes off the whole extent, so (0, 0) becomes (-200,
    // -50).
    along = int32_t(t.text.size()) * 100;
    across = 50;
  };
  ASSERT_EQ(Pic(PicBuilder().Move(0, 0).Text(0, 8, "ab").End(), p, true, PicMeasure{measure, nullptr}),
            kFilterOk);
  EXPECT_EQ(p.records[0].points[0], (PicPoint{-200, -50}));
}

TEST(PicReader, LongTextIsCutAndItsRestReadAsOpcodes) {
  PicPicture p;
  auto file = PicBuilder().Text(0, 5, std::string(600, 'A')).End();
  ASSERT_EQ(Pic(file, p), kFilterOk);
  // The letters past the limit must add no record and cause no error.
  ASSERT_EQ(p.records.size(), 1u);
  EXPECT_EQ(p.records[0].text.size(), kPicMaxText);
}

TEST(PicReader, BrokenFiles) {
  PicPicture p;
  auto good = PicBuilder().Move(1, 1).Line(2, 2).End();
  auto badHeader = good;
  badHeader[16] = 0x07;
  EXPECT_EQ(Pic(badHeader, p), kFilterNotFormat);
  EXPECT_EQ(Pic(PicBuilder().Move(1, 1).Line(2, 2).Open(), p), kFilterReadError);  // no end opcode
  EXPECT_TRUE(p.records.empty());
  // Which error a cut gives depends on where it falls, so only success is ruled out. The first cut
  // is an empty buffer.
  for (size_t n = 0; n + 1 < good.size(); ++n) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(n));
    EXPECT_NE(Pic(cut, p), kFilterOk) << n;
  }
}

TEST(PicReader, ProgressAndCancel) {
  auto file = PicBuilder().Move(1, 1).Line(2, 2).Line(3, 3).End();
  std::vector<int> seen;
  auto report = [](void* c, int v) {
    auto* s = static_cast<std::vector<int>*>(c);
    s->push_back(v);
    // The third report returns false, and the count of three below shows that nothing is reported
    // after it.
    return s->size() < 3;
  };
  PicPicture p;
  EXPECT_EQ(DecodePic(file.data(), file.size(), false, PicMeasure{}, FilterProgress{report, &seen}, p),
            kFilterCancelled);
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], -1);
  EXPECT_EQ(seen[1], int(22 * 100 / file.size()));
  EXPECT_TRUE(p.records.empty());
}

}  // namespace
}  // namespace filters
