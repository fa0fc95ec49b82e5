// New, Delete and Duplicate Layout over a real local store: the default names, the only
// layout kept, and the names of copies.
#include <gtest/gtest.h>

#include "fakes.h"
#include "container_values.h"
#include "layout_commands.h"
#include "layout_order.h"
#include "layouts_menu.h"
#include "stored_record_access.h"
#include "layout_picture_uses.h"
#include "new_objects.h"
#include "new_layout_scene.h"

namespace {

class LayoutCommandsTest : public NewLayoutScene {
 protected:
  std::string NewQuiet() {
    unsigned char key[8] = {0};
    uint8_t kind = 0;
    EXPECT_TRUE(NewLayout(file, true, key, &kind));
    EXPECT_EQ(kind, 2);
    return std::string(reinterpret_cast<char*>(key), size_t(key[0]) + 1);
  }
  std::string NameOf(const std::string& key) {
    ScopedFileNumber layouts, level;
    unsigned char levelsKey[6];
    LayoutsLevelKey(levelsKey);
    KindKey nameKey;
    MakeKindKey(nameKey, 1);
    Str255 name = {0};
    if (DbFindPtr(store.number(), levelsKey, layouts.n) && DbFindPtr(layouts.n, K(key), level.n))
      DbGet(level.n, nameKey, name);
    return std::string(reinterpret_cast<char*>(name + 1), name[0]);
  }
  std::string Current() {
    const unsigned char* k = LayoutStateOf(file)->currentLayoutKey;
    return std::string(reinterpret_cast<const char*>(k), size_t(k[0]) + 1);
  }
  bool Logged(const std::string& prefix) {
    for (const std::string& line : fakes::Log())
      if (line.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

TEST_F(LayoutCommandsTest, NewLayoutsAreNumberedAfterTheCount) {
  std::vector<std::string> names;
  for (int i = 0; i < 5; ++i) names.push_back(NameOf(NewQuiet()));
  EXPECT_EQ(names, (std::vector<std::string>{"Layout #1", "Layout #2", "Layout #3", "Layout #4",
                                             "Layout #5"}));
  EXPECT_EQ(CountStoredLayouts(store.number()), 5);
}

// Set Layout Order's store side: the order rewritten from position 1 in the rows' order, a
// layout left out of the menu marked in its index entry and its header, the current layout's
// position and header copy following, the layouts menu built again.
TEST_F(LayoutCommandsTest, ANewLayoutOrderIsStoredWithTheMenuMarks) {
  const std::string a = NewQuiet(), b = NewQuiet(), c = NewQuiet();
  SwitchToLayout(file, K(b));
  LayoutOrderRow rows[3] = {};
  const std::string order[3] = {c, b, a};
  for (int i = 0; i < 3; ++i) std::memcpy(rows[i].key, order[i].data(), order[i].size());
  rows[0].inMenu = rows[2].inMenu = true;  // b left out
  StoreLayoutOrder(file, rows, 3);
  // The order level: 1 c, 2 b, 3 a.
  ScopedFileNumber level, entry, layouts, layout;
  unsigned char key[6];
  LayoutOrderKey(key);
  ASSERT_TRUE(DbFindPtr(store.number(), key, level.n));
  std::vector<std::string> stored;
  unsigned char number[256], value[256];
  DbRewind(level.n);
  while (DbNextKey(level.n, number)) {
    ASSERT_TRUE(DbGet(level.n, number, value));
    stored.push_back(std::string(reinterpret_cast<char*>(value), size_t(value[0]) + 1));
  }
  EXPECT_EQ(stored, (std::vector<std::string>{c, b, a}));
  // b's index entry has the marker, a's has none; b's stored header has the bit.
  LayoutIndexKey(key);
  ASSERT_TRUE(DbFindPtr(store.number(), key, level.n));
  KindKey marker, headerKey;
  MakeKindKey(marker, 2);
  MakeKindKey(headerKey, 2);
  ASSERT_TRUE(DbFindPtr(level.n, K(b), entry.n));
  EXPECT_TRUE(DbExists(entry.n, marker));
  ASSERT_TRUE(DbFindPtr(level.n, K(a), entry.n));
  EXPECT_FALSE(DbExists(entry.n, marker));
  LayoutsLevelKey(key);
  ASSERT_TRUE(DbFindPtr(store.number(), key, layouts.n));
  LayoutHeader header{};
  ASSERT_TRUE(DbFindPtr(layouts.n, K(b), layout.n));
  ASSERT_TRUE(DbGetLayoutHeader(layout.n, headerKey, reinterpret_cast<unsigned char*>(&header)));
  EXPECT_TRUE(header.layoutFlags & kLayoutNotInMenu);
  ASSERT_TRUE(DbFindPtr(layouts.n, K(c), layout.n));
  ASSERT_TRUE(DbGetLayoutHeader(layout.n, headerKey, reinterpret_cast<unsigned char*>(&header)));
  EXPECT_FALSE(header.layoutFlags & kLayoutNotInMenu);
  // The current layout b: second now, its header copy left out, its menu item marked.
  EXPECT_EQ(LayoutStateOf(file)->position, 2);
  EXPECT_TRUE(LayoutStateOf(file)->header.layoutFlags & kLayoutNotInMenu);
  EXPECT_TRUE(LayoutInMenu(1, file));
  EXPECT_FALSE(LayoutInMenu(2, file));
  Str255 name;
  LayoutMenuText(file, nullptr, 1, name);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Layout #3");

  // Taken back into the menu, b loses the marker and the bit again.
  rows[1].inMenu = true;
  StoreLayoutOrder(file, rows, 3);
  LayoutIndexKey(key);
  ASSERT_TRUE(DbFindPtr(store.number(), key, level.n));
  ASSERT_TRUE(DbFindPtr(level.n, K(b), entry.n));
  EXPECT_FALSE(DbExists(entry.n, marker));
  EXPECT_FALSE(LayoutStateOf(file)->header.layoutFlags & kLayoutNotInMenu);
  EXPECT_TRUE(LayoutInMenu(2, file));
}

TEST_F(LayoutCommandsTest, TheOnlyLayoutIsKept) {
  const std::string only = NewQuiet();
  SwitchToLayout(file, K(only));
  fakes::Log().clear();
  DeleteLayout(false, file);
  EXPECT_EQ(CountStoredLayouts(store.number()), 1);
  EXPECT_EQ(NameOf(only), "Layout #1");
  bool told = false;
  for (const std::string& line : fakes::Log()) told |= line.find("only layout") != std::string::npos;
  EXPECT_TRUE(told) << ::testing::PrintToString(fakes::Log());

  // With a second one the current layout goes and the one now at its place is shown.
  const std::string second = NewQuiet();
  DeleteLayout(false, file);
  EXPECT_EQ(CountStoredLayouts(store.number()), 1);
  EXPECT_EQ(NameOf(only), "");
  EXPECT_EQ(Current(), second);
}

TEST_F(LayoutCommandsTest, CopiesAreNamedCopyThenCountedUp) {
  const std::string first = NewQuiet();
  SwitchToLayout(file, K(first));
  LayoutObject object{};
  ObjectStyle style{};
  const Rect bounds{10, 10, 60, 40};
  InitObjectFromDefaults(file, kRectangleObject, &bounds, &object, &style, nullptr);
  ASSERT_GE(AddObjectToLayout(file, &object, &style), 0);
  LeaveLayout(file, false);
  auto objects = [&]() {
    Handle array = nullptr;
    int16_t count = -1;
    if (!AcquireLayoutObjects(file, &array, &count)) return int16_t(-1);
    ReleaseLayoutObjects(file, &array);
    return count;
  };
  const int16_t original = objects();
  ASSERT_GT(original, 0);
  DuplicateLayout(file);
  const std::string copy = Current();
  EXPECT_NE(copy, first);
  EXPECT_EQ(NameOf(copy), "Layout #1 Copy");
  EXPECT_EQ(objects(), original) << "the copy shows the original's objects";
  SwitchToLayout(file, K(first));
  DuplicateLayout(file);
  EXPECT_EQ(NameOf(Current()), "Layout #1 Copy2");
  SwitchToLayout(file, K(copy));
  DuplicateLayout(file);
  EXPECT_EQ(NameOf(Current()), "Layout #1 Copy3");
  EXPECT_EQ(CountStoredLayouts(store.number()), 4);
}

// A picture on a layout holds one use of its stored picture, each further layout showing it
// one more; deleting a layout gives its uses back, the last one taking the picture with it.
TEST_F(LayoutCommandsTest, ALayoutsPicturesCountOneUseForEachLayoutThatShowsThem) {
  const std::string first = NewQuiet();
  NewQuiet();  // a second layout, so that both copies can go
  SwitchToLayout(file, K(first));
  LayoutObject object{};
  ObjectStyle style{};
  const Rect bounds{10, 10, 60, 40};
  InitObjectFromDefaults(file, kPictureObject, &bounds, &object, &style, nullptr);
  ContainerValue picture;
  ClearContainerValue(&picture);
  Handle bytes = nullptr;
  const char data[] = "a picture on the layout";
  PtrToHand(data, &bytes, sizeof data);
  ASSERT_TRUE(AddContainerPart(&picture, "PICT", bytes, false));
  ASSERT_GE(AddPictureObject(file, &object, &style, &picture), 0);
  DisposeContainerParts(&picture);
  std::string key(reinterpret_cast<char*>(object.dataKey), size_t(object.dataKey[0]) + 1);
  ASSERT_GT(key.size(), 1u);
  auto uses = [&]() {
    ContainerValue h;
    if (!ReadMultiPartHeader(file, kLayoutPictureClass, K(key), &h, false, false)) return std::pair<uint32_t, uint32_t>{0, 0};
    return std::pair<uint32_t, uint32_t>{h.useCount, h.layoutUseCount};
  };
  EXPECT_EQ(uses(), (std::pair<uint32_t, uint32_t>{1, 1}));
  int32_t position = 0;
  unsigned char found[8];
  ASSERT_TRUE(NextLayoutPictureKey(file, &position, found, true));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(found), size_t(found[0]) + 1), key);
  EXPECT_FALSE(NextLayoutPictureKey(file, &position, found, false));

  RetainLayoutPictures(file, true);  // a second layout showing them, as a duplicate is
  EXPECT_EQ(uses(), (std::pair<uint32_t, uint32_t>{2, 2}));
  RetainLayoutPictures(file, false);
  EXPECT_EQ(uses(), (std::pair<uint32_t, uint32_t>{1, 1}));
  // A duplicate shows the picture too; deleting it gives its use back.
  LeaveLayout(file, false);
  DuplicateLayout(file);
  EXPECT_EQ(uses(), (std::pair<uint32_t, uint32_t>{2, 2}));
  DeleteLayout(false, file);
  EXPECT_EQ(uses(), (std::pair<uint32_t, uint32_t>{1, 1}));
  SwitchToLayout(file, K(first));
  DeleteLayout(false, file);
  EXPECT_EQ(CountStoredLayouts(store.number()), 1);
  EXPECT_EQ(uses(), (std::pair<uint32_t, uint32_t>{0, 0}));  // gone with its last layout
}

}  // namespace
