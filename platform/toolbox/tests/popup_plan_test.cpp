// The toolbox's own pop-up as entries: items in order, columns ending at the marked items,
// and the choice translated back into (menu id << 16) | item.
#include <gtest/gtest.h>

#include <vector>

#include "tb_menu_data.h"

namespace {

MenuHandle MenuOf(int16_t id, const std::vector<const char*>& items) {
  MenuHandle m = ML_NewMenu(id, reinterpret_cast<const unsigned char*>("\x01M"));
  for (const char* text : items) {
    unsigned char p[256];
    p[0] = uint8_t(std::char_traits<char>::length(text));
    std::char_traits<char>::copy(reinterpret_cast<char*>(p + 1), text, p[0]);
    M_AppendMenu(m, p);
  }
  return m;
}

std::vector<int16_t> BreakingItems(MenuHandle m) {
  std::vector<int16_t> out;
  for (const tb::PopUpEntry& e : tb::PlanToolboxPopUp(m))
    if (e.menuBreak) out.push_back(e.item);
  return out;
}

// A 16-cell palette of 4 rows, its column ends at 4, 8 and 12 as the palette marks them:
// columns start at 5, 9 and 13; a mark on the last item starts nothing.
TEST(ToolboxPopUp, TheColumnEndMarksBreakColumns) {
  std::vector<const char*> texts(16, "x");
  MenuHandle m = MenuOf(18, texts);
  for (int16_t item : {4, 8, 12, 16}) ML_SetItemColumnBreak(m, item, true);
  EXPECT_EQ(BreakingItems(m), (std::vector<int16_t>{5, 9, 13}));
  ML_SetItemColumnBreak(m, 8, false);
  EXPECT_EQ(BreakingItems(m), (std::vector<int16_t>{5, 13}));
  M_DisposeMenu(m);
}

// Text items take commands 0x8000 + item; cells the program placed keep their menu's
// commands; separators, disabled and checked items are carried; an absent item takes no
// entry but the later items keep their numbers.
TEST(ToolboxPopUp, EntriesCarryTheItemsAndTheirStates) {
  MenuHandle m = MenuOf(7, {"One", "-", "(Three", "Four"});
  CheckItem(m, 4, true);
  ML_InsertAbsentItem(m, 1);  // now item 2; the others move down by one
  ML_PlaceOwnerDrawnItem(m, 5, 3, false);
  const std::vector<tb::PopUpEntry> e = tb::PlanToolboxPopUp(m);
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].item, 1);
  EXPECT_EQ(e[0].command, 0x8001u);
  EXPECT_TRUE(e[1].separator);
  EXPECT_EQ(e[1].item, 3);
  EXPECT_EQ(e[2].command, 0x8004u);
  EXPECT_FALSE(e[2].enabled);
  EXPECT_EQ(e[3].item, 5);
  EXPECT_TRUE(e[3].cell);
  EXPECT_EQ(e[3].command, 7u * 256u + 5u);
  EXPECT_TRUE(e[3].checked);
  struct Case {
    uint32_t command, result;
  } cases[] = {{0x8001, 7u << 16 | 1}, {0x8004, 7u << 16 | 4}, {7 * 256 + 5, 7u << 16 | 5},
               {0, 0},  {0x8002, 0},   {0x8005, 0},  {0xFFFF, 0}};
  for (const Case& c : cases) EXPECT_EQ(tb::ToolboxPopUpResult(m, c.command), c.result) << c.command;
  M_DisposeMenu(m);
}

}  // namespace

namespace {

// An item shows its picture as a cell at its own place, and its text again when turned off;
// an item without a picture stays text.
TEST(ItemPictures, APictureIsShownAtTheItemsPlaceAndTakenBack) {
  MenuHandle m = MenuOf(16, {"None", "Hairline", "1 pt", "2 pt"});
  ML_InsertAbsentItem(m, 1);  // "1 pt" is item 4 now, shown third
  int picture = 0;
  SetItemBitmap(m, 4, &picture);
  EXPECT_EQ(GetItemBitmap(m, 4), &picture);
  ToggleItemBitmap(m, 5, true);
  EXPECT_FALSE(ML_IsItemOwnerDrawn(m, 5));
  ToggleItemBitmap(m, 4, true);
  EXPECT_TRUE(ML_IsItemOwnerDrawn(m, 4));
  EXPECT_EQ(m->items[3].shownPosition, 2);
  ToggleItemBitmap(m, 4, false);
  EXPECT_FALSE(ML_IsItemOwnerDrawn(m, 4));
  EXPECT_EQ(GetItemBitmap(m, 4), &picture);
  M_DisposeMenu(m);
}

}  // namespace
