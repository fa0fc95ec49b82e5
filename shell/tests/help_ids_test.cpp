// Help ids of menu items, the help file's path, the help-context stack and the status
// bar's texts, as tables of cases.
#include <gtest/gtest.h>

#include <string>

#include "file_record.h"
#include "help_ids.h"
#include "script_catalog.h"

namespace {

struct Case {
  int16_t menu, item;
  uint8_t mode;
  bool shared;
  int16_t count;
  bool f1;
  uint32_t id;
};

TEST(MenuHelpIds, CommandsAndTheirExceptions) {
  const Case cases[] = {
      {3, 4, kBrowseMode, false, 20, false, 0x304},            // an ordinary command: its code
      {11, 7, kBrowseMode, false, 30, false, 0xB000},          // every font
      {8, 6, kBrowseMode, false, 9, false, 0x805},             // the window list
      {8, 9, kBrowseMode, false, 9, false, 0x805},
      {8, 5, kBrowseMode, false, 9, false, 0x805},             // the last fixed item itself
      {8, 2, kBrowseMode, false, 9, false, 0x802},
      {4, 6, kFindMode, false, 15, false, 0x10406},            // Find mode's request variants
      {4, 9, kFindMode, false, 15, false, 0x10409},
      {4, 15, kFindMode, false, 15, false, 0x1040F},
      {4, 10, kFindMode, false, 15, false, 0x40A},
      {4, 6, kBrowseMode, false, 15, false, 0x406},
      {2, 8, kBrowseMode, false, 17, false, 0x50208},          // File item 8 of a file not shared
      {2, 8, kBrowseMode, true, 17, false, 0x208},
      {2, 7, kBrowseMode, false, 17, false, 0x207},
      {7, 1, kBrowseMode, false, 9, false, 0x701},             // the first script
      {7, 2, kBrowseMode, false, 9, false, 0x701},             // every script as the first one
      {7, 9, kBrowseMode, false, 9, false, 0x701},
      {12, 2, kLayoutMode, false, 6, false, 0x50C02},          // Spelling item 2 in Layout mode
      {12, 2, kBrowseMode, false, 6, false, 0xC02},
      {13, 7, kBrowseMode, false, 12, false, 0xD01},           // sizes, styles, alignments ...
      {14, 3, kBrowseMode, false, 12, false, 0xE01},
      {19, 4, kBrowseMode, false, 12, false, 0x1301},
      {17, 4, kBrowseMode, false, 12, false, 0x1104},          // 17 is not among them
      {31, 2, kBrowseMode, false, 12, false, 0x1F01},
      {21, 4, kBrowseMode, false, 10, false, 0x1504},          // Objects: up to 4 keep theirs
      {21, 10, kBrowseMode, false, 10, false, 0x1506},         // the last item
      {21, 7, kBrowseMode, false, 10, false, 0x1505},          // an object verb
      {36, 3, kBrowseMode, false, 4, true, 0x2401},            // Help under F1
      {36, 3, kBrowseMode, false, 4, false, 0x2403},           // Help in the status bar
  };
  for (const Case& c : cases) {
    CommandHelpQuery q{c.menu, c.item, c.mode, c.shared, c.count, c.f1};
    EXPECT_EQ(CommandHelpId(q), c.id) << c.menu << "/" << c.item;
  }
}

TEST(MenuHelpIds, ScriptItemsFollowTheMenusFixedItems) {
  // id: the item's own code up to the fixed ones, the first script's past them.
  const struct {
    int16_t fixed, item;
    uint32_t id;
  } cases[] = {{0, 1, 0x701}, {0, 2, 0x701}, {0, 12, 0x701},
               {2, 1, 0x701}, {2, 2, 0x702}, {2, 3, 0x703}, {2, 4, 0x703}, {2, 12, 0x703}};
  const int16_t saved = ScriptsMenuFixedItems;
  for (const auto& c : cases) {
    ScriptsMenuFixedItems = c.fixed;
    CommandHelpQuery q{7, c.item, kBrowseMode, false, 14, false};
    EXPECT_EQ(CommandHelpId(q), c.id) << c.fixed << " fixed, item " << c.item;
    q.forF1 = true;
    EXPECT_EQ(CommandHelpId(q), c.id) << c.fixed << " fixed, item " << c.item << " under F1";
  }
  ScriptsMenuFixedItems = saved;
}

TEST(MenuHelpIds, SubmenuTitles) {
  EXPECT_EQ(SubmenuHelpId(SubmenuOwner::kProgramMenu, 5, 3), 0x503u);
  EXPECT_EQ(SubmenuHelpId(SubmenuOwner::kProgramMenu, 11, 2), 0xB000u);
  EXPECT_EQ(SubmenuHelpId(SubmenuOwner::kContextMenu, 127, 4), uint32_t(127 * 256 + 4));
  EXPECT_EQ(SubmenuHelpId(SubmenuOwner::kWindowMenu, 0, 0), 0x800u);
  EXPECT_EQ(SubmenuHelpId(SubmenuOwner::kHelpMenu, 0, 0), 0x2400u);
  EXPECT_EQ(SubmenuHelpId(SubmenuOwner::kNone, 5, 3), 0u);
}

TEST(HelpFile, BesideTheProgramOrAQuestionMarkPast247Characters) {
  EXPECT_EQ(HelpFilePathFor("C:\\Tessory\\ZTDB30.EXE"), "C:\\Tessory\\ZTDB30.hlp");
  EXPECT_EQ(HelpFilePathFor("C:ZTDB30.EXE"), "C:ZTDB30.hlp");
  const std::string at247 = "C:\\" + std::string(243, 'f') + "\\";
  ASSERT_EQ(at247.size(), 247u);
  EXPECT_EQ(HelpFilePathFor((at247 + "ZTDB30.EXE").c_str()), at247 + "ZTDB30.hlp");
  const std::string at248 = "C:\\" + std::string(244, 'f') + "\\";
  EXPECT_EQ(HelpFilePathFor((at248 + "ZTDB30.EXE").c_str()), at248 + "?");
}

TEST(HelpContexts, FiveDeepASixthDropped) {
  ClearHelpContexts();
  EXPECT_EQ(TopHelpContext(), 0);
  PopHelpContext();  // nothing on an empty stack
  EXPECT_EQ(HelpContextDepth(), 0);
  for (uint16_t c = 1; c <= 6; ++c) PushHelpContext(uint16_t(100 + c));
  EXPECT_EQ(HelpContextDepth(), 5);
  EXPECT_EQ(TopHelpContext(), 105);  // the sixth was dropped
  PopHelpContext();
  EXPECT_EQ(HelpContextDepth(), 4);
  EXPECT_EQ(TopHelpContext(), 104);
  ClearHelpContexts();
}

TEST(StatusText, FileNameAndUndoTextExpanded) {
  EXPECT_EQ(ExpandStatusText("Closes ^1", "Contacts", "Undo Typing"), "Closes Contacts");
  EXPECT_EQ(ExpandStatusText("^2 in ^1^0^3", "F", "Undo Cut"), "Undo Cut in F");
  EXPECT_EQ(ExpandStatusText("100^% ^9", "F", "U"), "100^% ^9");
  EXPECT_EQ(ExpandStatusText("^1^1", std::string(200, 'n'), "").size(), 255u);
}

}  // namespace
