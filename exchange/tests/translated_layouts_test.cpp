// A translator's layouts on real layouts: a layout begun with a part and two objects made from
// the structure area, a second layout made quietly, and the answers left out that would name
// something that is not there.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "layout_commands.h"
#include "layout_fakes.h"
#include "layout_storage.h"
#include "new_layout_scene.h"
#include "translated_layouts.h"
#include "translator_host.h"

namespace {

void PutWord(uint8_t* at, int16_t v) {
  at[0] = uint8_t(v);
  at[1] = uint8_t(uint16_t(v) >> 8);
}
void PutLong(uint8_t* at, int32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(uint32_t(v) >> (8 * i));
}

// A block for answer 307: rectangle, object type and, for a field, its place.
TranslatorParams ObjectBlock(uint8_t type, Rect r, int32_t place = 0) {
  TranslatorParams p{};
  p.selector = kItemObject;
  PutWord(p.structureArea + 0, r.left);
  PutWord(p.structureArea + 2, r.top);
  PutWord(p.structureArea + 4, r.right);
  PutWord(p.structureArea + 6, r.bottom);
  p.structureArea[16] = type;
  PutLong(p.structureArea + 38, place);
  return p;
}
// A block for answer 308: a part of that type and height, a sub-summary's break field place.
TranslatorParams PartBlock(uint8_t type, int16_t height, int32_t breakPlace = 0) {
  TranslatorParams p{};
  p.selector = kItemPart;
  uint8_t* part = p.structureArea + 248;
  part[0] = 31;
  part[1] = type;
  PutWord(part + 8, height);
  PutLong(part + 10, breakPlace);
  part[26] = 1;  // no fill
  return p;
}

class TranslatorLayouts : public NewLayoutScene {
 protected:
  void SetUp() override {
    NewLayoutScene::SetUp();
    keys = Define({{"Name", 1, 1, 1}, {"Amount", 1, 2, 1}});
    // The file's first layout, made as a new file's is.
    unsigned char key[256];
    uint8_t kind = 0;
    ASSERT_TRUE(NewLayout(file, true, key, &kind));
    layoutKey = Key(key);
    SwitchToLayout(file, key);
    InstallTranslatedLayouts();
  }
  void TearDown() override {
    SetTranslatedLayouts(nullptr);
    DisposeHandle(text);
    NewLayoutScene::TearDown();
  }
  Boolean Send(int16_t answer, TranslatorParams p, int16_t started) {
    p.selector = answer;
    return TranslatedLayouts()(file, answer, &p, started);
  }
  std::string Key(const unsigned char* k) { return std::string(reinterpret_cast<const char*>(k), k[0] + 1u); }
  std::vector<std::string> keys;
  Handle text = nullptr;
};

// The file's own layout takes the first: its parts give way to the translator's, a number
// field's object takes the number format of the block.
TEST_F(TranslatorLayouts, TheFirstLayoutGetsAPartAFieldAndATextObject) {
  AddPartOfType(file, kPartHeader, 40);
  LayoutStateOf(file)->changed = true;
  LeaveLayout(file, true);
  LayoutStateOf(file)->changed = false;
  CloseCurrentLayout(file);
  SwitchToLayout(file, K(layoutKey));
  ASSERT_EQ(1, PartListOf(file)->count);
  ASSERT_TRUE(Send(kItemLayoutBegin, {}, 0));
  EXPECT_EQ(layoutKey, Key(LayoutStateOf(file)->currentLayoutKey));  // the file's own layout
  EXPECT_TRUE(Send(kItemPart, PartBlock(kPartBody, 120), 1));
  TranslatorParams amount = ObjectBlock(kFieldObject, Rect{20, 10, 140, 30}, 2);
  const std::string numberFormat(36, '\x05');
  std::memcpy(amount.structureArea + 68, numberFormat.data(), numberFormat.size());
  EXPECT_TRUE(Send(kItemObject, amount, 1));
  TranslatorParams label = ObjectBlock(kTextObject, Rect{20, 40, 140, 60});
  PtrToHand("Total", &text, 5);
  label.returned = text;
  EXPECT_TRUE(Send(kItemObject, label, 1));
  EXPECT_TRUE(Send(kItemLayoutEnd, {}, 1));
  CloseCurrentLayout(file);

  SwitchToLayout(file, K(layoutKey));
  const std::vector<LayoutObject> objects = Objects();
  ASSERT_EQ(2u, objects.size());
  EXPECT_EQ(kFieldObject, objects[0].objectType);
  EXPECT_EQ(keys[1], Key(objects[0].field.fieldKey));
  EXPECT_EQ(20, objects[0].bounds.left);
  EXPECT_EQ(30, objects[0].bounds.bottom);
  unsigned char style[kFieldStyleSize] = {};
  ASSERT_TRUE(ReadObjectStyle(style, &objects[0], LayoutStateOf(file)->layoutSlot));
  EXPECT_EQ(numberFormat, std::string(reinterpret_cast<char*>(style) + kStyleNumberFormat, 36));
  EXPECT_EQ(kTextObject, objects[1].objectType);
  EXPECT_EQ("Total", TextOf(objects[1]));
  ASSERT_EQ(1, PartListOf(file)->count);
  EXPECT_EQ(kPartBody, PartAt(PartListOf(file), 0)->partType);
  EXPECT_EQ(120, PartAt(PartListOf(file), 0)->partHeight);
}

// Every later begin makes a layout of its own, quietly, and makes it current.
TEST_F(TranslatorLayouts, ALaterBeginMakesANewLayout) {
  ASSERT_TRUE(Send(kItemLayoutBegin, {}, 0));
  ASSERT_TRUE(Send(kItemLayoutEnd, {}, 1));
  ASSERT_TRUE(Send(kItemLayoutBegin, {}, 1));
  EXPECT_NE(layoutKey, Key(LayoutStateOf(file)->currentLayoutKey));
  EXPECT_TRUE(Send(kItemPart, PartBlock(kPartLeadingSubSummary, 30, 1), 2));
  ASSERT_GE(PartListOf(file)->count, 1);
  bool breakByName = false;
  for (int16_t i = 0; i < PartListOf(file)->count; ++i) {
    const LayoutPart* part = PartAt(PartListOf(file), i);
    if (part->partType != kPartLeadingSubSummary) continue;
    Str255 ref;
    const unsigned char none[1] = {0};
    MakeFieldRefKey(none, K(keys[0]), 1, ref);
    breakByName = Key(part->breakField) == Key(ref);
  }
  EXPECT_TRUE(breakByName);
  EXPECT_TRUE(Send(kItemLayoutEnd, {}, 2));
  unsigned char second[256];
  int32_t position = 2;
  LayoutNameByNumber(second, &position, file);
  EXPECT_EQ(2, position);
}

// Answers that name what is not there are refused and change nothing: an object type or a
// part type out of range, a side past 8000, a field place past the fields, a sub-summary
// without a break field.
TEST_F(TranslatorLayouts, BadObjectsAndPartsAreLeftOut) {
  ASSERT_TRUE(Send(kItemLayoutBegin, {}, 0));
  struct Case {
    const char* what;
    TranslatorParams block;
  };
  const Case cases[] = {
      {"object type 9", ObjectBlock(9, Rect{0, 0, 10, 10})},
      {"object type 200", ObjectBlock(200, Rect{0, 0, 10, 10})},
      {"right side 8001", ObjectBlock(kRectangleObject, Rect{0, 0, 8001, 10})},
      {"negative top", ObjectBlock(kOvalObject, Rect{0, -5, 10, 10})},
      {"upside down", ObjectBlock(kRectangleObject, Rect{0, 50, 10, 10})},
      {"field place 3", ObjectBlock(kFieldObject, Rect{0, 0, 10, 10}, 3)},
      {"field place 0", ObjectBlock(kFieldObject, Rect{0, 0, 10, 10}, 0)},
      {"field place -1", ObjectBlock(kFieldObject, Rect{0, 0, 10, 10}, -1)},
      {"part type 9", PartBlock(9, 40)},
      {"part type 255", PartBlock(255, 40)},
      {"part height 9000", PartBlock(kPartBody, 9000)},
      {"sub-summary by place 5", PartBlock(kPartTrailingSubSummary, 40, 5)},
  };
  const int16_t parts = PartListOf(file)->count;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(Send(c.block.selector, c.block, 1));
    EXPECT_TRUE(Objects().empty());
    EXPECT_EQ(parts, PartListOf(file)->count);
  }
  // A picture object without its picture is refused too; a drawn shape inside is taken.
  EXPECT_FALSE(Send(kItemObject, ObjectBlock(kPictureObject, Rect{0, 0, 10, 10}), 1));
  EXPECT_TRUE(Send(kItemObject, ObjectBlock(kRectangleObject, Rect{0, 0, 8000, 10}), 1));
  EXPECT_EQ(1u, Objects().size());
}

