#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clipboard_flavours.h"
#include "command_dispatch.h"
#include "document_tables.h"
#include "file_record.h"
#include "library_menus_test_base.h"
#include "menu_enabling.h"
#include "menu_state_fake.h"
#include "script_engine.h"
#include "tb_scrap.h"
#include "tb_window_record.h"

namespace {

std::string Raw(MenuHandle m, int16_t item) {
  Str255 s;
  GetItem(m, item, s);
  return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

bool Called(const std::string& prefix) {
  for (const std::string& call : shellfakes::Calls())
    if (call.rfind(prefix, 0) == 0) return true;
  return false;
}

// The rules applied to the resource library's menus, with a document window in front.
class Enabling : public LibraryMenusTest {
 protected:
  void SetUp() override {
    LibraryMenusTest::SetUp();
    shellfakes::ResetPendingMenuState();
    ML_ZeroScrap();
    shellfakes::PendingMenuState.recordCount = 5;
    shellfakes::PendingMenuState.foundCount = 5;
    file = FileRecord{};
    file.mode = kBrowseMode;
    window = WindowRecord{};
    window.kind = kWindowKindDocument;
    window.refCon = reinterpret_cast<intptr_t>(&file);
    shellfakes::FrontWindow = &window;
    OpenWindowCount = 1;
  }
  void TearDown() override { OpenWindowCount = 0; }
  bool Runs(uint16_t command, const std::string& handler) {
    shellfakes::Reset();
    HandleCommandId(command);
    return Called(handler);
  }
  FileRecord file;
  WindowRecord window;
};

TEST_F(Enabling, FiftyWindowsStopNewAndOpen) {
  OpenWindowCount = 49;
  EXPECT_TRUE(Runs(0x201, "CreateNewFile"));
  EXPECT_TRUE(ItemEnabled(MenuTable[2], 2));
  OpenWindowCount = 50;
  EXPECT_FALSE(Runs(0x201, "CreateNewFile"));
  EXPECT_FALSE(Runs(0x202, "OpenCommand"));
  EXPECT_FALSE(ItemEnabled(MenuTable[2], 1));
  EXPECT_FALSE(ItemEnabled(MenuTable[2], 2));
  EXPECT_TRUE(ItemEnabled(MenuTable[2], 17));
}

TEST_F(Enabling, PortalRowStopsNewRecordAndSortBeforeACommand) {
  MenuRuleState& p = shellfakes::PendingMenuState;
  p.editActivity = kEditPortalRow;
  p.portalRowIsRelated = 1;
  p.relatedPrivileges = 0x07FF;
  AdjustMenus(nullptr, 0);
  EXPECT_FALSE(ItemEnabled(MenuTable[4], 6));
  EXPECT_FALSE(ItemEnabled(MenuTable[4], 11));
  // The Mode menu alone, as when it is pulled down.
  AdjustMenus(nullptr, 4);
  EXPECT_TRUE(ItemEnabled(MenuTable[4], 6));
  EXPECT_TRUE(ItemEnabled(MenuTable[4], 11));
  // Its accelerators do nothing: a command adjusts every menu first.
  EXPECT_FALSE(Runs(0x406, "NewRecordCommand"));
  EXPECT_FALSE(Runs(0x40B, "SortCommand"));
  p.editActivity = kEditNone;
  EXPECT_TRUE(Runs(0x406, "NewRecordCommand"));
}

TEST_F(Enabling, TextsComeFromTheStringLists) {
  // String list 0 is read from the library's list 32767.
  Str255 text;
  GetIndString(text, 0, 18);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), "Single-&User");
  AdjustMenus(nullptr, 0);
  EXPECT_EQ(Raw(MenuTable[2], 8), "Multi-&User");
  EXPECT_EQ(Raw(MenuTable[3], 1), "Can't &Undo\tCtrl+Z");
  shellfakes::PendingMenuState.viewOptions = kViewSharedText;
  shellfakes::PendingMenuState.undoKind = 1;
  AdjustMenus(nullptr, 0);
  EXPECT_EQ(Raw(MenuTable[2], 8), "Single-&User");
  EXPECT_EQ(Raw(MenuTable[3], 1), "&Undo Typing\tCtrl+Z");
  EXPECT_TRUE(ItemEnabled(MenuTable[3], 1));
  shellfakes::PendingMenuState.undoIsRedo = 1;
  shellfakes::PendingMenuState.undoKind = 5;
  AdjustMenus(nullptr, 0);
  EXPECT_EQ(Raw(MenuTable[3], 1), "&Redo Formatting\tCtrl+Z");
  // Paste names the clipboard's data while it is enabled.
  MenuRuleState& p = shellfakes::PendingMenuState;
  p.editActivity = kEditText;
  p.editKind = 1;
  ASSERT_EQ(ML_PutScrapTEXT("x", 1), 0);
  const char name[] = "Text";
  p.clipboardName[0] = uint8_t(sizeof name - 1);
  for (size_t i = 0; i + 1 < sizeof name; ++i) p.clipboardName[1 + i] = uint8_t(name[i]);
  AdjustMenus(nullptr, 0);
  EXPECT_EQ(Raw(MenuTable[3], 5), "Paste Text\tCtrl+V");
  ML_ZeroScrap();
  AdjustMenus(nullptr, 0);
  EXPECT_EQ(Raw(MenuTable[3], 5), "Paste ");
}

