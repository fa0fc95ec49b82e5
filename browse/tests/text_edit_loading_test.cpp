// Stored texts against their object's format, loaded into a record and the run fonts
// renumbered; how far a growing text may go down.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "document_tables.h"
#include "field_values.h"
#include "file_record.h"
#include "layout_fakes.h"
#include "layout_objects.h"
#include "layout_text.h"
#include "shared_text_edit.h"
#include "tb_memory.h"
#include "tb_qte.h"
#include "text_edit_loading.h"
#include "text_format_compare.h"
#include "text_format_rules.h"
#include "text_format_apply.h"
#include "text_selection_format.h"

namespace {

// The font is an index into the file's font list, not a machine font number. Under the TextLoading
// fixture index 0 stands for 3 and index 1 for 5. Alignment and spacing are flag bits, so a test
// that passes its own flags replaces both defaults at once.
TextFormat Format(int16_t size = 12, uint16_t flags = kAlignLeft | kSingleSpacing) {
  TextFormat f{};
  f.font = 0;
  f.size = size;
  f.flags = flags;
  f.colour = ColorValue{0, 0, 0, 0};
  return f;
}

// The character attributes go through TextStyleOfFormat, so the run agrees with the format until a
// test alters a field, and that field is then the sole difference. Height and ascent are fixed at
// 14 and 11 whatever the size, which lets a test see whether they were measured again.
QTEStyleRun RunOf(const TextFormat& f, int32_t start) {
  const QTETextStyle s = TextStyleOfFormat(nullptr, &f);
  QTEStyleRun r{};
  r.startChar = start;
  r.font = s.font;
  r.face = s.face;
  r.size = s.size;
  r.color = s.color;
  r.height = 14;
  r.ascent = 11;
  return r;
}

// Builds the stored form of style runs: a 2-byte count followed directly by 20-byte runs. The
// allocation uses sizeof and the copy uses 20, so QTEStyleRun has to stay 20 bytes long. The
// caller owns the handle and either disposes it or places it in a FieldValue.
Handle Runs(const std::vector<QTEStyleRun>& runs) {
  Handle h = NewHandle(Size(2 + runs.size() * sizeof(QTEStyleRun)));
  const int16_t count = int16_t(runs.size());
  std::memcpy(*h, &count, 2);
  for (size_t i = 0; i < runs.size(); ++i) std::memcpy(*h + 2 + i * 20, &runs[i], 20);
  return h;
}

// Copies the run out because it begins 2 bytes into the block, where its 32-bit members may be
// misaligned for direct access. The index is not checked against the count.
QTEStyleRun RunAt(Handle h, int i) {
  QTEStyleRun r;
  std::memcpy(&r, *h + 2 + i * 20, 20);
  return r;
}

class TextLoading : public ::testing::Test {
 protected:
  // The font list gives the file's indexes 0, 1 and 2 the machine fonts 3, 5 and 7, which the font
  // expectations below rely on. The record has to be set up here because the tests load into
  // DrawingTextRecord.
  void SetUp() override {
    fakes::FileFonts() = {3, 5, 7};
    CurrentFile = nullptr;
    InitSharedTextEdit();
  }
  void TearDown() override { DisposeSharedTextEdit(); }
};

// Which character attributes differ somewhere in the runs, while loading.
TEST_F(TextLoading, RunsAgainstTheFormat) {
  const TextFormat f = Format();
  struct Case {
    const char* name;
    void (*change)(QTEStyleRun&);
    uint16_t expected;
  } cases[] = {
      {"same", [](QTEStyleRun&) {}, 0},
      {"font", [](QTEStyleRun& r) { r.font = int16_t(r.font + 1); }, kQTEDoFont},
      {"face", [](QTEStyleRun& r) { r.face = 1; }, kQTEDoFace},
      {"size", [](QTEStyleRun& r) { r.size = 13; }, kQTEDoSize},
      {"colour", [](QTEStyleRun& r) { r.color.red = 0xFFFF; }, kQTEDoColor},
      {"face and colour", [](QTEStyleRun& r) { r.face = 2; r.color.blue = 1; },
       kQTEDoFace | kQTEDoColor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the second run is altered and the first matches the format, so a comparison that
    // stopped after the first run would answer 0 for every case.
    QTEStyleRun second = RunOf(f, 4);
    c.change(second);
    Handle runs = Runs({RunOf(f, 0), second});
    // The comparison may write to the format it is given, so it gets a copy and the original stays
    // available for the byte comparison below.
    TextFormat g = f;
    EXPECT_EQ(CompareTextWithFormat(nullptr, runs, nullptr, &g, nullptr, 0, 0), c.expected);
    // Two runs stored: the same answer, the format untouched.
    EXPECT_EQ(CompareTextWithFormat(nullptr, runs, nullptr, &g, nullptr, 0, 1), c.expected);
    EXPECT_EQ(std::memcmp(&g, &f, sizeof f), 0);
    DisposeHandle(runs);
  }
  TextFormat g = f;
  EXPECT_EQ(CompareTextWithFormat(nullptr, nullptr, nullptr, &g, nullptr, 0, 0), 0);
  // A scrap from a file whose count its handle cannot hold is no runs, never read past.
  QTEStyleRun odd = RunOf(f, 0);
  // A size of 40 against the format's 12 would be reported, or moved into the format, if the run
  // were read; the 0 and the unchanged size below show that it was not.
  odd.size = 40;
  Handle lying = Runs({odd});
  // Three runs would need 2 + 3 * 20 = 62 bytes, while the handle holds 22.
  const int16_t count = 3;
  std::memcpy(*lying, &count, 2);
  EXPECT_EQ(CompareTextWithFormat(nullptr, lying, nullptr, &g, nullptr, 0, 0), 0);
  EXPECT_EQ(CompareTextWithFormat(nullptr, lying, nullptr, &g, nullptr, 0, 1), 0);
  EXPECT_EQ(g.size, f.size);
  DisposeHandle(lying);
}

// A text stored with a single run moves the run's attributes into the format.
TEST_F(TextLoading, SingleStoredRunMovesIntoTheFormat) {
  TextFormat f = Format();
  QTEStyleRun run = RunOf(f, 0);
  run.font = 7;  // index 2 of the file's fonts
  run.face = 3;
  run.size = 18;
  run.color = RGBColor{0xFFFF, 0, 0};
  Handle runs = Runs({run});
  // The answer is 0 although font, face, size and colour all differed: once they are in the
  // format, the run has nothing of its own left.
  EXPECT_EQ(CompareTextWithFormat(nullptr, runs, nullptr, &f, nullptr, 0, 1), 0);
  EXPECT_EQ(f.font, 2);
  EXPECT_EQ(f.style, 3);
  EXPECT_EQ(f.size, 18);
  // Run colours have 16 bits per component and format colours 8, so 0xFFFF comes back as 0xFF.
  EXPECT_EQ(f.colour.red, 0xFF);
  EXPECT_EQ(f.colour.green, 0);
  // Format() leaves the line height at zero, so a positive value shows that it was filled in along
  // with the new size.
  EXPECT_GT(f.lineHeight, 0);
  DisposeHandle(runs);
}

// The engine's default paragraphs differ in nothing; any other scrap of a text object in
// everything, and storing it keeps it as the object's own.
TEST_F(TextLoading, ParagraphScrapsAgainstTheFormat) {
  // The own-style flag starts set so that the first comparison can be seen to clear it.
  TextFormat f = Format(12, kAlignLeft | kSingleSpacing | kOwnParagraphStyle);
  ParaStyle style;
  DefaultParaStyleForFormat(&f, &style);
  Handle plain = QTEParaScrapFromParaStyle(&style);
  EXPECT_EQ(CompareTextWithFormat(nullptr, nullptr, plain, &f, nullptr, 0, 1), 0);
  EXPECT_EQ(f.flags & kOwnParagraphStyle, 0);
  QTEMakeDefaultParaStyle(&style, 1, 0x10000);
  Handle centred = QTEParaScrapFromParaStyle(&style);
  // With the last argument 0 the differences are reported but the flag stays clear; the same call
  // with 1 reports them and sets it. The order matters, since the flag carries over from one call
  // to the next.
  EXPECT_EQ(CompareTextWithFormat(nullptr, nullptr, centred, &f, nullptr, 0, 0),
            kDiffersInParagraph | kDiffersInTabs);
  EXPECT_EQ(f.flags & kOwnParagraphStyle, 0);
  EXPECT_EQ(CompareTextWithFormat(nullptr, nullptr, centred, &f, nullptr, 0, 1),
            kDiffersInParagraph | kDiffersInTabs);
  EXPECT_NE(f.flags & kOwnParagraphStyle, 0);
  DisposeHandle(plain);
  DisposeHandle(centred);
}

TEST_F(TextLoading, RunFontsBetweenFileAndMachine) {
  const TextFormat f = Format();
  QTEStyleRun a = RunOf(f, 0), b = RunOf(f, 2);
  a.font = 1;
  b.font = 2;
  a.face = b.face = 5;
  Handle runs = Runs({a, b});
  // This direction turns file indexes into machine fonts: 1 becomes 5 and 2 becomes 7, with the
  // faces kept. The call after it goes back to the indexes and is expected to leave the face at 0.
  MapStyleRunFonts(nullptr, runs, 1, 0);
  EXPECT_EQ(RunAt(runs, 0).font, 5);
  EXPECT_EQ(RunAt(runs, 1).font, 7);
  EXPECT_EQ(RunAt(runs, 1).face, 5);
  MapStyleRunFonts(nullptr, runs, 0, 1);
  EXPECT_EQ(RunAt(runs, 0).font, 1);
  EXPECT_EQ(RunAt(runs, 1).font, 2);
  EXPECT_EQ(RunAt(runs, 0).face, 0);
  // A count the handle cannot hold: left alone.
  const int16_t lie = 9;
  // Nine runs would need 182 bytes and the handle holds 42. Had the first run been mapped all the
  // same, its font 1 would have become 5.
  std::memcpy(*runs, &lie, 2);
  MapStyleRunFonts(nullptr, runs, 1, 0);
  std::memcpy(&a, *runs + 2, 20);
  EXPECT_EQ(a.font, 1);
  DisposeHandle(runs);
}

// Loading keeps the attributes the stored text says differ and takes the rest from the format.
TEST_F(TextLoading, LoadingTakesTheAttributesThatDoNotDiffer) {
  const TextFormat f = Format(12);
  // A length byte of 11 precedes the characters. The hex escape ends at the H, which is no hex
  // digit.
  unsigned char text[256] = "\x0bHello world";
  for (uint16_t difference : {uint16_t(0), uint16_t(kQTEDoSize), uint16_t(kQTEDoAll)}) {
    SCOPED_TRACE(difference);
    FieldValue value;
    InitFieldValue(text, nullptr, 11, &value);
    QTEStyleRun big = RunOf(f, 6);
    big.size = 24;
    big.font = 7;
    value.styleRuns = Runs({RunOf(f, 0), big});
    // The mask names the attributes in which the text differs from its format. With kQTEDoSize
    // alone the second run keeps its 24 points, but its font 7 gives way to the format's font.
    value.styleMask = difference;
    Rect r{0, 0, 400, 100};
    EXPECT_EQ(LoadEditFromStyle(DrawingTextRecord, nullptr, &value, &f, nullptr, 0, &r, kQTEFixedView),
              noErr);
    EXPECT_EQ(QTEGetTextLen(DrawingTextRecord), 11);
    QTETextStyle s;
    int16_t height, ascent;
    // Offset 8 lies in "world", inside the run that starts at 6 and carries the deviating size and
    // font.
    QTEGetStyle(DrawingTextRecord, 8, &s, &height, &ascent);
    EXPECT_EQ(s.size, (difference & kQTEDoSize) ? 24 : 12);
    EXPECT_EQ(s.font, (difference & kQTEDoFont) ? 7 : TextStyleOfFormat(nullptr, &f).font);
    DisposeFieldValue(&value);
  }
}

// Run sizes to a 200 % window and back, measured again.
TEST_F(TextLoading, RunSizesFollowTheZoom) {
  static FileRecord file{};
  file.zoom = 200;
  CurrentFile = &file;
  const TextFormat f = Format(12);
  FieldValue value;
  InitFieldValue(nullptr, nullptr, 0, &value);
  value.styleRuns = Runs({RunOf(f, 0)});
  ZoomStyleRuns(&file, &value, 1);
  EXPECT_EQ(RunAt(value.styleRuns, 0).size, 24);
  const int16_t zoomedHeight = RunAt(value.styleRuns, 0).height;
  ZoomStyleRuns(&file, &value, 0);
  EXPECT_EQ(RunAt(value.styleRuns, 0).size, 12);
  // RunOf gives a fixed height of 14, so the two heights can differ only if the run was measured
  // again after its size changed.
  EXPECT_GT(zoomedHeight, RunAt(value.styleRuns, 0).height);
  file.zoom = 100;
  ZoomStyleRuns(&file, &value, 1);
  EXPECT_EQ(RunAt(value.styleRuns, 0).size, 12);
  DisposeFieldValue(&value);
  CurrentFile = nullptr;
}

TEST(TextGrowth, FieldsStopAtTheRoomLeft) {
  // The room is the first value less the second and does not go below 0. With the last argument 1
  // it is also capped at 32000, which still fits a 16-bit coordinate; with 0 the full 90000 comes
  // back.
  EXPECT_EQ(FieldGrowthRoom(500, 100, 1), 400);
  EXPECT_EQ(FieldGrowthRoom(100, 500, 1), 0);
  EXPECT_EQ(FieldGrowthRoom(90000, 0, 1), 32000);
  EXPECT_EQ(FieldGrowthRoom(90000, 0, 0), 90000);
  struct Case {
    int32_t base, limit;
    int16_t bottom;
    Boolean changed;
    int16_t after;
  } cases[] = {{300, 0, 300, 0, 300}, {300, 0, 320, 1, 300}, {300, 50, 340, 0, 340},
               {300, 50, 351, 1, 350}};
  // The lowest bottom allowed is base plus limit: with 300 and 50, a bottom of 340 stays and 351
  // is pulled back to 350. The return value and the output flag have to agree.
  for (const Case& c : cases) {
    int16_t bottom = c.bottom;
    Boolean out = 0;
    EXPECT_EQ(LimitTextBottom(c.base, c.limit, &bottom, &out), c.changed);
    EXPECT_EQ(bottom, c.after);
    EXPECT_EQ(out, c.changed);
  }
}

// LayoutGrowth takes plain function pointers, so the callbacks report through globals. -1 means
// that Grow was not called, which a growth of 0 could not express.
int gAsked = 0, gGrownBy = -1;
Boolean gAnswer = 0;
Boolean Confirm() {
  ++gAsked;
  return gAnswer;
}
int32_t Grow(int32_t units) {
  gGrownBy = units;
  return 600 + units;
}
// Stands in for the conversion from pixels to layout units. An overrun of 640 - 600 = 40 pixels
// becomes 20 units, and with the extra 6 Grow receives 26.
int32_t Half(int32_t v) { return v / 2; }

// Past the layout's end the user is asked once; refusing keeps the text 2 pixels above it.
TEST(TextGrowth, LayoutTextAsksToEnlargeTheLayout) {
  struct Case {
    int32_t height, maximum;
    Boolean answer;
    int16_t bottom;
    int asked, grown;
    Boolean changed;
    int16_t after;
  } cases[] = {
      {600, 8000, 1, 590, 0, -1, 0, 590},   // within the layout
      {600, 8000, 0, 640, 1, -1, 1, 598},   // refused
      {600, 8000, 1, 640, 1, 26, 0, 640},   // enlarged by (40 / 2) + 6
      {8000, 8000, 1, 8010, 0, -1, 1, 7998},  // already at the maximum: not asked
  };
  for (const Case& c : cases) {
    gAsked = 0;
    gGrownBy = -1;
    gAnswer = c.answer;
    LayoutGrowth g{c.height, c.maximum, Confirm, Grow, Half};
    int16_t bottom = c.bottom;
    // The flag starts at 1 so that clearing it is visible. When the bottom is pulled back this
    // function is expected to leave 0 here while returning 1, unlike LimitTextBottom, where both
    // are 1.
    Boolean out = 1;
    EXPECT_EQ(LimitLayoutTextBottom(&g, &bottom, &out), c.changed);
    EXPECT_EQ(bottom, c.after);
    EXPECT_EQ(gAsked, c.asked);
    EXPECT_EQ(gGrownBy, c.grown);
    if (c.changed) EXPECT_EQ(out, 0);
  }
}

}  // namespace

namespace {

// A record with "small big" in 12 and 24 points, "x" in 13.
class SelectionFormatTest : public TextLoading {
 protected:
  // The base SetUp has to run first, because RunOf needs the font list and the load needs the
  // record. The runs start at 0, 6 and 10, so the space at 9 is still in 24 points and "x" is
  // alone in 13.
  void SetUp() override {
    TextLoading::SetUp();
    unsigned char text[256] = "\x0bsmall big x";
    FieldValue value;
    InitFieldValue(text, nullptr, 11, &value);
    QTEStyleRun big = RunOf(format, 6), odd = RunOf(format, 10);
    big.size = 24;
    odd.size = 13;
    value.styleRuns = Runs({RunOf(format, 0), big, odd});
    // Without the size bit, loading would take 12 points from the format for the whole text and
    // the mixed sizes would be lost.
    value.styleMask = kQTEDoSize;
    Rect r{0, 0, 400, 100};
    ASSERT_EQ(LoadEditFromStyle(DrawingTextRecord, nullptr, &value, &format, nullptr, 0, &r,
                                kQTEFixedView),
              noErr);
    DisposeFieldValue(&value);
  }
  TextFormat format = Format(12, kAlignCentre | kSingleSpacing);
};

TEST_F(SelectionFormatTest, MixedSizesReadAsMixed) {
  QTESetSelect(DrawingTextRecord, 0, 9);
  // Size 10 and left alignment occur nowhere in the record, so it can be told which values were
  // read from the text and which were kept.
  TextFormat f = Format(10, kAlignLeft | kSingleSpacing);
  const SelectionFormat read = FormatFromTextSelection(nullptr, DrawingTextRecord, &f, 1);
  EXPECT_EQ(read.mixed, kQTEDoSize);
  EXPECT_EQ(f.size, 10);  // kept
  EXPECT_EQ(read.alignment, kJustCenter);
  EXPECT_EQ(f.flags & (kAlignLeft | kAlignCentre | kAlignRight), kAlignCentre);
  EXPECT_EQ(read.spacing, 0);
  EXPECT_EQ(f.flags & kSizeNotInMenu, 0);
  // Without continuity the size at the selection's start.
  EXPECT_EQ(FormatFromTextSelection(nullptr, DrawingTextRecord, &f, 0).mixed, 0);
  EXPECT_EQ(f.size, 12);
}

TEST_F(SelectionFormatTest, ThirteenPointsIsNoMenuSize) {
  QTESetSelect(DrawingTextRecord, 10, 11);
  TextFormat f = Format();
  EXPECT_EQ(FormatFromTextSelection(nullptr, DrawingTextRecord, &f, 1).mixed, 0);
  EXPECT_EQ(f.size, 13);
  EXPECT_NE(f.flags & kSizeNotInMenu, 0);
  // The same format is reused with the size flag still set from the 13 points, so this read has to
  // clear the flag as well as store 24.
  QTESetSelect(DrawingTextRecord, 6, 9);
  FormatFromTextSelection(nullptr, DrawingTextRecord, &f, 1);
  EXPECT_EQ(f.size, 24);
  EXPECT_EQ(f.flags & kSizeNotInMenu, 0);
}

TEST(FormatLineHeightTest, SpacingOfTheFormat) {
  TextFormat f = Format(12, kSingleSpacing);
  f.lineHeight = 15;
  EXPECT_EQ(FormatLineHeight(&f, nullptr), 15);
  f.flags = kDoubleSpacing;
  EXPECT_EQ(FormatLineHeight(&f, nullptr), 30);
  // With neither spacing flag set the paragraph style decides. In lines, 15 * 1.5 = 22.5 is cut to
  // 22; in points, the value replaces the line height of 15; and a spacing of 0 still yields 1.
  f.flags = 0;
  ParaStyle p{};
  p.lineSpacingUnit = kUnitLines;
  p.lineSpacing = 0x18000;  // 1.5 lines
  EXPECT_EQ(FormatLineHeight(&f, &p), 22);
  p.lineSpacingUnit = kUnitPoints;
  p.lineSpacing = 20 << 16;
  EXPECT_EQ(FormatLineHeight(&f, &p), 20);
  p.lineSpacing = 0;
  EXPECT_EQ(FormatLineHeight(&f, &p), 1);
}

}  // namespace

namespace {

// Attributes of a format onto "small big x" selected from 6 to 9.
TEST_F(SelectionFormatTest, FormatAttributesOntoTheSelection) {
  // Reads the character style at one offset. Below, offset 7 is inside the selection and offset 1
  // outside it, where the style must not change.
  auto styleAt = [](int32_t offset) {
    QTETextStyle s;
    int16_t h, a;
    QTEGetStyle(DrawingTextRecord, offset, &s, &h, &a);
    return s;
  };
  QTESetSelect(DrawingTextRecord, 6, 9);
  TextFormat f = Format(18, kAlignRight | kDoubleSpacing);
  f.font = 1;
  f.style = 2;
  f.colour = ColorValue{0xFF, 0, 0, 0};
  ApplyTextFormatAttribute(nullptr, DrawingTextRecord, &f, kApplySize);
  EXPECT_EQ(styleAt(7).size, 18);
  EXPECT_EQ(styleAt(1).size, 12);
  // For kApplySizeStep the size is an amount to add, so 18 becomes 20.
  f.size = 2;
  ApplyTextFormatAttribute(nullptr, DrawingTextRecord, &f, kApplySizeStep);
  EXPECT_EQ(styleAt(7).size, 20);
  // Adding keeps the face bits already present: 2 and then 1 give 3. Replacing afterwards leaves
  // just 1.
  ApplyTextFormatAttribute(nullptr, DrawingTextRecord, &f, kApplyAddFace);
  f.style = 1;
  ApplyTextFormatAttribute(nullptr, DrawingTextRecord, &f, kApplyAddFace);
  EXPECT_EQ(styleAt(7).face, 3);
  ApplyTextFormatAttribute(nullptr, DrawingTextRecord, &f, kApplyReplaceFace);
  EXPECT_EQ(styleAt(7).face, 1);
  ApplyTextFormatAttribute(nullptr, DrawingTextRecord, &f, kApplyFont);
  EXPECT_EQ(styleAt(7).font, 5);
  ApplyTextFormatAttribute(nullptr, DrawingTextRecord, &f, kApplyColour);
  EXPECT_EQ(styleAt(7).color.red, 0xFFFF);
  EXPECT_EQ(styleAt(1).color.red, 0);
  ApplyTextFormatAttribute(nullptr, DrawingTextRecord, &f, kApplyAlignment);
  ApplyTextFormatAttribute(nullptr, DrawingTextRecord, &f, kApplyLineSpacing);
  // The format read into starts out left-aligned and single-spaced, so right and double can only
  // have come from the record.
  TextFormat read = Format();
  const SelectionFormat back = FormatFromTextSelection(nullptr, DrawingTextRecord, &read, 1);
  EXPECT_EQ(back.alignment, kJustRight);
  EXPECT_EQ(back.spacing, 1);
  // Everything: a plain reset before the face.
  TextFormat all = Format(14, kAlignLeft | kSingleSpacing);
  // The selection still has face 1, red text and right alignment from the steps above, so each of
  // these must be overwritten rather than added to.
  ApplyTextFormatAttribute(nullptr, DrawingTextRecord, &all, kApplyEverything);
  EXPECT_EQ(styleAt(7).size, 14);
  EXPECT_EQ(styleAt(7).face, 0);
  EXPECT_EQ(styleAt(7).color.red, 0);
  EXPECT_EQ(FormatFromTextSelection(nullptr, DrawingTextRecord, &read, 1).alignment, kJustLeft);
}

}  // namespace
