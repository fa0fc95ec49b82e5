#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "popup_choice.h"
#include "shell_fakes.h"

namespace {

TEST(PopUpChoice, KindsByMenu) {
  for (int16_t id : {7, 100, 254}) EXPECT_EQ(PopUpMenuKind(id), 0) << id;
  for (int16_t id : {17, 18, 28, 29, 30, 31}) EXPECT_EQ(PopUpMenuKind(id), 1) << id;
  for (int16_t id : {6, 11, 13, 14, 32, 1500}) EXPECT_EQ(PopUpMenuKind(id), 2) << id;
}

// Only the list menus, and only before Windows 4.0, take the toolbox's own pop-up.
TEST(PopUpChoice, TheToolboxsPopUpServesKindZeroBeforeWindows4) {
  EXPECT_TRUE(UsesToolboxPopUp(0, 0x30A));
  EXPECT_TRUE(UsesToolboxPopUp(0, 0x35F));
  EXPECT_FALSE(UsesToolboxPopUp(0, 0x400));
  EXPECT_FALSE(UsesToolboxPopUp(0, 0x501));
  EXPECT_FALSE(UsesToolboxPopUp(1, 0x30A));
  EXPECT_FALSE(UsesToolboxPopUp(2, 0x30A));
}

TEST(PopUpChoice, CommandsTranslated) {
  struct Case {
    int16_t kind, menu;
    uint32_t command, result;
  };
  const Case cases[] = {
      {2, 6, 0, 0},                         // dismissed
      {2, 6, 0xFFFF, 0},                    // a stray command is no choice
      {1, 18, 0xFFFF, 0},
      {2, 6, 14 * 256 + 2, 14u << 16 | 2},  // Bold from the Style submenu of Format
      {2, 13, 13 * 256 + 5, 13u << 16 | 5},
      {2, 6, 0xB000 + 7, 11u << 16 | 7},    // a font
      {1, 18, 0xB123, 11u << 16 | 0x123},
      {0, 7, 3, 7u << 16 | 3},              // kind 0: the item as it came
      {0, 254, 0xFFFF, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PopUpChoice(c.kind, c.menu, c.command), c.result) << std::hex << c.command;
}

TEST(PopUpChoice, FontConfigurationRunsItsDialogAndYieldsNothing) {
  shellfakes::Reset();
  EXPECT_EQ(PopUpChoice(2, 11, 0xB000 + 4095), 0u);
  EXPECT_EQ(shellfakes::Calls(),
            (std::vector<std::string>{"PushHelpContext 62208", "PopHelpContext"}));
}

}  // namespace
