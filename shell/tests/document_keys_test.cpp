/*
 * Checks the two steps a key takes on its way to a document. MapDocumentKeyWith turns a Windows
 * virtual key into a key code, an lParam mark and a function-key flag, or performs a script for a
 * Control digit. DocumentKeyEventWith then picks a handler from the file's mode, the edit state
 * and the modeless dialog, and passes it the code with its modifiers. The handlers are fakes that
 * append text lines to one shared log, so a test sets the globals, sends a key and compares the
 * log, which has to be emptied between keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_fakes.h"
#include "document_keys.h"
#include "document_window_fakes.h"
#include "file_record.h"
#include "menu_setup.h"
#include "pending_services.h"
#include "script_catalog.h"
#include "shell_fakes.h"
#include "tb_events.h"
#include "tb_menus.h"

// The menus the key path reads, and the dispatcher it hands a script item to.
MenuHandle MenuTable[kLastTableMenu + 1];
// Logs whether a file came with the command, then menu and item as decimal numbers: item 2 of menu
// 7 without a file reads "DoMenuCommand none 7 2".
void DoMenuCommand(FileRecord* file, int16_t menuId, int16_t item) {
  shellfakes::Calls().push_back(std::string("DoMenuCommand ") + (file ? "file " : "none ") +
                                std::to_string(menuId) + " " + std::to_string(item));
}

namespace {

int gTextRecord;

class DocumentKeys : public ::testing::Test {
 protected:
  // The edit state and dialog pointer are globals that the tests leave set, so they are cleared
  // here. The last test, for one, points ModelessDialog at a local variable of its own.
  void SetUp() override {
    shellfakes::Reset();
    shellfakes::ResetCommandFakes();
    EditActivity = 0;
    EditKind = 0;
    ActiveTextEdit = nullptr;
    ModelessDialog = nullptr;
    file_ = FileRecord{};
  }
  void TearDown() override {
    // MenuTable outlives the fixture, so a menu built by a test is disposed of and its entry
    // cleared, also when the test failed half-way. The null check covers the tests that build
    // none.
    if (MenuTable[kScriptsMenuId]) M_DisposeMenu(MenuTable[kScriptsMenuId]);
    MenuTable[kScriptsMenuId] = nullptr;
  }
  // Sends one key to file_ and returns what it caused. The log is reset first, so each result
  // belongs to one key, and the FocusFileWindow lines are dropped so that the cases list only
  // where the key went.
  std::vector<std::string> Routed(int16_t key, int32_t lParam, bool shift, bool control,
                                  Boolean functionKey = 0) {
    shellfakes::Reset();
    DocumentKeyEventWith(functionKey, key, lParam, &file_, shift, control);
    std::vector<std::string> calls;
    // rfind with position 0 can match only at the start of the string, which makes this a prefix
    // test.
    for (const std::string& c : shellfakes::Calls())
      if (c.rfind("FocusFileWindow", 0) != 0) calls.push_back(c);
    return calls;
  }
  FileRecord file_;
};

// One key before and after the map: vk, inText and control go in, the other fields are the
// expected answer, code, lParam and function-key flag.
struct MapCase {
  const char* name;
  int16_t vk;
  bool inText, control;
  Boolean taken;
  int16_t key;
  int32_t lParam;
  Boolean functionKey;
};

TEST_F(DocumentKeys, VirtualKeysBecomeToolboxKeyCodes) {
  const MapCase cases[] = {
      {"Home scrolls", kVkHome, false, false, 1, 0x73, 7, 0},
      {"End scrolls", kVkEnd, false, false, 1, 0x77, 7, 0},
      {"Home in a text: left arrow", kVkHome, true, false, 1, 0x1C, -1, 0},
      {"Ctrl+Home in a text: up arrow", kVkHome, true, true, 1, 0x1E, -1, 0},
      {"End in a text: right arrow", kVkEnd, true, false, 1, 0x1D, -1, 0},
      {"Ctrl+End in a text: down arrow", kVkEnd, true, true, 1, 0x1F, -1, 0},
      {"Page Up", kVkPrior, false, false, 1, 0x74, 7, 0},
      {"Page Down", kVkNext, false, false, 1, 0x79, 7, 0},
      {"left", kVkLeft, false, false, 1, 0x1C, 7, 0},
      {"right", kVkRight, false, false, 1, 0x1D, 7, 0},
      {"up", kVkUp, false, false, 1, 0x1E, 7, 0},
      {"down", kVkDown, false, false, 1, 0x1F, 7, 0},
      {"Delete", kVkDelete, false, false, 1, 0x7F, 7, 0},
      {"F2", kVkF2, false, false, 1, kVkF2, 7, 1},
      {"F3", kVkF3, true, false, 1, kVkF3, 7, 1},
      {"Tab alone is a character", kVkTab, false, false, 0, kVkTab, 7, 0},
      {"Ctrl+Tab", kVkTab, false, true, 1, kVkTab, 7, 0},
      {"a letter", 'A', false, false, 0, 'A', 7, 0},
  };
  for (const MapCase& c : cases) {
    // The cases need only a null or non-null pointer here, so the address of a plain int will do
    // for a text record.
    ActiveTextEdit = c.inText ? &gTextRecord : nullptr;
    int16_t key = c.vk;
    // 9 is neither of the expected flags, so the check below proves that the map writes the flag
    // even for a key it does not take. In the same way lParam starts at 7: a 7 afterwards means
    // untouched, -1 means the map marked the key.
    Boolean functionKey = 9;
    int32_t lParam = 7;
    EXPECT_EQ(MapDocumentKeyWith(&key, &functionKey, &lParam, c.control), c.taken) << c.name;
    EXPECT_EQ(key, c.key) << c.name;
    EXPECT_EQ(lParam, c.lParam) << c.name;
    EXPECT_EQ(functionKey, c.functionKey) << c.name;
  }
}

// The map answers 0 whether or not a script ran, so only the log tells the cases apart. It also
// shows the order: the item is found first, then the menus are adjusted, then the item's enabled
// state decides. Digit 3 therefore logs AdjustMenus alone, and digit 4, which finds no item, logs
// nothing.
TEST_F(DocumentKeys, ControlDigitPerformsTheScriptOfThatDigitAndIsNotTyped) {
  MenuHandle menu = ML_NewMenu(kScriptsMenuId, reinterpret_cast<const unsigned char*>("\x06Script"));
  MenuTable[kScriptsMenuId] = menu;
  // The third literal is split because E is a hexadecimal digit: written together, \x06E would be
  // read as one character.
  for (const char* text : {"\x0bScriptLoom", "\x05Print", "\x06" "Export", "\x05Tidy."})
    M_AppendMenu(menu, reinterpret_cast<const unsigned char*>(text));
  SetItemCmd(menu, 1, '1');  // the menu's own item never runs as a script
  SetItemCmd(menu, 2, '1');
  SetItemCmd(menu, 3, '2');
  SetItemCmd(menu, 4, '3');
  DisableItem(menu, 4);
  // With one fixed item the search starts at item 2, so '1' runs item 2 although item 1 carries
  // the same command character.
  ScriptsMenuFixedItems = 1;
  struct {
    int16_t digit;
    std::vector<std::string> calls;
  } cases[] = {
      {'1', {"AdjustMenus none 0", "DoMenuCommand none 7 2"}},
      {'2', {"AdjustMenus none 0", "DoMenuCommand none 7 3"}},
      {'3', {"AdjustMenus none 0"}},  // disabled: nothing runs
      {'4', {}},                      // no such script
  };
  for (const auto& c : cases) {
    shellfakes::Reset();
    int16_t key = c.digit;
    Boolean functionKey = 0;
    int32_t lParam = 0;
    EXPECT_FALSE(MapDocumentKeyWith(&key, &functionKey, &lParam, 1)) << c.digit;
    EXPECT_EQ(shellfakes::Calls(), c.calls) << c.digit;
  }
  shellfakes::Reset();
  int16_t key = '1';
  Boolean functionKey = 0;
  int32_t lParam = 0;
  EXPECT_FALSE(MapDocumentKeyWith(&key, &functionKey, &lParam, 0));  // no Control: a digit
  EXPECT_TRUE(shellfakes::Calls().empty());
  // A menu of scripts alone: its first item is a script.
  ScriptsMenuFixedItems = 0;
  shellfakes::Reset();
  key = '1';
  EXPECT_FALSE(MapDocumentKeyWith(&key, &functionKey, &lParam, 1));
  EXPECT_EQ(shellfakes::Calls(), (std::vector<std::string>{"AdjustMenus none 0",
                                                           "DoMenuCommand none 7 1"}));
}

// One key event with the state it meets. An empty calls list means that no handler may be reached.
struct RouteCase {
  const char* name;
  uint8_t mode, editKind, editActivity;
  int16_t key;
  int32_t lParam;
  bool shift, control;
  std::vector<std::string> calls;
};

// The log shows code and modifiers in decimal: 512 is 0x0200, 2048 is 0x0800, and 13595 is 0x351B.
// The two Return cases differ only in bit 24 of lParam, the extended-key flag Windows sets for the
// keypad's Enter. An lParam of -1 is the mark the map leaves for Home and End in a text; with
// Control held it gives 256 instead of 2048.
TEST_F(DocumentKeys, KeyEventsGoToTheViewWithTheProgramsCodesAndModifiers) {
  const RouteCase cases[] = {
      {"a letter in Browse", kBrowseMode, 0, 0, 'a', 0, false, false,
       {"BrowseKeyDown file 97 0"}},
      {"Shift gives 0x0200", kFindMode, 0, 0, 'A', 0, true, false, {"BrowseKeyDown file 65 512"}},
      {"Control gives 0x0800 on the key path", kBrowseMode, 1, 1, 'x', 0, false, true,
       {"BrowseKeyDown file 120 2048"}},
      {"Escape while nothing is edited goes to the status area", kBrowseMode, 0, 0, 0x1B, 0,
       false, false, {"StatusAreaKey file 13595 0"}},
      {"Escape in a field goes to the content as 0x351B", kBrowseMode, 1, 1, 0x1B, 0, false,
       false, {"BrowseKeyDown file 13595 0"}},
      {"keypad Return is Enter", kBrowseMode, 1, 1, 13, 0x011C0001, false, false,
       {"BrowseKeyDown file 3 0"}},
      {"main Return stays Return", kBrowseMode, 1, 1, 13, 0x001C0001, false, false,
       {"BrowseKeyDown file 13 0"}},
      {"line feed is Enter", kBrowseMode, 1, 1, 10, 0, false, false, {"BrowseKeyDown file 3 0"}},
      {"Ctrl+space is a non-breaking space", kBrowseMode, 1, 1, ' ', 0, false, true,
       {"BrowseKeyDown file 202 2048"}},
      {"Home in a text carries the command modifier", kBrowseMode, 1, 1, 0x1C, -1, false, true,
       {"BrowseKeyDown file 28 256"}},
      {"Ctrl+Delete on a container is Escape", kBrowseMode, 1, 2, 0x7F, 0, false, true,
       {"BrowseKeyDown file 27 0"}},
      {"Ctrl+Delete on value-list buttons is Escape", kBrowseMode, 1, 3, 0x7F, 0, false, true,
       {"BrowseKeyDown file 27 0"}},
      {"Ctrl+Delete in a text stays Delete", kBrowseMode, 1, 1, 0x7F, 0, false, true,
       {"BrowseKeyDown file 127 2048"}},
      {"a Windows character is converted", kBrowseMode, 1, 1, 0xE9, 0, false, false,
       {"BrowseKeyDown file 142 0"}},
      {"Layout mode", kLayoutMode, 0, 0, 'q', 0, false, false, {"LayoutKeyDown file 113 0"}},
      {"Preview: the status area", kPreviewMode, 0, 0, 0x1D, 0, false, false,
       {"StatusAreaKey file 29 0"}},
      {"a tab-order number: the status area", kLayoutMode, 3, 1, '5', 0, false, false,
       {"StatusAreaKey file 53 0"}},
      {"a Size palette value: nothing here", kBrowseMode, 4, 1, '5', 0, false, false, {}},
      {"a layout text in Browse goes to Layout mode", kBrowseMode, 2, 1, 'z', 0, false, false,
       {"LayoutKeyDown file 122 0"}},
  };
  for (const RouteCase& c : cases) {
    file_.mode = c.mode;
    EditKind = c.editKind;
    EditActivity = c.editActivity;
    EXPECT_EQ(Routed(c.key, c.lParam, c.shift, c.control), c.calls) << c.name;
  }
}

TEST_F(DocumentKeys, FunctionKeysAndTheTabOrderDialog) {
  file_.mode = kBrowseMode;
  // 8704 is 0x2200: 0x0200 for Shift, as for a character, and 0x2000, which appears here with the
  // function-key flag set.
  EXPECT_EQ(Routed(kVkF2, 0, true, false, 1),
            (std::vector<std::string>{"StatusAreaKey file 113 8704"}));
  int dialog;
  ModelessDialog = &dialog;
  file_.mode = kLayoutMode;
  EXPECT_EQ(Routed('7', 0, false, false), (std::vector<std::string>{"TabOrderKeyDown file 55 0"}));
  shellfakes::Reset();
  // Called directly, since Routed would drop the very line this checks. Using front() also demands
  // that the focus call comes before any handler's.
  DocumentKeyEventWith(0, 'a', 0, &file_, 0, 0);
  EXPECT_EQ(shellfakes::Calls().front(), "FocusFileWindow 4");
}

}  // namespace