// A picture object keeps the translator's picture as a 'PICT' part of a stored picture.
TEST_F(TranslatorLayouts, APictureObjectStoresItsPicture) {
  ASSERT_TRUE(Send(kItemLayoutBegin, {}, 0));
  TranslatorParams picture = ObjectBlock(kPictureObject, Rect{5, 5, 45, 45});
  PtrToHand("\x00\x0A picture", &text, 10);
  picture.returned = text;
  ASSERT_TRUE(Send(kItemObject, picture, 1));
  const std::vector<LayoutObject> objects = Objects();
  ASSERT_EQ(1u, objects.size());
  EXPECT_EQ(kPictureObject, objects[0].objectType);
  EXPECT_GT(objects[0].dataKey[0], 0);
}

// A second end, or objects after the end, have no layout to go to; the end of the stream ends
// a layout left open, which then keeps its objects.
TEST_F(TranslatorLayouts, EndsWithoutALayoutDoNothing) {
  ASSERT_TRUE(Send(kItemLayoutBegin, {}, 0));
  EXPECT_TRUE(Send(kItemLayoutEnd, {}, 1));
  EXPECT_FALSE(Send(kItemLayoutEnd, {}, 1));
  EXPECT_FALSE(Send(kItemObject, ObjectBlock(kOvalObject, Rect{0, 0, 10, 10}), 1));
  EXPECT_FALSE(Send(kItemPart, PartBlock(kPartBody, 40), 1));
  ASSERT_TRUE(Send(kItemLayoutBegin, {}, 1));
  EXPECT_TRUE(Send(kItemObject, ObjectBlock(kOvalObject, Rect{0, 0, 10, 10}), 2));
  EXPECT_TRUE(Send(kItemStreamEnd, {}, 2));
  EXPECT_FALSE(Send(kItemLayoutEnd, {}, 2));
  unsigned char key[256];
  std::memcpy(key, LayoutStateOf(file)->currentLayoutKey, LayoutStateOf(file)->currentLayoutKey[0] + 1u);
  CloseCurrentLayout(file);
  SwitchToLayout(file, key);
  EXPECT_EQ(1u, Objects().size());
}

}  // namespace
