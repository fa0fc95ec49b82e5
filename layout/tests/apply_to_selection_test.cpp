// Format attributes carried to the selection: which object types each number changes on a
// mixed selection with a locked object, the pen and fill rules, the text style exclusions,
// a one-line field's height, the stored default kept in step, a selected part, Undo,
// repeated Duplicate and the hints the command gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "apply_to_selection.h"
#include "default_format.h"
#include "document_windows.h"
#include "engine_keys.h"
#include "field_values.h"
#include "fakes.h"
#include "format_application.h"
#include "geometry_test_scene.h"
#include "new_layout_scene.h"
#include "new_objects.h"
#include "object_records.h"
#include "selection_format.h"
#include "selection_operations.h"
#include "stored_record_access.h"
#include "text_format_font.h"
#include "undo.h"

namespace {

// Runs ApplyToSelection with one attribute at a time and reads back the objects, the stored
// default, the undo kind and the logged dialogs. A test lays objects, selects them, writes the
// wanted values into the global gDefaultFormat and then calls the command, which takes its values
// from there. The order matters: Make also builds objects from gDefaultFormat, so values to be
// applied are written after the objects exist. An application can recompute gDefaultFormat from
// the selection, so a value is written again before the next call that needs it.
const ColorValue kRed = {255, 0, 0, 0}, kBlue = {0, 0, 255, 0}, kGreen = {0, 128, 0, 0};
const ColorValue kWhite = {255, 255, 255, 0}, kBlack = {0, 0, 0, 0};

bool Same(const ColorValue& a, const ColorValue& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class ApplyTest : public GeometryScene {
 protected:
  void SetUp() override {
    GeometryScene::SetUp();
    WindowStateOf(file)->gridSpacing = 6;
    SetLayoutHeight(500);
    file->mode = kLayoutMode;
    // The store fields all name the one test store, so what the command saves as the default is
    // what StoredDefault reads. A default record has to exist by the end of SetUp, because some
    // tests read it before applying anything.
    file->settingsStore = file->settingsWriteStore = file->temporaryStore = file->userStateStore =
        store.number();
    LayoutStateOf(file)->changed = true;  // the edit lock held
    LoadDefaultFormat(file);
    Lay({});
  }
  // An object made as the tools make it, appended to the layout; its index.
  int16_t Make(uint8_t kind, Rect r, uint16_t options = 0) {
    // The object takes its look from gDefaultFormat as it stands at the call. The extra options
    // are ORed in afterwards, so flags set by InitObjectFromDefaults survive. The last argument,
    // null here, is where a field object would be given its field reference.
    LayoutObject o{};
    ObjectStyle style{};
    InitObjectFromDefaults(file, kind, &r, &o, &style, nullptr);
    o.optionFlags = uint16_t(o.optionFlags | options);
    const int16_t index = AddObjectToLayout(file, &o, &style);
    EXPECT_GE(index, 0);
    return index;
  }
  // The flags and selectedCount must agree, so both are set here. The count covers each cached
  // entry, group markers included: a group of two objects counts 4.
  void SelectAll() {
    int16_t count = 0;
    CachedLayoutObjects(slot_, &count);
    for (int16_t i = 0; i < count; ++i) At(i).stateFlags |= kObjectSelected;
    LayoutStateOf(file)->selectedCount = count;
  }
  // What an object is: its record but the state flags, and its style record.
  std::string Snapshot(int16_t i) {
    // The state flags are cleared in a copy because selecting and applying change them without
    // changing the format. The style buffer starts zeroed, so bytes that ReadObjectStyle leaves
    // alone compare equal between two snapshots.
    LayoutObject o = At(i);
    o.stateFlags = 0;
    unsigned char style[kFieldStyleSize] = {};
    ReadObjectStyle(style, &o, slot_);
    return std::string(reinterpret_cast<const char*>(&o), sizeof o) +
           std::string(reinterpret_cast<const char*>(style), sizeof style);
  }
  int Dialogs(int16_t id) {
    // The trailing space ends the number, so that asking for 1000 does not also count 10000. Only
    // entries that begin with the prefix count.
    const std::string prefix = "GetNewDialog " + std::to_string(id) + " ";
    return int(std::count_if(fakes::Log().begin(), fakes::Log().end(),
                             [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
  // A missing record fails the test but still returns a zeroed format, so the caller's later
  // comparisons run.
  DefaultFormat StoredDefault() {
    KindKey key;
    MakeKindKey(key, 24);
    DefaultFormat stored{};
    EXPECT_TRUE(DbGetDefaultFormat(file->settingsWriteStore, key, reinterpret_cast<unsigned char*>(&stored)));
    return stored;
  }
  // Current values that differ from every object's.
  void ChangeCurrentFormat() {
    // A value equal to the one an object already has would leave its snapshot unchanged and look
    // like an attribute that was not applied. ThePenAndFillRules expects the pen and fill numbers
    // set here, so the two must be changed together.
    DefaultFormat& c = gDefaultFormat;
    c.pen = LineFormat{5, 3, kRed};
    c.fill = FillFormat{4, 0, kBlue};
    c.baseline = LineFormat{3, 2, kGreen};
    c.text.font = int16_t(c.text.font + 1);
    c.text.colour = kGreen;
    c.number.digits = 5;
    c.graphic = 3;
    c.portalRows = 4;
    c.displayStyle = 2;
    c.entryFlags = 0x0010;
    c.borderFlags = 0x0F;
  }
};

// The result string has one place per object: its letter if the snapshot changed, a dash if not.
// Attribute 12 gives "-FT---", the field and the text only. The locked rectangle would show as L,
// which no case expects, though it is selected with the others and brings up the warning.
TEST_F(ApplyTest, EachAttributeChangesTheTypesItBelongsToAndNeverALockedObject) {
  struct Case {
    FormatAttribute attribute;
    const char* changed;  // rectangle, field, text, picture, portal, locked rectangle
  };
  const Case cases[] = {
      {5, "RFTPO-"},  {6, "RFTPO-"},  {7, "RFTPO-"},  {8, "RFTPO-"},  {9, "RFTPO-"},
      {10, "-F----"}, {11, "-F----"}, {12, "-FT---"}, {20, "-FTP--"}, {25, "-F----"},
      {28, "-F-P--"}, {29, "----O-"},
  };
  for (const Case& k : cases) {
    Lay({});
    // The previous case left its changed values in gDefaultFormat. Without a reload the new
    // objects would be made with those values already, and applying them again would change
    // nothing.
    LoadDefaultFormat(file);
    Make(kRectangleObject, {10, 10, 60, 40});
    Make(kFieldObject, {10, 50, 110, 70});
    Make(kTextObject, {10, 80, 60, 95});
    Make(kPictureObject, {120, 10, 170, 60});
    Make(kPortalObject, {120, 80, 220, 180});
    Make(kRectangleObject, {230, 10, 260, 40}, kObjectLocked);
    SelectAll();
    std::vector<std::string> before;
    for (int16_t i = 0; i < 6; ++i) before.push_back(Snapshot(i));
    ChangeCurrentFormat();
    fakes::Log().clear();
    ApplyToSelection(file, k.attribute, 1);
    std::string changed;
    for (int16_t i = 0; i < 6; ++i) changed += Snapshot(i) == before[size_t(i)] ? '-' : "RFTPOL"[i];
    EXPECT_EQ(changed, k.changed) << "attribute " << k.attribute;
    EXPECT_EQ(Dialogs(10000), 1) << "the locked warning, once, for " << k.attribute;
    EXPECT_EQ(LayoutStateOf(file)->undoKind, kUndoFormattingKind) << k.attribute;
    // The set is compared whole, so lastApplied must hold this attribute and no trace of the one
    // from the case before.
    FormatAttributeSet only{};
    AddAttribute(&only, k.attribute);
    EXPECT_EQ(std::memcmp(&LayoutStateOf(file)->lastApplied, &only, sizeof only), 0) << k.attribute;
  }
}

// A choice that would not show brings a second change with it. Fill colour on a transparent fill
// gives a solid pattern, not the current pattern 4; fill pattern 4 on a white fill gives black,
// not the current blue. The pen follows the same two rules, while its width changes nothing else.
// In these cases 5, 6 and 7 are the pen's width, pattern and colour, and 8 and 9 the fill's
// pattern and colour.
TEST_F(ApplyTest, ThePenAndFillRules) {
  struct Case {
    const char* what;
    LineFormat pen;
    FillFormat fill;
    FormatAttribute attribute;
    LineFormat wantPen;
    FillFormat wantFill;
  };
  const LineFormat pen{kSolidPattern, 1, kBlack};
  const FillFormat none{kTransparentPattern, 0, kWhite}, white{kSolidPattern, 0, kWhite};
  const Case cases[] = {
      {"a fill colour makes a transparent fill solid", pen, none, 9, pen, {kSolidPattern, 0, kBlue}},
      {"a fill pattern makes a white fill black", pen, white, 8, pen, {4, 0, kBlack}},
      {"a pen colour makes a transparent pen solid", {kTransparentPattern, 1, kBlack}, none, 7,
       {kSolidPattern, 1, kRed}, none},
      {"a pen pattern makes a white pen black", {kSolidPattern, 1, kWhite}, none, 6, {5, 1, kBlack}, none},
      {"a pen width is the width only", pen, white, 5, {kSolidPattern, 3, kBlack}, white},
  };
  for (const Case& k : cases) {
    LayoutObject o = ShapeObject(kOvalObject, {10, 10, 50, 50});
    o.shape.pen = k.pen;
    o.shape.fill = k.fill;
    Lay({o});
    SelectAll();
    // Set again for each case, since the previous application may have recomputed the current
    // format from its object.
    ChangeCurrentFormat();
    ApplyToSelection(file, k.attribute, 1);
    const LayoutObject& after = At(0);
    EXPECT_EQ(after.shape.pen.pattern, k.wantPen.pattern) << k.what;
    EXPECT_EQ(after.shape.pen.width, k.wantPen.width) << k.what;
    EXPECT_TRUE(Same(after.shape.pen.colour, k.wantPen.colour)) << k.what;
    EXPECT_EQ(after.shape.fill.pattern, k.wantFill.pattern) << k.what;
    EXPECT_TRUE(Same(after.shape.fill.colour, k.wantFill.colour)) << k.what;
    EXPECT_TRUE(after.stateFlags & kObjectChanged) << k.what;
  }
  // A line keeps its centre line: shrunk by the old width, grown by the new.
  LayoutObject line = ShapeObject(kFallingLineObject, {10, 10, 50, 50});
  Lay({line});
  SelectAll();
  // The old width is 1, so the left edge goes to 10 + 1 - 4 = 7 and the right edge to 50 - 1 + 4 =
  // 53.
  gDefaultFormat.pen.width = 4;
  ApplyToSelection(file, kPenWidthAttribute, 1);
  EXPECT_EQ(std::vector<int16_t>({At(0).bounds.left, At(0).bounds.top, At(0).bounds.right, At(0).bounds.bottom}),
            std::vector<int16_t>({7, 7, 53, 53}));
}

TEST_F(ApplyTest, AGroupTakesItsMembersNewBounds) {
  // A line and a rectangle grouped; the line's pen grows from 1 to 4.
  Lay({GroupMarker(kGroupBeginObject, {10, 10, 80, 50}, 4), ShapeObject(kFallingLineObject, {10, 10, 50, 50}),
       ShapeObject(kRectangleObject, {60, 20, 80, 40}), GroupMarker(kGroupEndObject, {10, 10, 80, 50}, 4)});
  // The markers are selected too, as entries 0 and 3. The line grows to {7, 7, 53, 53} while the
  // rectangle keeps {60, 20, 80, 40}; their union {7, 7, 80, 53} is what both markers must carry.
  SelectAll();
  gDefaultFormat.pen.width = 4;
  ApplyToSelection(file, kPenWidthAttribute, 1);
  EXPECT_EQ(At(2).shape.pen.width, 4);
  for (int16_t marker : {0, 3})
    EXPECT_EQ(std::vector<int16_t>({At(marker).bounds.left, At(marker).bounds.top, At(marker).bounds.right,
                                    At(marker).bounds.bottom}),
              std::vector<int16_t>({7, 7, 80, 53}))
        << marker;
}

// Calls ApplyTextFormatAttribute on a bare text format, so no object or selection is involved.
// Attribute 15 adds the current style after removing what it excludes; 16 takes away the current
// style and what it excludes. For the toggle, the current 0x0005 excludes 0x0008, so 0x000D is
// removed from 0x000B and 0x0002 is left.
TEST_F(ApplyTest, StylesExcludeTheirOpposites) {
  struct Case {
    const char* what;
    uint16_t style, current;
    FormatAttribute attribute;
    uint16_t want;
  };
  const Case cases[] = {
      {"bold keeps an underline", 0x0040, 0x0001, 15, 0x0041},
      {"one underline removes the other two", 0x0040 | 0x0080 | 0x0001, 0x0400, 15, 0x0401},
      {"plain clears everything", 0x0043, 0x0000, 15, 0x0000},
      {"superscript removes subscript", 0x0008, 0x0004, 15, 0x0004},
      {"condensed removes extended", 0x4000, 0x2000, 15, 0x2000},
      {"upper case removes lower case", 0x0020, 0x0010, 15, 0x0010},
      {"title case keeps both case bits", 0x0001, 0x0030, 15, 0x0031},
      {"a toggle takes the style and its opposites away", 0x0003 | 0x0008, 0x0004 | 0x0001, 16, 0x0002},
  };
  for (const Case& k : cases) {
    TextFormat t = gDefaultFormat.text;
    t.style = k.style;
    gDefaultFormat.text.style = k.current;
    ApplyTextFormatAttribute(file, k.attribute, &t);
    EXPECT_EQ(t.style, k.want) << k.what;
  }
  // The three underlines are 0x0040, 0x0080 and 0x0400, and each excludes the other two. The two
  // case bits exclude each other only when one comes alone; together they mean title case and
  // exclude nothing.
  EXPECT_EQ(ExclusiveStyleMask(0x0080), 0x0440);
  EXPECT_EQ(ExclusiveStyleMask(0x0030), 0x0000);
  // Alignment, vertical alignment and spacing take only their own flags.
  TextFormat t = gDefaultFormat.text;
  // Each of the three groups starts with a value different from the current one, so a call that
  // touched a neighbouring group would show. The paragraph style flag belongs to none of them and
  // must outlast all three calls.
  t.flags = kAlignRight | kDoubleSpacing | kBottomAligned | kOwnParagraphStyle;
  gDefaultFormat.text.flags = kAlignCentre | kSingleSpacing | kVerticallyCentred;
  ApplyTextFormatAttribute(file, kAlignmentAttribute, &t);
  EXPECT_EQ(t.flags, kAlignCentre | kDoubleSpacing | kBottomAligned | kOwnParagraphStyle);
  ApplyTextFormatAttribute(file, kLineSpacingAttribute, &t);
  ApplyTextFormatAttribute(file, kVerticalAlignmentAttribute, &t);
  EXPECT_EQ(t.flags, kAlignCentre | kSingleSpacing | kVerticallyCentred | kOwnParagraphStyle);
}

TEST_F(ApplyTest, AOneLineFieldStaysOneLineHigh) {
  TextFormat at12 = gDefaultFormat.text, at24 = gDefaultFormat.text;
  at12.size = 12;
  at24.size = 24;
  UseTextFormatFont(file, &at12);
  UseTextFormatFont(file, &at24);
  // With equal line heights the field would have no reason to grow and the checks below would
  // prove nothing.
  ASSERT_GT(at24.lineHeight, at12.lineHeight);
  gDefaultFormat.text = at12;
  const int16_t oneLine = Make(kFieldObject, {10, 10, 110, int16_t(10 + at12.lineHeight)});
  const int16_t taller = Make(kFieldObject, {120, 10, 220, int16_t(10 + 3 * at12.lineHeight)});
  SelectAll();
  // Only the size is changed here; the current format still carries the line height for 12. The
  // command has to measure the font again to store the height for 24 and to resize the field that
  // was exactly one line high. The field of three lines keeps its bounds.
  gDefaultFormat.text.size = 24;
  ApplyToSelection(file, kSizeAttribute, 1);
  EXPECT_EQ(At(oneLine).bounds.bottom, 10 + at24.lineHeight);
  EXPECT_EQ(At(taller).bounds.bottom, 10 + 3 * at12.lineHeight);
  unsigned char style[kFieldStyleSize] = {};
  ASSERT_TRUE(ReadObjectStyle(style, &At(oneLine), slot_));
  TextFormat stored;
  // The text format is the first part of a field's style record, so it is copied from the start of
  // the buffer.
  std::memcpy(&stored, style, sizeof stored);
  EXPECT_EQ(stored.size, 24);
  EXPECT_EQ(stored.lineHeight, at24.lineHeight);
}

// With no selection the command writes to the stored default, but only the group its attribute
// belongs to. The size 30 and the 7 digits wait in gDefaultFormat: the fill colour call must leave
// both unstored, and the number format call must then store the digits and still not the size.
TEST_F(ApplyTest, WithNothingSelectedOnlyTheAttributesGroupIsStored) {
  const DefaultFormat before = StoredDefault();
  gDefaultFormat.fill.colour = kBlue;
  gDefaultFormat.text.size = 30;  // another group: not stored
  gDefaultFormat.number.digits = 7;
  ApplyToSelection(file, kFillColourAttribute, 1);
  const DefaultFormat after = StoredDefault();
  EXPECT_TRUE(Same(after.fill.colour, kBlue));
  EXPECT_EQ(after.text.size, before.text.size);
  EXPECT_EQ(after.number.digits, before.number.digits);
  // A number format stores the number format alone.
  ApplyToSelection(file, kNumberFormatAttribute, 1);
  EXPECT_EQ(StoredDefault().number.digits, 7);
  EXPECT_EQ(StoredDefault().text.size, before.text.size);
  // Right after drawing an object: the object and the default both change.
  gDefaultFormat.fill = FillFormat{kSolidPattern, 0, kWhite};
  const int16_t drawn = Make(kRectangleObject, {10, 10, 50, 50});
  At(drawn).stateFlags |= kObjectSelected;
  LayoutStateOf(file)->selectedCount = 1;
  // This flag decides whether an application to a selected object also updates the stored default.
  // With 1, green reaches both; with 0 below, red reaches the object and the default remains
  // green.
  LayoutStateOf(file)->justCreated = 1;
  gDefaultFormat.fill.colour = kGreen;
  ApplyToSelection(file, kFillColourAttribute, 1);
  EXPECT_TRUE(Same(At(drawn).shape.fill.colour, kGreen));
  EXPECT_TRUE(Same(StoredDefault().fill.colour, kGreen));
  // Not just drawn: the default stays.
  LayoutStateOf(file)->justCreated = 0;
  gDefaultFormat.fill.colour = kRed;
  ApplyToSelection(file, kFillColourAttribute, 1);
  EXPECT_TRUE(Same(At(drawn).shape.fill.colour, kRed));
  EXPECT_TRUE(Same(StoredDefault().fill.colour, kGreen));
}

// With a part selected and no objects, a text size does nothing to the part's fill, while a fill
// colour follows the same rule as on objects and turns a transparent fill solid. The undo kind
// starts as a move so that the 0 expected later shows it was cleared: a part's format leaves
// nothing to undo.
TEST_F(ApplyTest, APartTakesOnlyFills) {
  PartList* list = PartListOf(file);
  list->selected = 0;
  LayoutPart* part = reinterpret_cast<LayoutPart*>(*list->parts);
  const FillFormat none{kTransparentPattern, 0, kWhite};
  std::memcpy(part->partFill, &none, sizeof none);
  LayoutStateOf(file)->undoKind = kUndoMoveKind;
  gDefaultFormat.fill.colour = kBlue;
  gDefaultFormat.text.size = 40;
  const DefaultFormat stored = StoredDefault();
  ApplyToSelection(file, kSizeAttribute, 1);
  FillFormat fill;
  std::memcpy(&fill, part->partFill, sizeof fill);
  EXPECT_EQ(fill.pattern, kTransparentPattern);
  // The palette writes its choice into the current format just before it applies it (the
  // last application recomputed the format from the selection).
  gDefaultFormat.fill.colour = kBlue;
  ApplyToSelection(file, kFillColourAttribute, 1);
  std::memcpy(&fill, part->partFill, sizeof fill);
  EXPECT_EQ(fill.pattern, kSolidPattern);
  EXPECT_TRUE(Same(fill.colour, kBlue));
  EXPECT_EQ(LayoutStateOf(file)->undoKind, 0);
  EXPECT_EQ(StoredDefault().text.size, stored.text.size) << "a part's format is not the default";
  gDefaultFormat.fill.pattern = 6;
  ApplyToSelection(file, kFillPatternAttribute, 1);
  std::memcpy(&fill, part->partFill, sizeof fill);
  EXPECT_EQ(fill.pattern, 6);
}

// Fill colour changes the field as well as the rectangle, so Undo has two kinds of data to
// restore: the object records and the field's separate style record. The second PerformUndo is the
// redo. The field must first be seen to differ, or its return to the old snapshot would mean
// nothing.
TEST_F(ApplyTest, FormattingIsUndoneAndRedone) {
  const int16_t field = Make(kFieldObject, {10, 50, 110, 70});
  LayoutObject rect = ShapeObject(kRectangleObject, {10, 10, 50, 50}, kTransparentPattern);
  ASSERT_TRUE(AddCachedLayoutObject(slot_, &rect));
  SelectAll();
  const std::string fieldBefore = Snapshot(field);
  ChangeCurrentFormat();
  ApplyToSelection(file, kFillColourAttribute, 1);
  ASSERT_EQ(At(1).shape.fill.pattern, kSolidPattern);
  const std::string fieldAfter = Snapshot(field);
  ASSERT_NE(fieldAfter, fieldBefore);
  PerformUndo(file);
  EXPECT_EQ(At(1).shape.fill.pattern, kTransparentPattern);
  EXPECT_EQ(Snapshot(field), fieldBefore) << "the field's style record comes back too";
  PerformUndo(file);
  EXPECT_EQ(At(1).shape.fill.pattern, kSolidPattern);
  EXPECT_EQ(Snapshot(field), fieldAfter);
}

// The grid is 6, so the first copy lands at (16, 16), and the move takes it to (36, 46). That is
// 26 and 36 away from the original, and the next two copies repeat this distance: (62, 82) and
// (88, 118).
TEST_F(ApplyTest, DuplicateTwiceAfterAMoveRepeatsTheOffset) {
  Lay({ShapeObject(kRectangleObject, {10, 10, 50, 50})});
  SelectObjectsByType(file, -1, true, false, 0);  // a click: the offset is the grid
  ApplyToSelection(file, kDuplicateAttribute, 1);
  MoveSelectedObjects(file, 20, 30, false);  // the copy moved
  ApplyToSelection(file, kDuplicateAttribute, 1);
  ApplyToSelection(file, kDuplicateAttribute, 1);
  std::vector<std::vector<int16_t>> lefts;
  for (int16_t i = 0; i < 4; ++i) lefts.push_back({At(i).bounds.left, At(i).bounds.top});
  EXPECT_EQ(lefts, (std::vector<std::vector<int16_t>>{{10, 10}, {36, 46}, {62, 82}, {88, 118}}));
}

TEST_F(ApplyTest, PenAttributesOnFieldsWithoutBordersPointToTheBordersDialog) {
  // Fields take their borders from the current format when they are made, so these are cleared
  // before Make. A later change here would not reach the field.
  gDefaultFormat.borderFlags = 0;
  gDefaultFormat.displayStyle = 0;
  Make(kFieldObject, {10, 50, 110, 70});
  SelectAll();
  fakes::Log().clear();
  ApplyToSelection(file, kPenColourAttribute, 1);
  EXPECT_EQ(Dialogs(22607), 1);
  // With a rectangle among them the pen shows on it: no hint.
  Make(kRectangleObject, {10, 10, 50, 40});
  SelectAll();
  fakes::Log().clear();
  ApplyToSelection(file, kPenColourAttribute, 1);
  EXPECT_EQ(Dialogs(22607), 0);
  // Bordered fields need no hint either.
  Lay({});
  gDefaultFormat.borderFlags = 0x0F;
  Make(kFieldObject, {10, 50, 110, 70});
  SelectAll();
  fakes::Log().clear();
  ApplyToSelection(file, kPenWidthAttribute, 1);
  EXPECT_EQ(Dialogs(22607), 0);
}

// The bits that the command replaces are 0xF271. Bit 0x0001 is clear in the dialog's word, so the
// object loses it; 0x0100 lies outside the mask and stays. Bits such as 0x0002 and 0x0800, set in
// the word but also outside the mask, must not reach the object.
TEST_F(ApplyTest, ObjectOptionsReplaceTheDialogsBitsOnly) {
  LayoutObject o = ShapeObject(kRectangleObject, {10, 10, 50, 50});
  o.optionFlags = 0x0100 | 0x0001;
  Lay({o});
  SelectAll();
  gSelectionSummary.optionFlags = 0xFFFE;  // the dialog's word
  ApplyToSelection(file, kObjectOptionsAttribute, 1);
  EXPECT_EQ(At(0).optionFlags, 0x0100 | 0xF270);
  EXPECT_EQ(LayoutStateOf(file)->undoKind, kUndoFormattingKind);
}

}  // namespace

namespace {

// A scene with real field definitions is needed here, because the limit on repetitions comes from
// the field's definition and not from the object.
class ApplyToFieldsTest : public NewLayoutScene {};

// The field format's repetitions stay within what the field is defined with.
TEST_F(ApplyToFieldsTest, AFieldFormatKeepsTheFieldsDefinedRepetitions) {
  const std::vector<std::string> keys = Define(EveryTypeOfField());
  ShowEmptyLayout();
  InitDefaultFormat(file, false);
  UseTextFormatFont(file, &gDefaultFormat.text);
  ASSERT_EQ(LockLayoutForEditing(file, true), kLayoutLocked);
  FieldRef ref{};
  Str255 refKey;
  const unsigned char none[1] = {0};
  MakeFieldRefKey(none, K(keys[9]), 1, refKey);  // "Phone Numbers", 5 repetitions
  ASSERT_TRUE(FieldRefFromKey(file, refKey, &ref));
  LayoutObject o{};
  ObjectStyle style{};
  const Rect r{20, 20, 120, 36};
  InitObjectFromDefaults(file, kFieldObject, &r, &o, &style, &ref);
  o.stateFlags = kObjectSelected;
  ASSERT_EQ(AddObjectToLayout(file, &o, &style), 0);
  LayoutStateOf(file)->selectedCount = 1;
  struct Case {
    int16_t current, want;
  };
  // The cases run one after another on the same object, so it both grows and shrinks. A current
  // value of 7 is held to the defined 5, giving a height of 16 * 5 = 80 from the first frame's 36
  // - 20 = 16; the last case brings it back to one repetition, 16 high.
  for (const Case& k : {Case{3, 3}, Case{7, 5}, Case{1, 1}}) {
    gDefaultFormat.repetitions = k.current;
    ApplyToSelection(file, kFieldFormatAttribute, 1);
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_EQ(Objects()[0].field.repetitions, k.want) << k.current;
    // Each repetition keeps the first one's frame height.
    EXPECT_EQ(Objects()[0].bounds.bottom - Objects()[0].bounds.top, 16 * k.want) << k.current;
  }
}

}  // namespace
