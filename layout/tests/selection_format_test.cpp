// The current format merged from a selection over a real local store: which attributes the
// objects disagree on, the summary's counts and masks, and the first object's values kept;
// the palette choices and the drawing string list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "apply_to_selection.h"
#include "colors.h"
#include "default_format.h"
#include "fakes.h"
#include "format_dialog_title.h"
#include "format_commands.h"
#include "geometry_test_scene.h"
#include "object_records.h"
#include "selection_format.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "test_resources.h"

namespace {
// One entry per recorded call, attribute then mode, such as "7 1". It is a global because the free
// function below has no access to a fixture, so its contents outlive a test and must be cleared
// before they are checked.
std::vector<std::string> gApplied;
}  // namespace

// Records the call and changes no object, so a test sees what was applied without any effect on
// the layout. It sits outside the unnamed namespaces because callers in other source files can
// only link to a function with external linkage.
void ApplyToSelection(FileRecord*, int16_t attribute, Boolean mode) {
  gApplied.push_back(std::to_string(attribute) + " " + std::to_string(mode));
}

namespace {

// Single bits, so a merge can be read off with AND: 3 (both) and 1 (bold) leave 1.
constexpr uint16_t kBold = 1, kItalic = 2;

// The numbers come out in ascending order, so an expected list compared with this one must be
// written in ascending attribute order too.
std::vector<int> MixedNumbers() {
  std::vector<int> out;
  for (int16_t n = 0; n < kFormatAttributeCount; ++n)
    if (AttributeInSet(&gMixedAttributes, n)) out.push_back(n);
  return out;
}

// Tests lay objects, mark some as selected, call ComputeSelectionFormat and then read the globals
// it fills: gDefaultFormat, gMixedAttributes and gSelectionSummary. These are overwritten by the
// next computation, so each check has to follow directly after its own.
class SelectionFormatTest : public GeometryScene {
 protected:
  void SetUp() override {
    GeometryScene::SetUp();
    Lay({});
    gApplied.clear();
  }
  // The objects laid out, the ones at the indexes selected.
  void LaySelected(std::initializer_list<LayoutObject> objects, std::vector<int16_t> selected) {
    // The objects are laid first because the flag goes on the laid copies that At returns. The
    // texts and fields passed in have already stored their style records by now, since arguments
    // are evaluated before the call.
    Lay(objects);
    for (int16_t i : selected) At(i).stateFlags |= kObjectSelected;
    // The count is kept by hand and must agree with the flags. An index given twice would set one
    // flag but count two.
    LayoutStateOf(file)->selectedCount = int16_t(selected.size());
  }
  // A text object whose style record has this text style and font size.
  LayoutObject Text(uint16_t style, int16_t size, Rect bounds = {10, 10, 60, 30}) {
    LayoutObject o{};
    o.bounds = bounds;
    o.objectType = kTextObject;
    o.portalIndex = -1;
    // Every text gets the same pen and fill, so two of them can disagree only through their style
    // records.
    o.text.pen.pattern = kTransparentPattern;
    o.text.fill.pattern = kTransparentPattern;
    // The key is taken before WriteObjectStyle is given the object. The checks here are EXPECT
    // because a fatal ASSERT needs a function returning void.
    EXPECT_TRUE(TakeObjectDataKey(&o, slot_));
    unsigned char record[kTextStyleShortSize] = {};
    TextFormat f{};
    f.font = 1;
    f.size = size;
    f.style = style;
    f.flags = kAlignLeft | kSingleSpacing;
    // The format fills the front of the record and the bytes after it stay zero. Copying avoids
    // treating a plain byte array as a TextFormat.
    std::memcpy(record, &f, sizeof f);
    EXPECT_TRUE(WriteObjectStyle(record, &o, slot_));
    return o;
  }
  LayoutObject Field(uint8_t kind, uint8_t type, int16_t repetitions, const char* key) {
    LayoutObject o{};
    o.bounds = Rect{10, 40, 90, 60};
    o.objectType = kFieldObject;
    o.portalIndex = -1;
    o.field.fieldKind = kind;
    o.field.resultType = type;
    o.field.repetitions = repetitions;
    // The key is stored with its length in front: "\x01\x07" becomes 2, 1, 7. The length comes
    // from strlen, so a key containing a zero byte would be cut short.
    o.field.fieldKey[0] = uint8_t(std::strlen(key));
    std::memcpy(o.field.fieldKey + 1, key, o.field.fieldKey[0]);
    EXPECT_TRUE(TakeObjectDataKey(&o, slot_));
    unsigned char record[kFieldStyleSize] = {};
    TextFormat f{};
    f.font = 1;
    f.size = 12;
    f.flags = kAlignLeft | kSingleSpacing;
    std::memcpy(record, &f, sizeof f);
    record[kStyleBorderFlags] = 0x05;
    const GraphicFormat word = 0x0015;
    std::memcpy(record + kStyleGraphicFormat, &word, sizeof word);
    EXPECT_TRUE(WriteObjectStyle(record, &o, slot_));
    return o;
  }
  // A picture carries its graphic format in the object itself, so it needs no data key or style
  // record, unlike a field.
  LayoutObject Picture(GraphicFormat word) {
    LayoutObject o{};
    o.bounds = Rect{100, 10, 140, 50};
    o.objectType = kPictureObject;
    o.portalIndex = -1;
    o.picture.graphicFormat = word;
    o.picture.pen.pattern = kSolidPattern;
    o.picture.fill.pattern = kTransparentPattern;
    return o;
  }
};

// Styles 3 and 1 share only bit 1, so bold survives and italic makes the style mixed. Any such
// difference also marks the text format as a whole.
TEST_F(SelectionFormatTest, TwoTextObjectsKeepOnlyTheStyleBitsBothHave) {
  LaySelected({Text(kBold | kItalic, 12), Text(kBold, 12, {10, 40, 60, 60})}, {0, 1});
  ComputeSelectionFormat(file, -1);
  EXPECT_EQ(gDefaultFormat.text.style, kBold);
  EXPECT_EQ(MixedNumbers(), (std::vector<int>{kStyleAttribute, kTextFormatAttribute}));
  EXPECT_EQ(gSelectionSummary.fieldCount, 0);
  EXPECT_EQ(gSelectionSummary.objectTypeMask, 1u << kTextObject);
  // A different size mixes the size as well; the first merged (the topmost) keeps its own.
  LaySelected({Text(kBold, 12), Text(kBold, 18, {10, 40, 60, 60})}, {0, 1});
  // With -1 the merge starts at the topmost object, here the one laid last, which gives 18. Index
  // 0 below starts with the other and gives 12.
  ComputeSelectionFormat(file, -1);
  EXPECT_EQ(gDefaultFormat.text.size, 18);
  EXPECT_EQ(MixedNumbers(), (std::vector<int>{kSizeAttribute, kTextFormatAttribute}));
  // Given an index, that object is merged first.
  ComputeSelectionFormat(file, 0);
  EXPECT_EQ(gDefaultFormat.text.size, 12);
}

TEST_F(SelectionFormatTest, PenAndFillDifferencesNameTheirAttributes) {
  struct Case {
    const char* what;
    LayoutObject second;
    std::vector<int> mixed;
  };
  LayoutObject base = ShapeObject(kRectangleObject, {10, 10, 50, 50}, kSolidPattern, 2);
  base.shape.fill.colour = ColorValue{10, 20, 30, 0};
  // The copies are taken once the base is complete, so each differs from it only in the one member
  // changed below.
  LayoutObject width = base, fillColour = base, pattern = base, same = base;
  width.shape.pen.width = 4;
  fillColour.shape.fill.colour.green = 99;
  pattern.shape.pen.pattern = 7;
  same.shape.fill.reserved = 5;  // the reserved byte is never compared
  const Case cases[] = {
      {"pen width", width, {kPenWidthAttribute, kLinesAndFillsAttribute}},
      {"fill colour", fillColour, {kFillColourAttribute, kLinesAndFillsAttribute}},
      {"pen pattern", pattern, {kPenPatternAttribute, kLinesAndFillsAttribute}},
      {"alike", same, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayoutObject second = c.second;
    // The second object is an oval in every case. The "alike" case thereby also shows that a
    // difference in type alone mixes nothing.
    second.objectType = kOvalObject;
    LaySelected({base, second}, {0, 1});
    ComputeSelectionFormat(file, 0);
    EXPECT_EQ(MixedNumbers(), c.mixed);
    EXPECT_EQ(gDefaultFormat.pen.width, 2);  // the first object's
    EXPECT_EQ(gDefaultFormat.fill.colour.green, 20);
    EXPECT_EQ(gDefaultFormat.fill.reserved, 0);
    EXPECT_EQ(gSelectionSummary.objectTypeMask, (1u << kRectangleObject) | (1u << kOvalObject));
    // The window's pen and fill copy is the merged one.
    EXPECT_EQ(std::memcmp(LayoutStateOf(file)->penAndFill, &gDefaultFormat.pen, 12), 0);
  }
}

// 0x0015 and 0x0055 differ only in 0x0040, the colour bit, which is ignored. 0x0015 and 0x0014
// differ in 0x0001, which counts.
TEST_F(SelectionFormatTest, APicturesColourBitNeverMixesTheGraphicFormat) {
  LaySelected({Picture(0x0015), Picture(0x0055)}, {0, 1});
  ComputeSelectionFormat(file, 0);
  EXPECT_EQ(gDefaultFormat.graphic, 0x0015);
  EXPECT_FALSE(AttributeInSet(&gMixedAttributes, kGraphicFormatAttribute));
  LaySelected({Picture(0x0015), Picture(0x0014)}, {0, 1});
  ComputeSelectionFormat(file, 0);
  EXPECT_TRUE(AttributeInSet(&gMixedAttributes, kGraphicFormatAttribute));
}

TEST_F(SelectionFormatTest, FieldsFillTheSummary) {
  LayoutObject locked = Text(0, 12, {200, 10, 250, 30});
  locked.optionFlags = kObjectLocked;
  locked.text.textOptions = 0x0002;
  LaySelected({Field(1, 2, 3, "\x01\x07"), Field(3, 5, 1, "\x01\x09"), locked, Picture(0)}, {0, 1, 2});
  ComputeSelectionFormat(file, 0);
  const SelectionSummary& s = gSelectionSummary;
  EXPECT_EQ(s.fieldCount, 2);
  EXPECT_EQ(s.objectTypeMask, (1u << kFieldObject) | (1u << kTextObject));  // the picture is not selected
  EXPECT_EQ(s.fieldKindMask, (1u << 1) | (1u << 3));
  EXPECT_EQ(s.resultTypeMask, (1u << 2) | (1u << 5));
  EXPECT_EQ(s.optionFlags, kObjectLocked);
  EXPECT_EQ(s.textOptions, 0x0002);
  // The first field merged names the reference, repetition 1.
  Str255 key;
  const unsigned char none[1] = {0};
  MakeFieldRefKey(none, At(0).field.fieldKey, 1, key);
  // Only the length byte and the characters it counts are compared, because the rest of key was
  // never initialised.
  EXPECT_EQ(std::memcmp(s.firstFieldRef, key, size_t(key[0]) + 1), 0);
  // The repetitions differ: the field format is mixed; the first field's are kept.
  EXPECT_TRUE(AttributeInSet(&gMixedAttributes, kFieldFormatAttribute));
  EXPECT_EQ(gDefaultFormat.repetitions, 3);
  EXPECT_EQ(gDefaultFormat.borderFlags, 0x05);
  // Only the container merged a graphic format.
  EXPECT_EQ(gDefaultFormat.graphic, 0x0015);
  // Both fields carry 0x0015. The picture's 0 would disagree with it, but the picture is not
  // selected.
  EXPECT_FALSE(AttributeInSet(&gMixedAttributes, kGraphicFormatAttribute));
}

TEST_F(SelectionFormatTest, APartAloneGivesItsFill) {
  SetLayoutHeight(200);
  LaySelected({ShapeObject(kRectangleObject, {10, 10, 50, 50})}, {});
  PartList* list = PartListOf(file);
  LayoutPart* part = PartAt(list, 0);
  part->partFill[0] = 0;  // shows as 1
  part->partFill[1] = 0;
  part->partFill[2] = 40;
  part->partFill[3] = 50;
  part->partFill[4] = 60;
  // With no object selected, this index is what makes the first part the source of the fill.
  list->selected = 0;
  ComputeSelectionFormat(file, -1);
  EXPECT_EQ(gDefaultFormat.fill.pattern, kTransparentPattern);
  EXPECT_EQ(gDefaultFormat.fill.colour.red, 40);
  EXPECT_EQ(gDefaultFormat.fill.colour.blue, 60);
  EXPECT_EQ(gSelectionSummary.objectTypeMask, 0);
  // The copy holds six bytes of pen, then six of fill: pattern at 6, a reserved byte at 7, red at
  // 8 and green at 9.
  EXPECT_EQ(LayoutStateOf(file)->penAndFill[9], 50);  // fill green in the window's copy
}

TEST_F(SelectionFormatTest, PaletteChoicesChangeTheirAttributeAndApplyIt) {
  // A palette position and its colour as the shell's palette gives it (red, green, blue).
  const int16_t red = 4;
  const ColorRef chosen = PaletteItemColor(red);
  // Red is in the lowest byte: 0x00332211 gives red 0x11, green 0x22, blue 0x33.
  const ColorValue c{uint8_t(chosen), uint8_t(chosen >> 8), uint8_t(chosen >> 16), 0};
  // The formats below start out white, so a white choice would let the colour checks pass without
  // any change.
  ASSERT_NE(chosen & 0xFFFFFF, 0xFFFFFFu);
  struct Case {
    const char* what;
    FormatAttribute attribute;
    int16_t item;
    uint8_t penPattern, penWidth, fillPattern;
    ColorValue penColour;
  } cases[] = {
      {"width: hairline", kPenWidthAttribute, 2, kSolidPattern, kHairlineWidth, kTransparentPattern, {255, 255, 255, 0}},
      {"width: 12 points", kPenWidthAttribute, 11, kSolidPattern, 12, kTransparentPattern, {255, 255, 255, 0}},
      {"a pattern on a white pen makes it black", kPenPatternAttribute, 5, 5, 1, kTransparentPattern, {0, 0, 0, 0}},
      {"a colour on a transparent pen makes it solid", kPenColourAttribute, red, kSolidPattern, 1,
       kTransparentPattern, c},
  };
  // Inside this loop c is the case and hides the colour c, which is used again after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gApplied.clear();
    // Only the colour case starts with a transparent pen, so that its turning solid can be seen.
    gDefaultFormat.pen = LineFormat{c.attribute == kPenColourAttribute ? kTransparentPattern : kSolidPattern, 1,
                                    {255, 255, 255, 0}};
    gDefaultFormat.fill = FillFormat{kTransparentPattern, 0, {255, 255, 255, 0}};
    ApplyPaletteChoice(file, c.attribute, c.item);
    EXPECT_EQ(gDefaultFormat.pen.pattern, c.penPattern);
    EXPECT_EQ(gDefaultFormat.pen.width, c.penWidth);
    EXPECT_EQ(std::memcmp(&gDefaultFormat.pen.colour, &c.penColour, 4), 0);
    EXPECT_EQ(gDefaultFormat.fill.pattern, c.fillPattern);
    EXPECT_EQ(gApplied, std::vector<std::string>{std::to_string(c.attribute) + " 1"});
  }
  // The fill: a colour on a transparent fill, then the text colour.
  ApplyPaletteChoice(file, kFillColourAttribute, red);
  // The loop's last case left the fill transparent and white, so both pattern and colour had to
  // change.
  EXPECT_EQ(gDefaultFormat.fill.pattern, kSolidPattern);
  EXPECT_EQ(std::memcmp(&gDefaultFormat.fill.colour, &c, 4), 0);
  ApplyPaletteChoice(file, kTextColourAttribute, red);
  EXPECT_EQ(std::memcmp(&gDefaultFormat.text.colour, &c, 4), 0);
  // Nothing for attribute 0 or an item outside the palette.
  gApplied.clear();
  // Width item 11 is accepted above and 12 is refused here. Colour items are refused on both sides
  // of the palette, at 0 and at one past its count.
  ApplyPaletteChoice(file, 0, 1);
  ApplyPaletteChoice(file, kPenWidthAttribute, 12);
  ApplyPaletteChoice(file, kPenColourAttribute, 0);
  ApplyPaletteChoice(file, kPenColourAttribute, int16_t(PaletteMenuColorCount() + 1));
  EXPECT_TRUE(gApplied.empty());
}

TEST_F(SelectionFormatTest, TheDrawStringListIsEmptiedOrMade) {
  LayoutWindowState* state = LayoutStateOf(file);
  ASSERT_EQ(state->drawStrings, nullptr);
  ResetDrawStringList(file);
  ASSERT_NE(state->drawStrings, nullptr);
  EXPECT_EQ(MemGetHandleSize(state->drawStrings), 0);
  MemSetHandleSize(state->drawStrings, 8);
  state->drawStringCount = 2;
  const Handle made = state->drawStrings;
  ResetDrawStringList(file);
  // The handle is resized, not replaced, so a copy of it held elsewhere still refers to the list.
  EXPECT_EQ(state->drawStrings, made);
  EXPECT_EQ(MemGetHandleSize(state->drawStrings), 0);
  EXPECT_EQ(state->drawStringCount, 0);
}

}  // namespace

