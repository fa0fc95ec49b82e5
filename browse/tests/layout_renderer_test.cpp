// A drawing pass on the recording port over a layout stored in a real local store: the pass
// protocol, culling, the field and text drawing, part backgrounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display_formats.h"
#include "edit_session.h"
#include "layout_fakes.h"
#include "layout_renderer.h"
#include "renderer_fixture.h"
#include "shared_text_edit.h"
#include "tb_desktop.h"
#include "tb_port_log.h"
#include "tb_qte.h"

namespace {

using namespace renderer_test;


class LayoutRendererTest : public RendererFixture {
 protected:
  void SetUp() override {
    SetDisplayColorCountForHost(-1);  // a true-colour screen: the engine draws in colour
    RendererFixture::SetUp();
    Rect bounds = {0, 0, 600, 400};
    ASSERT_TRUE(ML_OpenPort(&port_, nullptr, kScreenPortKind, &bounds));
    CurrentPort = &port_;
  }
  void TearDown() override {
    EndLayoutDrawing();
    ML_ClosePort(&port_);
    CurrentPort = nullptr;
    RendererFixture::TearDown();
    SetDisplayColorCountForHost(-1);
  }
  static int Count(const std::string& start) {
    const auto& r = tb::PortRecord();
    return int(std::count_if(r.begin(), r.end(),
                             [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
  }
  static bool Drew(const std::string& text) { return Count("DrawString \"" + text + "\"") > 0; }
  // The texts of every DrawString, in order.
  static std::vector<std::string> DrawnStrings() {
    std::vector<std::string> texts;
    for (const std::string& l : tb::PortRecord()) {
      if (l.rfind("DrawString \"", 0) != 0) continue;
      size_t end = l.find("\" at ");
      texts.push_back(l.substr(12, end - 12));
    }
    return texts;
  }
  static bool DrawnAt(const std::string& text, int16_t* h, int16_t* v) {
    std::string start = "DrawString \"" + text + "\" at ";
    for (const std::string& l : tb::PortRecord()) {
      if (l.rfind(start, 0) != 0) continue;
      int hh = 0, vv = 0;
      if (std::sscanf(l.c_str() + start.size(), "%d %d", &hh, &vv) != 2) return false;
      *h = int16_t(hh), *v = int16_t(vv);
      return true;
    }
    return false;
  }
  // The last fore colour set before text was drawn.
  static std::string ColourBefore(const std::string& text) {
    std::string colour;
    for (const std::string& l : tb::PortRecord()) {
      if (l.rfind("ForeColor ", 0) == 0) colour = l;
      if (l.rfind("DrawString \"" + text + "\"", 0) == 0) return colour;
    }
    return "<not drawn>";
  }
  void DrawPart() {
    tb::PortRecord().clear();
    ASSERT_TRUE(BeginLayoutDrawing());
    DrawLayoutPart(0, 0, 0, 0, nullptr);
    EndLayoutDrawing();
  }

  GrafPort port_;
};

void RecordingHook() {}

TEST_F(LayoutRendererTest, BeginAndEndPairAndASecondBeginIsRefused) {
  UseLayout({Field({10, 10, 100, 30}, 1)});
  ASSERT_TRUE(BeginLayoutDrawing());
  EXPECT_EQ(LayoutStateOf(file_)->acquisitions, 1);
  EXPECT_FALSE(BeginLayoutDrawing());
  EXPECT_EQ(LayoutStateOf(file_)->acquisitions, 1);  // the refusal took nothing
  EXPECT_EQ(DrawMode, 1);
  EndLayoutDrawing();
  EXPECT_EQ(LayoutStateOf(file_)->acquisitions, 0);
  EXPECT_EQ(DrawMode, 0);
  EXPECT_EQ(Renderer.objects, nullptr);
  EXPECT_TRUE(BeginLayoutDrawing());
  EndLayoutDrawing();
}

TEST_F(LayoutRendererTest, DrawModeByOptions) {
  UseLayout({});
  struct Case {
    int16_t element;
    uint8_t mode;
  } cases[] = {{-1, 1}, {kDrawPrinting, 0}, {kDrawSampleData, 2}};
  for (const auto& c : cases) {
    ClearDrawOptions(&LayoutDrawOptions);
    AddDrawOption(&LayoutDrawOptions, c.element);
    ASSERT_TRUE(BeginLayoutDrawing());
    EXPECT_EQ(DrawMode, c.mode) << c.element;
    EndLayoutDrawing();
  }
  EditOwner = file_;
  EditKind = 1;
  ClearDrawOptions(&LayoutDrawOptions);
  ASSERT_TRUE(BeginLayoutDrawing());
  EXPECT_EQ(DrawMode, 2);
  EndLayoutDrawing();
  EditKind = 0;
}

TEST_F(LayoutRendererTest, TheEditedFilesReadHookIsOffForThePass) {
  UseLayout({});
  EditOwner = file_;
  file_->readHook = reinterpret_cast<FieldValueHook>(&RecordingHook);
  ASSERT_TRUE(BeginLayoutDrawing());
  EXPECT_EQ(file_->readHook, nullptr);
  EndLayoutDrawing();
  EXPECT_EQ(file_->readHook, reinterpret_cast<FieldValueHook>(&RecordingHook));
  file_->readHook = nullptr;
}

TEST_F(LayoutRendererTest, ObjectsOutsideTheVisibleRegionReadNoValue) {
  UseLayout({Field({10, 10, 100, 30}, 1), Field({10, 500, 100, 520}, 1)});
  fakes::SetStoredValue(file_, Key(1), 1, "Ada");
  DrawPart();
  EXPECT_EQ(fakes::FieldValueReads(), 1);
  EXPECT_EQ(Count("DrawString \"Ada\""), 1);
  AddDrawOption(&LayoutDrawOptions, kDrawNoCulling);
  fakes::ResetFieldValues();
  fakes::SetStoredValue(file_, Key(1), 1, "Ada");
  DrawPart();
  EXPECT_EQ(fakes::FieldValueReads(), 2);
  EXPECT_EQ(Count("DrawString \"Ada\""), 2);
}

// A one-line value that fits is a string; one whose repetition crosses the print band's edge is
// laid out by the text engine, which draws its runs at their measured places (no width given).
TEST_F(LayoutRendererTest, AValueCrossingThePrintBandGoesThroughTheTextEngine) {
  UseLayout({Field({10, 10, 200, 30}, 1)});
  fakes::SetStoredValue(file_, Key(1), 1, "Ada");
  auto byEngine = [] {
    std::vector<std::string> lines;
    for (const std::string& l : tb::PortRecord())
      if (l.rfind("DrawString \"Ada\"", 0) == 0) lines.push_back(l);
    return lines.size() == 1 && lines[0].find(" width 0 just 0") != std::string::npos;
  };
  DrawPart();
  EXPECT_EQ(Count("DrawString \"Ada\""), 1);
  EXPECT_FALSE(byEngine());
  Renderer.bandTop = 20;
  Renderer.bandHeight = 100;
  DrawPart();
  EXPECT_EQ(Count("DrawString \"Ada\""), 1);
  EXPECT_TRUE(byEngine());
}

TEST_F(LayoutRendererTest, ANumberTooWideForItsFieldIsAQuestionMark) {
  LayoutObject narrow = Field({10, 10, 30, 30}, 2), wide = Field({10, 40, 300, 60}, 2);
  UseLayout({narrow, wide});
  fakes::SetStoredValue(file_, Key(2), 1, "1234567890");
  DrawPart();
  EXPECT_EQ(Count("DrawString \"?\""), 1);
  EXPECT_EQ(Count("DrawString \"1234567890\""), 1);
}

TEST_F(LayoutRendererTest, AMissingFieldIsAGrayBoxAndReadsNothing) {
  LayoutObject missing = Field({10, 10, 100, 30}, 1);
  missing.stateFlags = 0x01;
  UseLayout({missing});
  DrawPart();
  EXPECT_EQ(Count("FillRect 10 10 100 30 pat"), 1);
  EXPECT_EQ(fakes::FieldValueReads(), 0);
}

TEST_F(LayoutRendererTest, ANotPrintedObjectIsDrawnInBrowseOnly) {
  LayoutObject o = Shape(kRectangleObject, {10, 10, 50, 50});
  o.optionFlags = 0x0200;
  UseLayout({o});
  DrawPart();
  EXPECT_EQ(Count("FrameRect"), 1);
  AddDrawOption(&LayoutDrawOptions, kDrawPrinting);
  DrawPart();
  EXPECT_EQ(Count("FrameRect"), 0);
}

// Printing measures the part, resolves its slides and draws it again with every object moved:
// the not-printed rectangle is left out and the one below it slides into its place.
TEST_F(LayoutRendererTest, ObjectsBelowANotPrintedObjectSlideUpIntoItsPlace) {
  LayoutObject notPrinted = Shape(kRectangleObject, {10, 10, 100, 50});
  notPrinted.optionFlags = 0x0200 | 0x0010;
  LayoutObject below = Shape(kRectangleObject, {10, 60, 100, 80});
  below.optionFlags = 0x0010;
  UseLayout({notPrinted, below});
  AddDrawOption(&LayoutDrawOptions, kDrawPrinting);
  ASSERT_TRUE(BeginLayoutDrawing());
  AddDrawOption(&LayoutDrawOptions, kDrawMeasuring);
  tb::PortRecord().clear();
  DrawLayoutPart(0, 0, 0, 0, nullptr);
  EXPECT_EQ(Count("FillRect"), 0);  // measuring draws nothing
  RemoveDrawOption(&LayoutDrawOptions, kDrawMeasuring);
  AddDrawOption(&LayoutDrawOptions, kDrawSliding);
  DrawLayoutPart(0, 0, 0, 0, nullptr);
  EndLayoutDrawing();
  EXPECT_EQ(Count("FillRect 10 20 100 40"), 1);
  EXPECT_EQ(Count("FillRect 10 10 100 50"), 0);
}

TEST_F(LayoutRendererTest, OnlyNotPrintedObjectsGetTheBoundaryFrame) {
  LayoutObject notPrinted = Shape(kRectangleObject, {10, 10, 100, 50});
  notPrinted.optionFlags = 0x0200;
  notPrinted.shape.pen.pattern = kTransparentPattern;
  LayoutObject printed = Shape(kRectangleObject, {10, 60, 100, 80});
  printed.shape.pen.pattern = kTransparentPattern;
  UseLayout({notPrinted, printed});
  AddDrawOption(&LayoutDrawOptions, kDrawNotPrintedBounds);
  DrawPart();
  EXPECT_EQ(Count("FrameRect 8 8 102 52"), 1);
  EXPECT_EQ(Count("FrameRect"), 1);
}

TEST_F(LayoutRendererTest, TextWithoutAPenGetsAHairlineFrameWithElement6) {
  LayoutObject text = Text({10, 10, 200, 30}, 1);
  objecttext::SetObjectText(text.dataKey, "Note");
  UseLayout({text});
  DrawPart();
  EXPECT_EQ(Count("FrameRect"), 0);
  AddDrawOption(&LayoutDrawOptions, kDrawTextFrames);
  DrawPart();
  EXPECT_EQ(Count("FrameRect 10 10 200 30"), 1);
}

// Option 0x20: the object takes its expanded text's size, one pixel around it.
TEST_F(LayoutRendererTest, ATextSizedToItsTextTakesTheExpandedTextsSize) {
  LayoutObject text = Text({10, 10, 300, 100}, 1, 0x0020 | 0x0008);
  objecttext::SetObjectText(text.dataKey, "Page ##");
  UseLayout({text});
  AddDrawOption(&LayoutDrawOptions, kDrawTextFrames);
  DrawPart();
  // The engine's view of the text: its widest line and a pixel for the caret, its lines' height.
  unsigned char shown[] = "Page ?";
  int16_t width = HTBStringWidth(&port_, shown, 6);
  EXPECT_EQ(QTEGetWidth(DrawingTextRecord, kQTESizeLimit), width);
  int32_t height = QTEGetHeight(DrawingTextRecord, kQTESizeLimit);
  EXPECT_EQ(height, 13);  // 12 points natively: ascent 9, descent 4, no leading
  std::string frame = "FrameRect 10 10 " + std::to_string(11 + width + 1 + 1) + " " +
                      std::to_string(11 + height + 1);
  EXPECT_EQ(Count(frame), 1) << frame;
  EXPECT_TRUE(Drew("Page ?"));
}

// Overlay kind 3 frames the enterable fields of the active record, not the one being edited,
// and clears the redraw marks of what it invalidates in the stored list.
TEST_F(LayoutRendererTest, TheOverlayFramesEnterableFieldsAndClearsRedrawMarks) {
  LayoutObject enterable = Field({10, 10, 100, 30}, 1), edited = Field({10, 40, 100, 60}, 1);
  LayoutObject calculation = Field({10, 70, 100, 90}, 1, 2);
  enterable.stateFlags = 0x08;  // a redraw mark
  UseLayout({enterable, edited, calculation});
  AddDrawOption(&LayoutDrawOptions, kDrawOverlay);
  Renderer.overlayKind = 3;
  Renderer.editedObjectIndex = 1;
  DrawPart();
  EXPECT_EQ(Count("FrameRect 10 10 100 30"), 1);
  EXPECT_EQ(Count("FrameRect 10 40 100 60"), 0);
  EXPECT_EQ(Count("FrameRect 10 70 100 90"), 0);
  EXPECT_EQ(fakes::FieldValueReads(), 0);  // an overlay reads no value
  Handle objects = nullptr;
  int16_t count = 0;
  ASSERT_TRUE(AcquireLayoutObjects(file_, &objects, &count));
  EXPECT_EQ(LayoutObjectAt(0, objects)->stateFlags & 0x1C, 0);
  ReleaseLayoutObjects(file_, &objects);
}

TEST_F(LayoutRendererTest, TextObjectsOneLineAndWithSymbols) {
  LayoutObject plain = Text({10, 10, 200, 30}, 1), symbols = Text({10, 40, 200, 60}, 2, 0x0008);
  objecttext::SetObjectText(plain.dataKey, "Invoice");
  objecttext::SetObjectText(symbols.dataKey, "Page ##");
  UseLayout({plain, symbols});
  DrawPart();
  EXPECT_TRUE(Drew("Invoice"));
  EXPECT_TRUE(Drew("Page ?"));
}

// A text of more than one line (option 0x1) goes through the engine: it wraps at the words
// that fit the text rectangle and each line is centred in it.
TEST_F(LayoutRendererTest, AMultiLineCentredTextWrapsAndCentresAsTheEngineMeasuresIt) {
  LayoutObject text = Text({10, 10, 110, 200}, 1, 0x0001);
  objecttext::SetObjectText(text.dataKey, "Centred words wrap here");
  TextFormat format = {};
  format.size = 12;
  format.flags = kAlignCentre;
  UseLayout({text});
  ASSERT_TRUE(StoreTextStyle(&text, format));
  DrawPart();
  // The text rectangle is the bounds inset by a pixel: 11 to 109.
  std::vector<std::string> lines = DrawnStrings();
  // A wrapped line keeps the blank it broke at; the blank does not count for centring.
  ASSERT_EQ(lines, (std::vector<std::string>{"Centred words ", "wrap here"}));
  ASSERT_EQ(QTENumLines(DrawingTextRecord), 2);
  for (int i = 0; i < 2; ++i) {
    int16_t h = 0, v = 0;
    ASSERT_TRUE(DrawnAt(lines[size_t(i)], &h, &v));
    const unsigned char* t = reinterpret_cast<const unsigned char*>(lines[size_t(i)].data());
    size_t shown = lines[size_t(i)].find_last_not_of(' ') + 1;
    int16_t width = HTBStringWidth(&port_, t, int16_t(shown));
    EXPECT_LE(std::abs((h - 11) - (109 - (h + width))), 1) << lines[size_t(i)];
    Point start = QTEOffsetToPoint(DrawingTextRecord, QTELineOffset(DrawingTextRecord, i));
    EXPECT_EQ(h, start.h);
    EXPECT_EQ(v, start.v);
  }
  int16_t first = 0, second = 0, h = 0;
  DrawnAt(lines[0], &h, &first);
  DrawnAt(lines[1], &h, &second);
  EXPECT_EQ(second - first, QTELineHeight(DrawingTextRecord, 0));
}

// A merge field's negative number is a run in the number format's negative colour; the text
// around it, and a value inserted right after it, keep the text's colour.
TEST_F(LayoutRendererTest, ANegativeNumberIsDrawnInTheNegativeColourRun) {
  LayoutObject text = Text({10, 10, 400, 40}, 1, 0x0008);
  objecttext::SetObjectText(text.dataKey, "Due " + MergeField(2) + MergeField(1) + " now");
  fakes::SetStoredValue(file_, Key(2), 1, "-12");
  fakes::SetStoredValue(file_, Key(1), 1, "Ada");
  TextFormat format = {};
  format.size = 12;
  format.flags = kAlignLeft;
  format.colour = {0, 0, 0x80, 0};
  UseLayout({text});
  NumberFormat number = {};
  number.flags = kNumberNegativeColour;
  number.negativeColour = {0xFF, 0, 0, 0};
  ASSERT_TRUE(StoreTextStyle(&text, format, &number));
  DrawPart();
  EXPECT_EQ(DrawnStrings(), (std::vector<std::string>{"Due ", "-12", "Ada now"}));
  EXPECT_EQ(ColourBefore("-12"), "ForeColor FFFF 0000 0000");
  EXPECT_EQ(ColourBefore("Due "), "ForeColor 0000 0000 8080");
  EXPECT_EQ(ColourBefore("Ada now"), "ForeColor 0000 0000 8080");
}

TEST_F(LayoutRendererTest, PartBackgroundOnlyForAColouredFill) {
  UseLayout({}, 100, kSolidPattern, {0xC0, 0xE0, 0xFF, 0});
  DrawPart();
  EXPECT_EQ(Count("FillRect 0 0 8000 400 pat"), 1);  // the last part reaches the content's bottom
  TearDown();
  SetUp();
  UseLayout({}, 100, kSolidPattern, {0xFF, 0xFF, 0xFF, 0});
  DrawPart();
  EXPECT_EQ(Count("FillRect"), 0);
}

// The fault mended: at 400 % the 8000-unit band would be 32000 pixels and more; nothing beyond
// 32000 reaches the port.
TEST_F(LayoutRendererTest, ZoomedPartBackgroundsAreCapped) {
  file_->zoom = 400;
  UseLayout({}, 100, kSolidPattern, {0xC0, 0xE0, 0xFF, 0});
  tb::PortRecord().clear();
  ASSERT_TRUE(BeginLayoutDrawing());
  DrawLayoutPart(0, 100, 0, 0, nullptr);
  EndLayoutDrawing();
  EXPECT_EQ(Count("FillRect 400 0 32000 "), 1);
}

TEST_F(LayoutRendererTest, ShapesWithA3DEffectDrawFillRingsAndFrame) {
  LayoutObject o = Shape(kRectangleObject, {10, 10, 60, 40});
  o.shape.fill.reserved = 1;
  UseLayout({o});
  DrawPart();
  EXPECT_EQ(Count("FillRect 10 10 60 40"), 1);
  EXPECT_EQ(Count("FrameRect"), 3);  // two bevel rings and the frame
}

TEST_F(LayoutRendererTest, CheckBoxesWithoutValuesShowOneUncheckedItem) {
  LayoutObject o = Field({10, 10, 200, 60}, 1);
  o.field.displayStyle = 3;
  o.dataKey[0] = 1;
  o.dataKey[1] = 40;
  UseLayout({o});
  ASSERT_TRUE(StoreFieldValueList(&o, {}));
  DrawPart();
  EXPECT_TRUE(Drew("<no values defined>"));
  EXPECT_EQ(Count("LineTo"), 0);  // no X in the box
}

TEST_F(LayoutRendererTest, RadioButtonsContinueInASecondColumn) {
  LayoutObject o = Field({10, 10, 300, 40}, 1);
  o.field.displayStyle = 4;
  o.dataKey[0] = 1;
  o.dataKey[1] = 40;
  fakes::SetStoredValue(file_, Key(1), 1, "East");
  UseLayout({o});
  ASSERT_TRUE(StoreFieldValueList(&o, {"North", "South", "East", "West"}));
  DrawPart();
  for (const char* item : {"North", "South", "East", "West"}) EXPECT_TRUE(Drew(item)) << item;
  EXPECT_EQ(Count("PaintOval"), 1);  // East is chosen
}

// Every column steps right by its own items' width and the box's inset in the column, so a
// third column starts as close to the second as the second does to the first.
TEST_F(LayoutRendererTest, AThirdColumnStepsLikeTheSecond) {
  LayoutObject o = Field({10, 10, 500, 40}, 1);
  o.field.displayStyle = 4;
  o.dataKey[0] = 1;
  o.dataKey[1] = 40;
  UseLayout({o});
  ASSERT_TRUE(StoreFieldValueList(&o, {"North", "Southward", "East", "W", "Up"}));
  DrawPart();
  int16_t h1 = 0, h2 = 0, h3 = 0, v = 0;
  ASSERT_TRUE(DrawnAt("North", &h1, &v));
  ASSERT_TRUE(DrawnAt("East", &h2, &v));
  ASSERT_TRUE(DrawnAt("Up", &h3, &v));
  int16_t left = 0;
  ASSERT_TRUE(DrawnAt("Southward", &left, &v));
  EXPECT_EQ(left, h1) << "one column";
  auto width = [this](const char* t) { return HTBStringWidth(&port_, reinterpret_cast<const unsigned char*>(t), int16_t(std::strlen(t))); };
  const int column1 = std::max(width("North"), width("Southward"));
  const int column2 = std::max(width("East"), width("W"));
  EXPECT_GT(h2 - h1, column1);
  EXPECT_EQ((h3 - h2) - column2, (h2 - h1) - column1) << "the same inset between columns";
}

// The item the field editor highlights is framed, and the grid the items were drawn in is
// kept for the editor's arrow keys; the same field not being edited shows no highlight.
TEST_F(LayoutRendererTest, TheHighlightedItemIsFramedAndTheGridKept) {
  LayoutObject o = Field({10, 10, 300, 40}, 1);
  o.field.displayStyle = 4;
  o.dataKey[0] = 1;
  o.dataKey[1] = 40;
  UseLayout({o});
  ASSERT_TRUE(StoreFieldValueList(&o, {"North", "South", "East", "West"}));
  DrawPart();
  const int plain = Count("FrameRect");
  FullEditReset();
  EditKind = kEditKindField;
  EditActivity = kEditButtons;
  EditOwner = file_;
  Edit.objectIndex = 0;
  Edit.buttonItem = 3;
  Edit.grid = {};
  DrawPart();
  const int highlighted = Count("FrameRect");
  EXPECT_EQ(highlighted, plain + 1) << "one ring more than a plain pass";
  EXPECT_EQ(Count("PenMode 10"), 1) << "the ring is drawn in XOR, once";
  EXPECT_EQ(Edit.grid.perColumn, 2);
  EXPECT_EQ(Edit.grid.columns, 2);
  FullEditReset();
  Edit.buttonItem = 0;
  Edit.grid = {};
}

// A field whose style names no stored list shows the list's error text as its only item.
TEST_F(LayoutRendererTest, CheckBoxesOfAMissingListShowItsErrorText) {
  LayoutObject o = Field({10, 10, 200, 60}, 1);
  o.field.displayStyle = 3;
  UseLayout({o});
  DrawPart();
  EXPECT_TRUE(Drew("<Value List Missing>"));
  EXPECT_EQ(Count("LineTo"), 0);
}


// Lines drawn (LineTo records) as their y when horizontal.
static std::vector<int> HorizontalLineYs() {
  std::vector<int> ys;
  for (const std::string& l : tb::PortRecord()) {
    int h1 = 0, v1 = 0, h2 = 0, v2 = 0;
    if (std::sscanf(l.c_str(), "LineTo %d %d %d %d", &h1, &v1, &h2, &v2) == 4 && v1 == v2)
      ys.push_back(v1);
  }
  return ys;
}

// A field style of 12-point text on 16-point lines with the text baselines on in a black
// one-pixel pen.
static bool StoreBaselineStyle(LayoutObject* object, int16_t slot, uint16_t flags = kAlignLeft) {
  unsigned char style[kFieldStyleSize] = {};
  TextFormat format = {};
  format.size = 12;
  format.lineHeight = 16;
  format.ascent = 5;
  format.flags = flags;
  std::memcpy(style, &format, sizeof format);
  style[kStylePen] = kTransparentPattern;
  style[kStyleFill] = kTransparentPattern;
  style[kStyleBaseline] = kSolidPattern;
  style[kStyleBaseline + 1] = 1;
  style[kStyleBorderFlags] = 0x40;
  return WriteObjectStyle(style, object, slot);
}

// Styled text stands on the engine's own baselines, one for each line, and the lines go on
// below the text by the paragraph's line height to the bottom of the field.
TEST_F(LayoutRendererTest, BaselinesOfStyledTextAreTheEnginesLines) {
  LayoutObject o = Field({10, 10, 200, 110}, 1);
  o.dataKey[0] = 1;
  o.dataKey[1] = 41;
  UseLayout({o});
  ASSERT_TRUE(StoreBaselineStyle(&o, LayoutStateOf(file_)->layoutSlot));
  fakes::SetStoredValue(file_, Key(1), 1, "one\rtwo\rthree");
  DrawPart();
  ASSERT_EQ(QTENumLines(DrawingTextRecord), 3);
  const int step = QTELineHeight(DrawingTextRecord, 2);
  std::vector<int> expected;
  for (int32_t i = 0; i < 3; ++i) expected.push_back(QTEGetBaseline(DrawingTextRecord, i));
  for (int y = expected.back() + step; y < 110; y += step) expected.push_back(y);
  EXPECT_EQ(HorizontalLineYs(), expected);
  // A one-line value drawn as a string: lines a line apart from the first one down.
  fakes::SetStoredValue(file_, Key(1), 1, "one");
  DrawPart();
  std::vector<int> plain = HorizontalLineYs();
  ASSERT_GE(plain.size(), 2u);
  EXPECT_GT(plain[0], 10);
  for (size_t i = 1; i < plain.size(); ++i) EXPECT_EQ(plain[i] - plain[i - 1], step);
}

// Vertically centred text also has lines above its first line, a line height apart, up to
// the field's top.
TEST_F(LayoutRendererTest, CentredTextHasBaselinesAboveItsFirstLine) {
  LayoutObject o = Field({10, 10, 200, 110}, 1);
  o.dataKey[0] = 1;
  o.dataKey[1] = 42;
  UseLayout({o});
  ASSERT_TRUE(StoreBaselineStyle(&o, LayoutStateOf(file_)->layoutSlot,
                                 kAlignLeft | kVerticallyCentred));
  fakes::SetStoredValue(file_, Key(1), 1, "middle");
  DrawPart();
  ASSERT_EQ(QTENumLines(DrawingTextRecord), 1);
  const int first = QTEGetBaseline(DrawingTextRecord, 0);
  const int step = QTELineHeight(DrawingTextRecord, 0);
  ASSERT_GT(first - step, 10) << "the centred line leaves room above it";
  std::vector<int> ys = HorizontalLineYs();
  EXPECT_NE(std::find(ys.begin(), ys.end(), first), ys.end());
  EXPECT_NE(std::find(ys.begin(), ys.end(), first - step), ys.end());
  for (int y : ys) {
    EXPECT_GE(y, 10);
    EXPECT_LT(y, 110);
  }
}

// Sample data: an empty field shows the sample for its type chosen by its name with the first
// character moved on by the repetition number; a stored value shows as it is; an empty
// container shows the sample picture fitted into it.
TEST_F(LayoutRendererTest, SampleDataFillsEmptyFieldsOnly) {
  LayoutObject name = Field({10, 10, 300, 30}, 1);
  LayoutObject amount = Field({10, 40, 300, 60}, 2);
  UseLayout({name, amount});
  file_->mode = kLayoutMode;
  AddDrawOption(&LayoutDrawOptions, kDrawSampleData);
  fakes::SetStoredValue(file_, Key(2), 1, "42");
  DrawPart();
  Str255 sample;
  const unsigned char moved[] = "\x04Oame";  // "Name", first character + 1
  SampleValueForFormat(1, moved, sample, file_, false);
  ASSERT_GT(sample[0], 0);
  std::string expected(reinterpret_cast<const char*>(sample + 1), sample[0]);
  EXPECT_TRUE(Drew(expected)) << expected;
  EXPECT_TRUE(Drew("42"));
  fakes::SetStoredValue(file_, Key(1), 1, "Ada");
  DrawPart();
  EXPECT_TRUE(Drew("Ada"));
  EXPECT_FALSE(Drew(expected));
}

// The library delivered has no sample picture: an empty container with sample data draws
// nothing in its place, and a stored picture is drawn as in Browse.
TEST_F(LayoutRendererTest, AnEmptyContainerWithoutTheSamplePictureStaysEmpty) {
  fakes::AddField(file_, "Photo", Key(5), 1, 5);
  LayoutObject photo = Field({10, 10, 110, 90}, 5);
  photo.field.resultType = 5;
  UseLayout({photo});
  file_->mode = kLayoutMode;
  AddDrawOption(&LayoutDrawOptions, kDrawSampleData);
  int16_t w = 0, h = 0;
  ASSERT_FALSE(ML_GetLibraryBitmapSize(1300, &w, &h));
  fakes::ContainerDrawings().clear();
  DrawPart();
  EXPECT_EQ(Count("DrawBitmap"), 0);
  EXPECT_TRUE(fakes::ContainerDrawings().empty());
  fakes::SetStoredValue(file_, Key(5), 1, "picture");
  DrawPart();
  ASSERT_EQ(fakes::ContainerDrawings().size(), 1u);
  EXPECT_NE(fakes::ContainerDrawings()[0].find("picture"), std::string::npos);
}

}  // namespace