// The Edit menu scans the clipboard before its rules; a container field takes pictures and
// sounds, not text.
TEST_F(Enabling, PasteFollowsTheClipboardsFlavours) {
  MenuRuleState& p = shellfakes::PendingMenuState;
  p.editActivity = kEditContainer;
  struct Case {
    const char* code;
    bool paste;
  } const cases[] = {{"PICT", true}, {"WAVE", true}, {"TEXT", false}, {"ZTD3", false}};
  for (const Case& c : cases) {
    ML_ZeroScrap();
    ASSERT_EQ(ML_PutScrap(1, MakeResType(c.code[0], c.code[1], c.code[2], c.code[3]), "x"), 0);
    AdjustMenus(nullptr, 0);
    EXPECT_EQ(bool(ItemEnabled(MenuTable[3], 5)), c.paste) << c.code;
    EXPECT_EQ(bool(ItemEnabled(MenuTable[3], 19)), c.paste) << c.code;
  }
  ML_ZeroScrap();
  AdjustMenus(nullptr, 0);
  EXPECT_FALSE(ItemEnabled(MenuTable[3], 5));
  // Only the Edit menu's updater scans: the state is read from the last scan.
  AddClipboardFlavour(kFlavourMetafile);
  MenuRuleState s{};
  ReadMenuRuleState(&file, 3, &s);
  EXPECT_TRUE(s.clipboardAny);
  EXPECT_TRUE(s.clipboardContainer);
  EXPECT_FALSE(s.clipboardText);
  ScanClipboardFlavours();
}

TEST_F(Enabling, FindModeRenamesTheRecordItems) {
  file.mode = kFindMode;
  AdjustMenus(nullptr, 0);
  EXPECT_EQ(Raw(MenuTable[4], 6), "&New Request\tCtrl+N");
  EXPECT_EQ(Raw(MenuTable[4], 15), "&Revert Request");
  file.mode = kBrowseMode;
  AdjustMenus(nullptr, 0);
  EXPECT_EQ(Raw(MenuTable[4], 6), "&New Record\tCtrl+N");
  EXPECT_EQ(Raw(MenuTable[4], 8), "&Delete Record\tCtrl+E");
}

TEST_F(Enabling, PausedScriptAppliesItsMask) {
  ScriptEngine.paused = 1;
  AdjustMenus(nullptr, 0);
  EXPECT_EQ(MenuContext, 6);
  for (int16_t item : {1, 2, 5, 6, 7, 14, 15, 18})
    EXPECT_FALSE(ItemEnabled(MenuTable[2], item)) << item;
  for (int16_t item : {10, 11, 17}) EXPECT_TRUE(ItemEnabled(MenuTable[2], item)) << item;
  EXPECT_FALSE(ItemEnabled(MenuTable[5], 0));
}

TEST_F(Enabling, FontItemCheckedByName) {
  MenuRuleState& p = shellfakes::PendingMenuState;
  p.editActivity = kEditText;
  p.editKind = 1;
  p.textTakesStyles = 1;
  MenuHandle fonts = MenuTable[11];
  ASSERT_GT(CountMItems(fonts), 0);
  Str255 first;
  MenuItemPlainText(fonts, 1, first);
  for (int i = 0; i <= first[0]; ++i) p.format.fontName[i] = first[i];
  p.format.fontAvailable = 1;
  AdjustMenus(nullptr, 0);
  int16_t mark = 0;
  GetItemMark(fonts, 1, &mark);
  EXPECT_NE(mark, 0);
  // A selection of mixed fonts checks none.
  p.format.fontMixed = 1;
  AdjustMenus(nullptr, 0);
  for (int16_t item = 1; item <= CountMItems(fonts); ++item) {
    GetItemMark(fonts, item, &mark);
    EXPECT_EQ(mark, 0) << item;
  }
}

