// The label sheets over the delivered resource library: the pop-up's names, the entry each
// uses, the label record of a product and of custom labels with their checks, the lines of
// one label, the contents text's insertions and line limit, and the hand-over records a
// labels or envelope layout is built from.
#include <gtest/gtest.h>

#include <string>

#include "label_contents.h"
#include "label_sheets.h"
#include "new_layout_objects.h"
#include "new_layout_scene.h"
#include "test_library.h"

namespace {

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

Str255* P(const char* text, Str255* out) {
  (*out)[0] = uint8_t(std::strlen(text));
  std::memcpy(*out + 1, text, (*out)[0]);
  return out;
}

// Letter paper with the printer's 18-point borders, 72 dots per inch.
const Rect kLetter{-18, -18, 594, 774};

class LabelSheetsTest : public NewLayoutScene {
 protected:
  void SetUp() override {
    NewLayoutScene::SetUp();
    ASSERT_TRUE(UseResourceLibrary()) << "ZTRSRC.res beside the test";
  }
  void TearDown() override {
    UseTestStringLists();
    NewLayoutScene::TearDown();
  }
  int16_t ItemNamed(const std::string& name) {
    Str255 shown;
    for (int16_t i = 1; i <= kLabelNameCount; ++i)
      if (LabelSheetName(i, shown) && Text(shown) == name) return i;
    return 0;
  }
};

TEST_F(LabelSheetsTest, NamesAreShownWithTheirMakersPrefix) {
  const std::pair<int16_t, const char*> cases[] = {
      {1, "Avery 12-290"}, {2, "Avery 12-291"}, {9, "Avery 4013"},
      {54, "Avery 5160"},  {112, "CoStar 30251-Address"}, {121, "CoStar 30275-File Folder"}};
  Str255 name;
  for (const auto& [item, want] : cases) {
    ASSERT_TRUE(LabelSheetName(item, name)) << item;
    EXPECT_EQ(Text(name), want) << item;
  }
  EXPECT_FALSE(LabelSheetName(0, name));
  EXPECT_FALSE(LabelSheetName(kLabelNameCount + 1, name));
  for (int16_t i = 1; i <= kLabelNameCount; ++i) {
    ASSERT_TRUE(LabelSheetName(i, name)) << i;
    EXPECT_EQ(std::string(Text(name)).find('^'), std::string::npos) << i;
  }
}

TEST_F(LabelSheetsTest, AProductsMeasurementsBecomeTheLabelRecord) {
  struct Case {
    const char* name;
    int16_t across, width, pitch, printable, top, left, flag;
  };
  // Avery 12-290: 4.75 x 2.5 in, no top margin; 12-291 shares its entry. Avery 5160: 2.75 x
  // 1 in, 3 across, top .5 in below the 18-point border (+5), left .188 in inside it.
  // CoStar 30251: 8.1 x 2.35 cm (230 x 67 points), its height the pitch. The file folder
  // entry carries the flag.
  const Case cases[] = {
      {"Avery 12-290", 1, 342, 180, 180, -1, -1, 0},
      {"Avery 12-291", 1, 342, 180, 180, -1, -1, 0},
      {"Avery 5160", 3, 198, 72, 72, 23, -1, 0},
      {"CoStar 30251-Address", 1, 230, 67, -72, -1, -1, 0},
  };
  for (const Case& c : cases) {
    const int16_t item = ItemNamed(c.name);
    ASSERT_GT(item, 0) << c.name;
    LabelSheetEntry entry{};
    ASSERT_TRUE(LabelSheetForName(item, &entry)) << c.name;
    LabelLayoutSpec spec{};
    int16_t across = 0, width = 0;
    LabelSpecFromSheet(entry, kLetter, 72, 72, &spec, &across, &width);
    EXPECT_EQ(spec.length, 13) << c.name;
    EXPECT_EQ(across, c.across) << c.name;
    EXPECT_EQ(width, c.width) << c.name;
    EXPECT_EQ(spec.width, c.width) << c.name;
    EXPECT_EQ(spec.pitch, c.pitch) << c.name;
    EXPECT_EQ(spec.printableHeight, c.printable) << c.name;
    EXPECT_EQ(spec.top, c.top) << c.name;
    EXPECT_EQ(spec.left, c.left) << c.name;
    EXPECT_EQ(spec.flag, c.flag) << c.name;
  }
  LabelSheetEntry folder{};
  ASSERT_TRUE(LabelSheetForName(ItemNamed("CoStar 30275-File Folder"), &folder));
  EXPECT_EQ(folder.flag, 1);
  EXPECT_TRUE(folder.metric);
  // A sheet whose first row starts inside the printer's border prints from the top, shorter.
  LabelSheetEntry inside{};
  ASSERT_TRUE(LabelSheetForName(ItemNamed("Avery 5160"), &inside));
  LabelLayoutSpec spec{};
  int16_t across = 0, width = 0;
  LabelSpecFromSheet(inside, Rect{-54, -54, 558, 738}, 72, 72, &spec, &across, &width);
  EXPECT_EQ(spec.top, 0);
  EXPECT_EQ(spec.printableHeight, 72 - (54 - 36));
  EXPECT_EQ(spec.left, -1);
}

TEST_F(LabelSheetsTest, CustomLabelsAreCheckedAgainstThePaper) {
  struct Case {
    const char* what;
    int16_t across;
    const char *width, *height;
    Boolean metric;
    char decimal;
    int16_t error, labelWidth, pitch;
  };
  const Case cases[] = {
      {"3 across 2.75 in, 1 in high", 3, "2.75", "1", false, '.', 0, 198, 72},
      {"1.5 in high: 792 is no multiple of 108", 3, "2.75", "1.5", false, '.', 3413, 198, 108},
      {"4 across are too wide", 4, "2.75", "1", false, '.', 3404, 198, 72},
      {"12 in are too tall", 1, "2", "12", false, '.', 3405, 144, 864},
      {"no width", 1, "0", "1", false, '.', 3403, 0, 72},
      {"no height", 1, "2", "0", false, '.', 3403, 144, 0},
      {"centimetres", 3, "7", "2.54", true, '.', 0, 198, 72},
      {"the international separator", 3, "2,75", "1", false, ',', 0, 198, 72},
  };
  for (const Case& c : cases) {
    Str255 width, height;
    LabelLayoutSpec spec{};
    int16_t labelWidth = -1;
    EXPECT_EQ(CustomLabelSpec(c.across, *P(c.width, &width), *P(c.height, &height), c.metric,
                              c.decimal, kLetter, 72, 72, &spec, &labelWidth),
              c.error)
        << c.what;
    EXPECT_EQ(labelWidth, c.labelWidth) << c.what;
    EXPECT_EQ(spec.width, c.labelWidth) << c.what;
    EXPECT_EQ(spec.pitch, c.pitch) << c.what;
    EXPECT_EQ(spec.flag, 0) << c.what;
    EXPECT_EQ(spec.printableHeight, -1) << c.what;
    EXPECT_EQ(spec.top, -1) << c.what;
    EXPECT_EQ(spec.left, -1) << c.what;
  }
}

TEST_F(LabelSheetsTest, ALabelHoldsTheLinesOfItsPrintableHeight) {
  LabelLayoutSpec spec{};
  spec.pitch = 72;
  const int16_t cases[][3] = {{0, 11, 6}, {-72, 11, 6}, {50, 11, 4}, {72, 12, 5}, {1, 11, 0}};
  for (const auto& c : cases) {
    spec.printableHeight = c[0];
    EXPECT_EQ(LabelLinesOnLabel(spec, c[1]), c[2]) << c[0] << " " << c[1];
  }
  EXPECT_EQ(LabelLinesOnLabel(spec, 0), 0);
}

// The hand-over records are what the build reads: the label record's pitch, width and
// flag, the merge text as the label's text.
TEST_F(LabelSheetsTest, TheHandOverRecordsBuildTheLabelsLayout) {
  ShowEmptyLayout();
  LabelLayoutSpec spec{};
  spec.length = 13;
  spec.flag = 1;
  spec.pitch = 72;
  spec.width = 198;
  spec.top = 0;
  StoreLabelHandOver(file, spec);
  const std::string text = "<<Name>>\r<<Born>>";
  StoreMergeTextHandOver(file, reinterpret_cast<const unsigned char*>(text.data()),
                         int32_t(text.size()));
  const unsigned char kindZero[3] = {2, 1, 0};
  BuildNewLayoutObjects(file, kLabelsLayout, kindZero);
  const std::vector<LayoutObject> made = Objects();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].bounds.right, 198);
  EXPECT_EQ(made[0].bounds.bottom - made[0].bounds.top, 72);
  EXPECT_EQ(TextOf(made[0]), text);
  KindKey handOver;
  MakeKindKey(handOver, kNewLayoutHandOverKind);
  EXPECT_FALSE(DbExists(file->settingsWriteStore, handOver)) << "the build deletes them";
}

