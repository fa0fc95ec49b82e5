// The layouts menu over a real local store: names in layout order, the exclusion mark, the
// current position, and the one-item updates after New, Delete and Duplicate Layout.
#include <gtest/gtest.h>

#include "layout_commands.h"
#include "layout_storage.h"
#include "layouts_menu.h"
#include "lock_table.h"
#include "new_layout_scene.h"
#include "tb_menus.h"

namespace {

class LayoutsMenuTest : public NewLayoutScene {
 protected:
  // A layout {2, 1, n} named name (empty: unnamed), appended to the layout order.
  std::string Make(int n, const std::string& name) {
    const std::string key = std::string("\x02\x01", 2) + char(n);
    const std::string stored = char(name.size()) + name;
    int32_t count = 0;
    EXPECT_TRUE(CreateLayoutRecords(store.number(), K(key), K(stored), &count));
    LayoutStateOf(file)->layoutCount = -1;
    return key;
  }
  void LeaveOut(const std::string& key) {
    unsigned char indexKey[6];
    LayoutIndexKey(indexKey);
    ScopedFileNumber index, entry;
    ASSERT_TRUE(DbFindPtr(store.number(), indexKey, index.n));
    ASSERT_TRUE(DbFindPtr(index.n, K(key), entry.n));
    KindKey marker;
    MakeKindKey(marker, 2);
    const unsigned char empty[1] = {0};
    DbPut(entry.n, marker, empty);
  }
  // The items as "name" or "name*" (left out of the menu).
  std::vector<std::string> Items() {
    std::vector<std::string> out;
    MenuHandle menu = LayoutStateOf(file)->layoutsMenu;
    for (int16_t i = 1; menu != nullptr && i <= CountMItems(menu); ++i) {
      Str255 text;
      GetItem(menu, i, text);
      int16_t mark = 0;
      GetItemCmd(menu, i, &mark);
      out.push_back(std::string(reinterpret_cast<char*>(text + 1), text[0]) + (mark == 1 ? "*" : ""));
    }
    return out;
  }
  using Names = std::vector<std::string>;
};

TEST_F(LayoutsMenuTest, ListsTheLayoutsInLayoutOrderAndFindsTheCurrentOne) {
  // Created 3, 1, 2: the order is that of creation, not of the keys.
  const std::string third = Make(3, "Invoices");
  Make(1, "");
  const std::string second = Make(2, "-Report");
  LeaveOut(third);
  SwitchToLayout(file, K(second));
  LayoutStateOf(file)->position = 0;
  LayoutStateOf(file)->stateBits |= kLayoutsMenuStale;
  BuildLayoutsMenu(file);
  // An unnamed layout shows the default name; a leading "-" is a name, not a separator.
  EXPECT_EQ(Items(), (Names{"Invoices*", "Layout #", "-Report"}));
  EXPECT_EQ(LayoutStateOf(file)->position, 3);
  EXPECT_EQ(LayoutStateOf(file)->stateBits & kLayoutsMenuStale, 0);

  // The current layout held changed answers from its own header, not from the index.
  SwitchToLayout(file, K(third));
  LayoutStateOf(file)->changed = true;
  LayoutStateOf(file)->header.layoutFlags = 0;
  BuildLayoutsMenu(file);
  EXPECT_EQ(Items(), (Names{"Invoices", "Layout #", "-Report"}));
  EXPECT_EQ(LayoutStateOf(file)->position, 1);
  LayoutStateOf(file)->changed = false;

  // Fewer layouts than items: the rest of the menu goes.
  unsigned char indexKey[6];
  LayoutIndexKey(indexKey);
  int32_t count = -1;
  DeleteLayoutRecords(K(second), store.number(), &count);
  BuildLayoutsMenu(file);
  EXPECT_EQ(Items(), (Names{"Invoices*", "Layout #"}));
}

TEST_F(LayoutsMenuTest, ThePopUpsMenuTextsMarksAndTheFilesCurrentLayout) {
  const std::string first = Make(1, "R&D");
  const std::string second = Make(2, "Hidden");
  const std::string third = Make(3, "");
  LeaveOut(second);
  SwitchToLayout(file, K(third));
  // The record layer and the status area read the current layout from the file's record.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(file->currentLayoutKey), third.size()), third);
  // Rebuilt when the window flags it, the current item checked, the flag taken.
  file->pendingWork |= kPendingRebuildLayoutsMenu;
  MenuHandle menu = PrepareLayoutsMenu(file);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(file->pendingWork & kPendingRebuildLayoutsMenu, 0);
  EXPECT_EQ(file->currentLayoutNumber, 3);
  int16_t mark = 0;
  GetItemMark(menu, 3, &mark);
  EXPECT_NE(mark, 0);
  GetItemMark(menu, 1, &mark);
  EXPECT_EQ(mark, 0);
  Str255 text;
  struct Case {
    const std::string* key;
    int32_t position;
    const char* want;
  } cases[] = {{&first, 0, "R&D"},      {nullptr, 2, "Hidden"}, {&third, 1, "Layout #"},
               {nullptr, 4, ""},        {nullptr, 0, ""}};
  for (const Case& c : cases) {
    LayoutMenuText(file, c.key ? K(*c.key) : nullptr, c.position, text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), c.want) << c.position;
  }
  // A key that is no longer there names no layout.
  const std::string gone = std::string("\x02\x01", 2) + char(9);
  LayoutMenuText(file, K(gone), 1, text);
  EXPECT_EQ(text[0], 0);
  EXPECT_TRUE(LayoutInMenu(1, file));
  EXPECT_FALSE(LayoutInMenu(2, file));  // left out of the menu
  EXPECT_TRUE(LayoutInMenu(3, file));
  EXPECT_FALSE(LayoutInMenu(0, file));
  EXPECT_FALSE(LayoutInMenu(4, file));
  SwitchToLayout(file, K(first));
  PrepareLayoutsMenu(file);
  GetItemMark(menu, 3, &mark);
  EXPECT_EQ(mark, 0);
  EXPECT_EQ(file->currentLayoutNumber, 1);
}

