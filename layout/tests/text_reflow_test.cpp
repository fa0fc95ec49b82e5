// A text object laid out again in the formatting record: a new text stored in place of the
// old one, the rectangle following the text's measured lines (widths summed from the font's
// own width table), fixed width kept or given or dropped, a button label keeping its height.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "default_format.h"
#include "field_values.h"
#include "format_records.h"
#include "kind_keys.h"
#include "layout_objects.h"
#include "layout_test_store.h"
#include "layout_window_state.h"
#include "object_records.h"
#include "shared_text_edit.h"
#include "tb_fonts.h"
#include "text_reflow.h"

namespace {

constexpr int16_t kFont = 21, kSize = 12;

class TextReflow : public LayoutStoreTest {
 protected:
  void SetUp() override {
    LayoutStoreTest::SetUp();
    InitKindKeys();
    InitSharedTextEdit();
    fakes::FileFonts() = {kFont};
    slot_ = LoadLayout(MakeLayoutLevel(5, nullptr));
    ASSERT_GE(slot_, 0);
    LayoutStateOf(&file_)->layoutSlot = slot_;
    file_.zoom = 200;  // the reflow measures at 100 % whatever the window shows
    int16_t leading = 0, widths[256];
    ML_GetFontMeasures(kFont, kSize, 0, &ascent_, &descent_, &leading, widths);
    lineHeight_ = int16_t(ascent_ + descent_ + leading);
    std::memcpy(widths_, widths, sizeof widths_);
  }
  void TearDown() override {
    ForgetLayoutState(&file_);
    DisposeSharedTextEdit();
    LayoutStoreTest::TearDown();
  }
  // A text object at bounds with its text and a short style record in the test font.
  LayoutObject Text(Rect bounds, const std::string& text, uint16_t options = 0) {
    LayoutObject o{};
    o.objectType = kTextObject;
    o.portalIndex = -1;
    o.bounds = bounds;
    o.text.textOptions = options;
    o.text.fill.pattern = kTransparentPattern;
    TextFormat f{};
    f.font = 0;
    f.size = kSize;
    f.flags = kAlignLeft | kSingleSpacing;
    unsigned char style[kFieldStyleSize] = {};
    std::memcpy(style, &f, sizeof f);
    EXPECT_TRUE(WriteObjectStyle(style, &o, slot_));
    FieldValue v{};
    v.data = HandleOf(text);
    v.length = int32_t(text.size());
    EXPECT_TRUE(WriteObjectText(&v, &o, slot_, &file_));
    DisposeHandle(v.data);
    return o;
  }
  std::string Stored(const LayoutObject& o) {
    FieldValue v{};
    v.data = NewHandle(0);
    ReadObjectText(&v, &o, slot_, &file_);
    std::string s(*v.data, size_t(v.length));
    DisposeFieldValue(&v);
    DisposeHandle(v.data);
    return s;
  }
  int Width(const std::string& s) {
    int w = 0;
    for (unsigned char c : s) w += widths_[c];
    return w;
  }
  int16_t slot_ = -1;
  FileRecord file_{};
  int16_t ascent_ = 0, descent_ = 0, lineHeight_ = 0;
  int16_t widths_[256] = {};
};

struct P {
  explicit P(const std::string& s) {
    bytes[0] = uint8_t(s.size());
    std::memcpy(bytes + 1, s.data(), s.size());
  }
  operator const unsigned char*() const { return bytes; }
  Str255 bytes{};
};

}  // namespace

TEST_F(TextReflow, ANewTextIsStoredAndTheRectangleFitsIt) {
  LayoutObject o = Text({10, 100, 90, 100 + 2 + 14}, "Name");
  P title("Customer Title");
  ReflowTextObject(&file_, &o, title, slot_, kNoFormatAttribute, false, false, false);
  EXPECT_EQ(Stored(o), "Customer Title");
  // One line: its width plus the engine's pixel, and a pixel of frame on each side.
  EXPECT_EQ(o.bounds.left, 10);
  EXPECT_EQ(o.bounds.top, 100);
  EXPECT_EQ(o.bounds.right - o.bounds.left, Width("Customer Title") + 1 + 2);
  EXPECT_EQ(o.bounds.bottom - o.bounds.top, lineHeight_ + 2);
  EXPECT_EQ(o.text.textOptions & (kTextWraps | kTextMultiLine), 0);
  EXPECT_EQ(file_.zoom, 200);
  // A shorter name narrows it again.
  P shorter("Id");
  ReflowTextObject(&file_, &o, shorter, slot_, kNoFormatAttribute, false, false, false);
  EXPECT_EQ(Stored(o), "Id");
  EXPECT_EQ(o.bounds.right - o.bounds.left, Width("Id") + 1 + 2);
}

