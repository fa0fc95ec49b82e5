// The Size palette: its values as text in each unit (round trips, the first 10 characters,
// values beyond the layout refused), the keys it takes, and typed values moving and resizing
// the selection of a Layout-mode window over a real local store.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content_areas.h"
#include "edit_session.h"
#include "geometry_test_scene.h"
#include "layout_mode_areas.h"
#include "layout_mode_passes.h"
#include "port_stack.h"
#include "layout_parts.h"
#include "layout_storage.h"
#include "layout_units.h"
#include "number_utils.h"
#include "ruler_scale.h"
#include "rulers.h"
#include "selection_operations.h"
#include "size_palette.h"
#include "size_values.h"
#include "tb_events.h"
#include "tb_fixed.h"
#include "tb_numbers.h"
#include "tb_port_log.h"
#include "undo.h"
#include "test_library.h"
#include "window_content.h"

namespace {

// Checks the Size palette from the text of a single value up to typed entries that change the
// selection. The value tests call the formatting, parsing and key filter directly; the palette
// tests show the palette for one selected rectangle, send it keys and clicks, and read back the
// object's bounds and the palette's own values. An entry goes from key filter to entry text to
// layout pixels, and Enter then moves or resizes the selection. The unit, the locale's separator
// and the palette are shared state, so the fixture sets them up and hides the palette before the
// scene goes away. kOne is 1.0 in 16.16 fixed point.
constexpr Fixed kOne = 0x10000;

class SizeValueTest : public GeometryScene {};

// Inches and centimetres get three decimals, pixels none. In the centimetre row 166461 is 2.54 in
// 16.16, and 28.3465 has to give 28.347, where cutting off would give 28.346.
TEST_F(SizeValueTest, ValuesAreWrittenInTheUnitWithTheLocalesSeparator) {
  struct Case {
    Fixed shown;
    uint8_t unit;
    char separator;
    const char* text;
  };
  // A centimetre's 72 / 2.54 pixels in 16.16 is 28.34654..., written rounded.
  for (const Case& c : {Case{kOne, kUnitInches, '.', "1.000"}, Case{kOne * 3 / 2, kUnitInches, ',', "1,500"},
                        Case{0, kUnitInches, '.', "0.000"}, Case{kOne * 100, kUnitPixels, ',', "100"},
                        Case{0, kUnitPixels, '.', "0"}, Case{FixDiv(72 * kOne, 166461), kUnitCentimetres, '.', "28.347"},
                        Case{kOne / 3, kUnitCentimetres, '.', "0.333"}}) {
    EXPECT_EQ(FormatSizeValue(c.shown, c.unit, c.separator), c.text) << c.text;
  }
}

// Inches are multiplied by 72, so 1.5 gives 108. The result has to fit 16 signed bits: 455 * 72 =
// 32760 does, 456 * 72 does not. An empty entry counts as 0 and is not refused.
TEST_F(SizeValueTest, EntriesAreReadBackAsLayoutUnits) {
  struct Case {
    const char* text;
    uint8_t unit;
    char separator;
    // The position expected, or -1 where the entry is refused.
    int16_t pixels;
  };
  const Case cases[] = {
      {"", kUnitInches, '.', 0},
      {"1.5", kUnitInches, '.', 108},
      {"1,5", kUnitInches, ',', 108},
      {"100", kUnitPixels, '.', 100},
      {"2.54", kUnitCentimetres, '.', 72},
      {"455", kUnitInches, '.', 32760},
      {"456", kUnitInches, '.', -1},       // 32832 units: beyond the layout
      {"32767", kUnitPixels, '.', 32767},
      {"32768", kUnitPixels, '.', -1},
      {"12345678901", kUnitPixels, '.', -1},
      {"0000000100999", kUnitPixels, '.', 100},  // only the first 10 characters count
      {"1.0000000009", kUnitInches, '.', 72},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSizeEntry(file, c.text, c.unit, 0, c.separator), c.pixels) << c.text;
}

// Three decimals are enough for an exact return: a pixel is about 0.0139 inch or 0.035 cm, and
// rounding moves the text by at most 0.0005, far less than half a pixel.
TEST_F(SizeValueTest, EveryLayoutPositionSurvivesItsTextInEachUnit) {
  for (uint8_t unit : {kUnitInches, kUnitCentimetres, kUnitPixels}) {
    for (Boolean vertical : {Boolean(0), Boolean(1)}) {
      for (int32_t v = 0; v <= 8000; ++v) {
        const Fixed shown = PixelsToUnit(file, Long2Fix(v), unit, vertical);
        const std::string text = FormatSizeValue(shown, unit, ',');
        // Stops at the first mismatch, because the loops make about 48,000 comparisons.
        ASSERT_EQ(ParseSizeEntry(file, text, unit, vertical, ','), v) << int(unit) << " " << text;
      }
    }
  }
}

// A separator is judged by the text that would remain once the selection is replaced. In "1.5" it
// is refused with the caret at 3, but taken when characters 1 to 2 are selected, since the old
// separator is then overwritten.
TEST_F(SizeValueTest, OnlyDigitsEditKeysAndOneSeparatorAreTaken) {
  struct Case {
    const char* text;
    // Offsets between characters; equal values mean a caret with nothing selected.
    int16_t selStart, selEnd;
    unsigned char key;
    char separator;
    bool taken;
  };
  const Case cases[] = {
      {"12", 2, 2, '7', '.', true},     {"12", 2, 2, '-', '.', false},  {"12", 2, 2, 'a', '.', false},
      {"12", 2, 2, '+', '.', false},    {"12", 2, 2, '.', '.', true},   {"1.5", 3, 3, '.', '.', false},
      {"1.5", 1, 2, '.', '.', true},    {"1.5", 0, 3, '.', '.', true},  {"1,5", 3, 3, ',', ',', false},
      {"15", 2, 2, ',', ',', true},     {"15", 2, 2, '.', ',', false},  {"1.5", 3, 3, 8, '.', true},
      {"1.5", 3, 3, 127, '.', true},    {"1.5", 3, 3, 28, '.', true},   {"1.5", 3, 3, 31, '.', true},
      {"1.5", 3, 3, 27, '.', true},     {"1.5", 3, 3, ' ', '.', false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bool(SizeEntryKeyAccepted(c.text, c.selStart, c.selEnd, c.key, c.separator)), c.taken)
        << c.text << " key " << int(c.key);
}

// A Layout-mode window with one object selected, the palette shown for it.
class SizePaletteTest : public TrackingScene {
 protected:
  void SetUp() override {
    TrackingScene::SetUp();
    OpenScreen(800, 600);
    SetLayoutHeight(500);
    file->mode = kLayoutMode;
    // Points at a member of the fixture, so TearDown clears it before that member is gone.
    file->secondaryPort = &port_;
    LayoutStateOf(file)->changed = 1;  // the layout's edit lock is held
    // Registered for the mode and not for this file, so TearDown has to remove them again.
    SetModeAreaRoutines(kLayoutMode, LayoutContentRect, LayoutContentExtent);
    // Fixed here so that the typed and expected texts below can use a point.
    SetLocaleDecimalSeparator('.');
  }
  // The palette is hidden first, while the file and the mode's routines it was shown with are
  // still in place; the base class comes last.
  void TearDown() override {
    ToggleSizePalette(file, 0);
    LayoutStateOf(file)->header.layoutFlags = 0;
    SetModeAreaRoutines(kLayoutMode, nullptr, nullptr);
    file->secondaryPort = nullptr;
    TrackingScene::TearDown();
  }
  // The object is always index 0, which Bounds() relies on. The flag and the count are set
  // together, as the selection is kept in both.
  void LaySelected(Rect bounds) {
    LayoutObject o = ShapeObject(kRectangleObject, bounds);
    o.stateFlags = kObjectSelected;
    Lay({o});
    LayoutStateOf(file)->selectedCount = 1;
  }
  // A failed assertion here returns from this helper only, and the calling test carries on.
  void Show(uint8_t unit) {
    SetMeasurementUnit(file, unit);
    ASSERT_TRUE(ToggleSizePalette(file, 1));
  }
  // Formats with the file's current unit, so the same item reads differently after the unit is
  // changed. shownValues holds fixed-point numbers in that unit, while values holds layout pixels.
  std::string Shown(int16_t item) {
    return FormatSizeValue(SizePalette->shownValues[item], MeasurementUnitOf(file), '.');
  }
  // Types into item: all of its text selected, the keys, then Enter.
  void Type(int16_t item, const std::string& keys) {
    BeginSizeEntryEdit(item, 1);
    for (char c : keys) SizePaletteKey(static_cast<unsigned char>(c), 0);
    SizePaletteKey(3, 0);
  }
  Rect Bounds() { return At(0).bounds; }
};

// The margin of 36 is added to positions but not to sizes. The right side is 108 + 36 = 144
// pixels, or 2 inches, while the width stays 72, or 1 inch.
TEST_F(SizePaletteTest, PositionsCountFromThePapersEdge) {
  LayoutStateOf(file)->header.layoutFlags = kLayoutFixedMargins;
  LayoutStateOf(file)->header.margins = Rect{36, 36, 36, 36};
  LaySelected({36, 36, 108, 72});
  Show(kUnitInches);
  EXPECT_EQ(Shown(kSizeLeft), "1.000");
  EXPECT_EQ(Shown(kSizeTop), "1.000");
  EXPECT_EQ(Shown(kSizeRight), "2.000");
  EXPECT_EQ(Shown(kSizeBottom), "1.500");
  EXPECT_EQ(Shown(kSizeWidth), "1.000");
  EXPECT_EQ(Shown(kSizeHeight), "0.500");
  EXPECT_FALSE(SizePaletteIsBlank());
  // The unit name right of a box cycles the unit; every value is shown again in it.
  SizePaletteClick(Point{80, 10}, 0);
  EXPECT_EQ(MeasurementUnitOf(file), kUnitCentimetres);
  EXPECT_EQ(Shown(kSizeLeft), "2.540");
  EXPECT_EQ(Shown(kSizeWidth), "2.540");
  // A click beside another box cycles the unit just the same. The right side is then shown as its
  // 144 pixels, margin included.
  SizePaletteClick(Point{80, 100}, 0);
  EXPECT_EQ(MeasurementUnitOf(file), kUnitPixels);
  EXPECT_EQ(Shown(kSizeRight), "144");
}

TEST_F(SizePaletteTest, ATypedSizeResizesAndATypedPositionMovesTheSelection) {
  LaySelected({36, 36, 108, 72});
  struct Case {
    uint8_t unit;
    int16_t item;
    const char* keys;
    Rect after;
  };
  // The rows build on each other, so their order matters. After the left side is moved to 2
  // inches, 144, the width is still 100. A right side of 300 then puts the left at 200, and a
  // bottom of 200 with a height of 50 puts the top at 150.
  const Case cases[] = {
      {kUnitInches, kSizeWidth, "1.5", {36, 36, 144, 72}},
      {kUnitPixels, kSizeWidth, "100", {36, 36, 136, 72}},
      {kUnitPixels, kSizeHeight, "50", {36, 36, 136, 86}},
      {kUnitInches, kSizeLeft, "2", {144, 36, 244, 86}},      // moved, not resized
      {kUnitCentimetres, kSizeTop, "2.54", {144, 72, 244, 122}},
      {kUnitPixels, kSizeRight, "300", {200, 72, 300, 122}},
      {kUnitPixels, kSizeBottom, "200", {200, 150, 300, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Show(c.unit);
    Type(c.item, c.keys);
    const Rect r = Bounds();
    EXPECT_EQ(r.left, c.after.left);
    EXPECT_EQ(r.top, c.after.top);
    EXPECT_EQ(r.right, c.after.right);
    EXPECT_EQ(r.bottom, c.after.bottom);
    // The palette shows the new bounds.
    EXPECT_EQ(SizePalette->values[kSizeLeft], c.after.left);
    EXPECT_EQ(SizePalette->values[kSizeWidth], c.after.right - c.after.left);
  }
}

TEST_F(SizePaletteTest, ATypedValueIsRecordedForUndoAsAMoveOrAResize) {
  LaySelected({36, 36, 108, 72});
  Show(kUnitPixels);
  struct Case {
    int16_t item;
    const char* keys;
    uint8_t kind;
  };
  // Moves and a resize alternate, so each entry has to replace the kind recorded by the one before
  // it.
  for (const Case& c : {Case{kSizeLeft, "50", kUndoMoveKind}, Case{kSizeWidth, "200", kUndoResizeKind},
                        Case{kSizeTop, "60", kUndoMoveKind}}) {
    SCOPED_TRACE(c.keys);
    Type(c.item, c.keys);
    uint8_t kind = 0;
    // Starts as 1, so the check for false can pass only if the call writes it.
    Boolean redo = 1;
    ReadUndoMenuState(file, &kind, &redo);
    EXPECT_EQ(kind, c.kind);
    EXPECT_FALSE(redo);
  }
}

TEST_F(SizePaletteTest, RefusedEntriesLeaveTheSelectionAsItWas) {
  LaySelected({36, 36, 108, 72});
  Show(kUnitPixels);
  struct Case {
    const char* what;
    int16_t item;
    const char* keys;
  };
  // The two zeros and 40000 reach the entry and are refused at Enter, the last because it is above
  // 32767. The minus sign and the letter are stopped by the key filter, so Enter finds the old
  // value unchanged.
  for (const Case& c : {Case{"a width of 0", kSizeWidth, "0"}, Case{"a height of 0", kSizeHeight, "0"},
                        Case{"beyond the layout", kSizeLeft, "40000"}, Case{"a minus sign", kSizeLeft, "-"},
                        Case{"letters", kSizeWidth, "x"}}) {
    SCOPED_TRACE(c.what);
    Type(c.item, c.keys);
    const Rect r = Bounds();
    EXPECT_EQ(r.left, 36);
    EXPECT_EQ(r.top, 36);
    EXPECT_EQ(r.right, 108);
    EXPECT_EQ(r.bottom, 72);
  }
  // A minus sign and a second separator never reach the entry.
  CycleMeasurementUnit(file);  // pixels to inches
  // With 0 the old text is not selected, so the keys below edit it from its end instead of
  // replacing it.
  BeginSizeEntryEdit(kSizeLeft, 0);
  const std::string before = SizePalette->entry;
  EXPECT_EQ(before, "0.500");
  SizePaletteKey('-', 0);
  SizePaletteKey('.', 0);
  EXPECT_EQ(SizePalette->entry, before);
  // Four backspaces take "0.500" down to "0". The separator goes with them, which is why the next
  // one typed is accepted.
  SizePaletteKey(8, 0);
  SizePaletteKey(8, 0);
  SizePaletteKey(8, 0);
  SizePaletteKey(8, 0);
  EXPECT_EQ(SizePalette->entry, "0");
  SizePaletteKey('.', 0);
  SizePaletteKey('7', 0);
  EXPECT_EQ(SizePalette->entry, "0.7");
}

TEST_F(SizePaletteTest, ABlankPaletteTakesNoTyping) {
  // Laid without the selected flag, so the palette has nothing to show values for.
  Lay({ShapeObject(kRectangleObject, {36, 36, 108, 72})});
  Show(kUnitPixels);
  EXPECT_TRUE(SizePaletteIsBlank());
  // Neither Tab nor a digit may start an edit while the palette is blank, and nor may the click on
  // a box below.
  SizePaletteKey(9, 0);
  SizePaletteKey('5', 0);
  EXPECT_NE(EditKind, kEditKindSizePalette);
  SizePaletteClick(Point{30, 10}, 0);
  EXPECT_NE(EditKind, kEditKindSizePalette);
  // A dragged T-square's position shows as a 1 x 1 rectangle; an invalid rectangle blanks.
  SizePaletteShowPoint(Point{10, 20});
  EXPECT_EQ(SizePalette->values[kSizeLeft], 10);
  EXPECT_EQ(SizePalette->values[kSizeBottom], 21);
  EXPECT_EQ(SizePalette->values[kSizeWidth], 1);
  // A negative left side is what makes this rectangle invalid.
  const Rect invalid = {-1, 0, 5, 5};
  SizePaletteShowRect(&invalid, 0);
  EXPECT_TRUE(SizePaletteIsBlank());
}

TEST_F(SizePaletteTest, WithAPartSelectedTabAlternatesBottomAndHeight) {
  LaySelected({36, 36, 108, 72});
  Show(kUnitPixels);
  // Index 0 selects the first part; -1, set further down, means that none is selected.
  PartListOf(file)->selected = 0;
  BeginSizeEntryEdit(kSizeBottom, 1);
  for (int16_t want : {kSizeHeight, kSizeBottom, kSizeHeight}) {
    SizePaletteKey(9, 0);
    EXPECT_EQ(SizePalette->editedItem, want);
  }
  // Other boxes take no clicks; the height's box does.
  SizePaletteClick(Point{30, 10}, 0);
  EXPECT_EQ(SizePalette->editedItem, kSizeHeight);
  SizePaletteClick(Point{30, 55}, 0);
  EXPECT_EQ(SizePalette->editedItem, kSizeBottom);
  PartListOf(file)->selected = -1;
  // Without a part Tab walks the six items, Shift-Tab back, round at the ends.
  BeginSizeEntryEdit(kSizeHeight, 1);
  SizePaletteKey(9, 0);
  EXPECT_EQ(SizePalette->editedItem, kSizeLeft);
  SizePaletteKey(9, kShiftModifier);
  EXPECT_EQ(SizePalette->editedItem, kSizeHeight);
  SizePaletteKey(9, kShiftModifier);
  EXPECT_EQ(SizePalette->editedItem, kSizeWidth);
}

TEST_F(SizePaletteTest, ThePaletteDrawsEachValueAndTheTypedOne) {
  ASSERT_TRUE(UseResourceLibrary());  // the units' names
  // These bounds give 0.500 for left, top and height, 1.500 for right, and 1.000 for bottom and
  // width, so three texts cover the six boxes.
  LaySelected({36, 36, 108, 72});
  Show(kUnitInches);
  SizePalettePort = &port_;
  // Emptied so that the search sees only what the next call draws.
  tb::PortRecord().clear();
  DrawSizePalette();
  // Matches the start of a line, so a text can be looked for with or without its position.
  auto drawn = [](const std::string& prefix) {
    const auto& r = tb::PortRecord();
    return std::any_of(r.begin(), r.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
  };
  // The six values right-aligned in their boxes (bottom - 2), the unit's name beside each.
  for (const char* v : {"DrawString \"0.500\"", "DrawString \"1.500\"", "DrawString \"1.000\""})
    EXPECT_TRUE(drawn(v)) << v;
  EXPECT_TRUE(drawn("DrawString \"in\" at 77 16"));
  EXPECT_TRUE(drawn("DrawString \"in\" at 77 102"));
  // While a value is typed its box shows the typing.
  BeginSizeEntryEdit(kSizeWidth, 1);
  // Emptied again, so the "2" found must have been drawn by the key itself. The closing quote in
  // the prefix keeps a longer number such as 2.000 from matching.
  tb::PortRecord().clear();
  SizePaletteKey('2', 0);
  EXPECT_TRUE(drawn("DrawString \"2\""));
  // The global must not keep pointing at the fixture's port once the test ends.
  SizePalettePort = nullptr;
}

}  // namespace
