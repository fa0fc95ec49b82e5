/*
 * Pop-up menus are filled here with commands taken from the menu bar's menus, and a choice made in
 * the pop-up is mapped back to the menu and item it came from. The append routines grow the
 * pop-up, a table of ContextMenuCommand and its count together, so that an item number finds its
 * entry; MapContextMenuChoice then reads that table. Submenus lent by the bar have to be given
 * back, because the bar's menus in MenuTable outlive the pop-up. The last test checks the text
 * lines of the About box against the resource library.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "context_menus.h"
#include "library_menus_test_base.h"

namespace {

class ContextMenus : public LibraryMenusTest {};

// A Str255 holds its length in byte 0 and its characters from byte 1 with no terminator, so the
// length is passed to the string explicitly.
std::string Text(MenuHandle m, int16_t item) {
  Str255 s;
  GetItem(m, item, s);
  return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

TEST_F(ContextMenus, CopiesMapBackToTheirCommands) {
  constexpr int16_t kPopup = 200;
  // The literal is a counted string: the hex escape ends at the x, which is no hex digit, leaving
  // length 1 and the title "x".
  MenuHandle popup = ML_NewMenu(kPopup, reinterpret_cast<const unsigned char*>("\x01x"));
  ContextMenuCommand table[8] = {};
  int16_t count = 0;
  AppendClipboardCommands(popup, &count, table);
  AppendCommandToContextMenu(popup, kEditMenuId, 14, table, &count);  // Spelling
  // The fifth entry exists in the table alone: the pop-up still has four items, three clipboard
  // commands and Spelling. The count is set to match by hand, so that a choice of item 5 reaches
  // an entry without a command.
  SetContextMenuEntry(table, 5, kPopup, kNoCommand, kNoCommand);
  count = 5;
  ASSERT_EQ(CountMItems(popup), 4);
  EXPECT_EQ(Text(popup, 1), "Cut");  // no ampersand, no accelerator
  EXPECT_EQ(Text(popup, 3), "Paste");
  struct Choice {
    int16_t menu, item;
    Boolean mapped;
    int16_t wantMenu, wantItem;
  } cases[] = {
      {kPopup, 1, 1, 3, 3}, {kPopup, 2, 1, 3, 4}, {kPopup, 3, 1, 3, 5},
      {12, 5, 1, 12, 5},     // inside the shared Spelling submenu: its own command
      {kPopup, 5, 0, 0, 0},  // no command
      {kPopup, 9, 0, 0, 0},  // past the table
      {77, 1, 0, 0, 0},      // a submenu the pop-up does not hold
  };
  for (const Choice& c : cases) {
    // MapContextMenuChoice writes its answer over the menu and item it is given, so each row works
    // on copies and keeps its input for the failure message.
    int16_t menu = c.menu, item = c.item;
    EXPECT_EQ(MapContextMenuChoice(kPopup, &menu, &item, table, count), c.mapped)
        << c.menu << "." << c.item;
    if (c.mapped) {
      EXPECT_EQ(menu, c.wantMenu);
      EXPECT_EQ(item, c.wantItem);
    }
  }
  M_DisposeMenu(popup);
}

TEST_F(ContextMenus, LibraryMenuUnderANewId) {
  // The menu is fetched as 10005 but carries the ID 300, the one a choice in it will report.
  MenuHandle m = NewContextMenu(300, 10005);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GetMenuID(m), 300);
  EXPECT_EQ(CountMItems(m), 3);
  M_DisposeMenu(m);
  EXPECT_EQ(NewContextMenu(301, 22), nullptr);
}

}  // namespace

namespace {

class ContextMenuParts : public LibraryMenusTest {};

std::string ItemText(MenuHandle m, int16_t item) {
  Str255 s;
  GetItem(m, item, s);
  return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

int16_t Cmd(MenuHandle m, int16_t item) {
  int16_t c = 0;
  GetItemCmd(m, item, &c);
  return c;
}

// For an item that opens a submenu, command 27 says so and the mark holds the submenu's ID; 27
// with mark 11 opens menu 11.
int16_t Mark(MenuHandle m, int16_t item) {
  int16_t c = 0;
  GetItemMark(m, item, &c);
  return c;
}

// Turns a C string into a counted one: "&Edit" becomes 5 and its five characters. The text may
// have at most 255 characters, and the buffer is shared, so a result is good only until the next
// call.
const unsigned char* P(const char* text) {
  static unsigned char buffer[256];
  buffer[0] = uint8_t(std::strlen(text));
  std::memcpy(buffer + 1, text, buffer[0]);
  return buffer;
}

// Items 1, 2, 3 and 6 of Format are lent with their submenus, and given back after.
TEST_F(ContextMenuParts, SharedSubmenusLentAndGivenBack) {
  constexpr int16_t kPopup = 127;
  MenuHandle popup = ML_NewMenu(kPopup, P("x"));
  MenuHandle format = MenuTable[6];
  ContextMenuCommand table[8] = {};
  int16_t count = 0;
  // Format belongs to the bar and is seen by other tests, so the state of its item 6 is noted here
  // and put back at the end.
  const bool colorWas = ItemEnabled(format, 6);
  DisableItem(format, 6);
  AppendSharedSubmenus(6, popup, table, &count);
  // Four lent submenus and the separator behind them make five entries.
  ASSERT_EQ(count, 5);
  ASSERT_EQ(CountMItems(popup), 5);
  const struct {
    const char* text;
    int16_t submenu;
  } lent[] = {{"Font", 11}, {"Size", 13}, {"Style", 14}, {"Text Color", 18}};
  for (int16_t i = 0; i < 4; ++i) {
    const int16_t at = int16_t(i + 1);
    EXPECT_EQ(ItemText(popup, at), lent[i].text);
    EXPECT_EQ(Cmd(popup, at), 27) << at;
    EXPECT_EQ(Mark(popup, at), lent[i].submenu) << at;
    EXPECT_EQ(table[i].popupId, lent[i].submenu);
    // Such an entry leaves a choice from its submenu as it is: menu 13, item 4 comes back as 13, 4
    // below.
    EXPECT_EQ(table[i].menuId, kKeepChosenValue);
  }
  EXPECT_FALSE(ItemEnabled(popup, 4));  // Text Color is off in the bar, so here
  EXPECT_TRUE(ItemEnabled(popup, 1));
  EXPECT_TRUE(ML_IsItemSeparator(popup, 5));
  EXPECT_EQ(table[4].menuId, kNoCommand);
  // While lent, Format's own items open nothing; Align Text (4) was not lent.
  for (int16_t item : {1, 2, 3, 6}) {
    EXPECT_EQ(Cmd(format, item), 0) << item;
    EXPECT_EQ(Mark(format, item), 0) << item;
  }
  EXPECT_EQ(Cmd(format, 4), 27);
  // A choice inside the lent Size submenu keeps its own command.
  int16_t menu = 13, item = 4;
  EXPECT_TRUE(MapContextMenuChoice(kPopup, &menu, &item, table, count));
  EXPECT_EQ(menu, 13);
  EXPECT_EQ(item, 4);
  RestoreSharedSubmenus(6);
  // Index 0 is a filler, so that the item number can be used directly as the index.
  const int16_t marks[] = {0, 11, 13, 14, 15, 19, 18};
  for (int16_t i = 1; i <= 6; ++i) {
    EXPECT_EQ(Cmd(format, i), 27) << i;
    EXPECT_EQ(Mark(format, i), marks[i]) << i;
  }
  RestoreSharedSubmenus(6);  // given back once: a second call changes nothing
  EXPECT_EQ(Mark(format, 1), 11);
  if (colorWas) EnableItem(format, 6);
  M_DisposeMenu(popup);
}

TEST_F(ContextMenuParts, StringItems) {
  constexpr int16_t kPopup = 127;
  MenuHandle popup = ML_NewMenu(kPopup, P("x"));
  ContextMenuCommand table[4] = {};
  int16_t count = 0;
  AppendStringToContextMenu(popup, 19, 4, 1, 27, 2, table, &count);  // "cm" for units item 2
  AppendStringToContextMenu(popup, 19, 5, 0, 27, 3, table, &count);
  AppendStringToContextMenu(popup, 19, 1, 1, kNoCommand, kNoCommand, table, &count);  // empty
  ASSERT_EQ(count, 3);
  EXPECT_EQ(ItemText(popup, 1), "cm");
  EXPECT_EQ(ItemText(popup, 2), "px");
  EXPECT_EQ(ItemText(popup, 3), " ");
  EXPECT_TRUE(ItemEnabled(popup, 1));
  // Being disabled affects only the display: item 2 still maps to menu 27, command 3 below.
  EXPECT_FALSE(ItemEnabled(popup, 2));
  struct {
    int16_t item;
    Boolean mapped;
    int16_t menu, command;
  } cases[] = {{1, 1, 27, 2}, {2, 1, 27, 3}, {3, 0, 0, 0}};
  for (const auto& c : cases) {
    int16_t menu = kPopup, item = c.item;
    EXPECT_EQ(MapContextMenuChoice(kPopup, &menu, &item, table, count), c.mapped) << c.item;
    if (c.mapped) {
      EXPECT_EQ(menu, c.menu);
      EXPECT_EQ(item, c.command);
    }
  }
  M_DisposeMenu(popup);
}

// The verbs an object puts into the Objects menu before Convert: the first is the default.
TEST_F(ContextMenuParts, ObjectVerbsWithTheirDefault) {
  constexpr int16_t kPopup = 127;
  MenuHandle objects = MenuTable[21];
  ASSERT_NE(objects, nullptr);
  // The Objects menu is shared, so its length is noted to prove at the end that both inserted
  // verbs are gone.
  const int16_t before = CountMItems(objects);
  MenuHandle popup = ML_NewMenu(kPopup, P("x"));
  ContextMenuCommand table[8] = {};
  int16_t count = 0;
  AppendObjectVerbs(popup, &count, table);  // no object: no verbs, no separator
  EXPECT_EQ(count, 0);
  EXPECT_EQ(CountMItems(popup), 0);
  AppendCommandToContextMenu(popup, 3, 3, table, &count);  // Cut first
  InsMenuItem(objects, P("&Edit"), 4);
  // Both verbs go in after item 4, so the later one comes first: Play is item 5 and Edit is pushed
  // to item 6, the one disabled next.
  InsMenuItem(objects, P("&Play"), 4);
  DisableItem(objects, 6);
  AppendObjectVerbs(popup, &count, table);
  // Cut, Play, Edit and the separator. Edit is item 3 of the pop-up but item 6 of Objects, which
  // is what the mapping must return.
  ASSERT_EQ(count, 4);
  EXPECT_EQ(ItemText(popup, 2), "Play");
  EXPECT_EQ(ItemText(popup, 3), "Edit");
  EXPECT_FALSE(ItemEnabled(popup, 3));
  EXPECT_TRUE(ML_IsItemSeparator(popup, 4));
  EXPECT_EQ(ML_GetDefaultItem(popup), 2);
  int16_t menu = kPopup, item = 3;
  EXPECT_TRUE(MapContextMenuChoice(kPopup, &menu, &item, table, count));
  EXPECT_EQ(menu, 21);
  EXPECT_EQ(item, 6);
  DelMenuItem(objects, 5);
  // Deleting Play moved Edit up from 6 to 5, hence the same number twice.
  DelMenuItem(objects, 5);
  EXPECT_EQ(CountMItems(objects), before);
  M_DisposeMenu(popup);
}

}  // namespace

// The About box's lines over the resource library's strings.
#include "about_box_lines.h"
#include "app_globals.h"
#include "container_services.h"

// No movie layer in these tests.
Boolean MoviesAvailable() { return 0; }

namespace {

TEST_F(LibraryMenusTest, AboutBoxLinesSayWhatIsMissing) {
  void* saved = ResourceInstance;
  ResourceInstance = library;
  char line[kAboutBoxLineSize];
  const struct {
    int16_t line;
    Boolean networkUp;
    const char* text;
  } cases[] = {
      {1, 0, ""},
      {2, 0, "Network not installed"},
      {2, 1, ""},
      {3, 0, "QuickTime for Windows is not present."},
      {4, 0, ""},
  };
  for (const auto& c : cases) {
    NetworkUp = c.networkUp;
    // The buffer is filled with x so that an expected empty line passes only if AboutBoxLine
    // itself writes the terminator.
    std::memset(line, 'x', sizeof line);
    AboutBoxLine(c.line, line);
    EXPECT_STREQ(line, c.text) << c.line;
  }
  NetworkUp = 0;
  ResourceInstance = saved;
}

}  // namespace