// Insertions replace the selection and leave the insertion point after them; a text that
// would reach 32760 characters takes none.
TEST(LabelContents, InsertionsReplaceTheSelectionBelowTheLimit) {
  struct Case {
    const char* what;
    std::string text;
    int32_t start, end;
    std::string insertion;
    bool inserted;
    std::string after;
    int32_t point;
  };
  const std::string full(32755, 'x');
  const Case cases[] = {
      {"into an empty text", "", 0, 0, "<<Name>>", true, "<<Name>>", 8},
      {"over a selection", "ab\rcd", 1, 4, ",", true, "a,d", 2},
      {"a reversed selection", "abcd", 3, 1, "-", true, "a-d", 2},
      {"past the end", "ab", 5, 9, ".", true, "ab.", 3},
      {"up to 32759", full, 0, 0, "1234", true, "1234" + full, 4},
      {"reaching 32760", full, 0, 0, "12345", false, full, 0},
      {"reaching it over a selection", full, 0, 1, "123456", false, full, 0},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    int32_t start = c.start, end = c.end;
    EXPECT_EQ(InsertContentsText(&text, &start, &end, c.insertion), c.inserted) << c.what;
    EXPECT_EQ(text, c.after) << c.what;
    if (c.inserted) {
      EXPECT_EQ(start, c.point) << c.what;
      EXPECT_EQ(end, c.point) << c.what;
    }
  }
  Str255 name;
  EXPECT_EQ(MergeFieldText(*P("Rel::City", &name)), "<<Rel::City>>");
}

// A text of more lines than the limit is cut after the limit-th line.
TEST(LabelContents, TheTextIsCutAfterTheLimitthLine) {
  struct Case {
    std::string text;
    int16_t limit;
    bool cut;
    std::string after;
  };
  const Case cases[] = {
      {"a\rb\rc", 3, false, "a\rb\rc"},
      {"a\rb\rc\rd", 3, true, "a\rb\rc"},
      {"a\rb\rc\r", 3, true, "a\rb\rc"},
      {"one line", 1, false, "one line"},
      {"a\r\r\rb", 2, true, "a\r"},
      {"", 1, false, ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(CutContentsToLines(&text, c.limit), c.cut) << c.text;
    EXPECT_EQ(text, c.after) << c.text;
  }
}

}  // namespace