TEST_F(Enabling, PrivilegeBitsLimitTheMenus) {
  shellfakes::PendingMenuState.privileges = 0x07FF | 0x1000;
  AdjustMenus(nullptr, 0);
  EXPECT_EQ(MenuContext, 8);
  EXPECT_FALSE(ItemEnabled(MenuTable[4], 0));
  EXPECT_TRUE(ItemEnabled(MenuTable[3], 16));  // Preferences
  EXPECT_FALSE(ItemEnabled(MenuTable[3], 4));
  shellfakes::PendingMenuState.privileges = 0x07FF | 0x0800;
  AdjustMenus(nullptr, 0);
  EXPECT_EQ(MenuContext, 9);
  EXPECT_FALSE(ItemEnabled(MenuTable[4], 6));  // no record commands
  EXPECT_FALSE(ItemEnabled(MenuTable[5], 0));
  shellfakes::PendingMenuState.privileges = 0x07FF;
  AdjustMenus(nullptr, 0);
  EXPECT_EQ(MenuContext, 3);
}

// Layout mode's menus (the program's own; made here with their item counts, as the
// natively loaded library has none of them) take the place of Mode, Select and Format with
// Layout mode and follow its rules; leaving Layout mode gives the bar back.
TEST_F(Enabling, LayoutModesMenusComeIntoTheBarAndFollowTheirRules) {
  const int16_t counts[4] = {15, 13, 13, 19};
  const unsigned char title[2] = {1, 'x'}, text[5] = {4, 'I', 't', 'e', 'm'};
  for (int16_t i = 0; i < 4; ++i) {
    MenuHandle m = ML_NewMenu(int16_t(23 + i), title);
    for (int16_t n = 0; n < counts[i]; ++n) M_AppendMenu(m, text);
    MenuTable[23 + i] = m;
  }
  file.mode = kLayoutMode;
  shellfakes::PendingMenuState.viewOptions = (1u << 4) | (1u << 1);  // graphic rulers, grid
  shellfakes::PendingMenuState.objectsSelected = 1;
  shellfakes::PendingMenuState.selectedObjects = 1;
  shellfakes::PendingMenuState.layoutCount = 2;
  AdjustMenus(nullptr, 0);
  EXPECT_EQ(MenuBarMode, kLayoutMode);
  for (int16_t id : {23, 24, 25, 26}) EXPECT_EQ(ML_GetMHandle(id), MenuTable[id]) << id;
  for (int16_t id : {4, 5, 6}) EXPECT_EQ(ML_GetMHandle(id), nullptr) << id;
  auto isChecked = [&](int16_t id, int16_t item) {
    int16_t mark = 0;
    GetItemMark(MenuTable[id], item, &mark);
    return mark != 0;
  };
  EXPECT_TRUE(isChecked(23, 3));        // Layout
  EXPECT_TRUE(ItemEnabled(MenuTable[23], 8));   // Delete Layout: two layouts
  EXPECT_TRUE(isChecked(24, 4));        // Graphic Rulers (bit 4)
  EXPECT_FALSE(isChecked(24, 1));       // Size (bit 5)
  EXPECT_TRUE(ItemEnabled(MenuTable[25], 5));   // Bring to Front: an object selected
  EXPECT_FALSE(ItemEnabled(MenuTable[25], 1));  // Group needs two
  EXPECT_TRUE(isChecked(25, 13));       // Align to Grid (bit 1)
  // Back in Browse mode the bar holds Mode, Select and Format again.
  file.mode = kBrowseMode;
  AdjustMenus(nullptr, 0);
  EXPECT_EQ(MenuBarMode, 4);
  for (int16_t id : {4, 5, 6}) EXPECT_EQ(ML_GetMHandle(id), MenuTable[id]) << id;
  for (int16_t id : {23, 24, 25, 26}) {
    EXPECT_EQ(ML_GetMHandle(id), nullptr) << id;
    M_DisposeMenu(MenuTable[id]);
    MenuTable[id] = nullptr;
  }
}

TEST_F(Enabling, StaleScriptsMenuIsRebuilt) {
  file.pendingWork = 0x0010;
  AdjustMenus(nullptr, 0);
  EXPECT_EQ(shellfakes::RebuiltScriptsMenus, 1);
}

}  // namespace
