// Line breaks, heights and places of the styled-text engine against a table worked out
// by hand from the native font measure (tb_fonts.h): at 12 points every character is 6
// pixels wide, ascent 9, descent 4, so a line is 13 pixels; at 24 points 12 wide, ascent
// 18, descent 7.
#include <gtest/gtest.h>

#include "qte_test_util.h"

namespace {

using namespace qte_test;

// Loads small texts into styled-text records and compares the resulting lines, heights and
// positions with numbers worked out beforehand. The first test walks a table: a row's paragraph
// settings and style runs become scraps, the scraps go into a setup, and the loaded record is
// queried line by line. The other tests cover width and clicks, a view that grows with typing, and
// layout that is switched off for a while.
constexpr Fixed kOne = 0x10000;

// Table rows fill this by position, so the order of the fields matters. Alignment is 0 left, 1
// centred, -1 right and 2 justified.
struct Para {
  int8_t alignment = 0;
  Fixed lineSpacing = kOne;
  uint8_t lineUnit = kUnitLines;
  Fixed above = 0, below = 0;
  Fixed left = 0, first = 0, right = 0;
  std::vector<TabStop> tabs = {};
};

struct Case {
  const char* name;
  std::string text;
  int16_t width;
  Para para;
  std::vector<StyleAt> runs;                 // empty: plain 12 points
  std::vector<int32_t> starts;           // first character of each line
  std::vector<int16_t> heights;          // of each line
  // Left empty where a row doesn't check baselines. With space above, the first one moves down: 4
  // above plus ascent 9 gives 13.
  std::vector<int16_t> baselines;        // port v (the rectangle's top is 0)
  // Pixels from the left edge. Centred "abc" is 18 wide in 100, so offset 0 lies at (100 - 18) / 2
  // = 41.
  std::vector<std::pair<int32_t, int16_t>> places;  // offset -> h
  int16_t verticalAlignment = 0;
  int16_t rectHeight = 200;
};

// Starts from the default style so that settings a row leaves out keep sound values. The caller
// disposes of the returned scrap.
Handle ParaScrapOf(const Para& p) {
  ParaStyle s;
  QTEDefaultParaStyle(&s);
  s.alignment = p.alignment;
  QTESetSpacingInfo(&s, kSpacingLine, p.lineSpacing, p.lineUnit);
  QTESetSpacingInfo(&s, kSpacingAbove, p.above, kUnitPoints);
  QTESetSpacingInfo(&s, kSpacingBelow, p.below, kUnitPoints);
  s.leftIndent = p.left, s.firstIndent = p.first, s.rightIndent = p.right;
  for (const TabStop& t : p.tabs) QTEAddTab(&s, &t);
  return QTEParaScrapFromParaStyle(&s);
}

TEST(QteLayout, LinesHeightsAndPlacesMatchTheTable) {
  const TabStop left50{0, 0, 0, 0, 50 * kOne}, right60{1, 0, 0, 0, 60 * kOne};
  // Some rows worked out: "aa bb" takes 30 of 40 pixels, so justifying adds the 10 left over to
  // its one blank and "bb" moves from 18 to 28, while the last line stays unjustified. With
  // indents 10, 5 and 10 in a width of 70, the first line has 45 pixels and later ones 50, both
  // too few for the 54 of "aaaa aaaa". Centring one line vertically in 100 puts its top at 43 and
  // its baseline at 52.
  const Case cases[] = {
      {"wraps after the last blank that fits", "hello world", 40, {}, {}, {0, 6}, {13, 13}, {9, 22},
       {{6, 0}, {11, 30}}},
      {"a long word breaks between characters", "abcdefghij", 40, {}, {}, {0, 6}, {13, 13}, {9, 22},
       {{6, 0}}},
      {"blanks at a line's end hang", "ab      cd", 40, {}, {}, {0, 8}, {13, 13}, {}, {}},
      {"returns end paragraphs; a final return adds a line", "ab\rcd\r", 100, {}, {}, {0, 3, 6},
       {13, 13, 13}, {9, 22, 35}, {{4, 6}}},
      {"an empty text is one line", "", 100, {}, {}, {0}, {13}, {9}, {{0, 0}}},
      {"centred", "abc", 100, {1}, {}, {0}, {13}, {}, {{0, 41}, {3, 59}}},
      {"right aligned", "abc", 100, {-1}, {}, {0}, {13}, {}, {{0, 82}}},
      {"double spacing doubles every line", "a\rb", 100, {0, 2 * kOne, kUnitLines, 0, 0, 0, 0, 0, {}}, {}, {0, 2}, {26, 26},
       {9, 35}, {}},
      {"spacing in points is the line height", "a\rb", 100, {0, 20 * kOne, kUnitPoints, 0, 0, 0, 0, 0, {}}, {},
       {0, 2}, {20, 20}, {9, 29}, {}},
      {"space above and below a paragraph", "a", 100, {0, kOne, kUnitLines, 4 * kOne, 6 * kOne, 0, 0, 0, {}},
       {}, {0}, {23}, {13}, {}},
      {"indents: left, first line, right", "aaaa aaaa aaaa", 70,
       {0, kOne, kUnitLines, 0, 0, 10 * kOne, 5 * kOne, 10 * kOne, {}}, {}, {0, 5, 10}, {13, 13, 13},
       {}, {{0, 15}, {5, 10}, {10, 10}}},
      {"justified lines spread the slack over their blanks", "aa bb cc dd", 40, {2}, {},
       {0, 6}, {13, 13}, {}, {{3, 28}, {6, 0}, {9, 18}}},
      {"a tab goes to the next 36 pixels", "a\tb", 200, {}, {}, {0}, {13}, {}, {{2, 36}}},
      {"a left stop", "a\tb", 200, {0, kOne, kUnitLines, 0, 0, 0, 0, 0, {left50}}, {}, {0}, {13}, {},
       {{2, 50}}},
      {"a right stop ends the following text there", "a\tbb", 200,
       {0, kOne, kUnitLines, 0, 0, 0, 0, 0, {right60}}, {}, {0}, {13}, {}, {{2, 48}, {4, 60}}},
      {"the tallest style sets the line", "aaBB", 200, {}, {{0, Style(12)}, {2, Style(24)}}, {0},
       {25}, {18}, {{2, 12}, {4, 36}}},
      {"vertically centred", "a", 100, {}, {}, {0}, {13}, {52}, {}, kQTEAlignCentre, 100},
      {"bottom aligned", "a", 100, {}, {}, {0}, {13}, {96}, {}, kQTEAlignBottom, 100},
  };
  ML_QTEInit(1, 128);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTEHandle te = QTENew(nullptr);
    QTESetup s = Loaded(c.text, Rect{0, 0, c.width, c.rectHeight});
    Handle para = ParaScrapOf(c.para);
    // Without runs the scrap is null and the setup's own plain 12-point style applies.
    Handle styles = c.runs.empty() ? nullptr : StyleScrap(c.runs);
    s.paraScrap = para;
    s.styleScrap = styles;
    s.verticalAlignment = c.verticalAlignment;
    ASSERT_EQ(QTESetRecord(te, &s), noErr);
    // Asserted, not merely expected, because the loop below asks for lines by the table's indexes.
    ASSERT_EQ(QTENumLines(te), int32_t(c.starts.size()));
    int32_t total = 0;
    for (size_t i = 0; i < c.starts.size(); ++i) {
      EXPECT_EQ(QTELineOffset(te, int32_t(i)), c.starts[i]) << "line " << i;
      EXPECT_EQ(QTELineHeight(te, int32_t(i)), c.heights[i]) << "line " << i;
      total += c.heights[i];
    }
    for (size_t i = 0; i < c.baselines.size(); ++i)
      EXPECT_EQ(QTEGetBaseline(te, int32_t(i)), c.baselines[i]) << "line " << i;
    for (auto [offset, h] : c.places) EXPECT_EQ(QTEOffsetToPoint(te, offset).h, h) << "offset " << offset;
    EXPECT_EQ(QTEGetHeight(te, kQTESizeLimit), total);
    // The second argument caps the answer: 5 is less than the height of a single line.
    EXPECT_EQ(QTEGetHeight(te, 5), 5);
    MemDisposeHandle(para);
    MemDisposeHandle(styles);
    QTEDispose(te);
  }
}

