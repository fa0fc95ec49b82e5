// New objects and new layouts: the record of each creation kind, an object entering the
// layout, the label size and the snap, and the layouts of kinds 0 to 7 over a file with fields
// of every type. The standard and columnar layouts are also written out for
// new_layout_model_test.py, which works out every rectangle from the rules independently.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "default_format.h"
#include "layout_services.h"
#include "new_layout_objects.h"
#include "new_layout_placement.h"
#include "new_objects.h"
#include "new_layout_scene.h"
#include "object_records.h"
#include "preferences.h"
#include "selection_operations.h"
#include "tb_styles.h"
#include "text_format_rules.h"
#include "text_format_font.h"

namespace {

// Each pair is a text size and the label size expected for it. From 12 up the label is smaller
// than the text (12 gives 9, 72 gives 36), while 10, 9, 8 and 6 come back unchanged, so a text
// already under nine points is not raised to nine.
TEST(LabelSizeTest, OneMenuEntryBelowTheTextSizeButNeverBelowNine) {
  const int16_t cases[][2] = {{12, 9}, {14, 10}, {18, 12}, {24, 14}, {72, 36},
                              {10, 10}, {9, 9},  {8, 8},   {6, 6},   {100, 48}};
  for (const auto& c : cases) EXPECT_EQ(LabelSize(c[0]), c[1]) << c[0];
}

TEST(SnapTest, HalfAwayFromZeroAboutTheCorner) {
  const int16_t cases[][3] = {{19, 6, 18}, {21, 6, 24}, {-21, 6, -24}, {-20, 6, -18},
                              {16, 1, 16}, {17, 0, 17}, {3, 6, 6},     {2, 6, 0}};
  for (const auto& c : cases) EXPECT_EQ(SnapToSpacing(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

class NewObjectsTest : public NewLayoutScene {};

// One distinctive default format feeds every kind, so a value seen in the record shows whether it
// was taken from the defaults (pen width 2, fill pattern 3) or is fixed by the kind (a button's
// pen and fill pattern 2).
TEST_F(NewObjectsTest, EachCreationKindStartsFromTheDefaultFormat) {
  ShowEmptyLayout();
  InitDefaultFormat(file, false);
  gDefaultFormat.displayStyle = 3;  // a value-list style
  gDefaultFormat.pen = LineFormat{1, 2, {10, 20, 30, 0}};
  gDefaultFormat.fill = FillFormat{3, 0, {40, 50, 60, 0}};
  const Rect r{10, 20, 110, 80};  // 60 high: three lines of a 12-point text
  LayoutObject o;
  ObjectStyle style;
  for (uint8_t kind = 0; kind <= 12; ++kind) {
    // With no field reference the field kind gets the placeholder key 2, 1, 0: a length byte of 2,
    // then the two key bytes.
    InitObjectFromDefaults(file, kind, &r, &o, &style, nullptr);
    EXPECT_EQ(o.bounds.right, 110);
    EXPECT_EQ(o.portalIndex, -1);
    // Kind 12 exists only at creation. The record it leaves is a text object, so the kind can't be
    // read back from objectType; the other kinds keep their number.
    EXPECT_EQ(o.objectType, kind == 12 ? kTextObject : kind) << int(kind);
    switch (kind) {
      case kFieldObject:
        EXPECT_EQ(o.field.repetitions, 1);
        EXPECT_EQ(o.field.displayStyle, 0);  // value-list styles need a list
        // The length is given on both sides because the key ends in a zero byte, which would cut a
        // plain C string short.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(o.field.fieldKey), 3), std::string("\x02\x01\x00", 3));
        EXPECT_EQ(StyleTextFormat(&style)->size, gDefaultFormat.text.size);
        break;
      case kTextObject:
        EXPECT_EQ(o.text.fill.colour.red, 255);
        break;
      case kPictureObject:
        EXPECT_EQ(o.picture.graphicFormat, 27);
        break;
      case kRectangleObject:
        EXPECT_EQ(o.shape.pen.width, 2);
        EXPECT_EQ(o.shape.fill.pattern, 3);
        break;
      case kPortalObject:
        EXPECT_EQ(style.bytes[kPortalStyleFill], 3);
        break;
      case kButtonCreationKind:
        EXPECT_EQ(o.text.pen.pattern, 2);
        EXPECT_EQ(o.text.fill.pattern, 2);
        EXPECT_EQ(o.text.textOptions & kTextWraps, kTextWraps) << "three lines high";
        EXPECT_EQ(o.text.textOptions & kTextRoundedFrame, 0);
        // The mask 0xFA clears bits 0 and 2 and 0x82 sets bits 1 and 7, so the low three bits, the
        // alignment, are 2 whatever the default was. Bits 3 to 6 still come from the default
        // format: low byte 0x0C becomes 0x8A.
        EXPECT_EQ(StyleTextFormat(&style)->flags & 0xFF,
                  ((gDefaultFormat.text.flags & 0xFA) | 0x82) & 0xFF);
        break;
      default:
        break;
    }
  }
  // A container field never keeps the picture style; rounded buttons by preference.
  gDefaultFormat.displayStyle = 5;
  // With a reference given, the key comes from it instead of the placeholder, and its definition
  // (type 5, a container) decides whether the default display style may stay.
  FieldRef ref{};
  ref.definition.kind = 1;
  ref.definition.type = 5;
  ref.fieldKey[0] = 2, ref.fieldKey[1] = 1, ref.fieldKey[2] = 7;
  InitObjectFromDefaults(file, kFieldObject, &r, &o, &style, &ref);
  EXPECT_EQ(o.field.displayStyle, 0);
  EXPECT_EQ(o.field.fieldKey[2], 7);
  // PreferenceFlags is global, so it goes back to 0 right after the call; otherwise later tests
  // would get rounded buttons too.
  PreferenceFlags = 0x02;
  // At 20 units high the button is too low for the wrap option, so the check below can ask for the
  // rounded frame as the only option set.
  const Rect low{0, 0, 50, 20};
  InitObjectFromDefaults(file, kButtonCreationKind, &low, &o, &style, nullptr);
  PreferenceFlags = 0;
  EXPECT_EQ(o.text.textOptions, kTextRoundedFrame);
}

// AddObjectToLayout returns the new object's index and writes its changes back into the record
// passed in. The checks on the data key, the rows and the bounds rely on that.
TEST_F(NewObjectsTest, AddedObjectsTakeNewRecordsAndPortalsTheirRows) {
  ShowEmptyLayout();
  InitDefaultFormat(file, false);
  gDefaultFormat.text.ascent = 10;
  gDefaultFormat.text.lineHeight = 14;
  LayoutObject o;
  ObjectStyle style;
  const Rect r{0, 0, 200, 100};
  InitObjectFromDefaults(file, kTextObject, &r, &o, &style, nullptr);
  o.dataKey[0] = 1, o.dataKey[1] = 0x42;  // a copy's key
  // The object comes in already selected, and adding it must count it in selectedCount, or the
  // count would disagree with the flags.
  o.stateFlags = kObjectSelected;
  EXPECT_EQ(AddObjectToLayout(file, &o, &style), 0);
  EXPECT_NE(std::string(reinterpret_cast<char*>(o.dataKey), 2), "\x01\x42");
  EXPECT_GT(o.dataKey[0], 0);
  EXPECT_EQ(LayoutStateOf(file)->selectedCount, 1);
  InitObjectFromDefaults(file, kPortalObject, &r, &o, &style, nullptr);
  EXPECT_EQ(AddObjectToLayout(file, &o, &style), 1);
  // The least row height is 10 div 2 + 14 = 19, which beats 5, and 100 div 19 gives 5 rows.
  // Sharing 100 among them makes each row 20, so the bottom edge stays where it was.
  EXPECT_EQ(o.portal.rows, 5);  // 100 div max(5, 10 div 2 + 14)
  EXPECT_EQ(o.bounds.bottom, 100);  // five rows of 20
}

// A field whose format has a paragraph style of its own is stored with the default format's
// one; when that is only the format's default the bit goes. A duplicate keeps its source's.
TEST_F(NewObjectsTest, NewFieldsTakeTheDefaultParagraphStyleAndCopiesTheirSources) {
  ShowEmptyLayout();
  InitDefaultFormat(file, false);
  const int16_t slot = LayoutStateOf(file)->layoutSlot;
  // The own-style bit is set here for any indent, even one equal to the format's default. Dropping
  // the bit is therefore the work of AddObjectToLayout, which has to compare the two styles.
  auto useDefaultPara = [](Fixed leftIndent) {
    ParaStyle para;
    DefaultParaStyleForFormat(&gDefaultFormat.text, &para);
    para.leftIndent = leftIndent;
    std::memcpy(gDefaultFormat.paraStyle, &para, sizeof para);
    gDefaultFormat.text.flags |= kOwnParagraphStyle;
  };
  auto add = [&]() {
    LayoutObject o;
    ObjectStyle style;
    const Rect r{20, 20, 120, 36};
    InitObjectFromDefaults(file, kFieldObject, &r, &o, &style, nullptr);
    EXPECT_GE(AddObjectToLayout(file, &o, &style), 0);
    return o;
  };
  // The indent is read back through the stored style and not from the local record, so it shows
  // what the layout holds at the time of the call.
  auto indentOf = [&](const LayoutObject& o) {
    TextFormat t = StyleText(o);
    ParaStyle para;
    LoadObjectParaStyle(slot, &o, &t, &para);
    return para.leftIndent;
  };
  // Fixed keeps the whole part in the upper 16 bits, so 18 << 16 is an indent of 18.
  const Fixed eighteen = 18 << 16, thirtySix = 36 << 16;
  useDefaultPara(eighteen);
  const LayoutObject own = add();
  EXPECT_TRUE(StyleText(own).flags & kOwnParagraphStyle);
  EXPECT_EQ(indentOf(own), eighteen);
  useDefaultPara(0);
  const LayoutObject plain = add();
  EXPECT_FALSE(StyleText(plain).flags & kOwnParagraphStyle) << "only the format's default";

  // The first field duplicated while the default format's indent is another.
  useDefaultPara(thirtySix);
  int16_t count = 0;
  Handle objects = CachedLayoutObjects(slot, &count);
  ASSERT_EQ(count, 2);
  // add() returned copies, so the selection has to be made in the cached record itself. Setting
  // the flag directly bypasses the count, which is why selectedCount is set by hand.
  LayoutObjectAt(0, objects)->stateFlags |= kObjectSelected;
  LayoutStateOf(file)->selectedCount = 1;
  DuplicateSelectedObjects(file, false);
  // The list has grown by one, so it is fetched again instead of using the handle and count from
  // before the duplication.
  objects = CachedLayoutObjects(slot, &count);
  ASSERT_EQ(count, 3);
  const LayoutObject copy = *LayoutObjectAt(2, objects);
  EXPECT_TRUE(StyleText(copy).flags & kOwnParagraphStyle);
  EXPECT_EQ(indentOf(copy), eighteen) << "the source's paragraph style, not the default's";
  // The source is read once more, to show that the copy did not change the paragraph style of the
  // object it came from.
  EXPECT_EQ(indentOf(own), eighteen);
}

// Three answers to the same placeholder are played through in turn: cancelled, refused because of
// a lock, and accepted. Each must leave the layout empty for the next, since the checks count
// objects and use fixed indexes.
TEST_F(NewObjectsTest, SpecifyFieldsAnswerPlacesTheFieldAndItsLabel) {
  const std::vector<std::string> keys = Define(EveryTypeOfField());
  ShowEmptyLayout();
  InitDefaultFormat(file, false);
  UseTextFormatFont(file, &gDefaultFormat.text);
  auto addPlaceholder = [&](uint16_t options) {
    LayoutObject o;
    ObjectStyle style;
    const Rect r{200, 40, 300, 56};
    InitObjectFromDefaults(file, kFieldObject, &r, &o, &style, nullptr);
    o.optionFlags = options;
    o.stateFlags = kObjectSelected;
    return AddObjectToLayout(file, &o, &style);
  };
  FieldRef ref{};
  Str255 refKey;
  const unsigned char none[1] = {0};
  MakeFieldRefKey(none, K(keys[0]), 1, refKey);
  ASSERT_TRUE(FieldRefFromKey(file, refKey, &ref));

  // Cancelled: the placeholder goes.
  AssignFieldToObject(file, addPlaceholder(0), &ref, true, true);
  EXPECT_TRUE(Objects().empty());
  EXPECT_EQ(LayoutStateOf(file)->selectedCount, 0);
  // A locked object is refused and keeps the kind-0 key.
  const int16_t locked = addPlaceholder(kObjectLocked);
  AssignFieldToObject(file, locked, &ref, false, true);
  ASSERT_EQ(Objects().size(), 1u);
  EXPECT_EQ(Objects()[0].field.fieldKey[2], 0);
  // The refused placeholder is still there and was added as selected, so both it and the count are
  // cleared before the last case. The temporary list lives until the end of the statement, long
  // enough for the pointer into it.
  DeleteCachedLayoutObject(LayoutStateOf(file)->layoutSlot, 0, &Objects()[0]);
  LayoutStateOf(file)->selectedCount = 0;
  // Answered: the field and a right-aligned bold 9-point label ending 11 units to its left.
  AssignFieldToObject(file, addPlaceholder(0), &ref, false, true);
  const std::vector<LayoutObject> made = Objects();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0].field.fieldKey[2], keys[0][2]);
  EXPECT_EQ(made[1].objectType, kTextObject);
  EXPECT_EQ(TextOf(made[1]), "Name");
  EXPECT_EQ(made[1].bounds.right, 200 - 11);
  // The label's width is four letters at half of 9 points each, 4 * 9 / 2 = 18, plus 5, giving 23.
  // With the right edge at 189 the left edge is 166.
  EXPECT_EQ(made[1].bounds.right - made[1].bounds.left, 4 * 9 / 2 + 5);
  const TextFormat t = StyleText(made[1]);
  EXPECT_EQ(t.size, 9);
  EXPECT_EQ(t.style, 0x0100);
  EXPECT_EQ(t.flags & 7, 4);
}

TEST_F(NewObjectsTest, LabelsLayoutsTakeTheirHeaderFromThePaperTop) {
  struct Case {
    int16_t paperTop, pitch, expectedHeader;
  };
  // The header fills what is left of the first label pitch below the paper's top: 72 - 18 = 54. A
  // paper top of 0 or of a whole pitch leaves nothing, and then there is no header part at all.
  for (const Case& c : {Case{-18, 72, 54}, Case{-72, 72, 0}, Case{0, 72, 0}}) {
    // Each round drops the layouts and parts of the round before, so the part list compared below
    // comes from this build alone.
    CloseFileLayouts(file);
    DisposeLayoutParts(file);
    ShowEmptyLayout();
    ContentStateOf(file)->paperRect.top = c.paperTop;
    ScopedFileNumber level;
    KindKey handOver, labelKey;
    MakeKindKey(handOver, kNewLayoutHandOverKind);
    MakeKindKey(labelKey, 0);
    // The dialog's answers travel in the store: the words go under key 0 of the hand-over level,
    // and the build must find them there before it starts. It also removes the level, which the
    // last check of the round confirms.
    DbGetOrPutPtr(file->settingsWriteStore, handOver, level.n);
    int16_t words[6] = {0, 1, 0, c.pitch, 200, -1};  // flag 1, pitch, width, top margin computed
    DbPutData(level.n, labelKey, words, sizeof words);
    const unsigned char kindZero[3] = {2, 1, 0};
    BuildNewLayoutObjects(file, kLabelsLayout, kindZero);
    const PartList* parts = PartListOf(file);
    std::vector<std::vector<int>> got;
    for (int16_t i = 0; i < parts->count; ++i)
      got.push_back({PartAt(parts, i)->partType, PartAt(parts, i)->partHeight, PartAt(parts, i)->partFlags});
    std::vector<std::vector<int>> expected;
    if (c.expectedHeader > 0) expected.push_back({kPartHeader, c.expectedHeader, 0});
    expected.push_back({kPartBody, c.pitch, kPartMayBreak | kPartDiscardRemainder});
    EXPECT_EQ(got, expected) << c.paperTop;
    const std::vector<LayoutObject> made = Objects();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].text.textOptions & kTextHasMergeFields, kTextHasMergeFields);
    // The merge text starts where the header ends, so at 54 in the first case and at 0 when there
    // is none.
    EXPECT_EQ(made[0].bounds.top, c.expectedHeader);
    EXPECT_EQ(made[0].bounds.right, 200);
    EXPECT_FALSE(DbExists(file->settingsWriteStore, handOver));
  }
}

