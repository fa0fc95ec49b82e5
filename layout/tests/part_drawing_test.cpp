// The part bands as drawn on the native port's record: label rectangles horizontal and
// rotated at 50, 100 and 200 %, boundaries in grey with the last again in black, the
// page-break marks a printed page puts into tall record parts, and the selected label.
#include <gtest/gtest.h>

#include "layout_mode_passes.h"
#include "layout_services.h"
#include "part_test_scene.h"
#include "tb_fonts.h"
#include "test_library.h"
#include "test_resources.h"

namespace {

constexpr const char* kGrey = "AA55AA55AA55AA55";
constexpr const char* kBlack = "FFFFFFFFFFFFFFFF";

class PartDrawingTest : public PartScene {
 protected:
  // The part names come from the program's resource library.
  void SetUp() override {
    PartScene::SetUp();
    ASSERT_TRUE(UseResourceLibrary()) << "ZTRSRC.res beside the test";
  }
  void TearDown() override {
    UseTestStringLists();
    PartScene::TearDown();
  }
  int16_t NameWidth(int16_t index, int16_t size) {
    Str255 name;
    GetPartName(file, index, name);
    return ML_StringWidth(name, GetInterfaceFonts()->smallFont, size, 0);
  }
  // The horizontal lines drawn at v in a pattern, as "from to".
  std::vector<std::string> LinesAt(int16_t v, const char* pattern) {
    std::vector<std::string> out;
    const std::string tail = " pen 1x1 mode 8 pat " + std::string(pattern);
    for (const std::string& l : tb::PortRecord()) {
      int h1, v1, h2, v2;
      if (std::sscanf(l.c_str(), "LineTo %d %d %d %d", &h1, &v1, &h2, &v2) != 4) continue;
      if (v1 != v || v2 != v || l.size() < tail.size() || l.compare(l.size() - tail.size(), tail.size(), tail) != 0)
        continue;
      out.push_back(std::to_string(h1) + " " + std::to_string(h2));
    }
    return out;
  }
  int CountWithPattern(const char* pattern) {
    int n = 0;
    for (const std::string& l : tb::PortRecord())
      if (l.rfind("LineTo", 0) == 0 && l.find(std::string("pat ") + pattern) != std::string::npos) ++n;
    return n;
  }
};

TEST_F(PartDrawingTest, LabelRectanglesFollowTheZoomAndTheOrientation) {
  // The small interface font's label tab is LabelColumnWidth (16 here) high, less 2.
  struct Case {
    const char* what;
    int16_t zoom;
    bool vertical;
    Rect header, body;  // right edges of horizontal labels: left + name width + 20
  };
  const Case cases[] = {
      {"horizontal at 100 %", 100, false, {1, 35, 0, 49}, {1, 235, 0, 249}},
      {"horizontal at 200 %", 200, false, {1, 85, 0, 99}, {1, 485, 0, 499}},
      {"horizontal at 50 %: the height is zoomed from 15", 50, false, {1, 17, 0, 24}, {1, 117, 0, 124}},
      {"rotated at 100 %: the band's height in the label column", 100, true, {1, 1, 14, 50}, {1, 51, 14, 250}},
      {"rotated at 200 %", 200, true, {1, 1, 14, 100}, {1, 101, 14, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetParts({{kPartHeader, 50}, {kPartBody, 200}});
    file->zoom = c.zoom;
    file->focusArea = 0;
    LayoutStateOf(file)->header.layoutFlags = c.vertical ? kLayoutLabelColumn : 0;
    ComputePartLabelRects(file, 1);
    EXPECT_FALSE(PartListOf(file)->labelsStale);
    Rect header = c.header, body = c.body;
    if (!c.vertical) {
      const int16_t size = c.zoom < 100 ? int16_t(GetInterfaceFonts()->smallSize * c.zoom / 100)
                                        : GetInterfaceFonts()->smallSize;
      header.right = int16_t(1 + NameWidth(0, size) + 20);
      body.right = int16_t(1 + NameWidth(1, size) + 20);
    }
    EXPECT_TRUE(RectEqual(&Part(0).labelRect, &header))
        << Part(0).labelRect.left << " " << Part(0).labelRect.top << " " << Part(0).labelRect.right << " "
        << Part(0).labelRect.bottom;
    EXPECT_TRUE(RectEqual(&Part(1).labelRect, &body))
        << Part(1).labelRect.left << " " << Part(1).labelRect.top << " " << Part(1).labelRect.right << " "
        << Part(1).labelRect.bottom;
  }
  // Hidden parts keep a rectangle but take no height.
  SetParts({{kPartHeader, 50}, {kPartTrailingGrandSummary, 30}, {kPartFooter, 40}});
  file->zoom = 100;
  LayoutStateOf(file)->header.layoutFlags = 0;
  Part(1).partFlags |= kPartDeletedForUndo;
  ComputePartLabelRects(file, 1);
  EXPECT_EQ(Part(2).partTop, 50);
  EXPECT_EQ(Part(2).labelRect.bottom, 89);
}

TEST_F(PartDrawingTest, ARotatedNameIsCentredInItsTab) {
  struct Case {
    Rect tab;
    int16_t width;
    Point bitmap;
    Rect dest, source;
  };
  const Case cases[] = {
      {{1, 50, 14, 250}, 40, {13, 120}, {3, 130, 14, 170}, {2, 80, 13, 120}},
      {{1, 101, 14, 500}, 41, {13, 120}, {3, 280, 14, 321}, {2, 79, 13, 120}},
      {{1, 0, 14, 9}, 7, {11, 60}, {3, 1, 12, 8}, {2, 53, 11, 60}},
  };
  for (const Case& c : cases) {
    Rect dest = c.tab, source;
    GetRotatedLabelRects(&dest, &source, c.width, c.bitmap);
    EXPECT_TRUE(RectEqual(&dest, &c.dest)) << dest.left << " " << dest.top << " " << dest.right << " " << dest.bottom;
    EXPECT_TRUE(RectEqual(&source, &c.source));
  }
}

TEST_F(PartDrawingTest, BoundariesAreGreyAndTheLastIsBlack) {
  SetParts({{kPartHeader, 50}, {kPartTrailingGrandSummary, 30}, {kPartBody, 200}, {kPartFooter, 40}});
  Part(1).partFlags |= kPartDeletedForUndo;  // hidden: no boundary of its own
  file->zoom = 100;
  DrawPartsPass(file, 1);
  // The line runs across the layout area, one pixel above each part's bottom.
  EXPECT_EQ(LinesAt(49, kGrey), (std::vector<std::string>{"0 799"}));
  EXPECT_EQ(LinesAt(79, kGrey), (std::vector<std::string>{}));
  EXPECT_EQ(LinesAt(249, kGrey), (std::vector<std::string>{"0 799"}));
  EXPECT_EQ(LinesAt(289, kGrey), (std::vector<std::string>{"0 799"}));
  EXPECT_EQ(LinesAt(289, kBlack), (std::vector<std::string>{"0 799"}));
  // The page's right edge in its two patterns down the content height.
  int edges = 0;
  for (const std::string& l : tb::PortRecord())
    if (l.rfind("LineTo 539 0 539 287 ", 0) == 0 || l.rfind("LineTo 540 0 540 287 ", 0) == 0) ++edges;
  EXPECT_EQ(edges, 2);

  tb::PortRecord().clear();
  file->zoom = 200;
  DrawPartsPass(file, 1);
  EXPECT_EQ(LinesAt(99, kGrey), (std::vector<std::string>{"0 799"}));
  EXPECT_EQ(LinesAt(579, kBlack), (std::vector<std::string>{"0 799"}));
}

TEST_F(PartDrawingTest, TallRecordPartsShowWhereThePagesBreak) {
  // A 720-unit page with a 72-unit header and footer leaves 576 for records.
  ContentStateOf(file)->pageRect = Rect{0, 0, 540, 720};
  struct Case {
    const char* what;
    int16_t body, zoom;
    std::vector<int16_t> marksA, marksB;  // rows of the two patterns
  };
  const Case cases[] = {
      {"a 1000-unit body: one mark 576 below its top", 1000, 100, {72 + 576 - 1}, {72 + 576}},
      {"a 1200-unit body: two, 576 apart", 1200, 100, {647, 1223}, {648, 1224}},
      {"at 50 % one line of the first pattern", 1000, 50, {323}, {}},
      {"a 500-unit body: none", 500, 100, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetParts({{kPartHeader, 72}, {kPartBody, c.body}, {kPartFooter, 72}});
    EXPECT_EQ(PageSpaceForRecords(file), 576);
    file->zoom = c.zoom;
    tb::PortRecord().clear();
    DrawPartsPass(file, 1);
    std::vector<int16_t> a, b;
    for (const std::string& l : tb::PortRecord()) {
      int h1, v1, h2, v2;
      if (std::sscanf(l.c_str(), "LineTo %d %d %d %d", &h1, &v1, &h2, &v2) != 4 || v1 != v2) continue;
      if (l.find("pat CCCCCCCCCCCCCCCC") != std::string::npos) a.push_back(int16_t(v1));
      if (l.find("pat 6666666666666666") != std::string::npos) b.push_back(int16_t(v1));
    }
    EXPECT_EQ(a, c.marksA);
    EXPECT_EQ(b, c.marksB);
  }
  // Header and footer filling the page leave no room: no marks.
  SetParts({{kPartHeader, 400}, {kPartBody, 1000}, {kPartFooter, 400}});
  EXPECT_EQ(PageSpaceForRecords(file), 0);
}

TEST_F(PartDrawingTest, TheSecondPassDrawsEveryLabelAndTheSelectedOneDithered) {
  SetParts({{kPartHeader, 50}, {kPartBody, 200}, {kPartFooter, 40}});
  file->zoom = 100;
  PartListOf(file)->selected = 1;
  DrawPartsPass(file, 0);
  const Rect body = Part(1).labelRect;
  int fills = 0, names = 0;
  const std::string inner = "FillRect " + std::to_string(body.left + 2) + " " + std::to_string(body.top + 2) + " " +
                            std::to_string(body.right - 2) + " " + std::to_string(body.bottom - 2);
  for (const std::string& l : tb::PortRecord()) {
    if (l.rfind(inner, 0) == 0) ++fills;
    if (l.rfind("DrawString", 0) == 0 || l.rfind("HTBDrawString", 0) == 0) ++names;
  }
  EXPECT_EQ(fills, 1) << "only the selected tab is dithered";
  EXPECT_EQ(names, 3);
  // The name 9 pixels into its tab, on a baseline the descent and 2 above the tab's bottom.
  Str255 name;
  GetPartName(file, 1, name);
  ASSERT_GT(name[0], 0);
  int16_t ascent = 0, descent = 0, leading = 0, widths[256];
  ML_GetFontMeasures(GetInterfaceFonts()->smallFont, GetInterfaceFonts()->smallSize, 0, &ascent, &descent,
                     &leading, widths);
  const std::string drawn = "DrawString \"" + std::string(reinterpret_cast<const char*>(name + 1), name[0]) +
                            "\" at " + std::to_string(body.left + 9) + " " + std::to_string(body.bottom - (descent + 2));
  int found = 0;
  for (const std::string& l : tb::PortRecord())
    if (l.rfind(drawn + " ", 0) == 0) ++found;
  EXPECT_EQ(found, 1) << drawn;
  // Nothing of the first pass in the second.
  EXPECT_EQ(CountWithPattern(kGrey), 0);
}

}  // namespace