TEST_F(LayoutsMenuTest, OneItemIsBroughtUpToDateOrTheMenuRebuilt) {
  struct Case {
    const char* what;
    int extraLayouts;    // made after the menu was built
    int32_t position;    // given to the update
    bool deleted;
    Names expected;
  };
  const Case cases[] = {
      // Item 1 is spoiled first: it stays so unless the whole menu is built again.
      // One layout more than items: a placeholder goes in before the position and is named.
      {"one fewer", 1, 3, false, {"x", "B", "C"}},
      {"one fewer, before the given position", 1, 2, false, {"x", "C", "B"}},
      // Two more: the counts still differ, so the whole menu is built again.
      {"two fewer", 2, 3, false, {"A", "B", "C", "D"}},
      // Outside 1..items: rebuilt.
      {"position 0", 0, 0, false, {"A", "B"}},
      {"position beyond", 0, 5, false, {"A", "B"}},
      {"the same count, in range", 0, 2, false, {"x", "B"}},
      {"deleted", 0, 1, true, {"B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string a = Make(1, "A");
    const std::string b = Make(2, "B");
    SwitchToLayout(file, K(a));
    BuildLayoutsMenu(file);
    ASSERT_EQ(Items(), (Names{"A", "B"}));
    SetItem(LayoutStateOf(file)->layoutsMenu, 1, K(std::string("\x01x")));
    std::string last;
    for (int i = 0; i < c.extraLayouts; ++i) last = Make(3 + i, std::string(1, char('C' + i)));
    // Deleting: the update runs while the count still includes the layout.
    const std::string& given = !last.empty() ? last : c.position == 2 ? b : a;
    UpdateLayoutsMenuItem(file, K(given), c.position, c.deleted);
    EXPECT_EQ(Items(), c.expected);
    CloseFileLayouts(file);
    ForgetLayoutState(file);
    for (int n = 1; n <= 4; ++n) {
      int32_t count = -1;
      DeleteLayoutRecords(K(std::string("\x02\x01", 2) + char(n)), store.number(), &count);
    }
  }
}

TEST_F(LayoutsMenuTest, ARenamedLayoutsItemTakesItsNewName) {
  const std::string a = Make(1, "A");
  const std::string b = Make(2, "B");
  SwitchToLayout(file, K(a));
  BuildLayoutsMenu(file);
  unsigned char indexKey[6];
  LayoutIndexKey(indexKey);
  {
    ScopedFileNumber index, entry;
    ASSERT_TRUE(DbFindPtr(store.number(), indexKey, index.n));
    ASSERT_TRUE(DbFindPtr(index.n, K(b), entry.n));
    KindKey nameKey;
    MakeKindKey(nameKey, 1);
    DbPut(entry.n, nameKey, K(std::string("\x0bSales & Tax")));
  }
  LeaveOut(b);
  fakes::Log().clear();
  UpdateLayoutsMenuItem(file, K(b), 2, false);
  // The menu shows "&" literally, not as a mnemonic.
  EXPECT_EQ(Items(), (Names{"A", "Sales && Tax*"}));
  // Not the current layout: the pop-up is left alone.
  for (const std::string& line : fakes::Log()) EXPECT_NE(line, "DrawStatusLayoutPopup");
  UpdateLayoutsMenuItem(file, K(a), 1, false);
  int redraws = 0;
  for (const std::string& line : fakes::Log()) redraws += line == "DrawStatusLayoutPopup";
  EXPECT_EQ(redraws, 1);
}

TEST_F(LayoutsMenuTest, TheLayoutCommandsKeepTheMenuInStep) {
  // Keys handed out by New Layout; the count is not known beforehand.
  unsigned char first[kLayoutKeyMax + 1] = {0};
  uint8_t kind = 0;
  ASSERT_TRUE(NewLayout(file, true, first, &kind));
  LayoutStateOf(file)->layoutCount = -1;
  SwitchToLayout(file, first);
  BuildLayoutsMenu(file);
  ASSERT_EQ(Items(), (Names{"Layout #1"}));
  LayoutStateOf(file)->layoutCount = -1;
  DuplicateLayout(file);
  EXPECT_EQ(Items(), (Names{"Layout #1", "Layout #1 Copy"}));
  EXPECT_EQ(LayoutStateOf(file)->layoutCount, 2);
  LayoutStateOf(file)->layoutCount = -1;
  DeleteLayout(false, file);
  EXPECT_EQ(Items(), (Names{"Layout #1"}));
  EXPECT_EQ(LayoutStateOf(file)->layoutCount, 1);
}

}  // namespace