// The build's results as JSON for the Python model.
std::string Json(const std::string& s) {
  // Only the quote and the backslash are escaped, so strings passed here must not hold control
  // characters, which JSON does not allow unescaped.
  std::string out = "\"";
  for (char c : s) out += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
  return out + "\"";
}

// The cases below fill this by position, so a new member belongs at the end or every row has to
// change.
struct ModelCase {
  const char* name;
  uint8_t kind;
  int16_t size, grid;
  int containers;  // extra container fields
  int chosenRounds;  // kinds 3 and 4: every field chosen this many times
};

class NewLayoutModel : public NewLayoutScene, public ::testing::WithParamInterface<ModelCase> {};

// The checks here cover only general rules, such as the height limit and the removed hand-over
// level. Exact rectangles are left to the Python model, which gets the inputs and the results in
// one JSON line.
TEST_P(NewLayoutModel, BuildsAndWritesItsRectangles) {
  const ModelCase& c = GetParam();
  // The font is set before InitDefaultFormat so that the case's size is in place when the default
  // format is made.
  fakes::SetDefaultTextFont(2, c.size);
  std::vector<SceneField> fields = EveryTypeOfField();
  for (int i = 0; i < c.containers; ++i) fields.push_back({"Picture " + std::to_string(i + 1), 1, 5, 1});
  const std::vector<std::string> keys = Define(fields);
  ShowEmptyLayout();
  InitDefaultFormat(file, true);
  WindowStateOf(file)->gridSpacing = c.grid;
  // Holds, for each entry of the chosen list, its index in fields. The dump names fields by index,
  // so both lists must be filled in step.
  std::vector<int> chosen;
  if (c.chosenRounds > 0) {
    std::vector<std::string> list;
    for (int round = 0; round < c.chosenRounds; ++round)
      for (size_t i = 0; i < keys.size(); ++i) list.push_back(keys[i]), chosen.push_back(int(i));
    Choose(list);
  }
  const unsigned char kindZero[3] = {2, 1, 0};
  BuildNewLayoutObjects(file, c.kind, kindZero);

  // The hand-over level is gone, the layout is no higher than 8000.
  KindKey handOver;
  MakeKindKey(handOver, kNewLayoutHandOverKind);
  EXPECT_FALSE(DbExists(file->settingsWriteStore, handOver));
  EXPECT_LE(LayoutContentHeight(file), 8000);

  // The page width 540 is written as a constant and must match the right edge of pageRect in the
  // scene's SetUp.
  std::string out = "{\"name\": " + Json(c.name) + ", \"kind\": " + std::to_string(c.kind) +
                    ", \"size\": " + std::to_string(c.size) + ", \"grid\": " + std::to_string(c.grid) +
                    ", \"pageRight\": 540, \"fields\": [";
  for (size_t i = 0; i < fields.size(); ++i)
    out += std::string(i ? ", " : "") + "{\"name\": " + Json(fields[i].name) + ", \"kind\": " +
           std::to_string(fields[i].kind) + ", \"type\": " + std::to_string(fields[i].type) +
           ", \"reps\": " + std::to_string(fields[i].repetitions) + "}";
  out += "], \"chosen\": [";
  for (size_t i = 0; i < chosen.size(); ++i) out += (i ? ", " : "") + std::to_string(chosen[i]);
  out += "], \"parts\": [";
  const PartList* parts = PartListOf(file);
  for (int16_t i = 0; i < parts->count; ++i) {
    const LayoutPart* p = PartAt(parts, i);
    out += std::string(i ? ", " : "") + "[" + std::to_string(p->partType) + ", " + std::to_string(p->partTop) +
           ", " + std::to_string(p->partHeight) + "]";
  }
  out += "], \"objects\": [";
  const std::vector<LayoutObject> objects = Objects();
  for (size_t i = 0; i < objects.size(); ++i) {
    const LayoutObject& o = objects[i];
    const Rect& r = o.bounds;
    out += std::string(i ? ", " : "") + "{\"type\": " + std::to_string(o.objectType) + ", \"rect\": [" +
           std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + "]";
    const TextFormat t = StyleText(o);
    if (o.objectType == kFieldObject) {
      // Stays -1 when no defined key matches. The comparison takes in the length byte as well as
      // the key bytes.
      int field = -1;
      for (size_t k = 0; k < keys.size(); ++k)
        if (std::memcmp(keys[k].data(), o.field.fieldKey, keys[k].size()) == 0) field = int(k);
      out += ", \"field\": " + std::to_string(field) + ", \"reps\": " + std::to_string(o.field.repetitions);
    } else {
      out += ", \"text\": " + Json(TextOf(o)) + ", \"align\": " + std::to_string(t.flags & 7) +
             ", \"labelSize\": " + std::to_string(t.size) + ", \"labelStyle\": " + std::to_string(t.style);
    }
    out += "}";
  }
  out += "]}\n";
  // The file is opened for appending, so all cases of a run collect in it, one line each. Lines of
  // an earlier run stay too unless the file is removed first.
  if (const char* dump = std::getenv("NEW_LAYOUT_DUMP")) {
    std::ofstream f(dump, std::ios::app);
    f << out;
  }
  EXPECT_FALSE(objects.empty());
}

// Seventy extra containers make 81 fields, enough to press the standard form against the 8000
// limit. Nine rounds over the 11 base fields choose 99 columns, and two rounds choose 22, to force
// wrapping.
const ModelCase kModelCases[] = {
    {"standard_12_grid6", kStandardForm, 12, 6, 0, 0},
    {"standard_14_grid1", kStandardForm, 14, 1, 0, 0},
    {"standard_18_grid6", kStandardForm, 18, 6, 0, 0},
    {"standard_grows_to_8000", kStandardForm, 12, 6, 70, 0},
    {"page_form_12_grid6", kPageForm, 12, 6, 0, 0},
    {"wide_12_grid6", kWideColumnar, 12, 6, 0, 1},
    {"wide_12_grid1_wrapping", kWideColumnar, 12, 1, 0, 9},
    {"columnar_12_grid6_wrapping", kColumnarReport, 12, 6, 0, 2},
};
// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, NewLayoutModel, ::testing::ValuesIn(kModelCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
