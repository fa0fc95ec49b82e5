/*
 * Exercises the toolbox's date arithmetic, ini and profile lookup, paragraph style byte order,
 * fonts and menus, through calls whose results are read back. The menu tests build a menu, change
 * it and ask for counts, text, numbers or state by item position, which starts at 1, with 0
 * standing for no item. Menu ids are looked up in state that outlives a test, so each test that
 * makes menus disposes of them before it ends. The font menu fixture also installs a resource
 * instance before its test and clears it afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tb_ini.h"
#include "tb_test_resources.h"
#include "tb_test_util.h"

namespace {

// Seconds count from the start of 1904 in an unsigned 32-bit value, and dayOfWeek runs from 1 for
// Sunday. 86400 * 59 passes the 31 days of January and 28 of February, so it must land on 29
// February 1904, a Monday, which is 2. The last case is the largest count the type can hold.
TEST(Time, CalendarFromSeconds) {
  struct Case {
    uint32_t seconds;
    DateTimeRec date;
  };
  const Case cases[] = {
      {0, {1904, 1, 1, 0, 0, 0, 6}},
      {2082844800u, {1970, 1, 1, 0, 0, 0, 5}},
      {3029529599u, {1999, 12, 31, 23, 59, 59, 6}},  // a Friday
      {86400u * 59, {1904, 2, 29, 0, 0, 0, 2}},
      {0xFFFFFFFFu, {2040, 2, 6, 6, 28, 15, 2}},
  };
  for (const Case& c : cases) {
    DateTimeRec d;
    SecondsToDate(c.seconds, &d);
    EXPECT_EQ(d.year, c.date.year) << c.seconds;
    EXPECT_EQ(d.month, c.date.month) << c.seconds;
    EXPECT_EQ(d.day, c.date.day) << c.seconds;
    EXPECT_EQ(d.hour, c.date.hour) << c.seconds;
    EXPECT_EQ(d.minute, c.date.minute) << c.seconds;
    EXPECT_EQ(d.second, c.date.second) << c.seconds;
    EXPECT_EQ(d.dayOfWeek, c.date.dayOfWeek) << c.seconds;
    uint32_t back = 0;
    // Converting the record back must give the starting count exactly, so an error that cancels
    // out in one direction only still shows.
    DateToSeconds(&d, &back);
    EXPECT_EQ(back, c.seconds);
  }
  uint32_t now = 0;
  GetDateTime(&now);
  EXPECT_GT(now, 3786825600u);  // after 2024-01-01
  uint32_t t1 = TickCount(), t2 = TickCount();
  EXPECT_LE(uint32_t(t2 - t1), 60u * 60u);  // unsigned difference, never negative
  EXPECT_GT(GetDblTime(), 0u);
}

TEST(Profile, IniRules) {
  // The text holds the traps for the parser: the same key in an earlier section, blanks around key
  // and value, a repeated key in another case, a quoted value, and a section whose header comes
  // twice in different case.
  const std::string ini =
      "; comment\r\n[Other]\r\nKey=wrong\r\n[3.0 Preferences]\r\n  Key  =  first value  "
      "\r\nkey=second\r\n"
      "Quoted=\"  q  \"\r\n[3.0 preferences]\r\nLate=1\r\n";
  std::string v;
  // Section and key match without regard to case, the blanks around the value are dropped, and the
  // first of two equal keys wins, so "second" is never returned.
  EXPECT_TRUE(tb::IniLookup(ini, "3.0 PREFERENCES", "KEY", v));
  EXPECT_EQ(v, "first value");
  EXPECT_TRUE(tb::IniLookup(ini, "3.0 Preferences", "Quoted", v));
  // Quotes are removed but the blanks inside them stay, which is how a value can keep leading and
  // trailing spaces.
  EXPECT_EQ(v, "  q  ");
  // Late stands only under the second header, so the lookup has to go on past the end of the first
  // matching section.
  EXPECT_TRUE(tb::IniLookup(ini, "3.0 Preferences", "Late", v));
  EXPECT_FALSE(tb::IniLookup(ini, "3.0 Preferences", "Missing", v));
  EXPECT_FALSE(tb::IniLookup(ini, "Nowhere", "Key", v));
  // The store must change the entry that a lookup finds first; altering only the later
  // "key=second" line would still read back as "first value".
  std::string changed = tb::IniStore(ini, "3.0 preferences", "key", "new");
  EXPECT_TRUE(tb::IniLookup(changed, "3.0 Preferences", "Key", v));
  EXPECT_EQ(v, "new");
  // Storing into a section that does not exist creates it. The lookup in Other further down shows
  // that neither store touched the equally named key there.
  changed = tb::IniStore(changed, "Fresh", "A", "b");
  EXPECT_TRUE(tb::IniLookup(changed, "fresh", "a", v));
  EXPECT_EQ(v, "b");
  EXPECT_TRUE(tb::IniLookup(changed, "Other", "Key", v));
  EXPECT_EQ(v, "wrong");
}

TEST(Profile, DefaultWhenMissing) {
  char buf[32] = "untouched";
  // The result is the length of the copied text without its terminator, 4 for "dflt", and the
  // default replaces what the buffer held.
  EXPECT_EQ(
      ML_GetHalvardProfileString("No Such Section", "No Key", "dflt", buf, sizeof buf, nullptr), 4);
  EXPECT_STREQ(buf, "dflt");
  EXPECT_EQ(ML_GetHalvardProfileInt("No Such Section", "No Key", 42, nullptr), 42);
}

// The byte checks pin the big-endian layout by offset, because a swap that is merely its own
// inverse would pass a round trip even with fields in the wrong order.
TEST(Styles, SwapsToBigEndianAndBack) {
  ParaStyle s;
  QTEDefaultParaStyle(&s);
  s.leftIndent = 0x00120000;
  s.tabCount = 2;
  s.tabs[1].position = 0x01020304;
  s.alignment = -1;
  QTESetSpacingInfo(&s, kSpacingLine, 0x20000, kUnitLines);
  ParaStyle stored = s;
  QTESwapParaStyle(&stored);
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&stored);
  // leftIndent is the first field: 0x00120000 is stored as 00 12 00 00, high byte first.
  EXPECT_EQ(b[0], 0x00);
  EXPECT_EQ(b[1], 0x12);
  EXPECT_EQ(b[12], 0x00);
  EXPECT_EQ(b[13], 0x02);
  EXPECT_EQ(b[27], 0xFF);
  EXPECT_EQ(b[28], 0x00);
  EXPECT_EQ(b[29], 0x02);
  // The tabs begin at byte 32 and take 12 bytes each, with the position 8 bytes in. The second
  // tab's position 0x01020304 therefore fills bytes 52 to 55, from 01 to 04.
  EXPECT_EQ(b[32 + 12 + 8], 0x01);
  EXPECT_EQ(b[32 + 12 + 11], 0x04);
  QTESwapParaStyle(&stored);
  // Swapping twice must restore every byte of the structure, since memcmp looks at the whole of it
  // and not field by field.
  EXPECT_EQ(std::memcmp(&stored, &s, sizeof s), 0);
  Fixed v;
  int16_t unit;
  QTEGetSpacingInfo(&s, kSpacingLine, &v, &unit);
  EXPECT_EQ(v, 0x20000);

  Handle scrap = QTEParaScrapFromParaStyle(&s);
  ASSERT_NE(scrap, nullptr);
  // The scrap is a two-byte run count followed by one 276-byte paragraph style, 278 bytes in all.
  ASSERT_EQ(MemGetHandleSize(scrap), 2 + 276);
  std::vector<uint8_t> memory(*scrap, *scrap + 278);
  // The second argument gives the direction: 0 turns memory order into big-endian, so the count of
  // 1 becomes 00 01, and 1 turns it back.
  ASSERT_EQ(QTESwapParaScrap(scrap, 0), noErr);
  EXPECT_EQ(uint8_t((*scrap)[0]), 0x00);
  EXPECT_EQ(uint8_t((*scrap)[1]), 0x01);
  ASSERT_EQ(QTESwapParaScrap(scrap, 1), noErr);
  EXPECT_EQ(std::vector<uint8_t>(*scrap, *scrap + 278), memory);
  // A count larger than the block holds is cut to the runs that are there.
  (*scrap)[0] = 0x7F;
  (*scrap)[1] = 0x00;
  // Read as big-endian, the bytes 7F 00 claim 32512 runs while the block has room for one, so the
  // count comes back as 1 in memory order.
  ASSERT_EQ(QTESwapParaScrap(scrap, 1), noErr);
  EXPECT_EQ(uint8_t((*scrap)[0]), 1);
  MemDisposeHandle(scrap);
  EXPECT_EQ(QTESwapParaScrap(nullptr, 1), paramErr);
}

// The default item follows its item through inserts and deletes, and goes with it.
TEST(Menus, DefaultItemFollowsItsItem) {
  MenuHandle m = ML_NewMenu(13001, P("x"));
  for (const char* t : {"A", "B", "-", "C"}) M_AppendMenu(m, P(t));
  EXPECT_EQ(ML_GetDefaultItem(m), 0);
  ML_SetDefaultItem(m, 2);
  // The steps form one running sequence, not separate cases: each works on the menu and default
  // left by the one before. After the first three the menu is N, absent, A, B, N, separator, C,
  // with B as item 4. Adding or removing a step changes the expected numbers of those that follow.
  struct Step {
    const char* what;
    int16_t arg;
    int16_t want;
  } steps[] = {
      {"insert", 0, 3},   // before it: it moves down
      {"insert", 3, 3},   // after it: stays
      {"absent", 1, 4},   // an absent item before it counts as well
      {"delete", 1, 3},   // an item before it goes: it moves up
      {"delete", 6, 3},   // after it
      {"set", 5, 3},      // a separator cannot be the default
      {"set", 99, 3},     // nor an item that is not there
      {"set", 1, 3},      // nor an absent item
      {"delete", 3, 0},   // the default item itself goes: none
      {"set", 2, 2},
      {"set", 0, 0},      // 0 clears it
  };
  for (const Step& step : steps) {
    const std::string what = step.what;
    if (what == "insert") InsMenuItem(m, P("N"), step.arg);
    if (what == "absent") ML_InsertAbsentItem(m, step.arg);
    if (what == "delete") DelMenuItem(m, step.arg);
    if (what == "set") ML_SetDefaultItem(m, step.arg);
    EXPECT_EQ(ML_GetDefaultItem(m), step.want) << what << " " << step.arg;
  }
  M_DisposeMenu(m);
  EXPECT_EQ(ML_GetDefaultItem(nullptr), 0);
}

TEST(Menus, ItemsAndSeparators) {
  MenuHandle m = ML_NewMenu(13000, P("x"));
  ASSERT_NE(m, nullptr);
  M_AppendMenu(m, P("One"));
  M_AppendMenu(m, P("-"));
  M_AppendMenu(m, P("-("));
  M_AppendMenu(m, P("(Grey"));
  // The second argument is the item to insert after, so 0 puts the new item first and the four
  // appended ones become items 2 to 5.
  InsMenuItem(m, P("Zero"), 0);
  ASSERT_EQ(CountMItems(m), 5);
  Str255 s;
  GetItem(m, 1, s);
  EXPECT_EQ(Pas(s), "Zero");
  EXPECT_TRUE(ML_IsItemSeparator(m, 3));
  EXPECT_TRUE(ML_IsItemSeparator(m, 4));
  // An opening parenthesis in the appended text disables the item and is not part of its name:
  // "-(" is a disabled separator and "(Grey" reads back as "Grey".
  EXPECT_FALSE(ItemEnabled(m, 4));
  GetItem(m, 5, s);
  EXPECT_EQ(Pas(s), "Grey");
  EXPECT_FALSE(ItemEnabled(m, 5));
  DisableItem(m, 2);
  EXPECT_FALSE(ItemEnabled(m, 2));
  EnableItem(m, 2);
  EXPECT_TRUE(ItemEnabled(m, 2));
  SetItem(m, 2, P("Uno"));
  GetItem(m, 2, s);
  EXPECT_EQ(Pas(s), "Uno");
  DelMenuItem(m, 1);
  // Deleting a position past the end changes nothing, so the count drops from 5 to 4 through the
  // first delete alone.
  DelMenuItem(m, 99);
  EXPECT_EQ(CountMItems(m), 4);
  GetItem(m, 9, s);
  EXPECT_EQ(Pas(s), "");
  M_InsertMenu(m, 0);
  EXPECT_EQ(ML_GetMHandle(13000), m);
  // Deleting by id only ends the lookup; the menu itself still exists and has to be disposed of
  // separately.
  ML_DeleteMenu(13000);
  EXPECT_EQ(ML_GetMHandle(13000), nullptr);
  M_DisposeMenu(m);
}

TEST(Fonts, NumbersAndNames) {
  int16_t n = -1;
  GetFNum(P("arial"), &n);
  EXPECT_EQ(n, 3);
  // An unknown name must overwrite the 3 left by the previous call with 0, the number whose name
  // is "System".
  GetFNum(P("No Such Face 123"), &n);
  EXPECT_EQ(n, 0);
  Str255 s;
  GetFontName(0, s);
  EXPECT_EQ(Pas(s), "System");
  GetFontName(3, s);
  EXPECT_EQ(Pas(s), "Arial");
  EXPECT_GT(ML_StringWidth(P("Hello"), 3, 12, 0), 0);
  EXPECT_EQ(ML_StringWidth(P(""), 3, 12, 0), 0);
}

// An unknown number has no type and the ANSI set; the symbol faces are made in the
// symbol set (by the system's word where it has them, else by the table), Arial in ANSI.
TEST(Fonts, TypesAndCharacterSets) {
  EXPECT_EQ(GetFontType(9999), 0);
  EXPECT_EQ(GetCharSet(9999), 0);
  EXPECT_EQ(GetCharSet(3), 0);
  EXPECT_EQ(GetCharSet(5), 2);
}

}  // namespace

TEST(Menus, AbsentItemsKeepNumbersAndState) {
  MenuHandle m = ML_NewMenu(13001, P("Mode"));
  M_AppendMenu(m, P("Browse"));
  M_AppendMenu(m, P("Find"));
  M_AppendMenu(m, P("Preview"));
  ML_InsertAbsentItem(m, 2);  // the shown menu lacks item 3
  ASSERT_EQ(CountMItems(m), 4);
  EXPECT_TRUE(ML_IsItemAbsent(m, 3));
  EXPECT_FALSE(ML_IsItemAbsent(m, 4));
  Str255 s;
  GetItem(m, 4, s);
  EXPECT_EQ(Pas(s), "Preview");
  // An absent item still keeps its enable and check state.
  EXPECT_TRUE(ItemEnabled(m, 3));
  DisableItem(m, 3);
  EXPECT_FALSE(ItemEnabled(m, 3));
  CheckItem(m, 3, 1);
  int16_t mark = 0;
  GetItemMark(m, 3, &mark);
  EXPECT_NE(mark, 0);
  M_DisposeMenu(m);
}

// The Font menu ends with its configuration item, whose command carries 4095 wherever it
// stands; other menus of fonts have none, and a second call keeps one, last.
class FontMenu : public ::testing::Test {
 protected:
  // A fatal assertion here makes the framework skip the test body, so the body can rely on the
  // resource instance being installed. TearDown still runs in that case.
  void SetUp() override {
    instance = OpenTestResources();
    ASSERT_NE(instance, nullptr);
    ASSERT_TRUE(SetZTToolsResourceInstance(instance));
  }
  void TearDown() override {
    // The toolbox lets go of the instance before the resources are closed, so it is not left
    // holding a closed one.
    SetZTToolsResourceInstance(nullptr);
    CloseTestResources(instance);
  }
  void* instance = nullptr;
};

TEST_F(FontMenu, EndsWithTheConfigurationItem) {
  MenuHandle fonts = ML_NewMenu(11, P("Font"));
  AddResMenu(fonts, MakeResType('F', 'O', 'N', 'T'));
  // n counts the font families plus two more items, the separator and the configuration item after
  // it.
  const int16_t n = CountMItems(fonts);
  ASSERT_GT(n, 2);
  Str255 text;
  GetItem(fonts, n, text);
  EXPECT_EQ(Pas(text), "Configure/More &Fonts...");
  EXPECT_TRUE(ML_IsItemSeparator(fonts, int16_t(n - 1)));
  EXPECT_EQ(ML_GetItemNumber(fonts, n), kFontMenuConfigItem);
  EXPECT_EQ(ML_GetItemNumber(fonts, 1), 1);
  EXPECT_EQ(ML_FindItemByNumber(fonts, 4095), n);
  EXPECT_EQ(ML_FindItemByNumber(fonts, 2), 2);
  ML_SetDefaultItem(fonts, 2);
  AddResMenu(fonts, MakeResType('F', 'O', 'N', 'T'));
  // The second call adds the families again but leaves a single separator and configuration item
  // at the end. With 10 families, n is 12 and the new count is 22, not 24.
  const int16_t families = int16_t(n - 2);
  EXPECT_EQ(CountMItems(fonts), 2 * families + 2);
  EXPECT_EQ(ML_FindItemByNumber(fonts, 4095), CountMItems(fonts));
  EXPECT_EQ(ML_GetDefaultItem(fonts), 2) << "items before the configuration keep their places";
  M_DisposeMenu(fonts);
  MenuHandle other = ML_NewMenu(13020, P("F"));
  AddResMenu(other, MakeResType('F', 'O', 'N', 'T'));
  EXPECT_EQ(CountMItems(other), families);
  EXPECT_EQ(ML_FindItemByNumber(other, 4095), 0);
  // Without a number of its own, an item answers with its position.
  for (int16_t i = 1; i <= CountMItems(other); ++i) EXPECT_EQ(ML_GetItemNumber(other, i), i);
  M_DisposeMenu(other);
}

// A number of its own is the item's only while no other item carries it.
TEST(Menus, ItemNumbersAreOneItemsEach) {
  MenuHandle m = ML_NewMenu(13021, P("N"));
  for (const char* t : {"a", "b", "c"}) M_AppendMenu(m, P(t));
  // Giving item 3 the number 200 takes away its positional number, so a search for 3 then finds
  // nothing.
  ML_SetItemNumber(m, 3, 200);
  EXPECT_EQ(ML_GetItemNumber(m, 3), 200);
  EXPECT_EQ(ML_FindItemByNumber(m, 200), 3);
  EXPECT_EQ(ML_FindItemByNumber(m, 3), 0) << "no item stands for its place any more";
  // Each request is refused and leaves the old number: 200 is carried by item 3, 2 belongs to item
  // 2 by its place, and -1, 256 and 4095 are not accepted for an ordinary item. Item 4 does not
  // exist, so its number reads as 0.
  struct Case {
    int16_t item, number, kept;
  } refused[] = {{1, 200, 1}, {1, 2, 1}, {2, -1, 2}, {2, 256, 2}, {2, 4095, 2}, {4, 9, 0}};
  for (const Case& c : refused) {
    ML_SetItemNumber(m, c.item, c.number);
    EXPECT_EQ(ML_GetItemNumber(m, c.item), c.kept) << c.item << " " << c.number;
  }
  // Setting 0 drops the item's own number and returns it to its position.
  ML_SetItemNumber(m, 3, 0);
  EXPECT_EQ(ML_GetItemNumber(m, 3), 3);
  EXPECT_EQ(ML_FindItemByNumber(m, 200), 0);
  M_DisposeMenu(m);
}

TEST(Menus, ColumnBreakMarksAndTheMenuFont) {
  MenuHandle m = ML_NewMenu(13022, P("C"));
  for (const char* t : {"a", "b"}) M_AppendMenu(m, P(t));
  EXPECT_FALSE(ML_IsItemColumnBreak(m, 1));
  ML_SetItemColumnBreak(m, 1, 1);
  EXPECT_TRUE(ML_IsItemColumnBreak(m, 1));
  EXPECT_FALSE(ML_IsItemColumnBreak(m, 2));
  ML_SetItemColumnBreak(m, 1, 0);
  EXPECT_FALSE(ML_IsItemColumnBreak(m, 1));
  EXPECT_FALSE(ML_IsItemColumnBreak(m, 3));
  int16_t font = -1, size = -1, style = -1;
  ML_GetMenuFontInfo(m, &font, &size, &style);
  EXPECT_EQ(size, 0);
  ML_SetMenuFont(m, 4, 18, 0x81);
  ML_GetMenuFontInfo(m, &font, &size, &style);
  EXPECT_EQ(font, 4);
  EXPECT_EQ(size, 18);
  EXPECT_EQ(style, 0x81);
  ML_SetMenuFont(m, 4, 0, 1);  // no size: no font
  ML_GetMenuFontInfo(m, &font, &size, &style);
  EXPECT_EQ(font + size + style, 0);
  EXPECT_EQ(ML_GetMenuFont(m), nullptr);
  // The font is set again so that the disposal below has one to release.
  ML_SetMenuFont(m, 4, 18, 0);
  M_DisposeMenu(m);  // the font goes with it
  ML_GetMenuFontInfo(nullptr, &font, &size, &style);
  EXPECT_EQ(size, 0);
}

TEST(Menus, BarOrderSubmenusAndFonts) {
  MenuHandle a = ML_NewMenu(13010, P("A"));
  MenuHandle b = ML_NewMenu(13011, P("B"));
  MenuHandle c = ML_NewMenu(13012, P("C"));
  MenuHandle sub = ML_NewMenu(13013, P("S"));
  M_InsertMenu(a, 0);
  M_InsertMenu(c, 0);
  M_InsertMenu(b, 13012);  // before C
  M_InsertMenu(sub, -1);   // a submenu, found by id as well
  EXPECT_EQ(ML_GetMHandle(13011), b);
  EXPECT_EQ(ML_GetMHandle(13013), sub);
  // One delete must be enough to make the id unknown, which would fail if this second insert had
  // left another entry.
  M_InsertMenu(sub, 0);  // inserting twice does nothing
  ML_DeleteMenu(13013);
  EXPECT_EQ(ML_GetMHandle(13013), nullptr);
  MenuHandle fonts = ML_NewMenu(13014, P("F"));
  AddResMenu(fonts, MakeResType('F', 'O', 'N', 'T'));
  ASSERT_GT(CountMItems(fonts), 1);
  Str255 first, second;
  GetItem(fonts, 1, first);
  GetItem(fonts, 2, second);
  EXPECT_LT(Pas(first), Pas(second));              // sorted by name
  AddResMenu(a, MakeResType('D', 'R', 'V', 'R'));  // other types add nothing
  EXPECT_EQ(CountMItems(a), 0);
  EXPECT_FALSE(DoFontMenuDialog(nullptr));
  // Three of these menus are still in the bar; disposing of a menu must also end its lookup by id,
  // as the check on 13010 shows.
  for (MenuHandle m : {a, b, c, sub, fonts}) M_DisposeMenu(m);
  EXPECT_EQ(ML_GetMHandle(13010), nullptr);
  ML_MenuShutdown();
}
