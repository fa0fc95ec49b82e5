// New, Delete and Duplicate Layout over a real local store: the default names, the only
// layout kept, and the names of copies.
#include <gtest/gtest.h>

#include "fakes.h"
#include "layout_commands.h"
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
  DuplicateLayout(file);
  const std::string copy = Current();
  EXPECT_NE(copy, first);
  EXPECT_EQ(NameOf(copy), "Layout #1 Copy");
  SwitchToLayout(file, K(first));
  DuplicateLayout(file);
  EXPECT_EQ(NameOf(Current()), "Layout #1 Copy2");
  SwitchToLayout(file, K(copy));
  DuplicateLayout(file);
  EXPECT_EQ(NameOf(Current()), "Layout #1 Copy3");
  EXPECT_EQ(CountStoredLayouts(store.number()), 4);
}

}  // namespace