namespace {

// The last parameter texts the fake dialog toolkit was given, "^0|^1|^2|^3".
std::string LastParams() {
  // Searches from the newest entry back. The prefix is ten characters long, hence substr(10), and
  // rfind with position 0 matches only at the start of an entry.
  for (auto it = fakes::Log().rbegin(); it != fakes::Log().rend(); ++it)
    if (it->rfind("ParamText ", 0) == 0) return it->substr(10);
  return "";
}

TEST_F(SelectionFormatTest, TheFormatDialogTitleSaysWhatTheFormatBelongsTo) {
  ASSERT_TRUE(UseTestStringLists());
  LaySelected({Field(1, 2, 1, "\x01\x07"), Text(0, 12), Text(0, 12, {10, 40, 60, 60})}, {});
  Str255 name;
  const unsigned char none[1] = {0};
  Str255 key;
  MakeFieldRefKey(none, At(0).field.fieldKey, 1, key);
  FieldDisplayNameWithRepetition(file, key, name);
  const std::string field(reinterpret_cast<const char*>(name + 1), name[0]);
  struct Case {
    const char* what;
    uint8_t mode;
    std::vector<int16_t> selected;
    // The four texts in order. In "| for \"^3\"||name" the second text itself contains ^3, so the
    // field's name arrives through the fourth.
    std::string params;
  } cases[] = {
      {"nothing selected in Layout mode", kLayoutMode, {}, "Default |||"},
      {"nothing selected elsewhere", kBrowseMode, {}, "| for selected text||"},
      {"one field and a text", kLayoutMode, {0, 1}, "| for \"^3\"||" + field},
      {"two texts", kLayoutMode, {1, 2}, "| for selected objects||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The objects stay laid between cases, so the previous case's flags are cleared first.
    for (int16_t i = 0; i < 3; ++i) At(i).stateFlags &= uint8_t(~kObjectSelected);
    for (int16_t i : c.selected) At(i).stateFlags |= kObjectSelected;
    LayoutStateOf(file)->selectedCount = int16_t(c.selected.size());
    file->mode = c.mode;
    // Run before the title is set, so that the summary describes this case's selection and not the
    // previous one's.
    ComputeSelectionFormat(file, -1);
    fakes::Log().clear();
    SetFormatDialogTitle(file);
    EXPECT_EQ(LastParams(), c.params);
  }
}

}  // namespace