TEST(QteLayout, WidthIsTheWidestLineAndClicksFindCharacters) {
  QTEHandle te = QTENew(nullptr);
  // The first line covers v 20 to 33 and the second 33 to 46. The widest line, "abcd", is 4 * 6 =
  // 24 pixels, measured without the rectangle's left edge of 10.
  QTESetup s = Loaded("ab\rabcd", Rect{10, 20, 210, 220});
  ASSERT_EQ(QTESetRecord(te, &s), noErr);
  EXPECT_EQ(QTEGetWidth(te, kQTESizeLimit), 24);
  EXPECT_EQ(QTEGetWidth(te, 10), 10);
  // Second line, between "b" and "c" (x 12 from the left, 22 with the rectangle).
  EXPECT_EQ(QTEPointToOffset(te, Point{int16_t(10 + 12), int16_t(20 + 13 + 5)}), 5);
  // Past a line's end: before its return.
  EXPECT_EQ(QTEPointToOffset(te, Point{200, 25}), 2);
  // A point below the last line gives the end of the text, offset 7.
  EXPECT_EQ(QTEPointToOffset(te, Point{200, 200}), 7);
  QTEDispose(te);
}

TEST(QteLayout, GrowingViewFollowsTheTextAndAsksTheBottomLimit) {
  // Static because the callback is a plain function pointer and its lambda can't capture a local.
  static int16_t asked = 0;
  asked = 0;
  QTEProcs procs{};
  procs.bottomLimit = [](QTEHandle, int16_t* bottom, Boolean* out) -> Boolean {
    // Stored before the cap is applied, so the test can tell the height wanted from the height
    // granted.
    asked = *bottom;
    if (*bottom > 40) {
      *bottom = 40;
      *out = 1;
      return 1;
    }
    return 0;
  };
  QTEHandle te = QTENew(nullptr);
  QTESetProcs(te, &procs);
  QTESetup s = Loaded("a", Rect{0, 0, 100, 13});
  s.mode = kQTEGrowHeight;
  ASSERT_EQ(QTESetRecord(te, &s), noErr);
  QTESetSelect(te, 1, 1);
  // Character 13 is a return: two lines of 13 pixels need a bottom of 26.
  QTEKey(te, 13, 0, 0);
  Rect view;
  QTEGetViewRect(te, &view);
  EXPECT_EQ(view.bottom, 26);
  EXPECT_EQ(asked, 26);
  QTEKey(te, 13, 0, 0);
  QTEKey(te, 13, 0, 0);  // 52 wanted, 40 allowed
  QTEGetViewRect(te, &view);
  EXPECT_EQ(asked, 52);
  EXPECT_EQ(view.bottom, 40);
  // Deleting the returns shrinks it back, never below the rectangle it was loaded with.
  QTESetSelect(te, 1, 64000);
  QTEDelete(te);
  QTEGetViewRect(te, &view);
  EXPECT_EQ(view.bottom, 13);
  QTEDispose(te);
}

TEST(QteLayout, CalculationWaitsWhileSwitchedOff) {
  QTEHandle te = QTENew(nullptr);
  QTESetup s = Loaded("abc", Rect{0, 0, 100, 100});
  ASSERT_EQ(QTESetRecord(te, &s), noErr);
  // Switched off after loading, so the one line of "abc" is already laid out and remains the
  // answer until QTECalText.
  QTESetCalcAlways(te, 0);
  QTESetSelect(te, 3, 3);
  const unsigned char more[] = "\rdef\rghi";
  QTEInsert(te, more, 8, nullptr);
  // The text already holds two returns here, but the line table is still the old one.
  EXPECT_EQ(QTENumLines(te), 1);
  QTECalText(te);
  EXPECT_EQ(QTENumLines(te), 3);
  QTEDispose(te);
}

}  // namespace