TEST_F(TextReflow, FixedWidthIsKeptGivenOrDropped) {
  const std::string words = "one two three four five six seven eight";
  const int16_t narrow = int16_t(Width("one two") + 6);
  struct Case {
    const char* name;
    uint16_t options;
    Boolean fixedWidth, noWrap;
    bool fixedAfter;
  } cases[] = {
      {"a fixed-width object wraps in its width", kTextWraps, false, false, true},
      {"fixed width given to one that grew sideways", 0, true, false, true},
      {"no wrap: a wrapping object widens again", kTextWraps, false, true, false},
      {"neither: it grows sideways on one line", 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutObject o = Text({20, 40, int16_t(20 + narrow), int16_t(40 + 16)}, "x", c.options);
    P text(words);
    ReflowTextObject(&file_, &o, text, slot_, kNoFormatAttribute, false, c.fixedWidth, c.noWrap);
    EXPECT_EQ(Stored(o), words);
    EXPECT_EQ((o.text.textOptions & kTextWraps) != 0, c.fixedAfter);
    if (c.fixedAfter) {
      EXPECT_EQ(o.bounds.right, 20 + narrow);
      EXPECT_GT(o.bounds.bottom - o.bounds.top, 2 * lineHeight_);
      EXPECT_NE(o.text.textOptions & kTextMultiLine, 0);
    } else {
      EXPECT_EQ(o.bounds.right - o.bounds.left, Width(words) + 1 + 2);
      EXPECT_EQ(o.bounds.bottom - o.bounds.top, lineHeight_ + 2);
      EXPECT_EQ(o.text.textOptions & kTextMultiLine, 0);
    }
  }
}

TEST_F(TextReflow, AButtonLabelKeepsItsHeightAndNoTextChangesNothingStored) {
  LayoutObject button = Text({0, 0, 200, 60}, "Go");
  button.text.fill.reserved = 1;  // a button's label
  P text("Continue");
  ReflowTextObject(&file_, &button, text, slot_, kNoFormatAttribute, false, false, false);
  EXPECT_EQ(Stored(button), "Continue");
  EXPECT_EQ(button.bounds.bottom, 60);
  // Without a new text the text is laid out as it is and not written again.
  LayoutObject label = Text({5, 5, 105, 25}, "Address");
  ReflowTextObject(&file_, &label, nullptr, slot_, kNoFormatAttribute, false, false, false);
  EXPECT_EQ(Stored(label), "Address");
  EXPECT_EQ(label.bounds.left, 5);
  EXPECT_EQ(label.bounds.top, 5);
  // Objects of other types are left alone.
  LayoutObject oval{};
  oval.objectType = kOvalObject;
  oval.bounds = {1, 2, 3, 4};
  ReflowTextObject(&file_, &oval, text, slot_, kNoFormatAttribute, false, false, false);
  EXPECT_EQ(oval.bounds.right, 3);
}

// A format command reaches the whole text: the style runs take it, and a text of one run
// keeps it in its own format.
TEST_F(TextReflow, AFormatAttributeReachesEveryRunOfTheText) {
  LayoutObject o = Text({10, 100, 90, 100 + 2 + 14}, "Name");
  const uint16_t was = gDefaultFormat.text.style;
  gDefaultFormat.text.style = 0x0001;  // bold
  ReflowTextObject(&file_, &o, nullptr, slot_, kStyleAttribute, false, false, false);
  gDefaultFormat.text.style = was;
  unsigned char style[kFieldStyleSize] = {};
  ASSERT_TRUE(ReadObjectStyle(style, &o, slot_));
  TextFormat f;
  std::memcpy(&f, style, sizeof f);
  EXPECT_EQ(f.style & 0x00FF, 0x0001);
  EXPECT_EQ(Stored(o), "Name");
  // Without an attribute the text keeps its format.
  ReflowTextObject(&file_, &o, nullptr, slot_, kNoFormatAttribute, false, false, false);
  ASSERT_TRUE(ReadObjectStyle(style, &o, slot_));
  std::memcpy(&f, style, sizeof f);
  EXPECT_EQ(f.style & 0x00FF, 0x0001);
}
