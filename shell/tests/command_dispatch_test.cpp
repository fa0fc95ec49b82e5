#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_globals.h"
#include "command_dispatch.h"
#include "print_opens.h"
#include "command_fakes.h"
#include "library_menus_test_base.h"
#include "file_record.h"
#include "menu_item_map.h"
#include "menu_setup.h"
#include "script_catalog.h"
#include "script_engine.h"
#include "shell_fakes.h"
#include "tb_resources.h"
#include "tb_window_record.h"

namespace {

// The routines a command called, without the focus and cursor bookkeeping.
// (the common steps and questions are checked on their own).
std::vector<std::string> HandlerCalls() {
  const char* skipped[] = {"SetCursorKind",
                           "Focus",
                           "Adjust",
                           "ValueListPopupOpen",
                           "CanModifyLayout",
                           "DefaultFormatStyle",
                           "FormatTargetSelected",
                           "DeactivateFieldEditor",
                           "LeaveLayout"};
  std::vector<std::string> out;
  for (const std::string& call : shellfakes::Calls()) {
    bool skip = false;
    for (const char* prefix : skipped) skip = skip || call.rfind(prefix, 0) == 0;
    if (!skip) out.push_back(call);
  }
  return out;
}

// Every item on, as the enabling rules leave them with a document window in front.
void EnableEveryItem() {
  for (int16_t id = kFirstTableMenu; id <= kLastTableMenu; ++id)
    if (MenuHandle m = MenuTable[id])
      for (int16_t item = 1; item <= CountMItems(m); ++item) EnableItem(m, item);
}

class Dispatch : public LibraryMenusTest {
 protected:
  void SetUp() override {
    LibraryMenusTest::SetUp();
    file = FileRecord{};
    file.mode = kBrowseMode;
    window = WindowRecord{};
    window.kind = kWindowKindDocument;
    window.refCon = reinterpret_cast<intptr_t>(&file);
    shellfakes::FrontWindow = &window;
    EnableEveryItem();
  }
  std::vector<std::string> Run(uint16_t command) {
    shellfakes::Reset();
    HandleCommandId(command);
    return HandlerCalls();
  }
  FileRecord file;
  WindowRecord window;
};

struct AcceleratorCase {
  const char* keys;
  uint16_t runtimeCommand;  // as the resource library's table holds it
  std::vector<std::string> calls;
};

// Every accelerator of the Browse and in-place tables, by the menu text it names.
TEST_F(Dispatch, EveryAcceleratorReachesItsHandler) {
  const AcceleratorCase cases[] = {
      {"Ctrl+P Print", 0x204, {"PrintDialog file 1", "PrintJob file 1", "DisposePrintJobRecord"}},
      {"Ctrl+Q Exit", 0x209, {"CloseAllWindowsAndQuit"}},
      {"Ctrl+Z Undo", 0x301, {"PerformUndo file"}},
      {"Ctrl+X Cut", 0x303, {"CutCommand file 0"}},
      {"Ctrl+C Copy", 0x304, {"CopyCommand file 0"}},
      {"Ctrl+V Paste", 0x305, {"PasteCommand file 0"}},
      {"Ctrl+A Select All", 0x309, {"SelectAllContents file 0"}},
      {"Ctrl+Shift+A Select All variant", 0x310, {"SelectAllContents file 1"}},
      {"Ctrl+Shift+C Copy variant", 0x311, {"CopyCommand file 1"}},
      {"Ctrl+Shift+V Paste variant", 0x312, {"PasteCommand file 1"}},
      {"Ctrl+I From Index", 0xA01, {"PasteSpecialCommand file 1"}},
      {"Ctrl+' From Last Record", 0xA02, {"PasteSpecialCommand file 2"}},
      {"Ctrl+- Current Date", 0xA04, {"PasteSpecialCommand file 4"}},
      {"Ctrl+; Current Time", 0xA05, {"PasteSpecialCommand file 5"}},
      {"Ctrl+Shift+N Current User Name", 0xA06, {"PasteSpecialCommand file 6"}},
      {"Ctrl+Shift+Y Correct Word", 0xC05, {"SpellingMenuCommand file 5"}},
      {"Ctrl+B Browse", 0x401, {"SetWindowMode file 0"}},
      {"Ctrl+F Find",
       0x402,
       {"ClearFindRequests file", "SetWindowMode file 1", "EnterFindField file"}},
      {"Ctrl+U Preview", 0x403, {"SetWindowMode file 3"}},
      {"Ctrl+N New Record", 0x405, {"NewRecordCommand file 1 0"}},
      {"Ctrl+D Duplicate Record", 0x406, {"NewRecordCommand file 0 1"}},
      {"Ctrl+E Delete Record", 0x407, {"DeleteRecordCommand file 1 0"}},
      {"Ctrl+S Sort", 0x40A, {"SortCommand file"}},
      {"Ctrl+= Replace", 0x40B, {"ReplaceCommand file"}},
      {"Ctrl+Shift+E Delete Record without confirmation", 0x40F, {"DeleteRecordCommand file 0 0"}},
      {"Ctrl+J Find All", 0x501, {"SetWindowMode file 0", "FindAllCommand file"}},
      {"Ctrl+R Modify Last Find", 0x503, {"SetWindowMode file 1", "EnterFindField file"}},
      {"Ctrl+M Omit", 0x506, {"OmitCommand file 0"}},
      {"Ctrl+Shift+M Omit Multiple", 0x507, {"OmitCommand file 1"}},
      {"Ctrl+Shift+P Plain Text",
       0xE01,
       {"SetDefaultFormatStyle file 0", "ApplyFormatCommand file 15 0"}},
      {"Ctrl+Shift+B Bold",
       0xE02,
       {"SetDefaultFormatStyle file 256", "ApplyFormatCommand file 15 256"}},
      {"Ctrl+Shift+I Italic",
       0xE03,
       {"SetDefaultFormatStyle file 512", "ApplyFormatCommand file 15 512"}},
      {"Ctrl+Shift+U Underline",
       0xE04,
       {"SetDefaultFormatStyle file 1024", "ApplyFormatCommand file 15 1024"}},
      {"Ctrl+[ Left", 0xF01, {"FormatMenuCommand file 15 1"}},
      {"Ctrl+\\ Center", 0xF02, {"FormatMenuCommand file 15 2"}},
      {"Ctrl+] Right", 0xF03, {"FormatMenuCommand file 15 3"}},
      {"Shift+F4 Tile", 0x801, {"ArrangeDocumentWindows 1"}},
      {"Shift+F5 Cascade", 0x802, {"ArrangeDocumentWindows 2"}},
      {"Ctrl+Shift+Z zoom", 0x901, {"ToggleActiveChildZoom"}},
      {"Ctrl+Shift+S status area", 0x902, {"ShowStatusAreaCommand file"}},
      {"Shift+Page Down next", 0x903, {"StepBook file 1"}},
      {"Shift+Page Up previous", 0x905, {"StepBook file 0"}},
      {"Ctrl+Shift+. size up", 0x90B, {"FormatMenuCommand file 9 11"}},
      {"Ctrl+Shift+, size down", 0x90C, {"FormatMenuCommand file 9 12"}},
      {"Ctrl+. next size", 0x90D, {"FormatMenuCommand file 9 13"}},
      {"Ctrl+, previous size", 0x90E, {"FormatMenuCommand file 9 14"}},
      {"Alt+N Cancel", 0x90F, {"CancelPausedScriptButton file"}},
      {"Alt+O Omit marker", 0x910, {"SetRequestOmit file 1 0"}},
  };
  for (const AcceleratorCase& c : cases) {
    shellfakes::ResetCommandFakes();
    shellfakes::FrontWindow = &window;
    EXPECT_EQ(Run(RuntimeToDispatcherCommand(c.runtimeCommand)), c.calls) << c.keys;
  }
}

TEST_F(Dispatch, FontMenuCommands) {
  EXPECT_EQ(Run(0x8005), (std::vector<std::string>{"FormatMenuCommand file 11 5"}));
  // The last item opens the font dialog, never a font.
  EXPECT_EQ(Run(0x8FFF), (std::vector<std::string>{"PushHelpContext 62208", "PopHelpContext"}));
}

TEST_F(Dispatch, ViewAsFormAndListSetTheListOption) {
  EXPECT_EQ(Run(0x509), (std::vector<std::string>{"SetLayoutViewOption file 9 0 0"}));
  EXPECT_EQ(Run(0x50A), (std::vector<std::string>{"SetLayoutViewOption file 9 0 1"}));
}

TEST_F(Dispatch, TheTextRulerTogglesOrIsChosenByAStep) {
  const std::vector<std::string> redrawn = {"MarkRulersDirty file"};
  struct {
    bool step;
    uint32_t options;
    std::string change;
  } cases[] = {
      {false, 0, "SetLayoutViewOption file 12 1 0"},
      {true, 0, "SetLayoutViewOption file 12 1 0"},
      {true, 0x80 | 0x400, "SetLayoutViewOption file 12 0 1"},
      {true, 0x80, "SetLayoutViewOption file 12 0 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    shellfakes::Reset();
    // A step performs the command as the dispatcher of steps does, the menu item itself.
    ScriptEngine.running = c.step;
    ScriptEngine.currentStep.options = c.options;
    if (c.step)
      DoMenuCommand(&file, 6, 10);
    else
      HandleCommandId(0x60A);
    ScriptEngine.running = 0;
    ScriptEngine.currentStep.options = 0;
    EXPECT_EQ(HandlerCalls(), (std::vector<std::string>{redrawn[0], c.change, redrawn[0]}));
  }
}

TEST_F(Dispatch, TheScriptsMenusFirstItemIsAScriptUnlessTheMenuHasItsOwnItems) {
  EXPECT_EQ(Run(0x701), (std::vector<std::string>{"PerformScriptOfMenuItem file 1"}));
  // Led by ScriptLoom: item 1 opens it once field editing ended.
  ScriptsMenuFixedItems = 2;
  const std::vector<std::string> calls = Run(0x701);
  ScriptsMenuFixedItems = 0;
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "DefineScriptsDialog file");
}

TEST_F(Dispatch, DisabledItemsDoNothing) {
  // No window: the Mode menu is off, so Ctrl+U does nothing; Exit still works.
  shellfakes::FrontWindow = nullptr;
  EXPECT_TRUE(Run(0x404).empty());
  EXPECT_EQ(Run(0x211), (std::vector<std::string>{"CloseAllWindowsAndQuit"}));
  // One disabled item: the menus are adjusted first, then the item is tested.
  shellfakes::FrontWindow = &window;
  DisableItem(MenuTable[4], 4);
  EXPECT_TRUE(Run(0x404).empty());
  EnableItem(MenuTable[4], 4);
  EXPECT_EQ(Run(0x404), (std::vector<std::string>{"SetWindowMode file 3"}));
  // A number no menu holds.
  EXPECT_TRUE(Run(0x0A0F).empty());
}

TEST_F(Dispatch, FileCommandsEndEditingFirst) {
  shellfakes::Reset();
  HandleCommandId(0x211);
  const std::vector<std::string>& calls = shellfakes::Calls();
  auto at = [&](const char* name) {
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].rfind(name, 0) == 0) return int(i);
    return -1;
  };
  ASSERT_GE(at("DeactivateFieldEditor file 1"), 0);
  EXPECT_LT(at("DeactivateFieldEditor file 1"), at("LeaveLayout file"));
  EXPECT_LT(at("LeaveLayout file"), at("CloseAllWindowsAndQuit"));
  // A refusal to end editing stops the command.
  shellfakes::SetAnswer("DeactivateFieldEditor", 0);
  EXPECT_TRUE(Run(0x211).empty());
}

TEST_F(Dispatch, TheAccessPrivilegesItemsEndEditingAndLeaveLayoutFirst) {
  for (int16_t item = 1; item <= 3; ++item) {
    shellfakes::Reset();
    DoMenuCommand(&file, 22, item);
    const std::vector<std::string>& calls = shellfakes::Calls();
    auto at = [&](const std::string& name) {
      for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].rfind(name, 0) == 0) return int(i);
      return -1;
    };
    const std::string handler = "AccessPrivilegesMenuCommand file " + std::to_string(item);
    ASSERT_GE(at("DeactivateFieldEditor file 1"), 0) << item;
    EXPECT_LT(at("DeactivateFieldEditor file 1"), at("LeaveLayout file")) << item;
    EXPECT_LT(at("LeaveLayout file"), at(handler)) << item;
    EXPECT_EQ(HandlerCalls(), (std::vector<std::string>{handler})) << item;
  }
  // A refusal to end editing stops the command.
  shellfakes::Reset();
  shellfakes::SetAnswer("DeactivateFieldEditor", 0);
  DoMenuCommand(&file, 22, 1);
  EXPECT_TRUE(HandlerCalls().empty());
}

TEST_F(Dispatch, LayoutModesMenusEndEditingWithoutCommitAndReachTheirHandler) {
  file.mode = kLayoutMode;
  struct {
    int16_t menu, item;
    std::vector<std::string> calls;
  } cases[] = {
      {23, 1, {"SetWindowMode file 0"}},
      {23, 3, {"SetWindowMode file 2"}},
      {23, 4, {"SetWindowMode file 3"}},
      {23, 6, {"LayoutMenuCommand file 23 6"}},
      {24, 1, {"LayoutMenuCommand file 24 1"}},
      {25, 10, {"LayoutMenuCommand file 25 10"}},
      {26, 12, {"LayoutMenuCommand file 26 12"}},
      {27, 2, {"LayoutMenuCommand file 27 2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.menu) + " " + std::to_string(c.item));
    shellfakes::Reset();
    DoMenuCommand(&file, c.menu, c.item);
    const std::vector<std::string>& calls = shellfakes::Calls();
    ASSERT_FALSE(calls.empty());
    int first = -1;
    for (size_t i = 0; i < calls.size() && first < 0; ++i)
      if (calls[i].rfind("DeactivateFieldEditor", 0) == 0) first = int(i);
    ASSERT_GE(first, 0);
    EXPECT_EQ(calls[size_t(first)], "DeactivateFieldEditor file 0");
    EXPECT_EQ(HandlerCalls(), c.calls);
  }
  // A refusal to end editing stops the command; the Format menu needs a layout that may
  // change, the others do not.
  shellfakes::Reset();
  shellfakes::SetAnswer("DeactivateFieldEditor", 0);
  DoMenuCommand(&file, 24, 1);
  EXPECT_TRUE(HandlerCalls().empty());
  shellfakes::Reset();
  shellfakes::SetAnswer("DeactivateFieldEditor", 1);
  shellfakes::SetAnswer("CanModifyLayout", 0);
  DoMenuCommand(&file, 26, 8);
  EXPECT_TRUE(HandlerCalls().empty());
  DoMenuCommand(&file, 25, 1);
  EXPECT_EQ(HandlerCalls(), (std::vector<std::string>{"LayoutMenuCommand file 25 1"}));
  shellfakes::SetAnswer("CanModifyLayout", 1);
}

// The layouts submenu of the Layout-mode Mode menu (100) reaches the layout menus' handler;
// other menus outside the bar's reach nothing.
TEST_F(Dispatch, TheLayoutsSubmenuReachesTheLayoutMenusHandler) {
  file.mode = kLayoutMode;
  shellfakes::Reset();
  DoMenuCommand(&file, 100, 3);
  EXPECT_EQ(HandlerCalls(), (std::vector<std::string>{"LayoutMenuCommand file 100 3"}));
  shellfakes::Reset();
  DoMenuCommand(&file, 101, 3);
  DoMenuCommand(&file, 37, 1);
  EXPECT_TRUE(HandlerCalls().empty());
}

TEST_F(Dispatch, ImportRecordsIsTheFirstImportExportItem) {
  // Field editing ends with a commit first; Export Records is item 4, the other items keep
  // their stand-in.
  EXPECT_EQ(Run(0x1401), (std::vector<std::string>{"ImportRecordsCommand file"}));
  EXPECT_EQ(Run(0x1402), (std::vector<std::string>{"ImportExportCommand file 2"}));
  EXPECT_EQ(Run(0x1404), (std::vector<std::string>{"ExportRecords file"}));
  EXPECT_EQ(Run(0x1403), (std::vector<std::string>{"ImportExportCommand file 3"}));
  shellfakes::Reset();
  HandleCommandId(0x1401);
  const std::vector<std::string>& calls = shellfakes::Calls();
  auto at = [&](const std::string& name) {
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i] == name) return int(i);
    return -1;
  };
  ASSERT_GE(at("DeactivateFieldEditor file 1"), 0);
  EXPECT_LT(at("DeactivateFieldEditor file 1"), at("ImportRecordsCommand file"));
  shellfakes::Reset();
  shellfakes::SetAnswer("DeactivateFieldEditor", 0);
  HandleCommandId(0x1401);
  EXPECT_TRUE(HandlerCalls().empty());
  // Without a document window nothing is imported.
  shellfakes::FrontWindow = nullptr;
  EXPECT_TRUE(Run(0x1401).empty());
}

TEST_F(Dispatch, CloseGoesThroughTheWindow) {
  EXPECT_EQ(Run(0x203), (std::vector<std::string>{"PostCloseToActiveChild"}));
}

TEST_F(Dispatch, WindowListDecidesByTheChild) {
  // The choice names the front window itself: nothing happens.
  EXPECT_TRUE(WindowMenuCommand(5, 0x805));
  // Another child: the frame's default handling activates it.
  shellfakes::OtherChildCommand = 0x806;
  EXPECT_FALSE(WindowMenuCommand(6, 0x806));
  // Field editing refuses to end: stays.
  shellfakes::SetAnswer("DeactivateFieldEditor", 0);
  EXPECT_TRUE(WindowMenuCommand(6, 0x806));
}

TEST_F(Dispatch, ConfirmationsAndScriptSteps) {
  // A running step with option 0x20: no questions, and the mode change pauses.
  ScriptEngine.running = 1;
  ScriptEngine.currentStep.options = 0x20;
  // Steps reach DoMenuCommand directly: while a script runs the menus are off.
  EXPECT_TRUE(Run(0x406).empty());
  auto step = [&](int16_t menu, int16_t item) {
    shellfakes::Reset();
    DoMenuCommand(nullptr, menu, item);
    return HandlerCalls();
  };
  EXPECT_EQ(step(4, 6), (std::vector<std::string>{"NewRecordCommand file 0 0"}));
  // The Import Records step is menu 20 item 1, as the step table maps it.
  EXPECT_EQ(step(20, 1), (std::vector<std::string>{"ImportRecordsCommand file"}));
  // The Export Records step is item 4 of the same menu.
  EXPECT_EQ(step(20, 4), (std::vector<std::string>{"ExportRecords file"}));
  EXPECT_EQ(step(4, 1), (std::vector<std::string>{"SetWindowMode file 0", "PauseScript"}));
  ScriptEngine.running = 0;
  ScriptEngine.currentStep.options = 0;
  EXPECT_EQ(step(4, 6), (std::vector<std::string>{"NewRecordCommand file 1 0"}));
  // A cancelled print dialog inside a script is reported.
  shellfakes::SetAnswer("PrintDialog", 0);
  ScriptEngine.running = 1;
  EXPECT_EQ(step(2, 11), (std::vector<std::string>{"PrintDialog file 1", "ShowErrorAlert 1"}));
}

// Print without the dialog (File item 19) prints the stored options; the print of a
// document handed over for printing (File item 20) the program printer's defaults.
TEST_F(Dispatch, ThePrintCommandsReachThePrintDialogInTheirModes) {
  auto item = [&](int16_t n) {
    shellfakes::Reset();
    DoMenuCommand(nullptr, 2, n);
    return HandlerCalls();
  };
  EXPECT_EQ(item(19), (std::vector<std::string>{"PrintDialog file 3", "PrintJob file 1",
                                                "DisposePrintJobRecord"}));
  EXPECT_EQ(item(20), (std::vector<std::string>{"PrintDialog file 0", "PrintJob file 1",
                                                "DisposePrintJobRecord"}));
  EXPECT_EQ(item(10), (std::vector<std::string>{"PageSetupDialog file"}));
}

// A print open's command reaches the print although the File menu has no item for it; the
// close the start-up asked for is posted by the last print command, once it has printed.
TEST_F(Dispatch, APrintOpensCommandPrintsAndTheLastOnePostsTheClose) {
  const std::vector<std::string> printed = {"PrintDialog file 0", "PrintJob file 1",
                                            "DisposePrintJobRecord"};
  std::vector<std::string> closing = printed;
  closing.push_back("PostFrameMessage 16");
  struct Case {
    int16_t pending;
    Boolean quit;
    std::vector<std::string> calls;
    int16_t pendingAfter;
  } cases[] = {
      {1, 1, closing, 0},  // "/p" with one document
      {2, 1, printed, 1},  // another document's print still queued: no close yet
      {1, 0, printed, 0},  // handed over for printing: the program stays
      {0, 0, printed, 0},  // a stray command never goes below zero
  };
  for (const Case& c : cases) {
    PrintOpensPending = c.pending;
    QuitAfterPrintOpens = c.quit;
    EXPECT_EQ(Run(kPrintOpenCommand), c.calls) << c.pending << " " << int(c.quit);
    EXPECT_EQ(PrintOpensPending, c.pendingAfter);
  }
  // The second of two queued commands closes.
  PrintOpensPending = 1;
  QuitAfterPrintOpens = 1;
  EXPECT_EQ(Run(kPrintOpenCommand), closing);
  EXPECT_FALSE(QuitAfterPrintOpens);
}

TEST_F(Dispatch, SingleUserSwitchesFromTheMenuAndTakesTheStepsState) {
  auto step = [&](uint32_t options) {
    shellfakes::Reset();
    ScriptEngine.running = options != 0;
    ScriptEngine.currentStep.options = options;
    DoMenuCommand(nullptr, 2, 8);
    ScriptEngine.running = 0;
    ScriptEngine.currentStep.options = 0;
    return HandlerCalls();
  };
  EXPECT_EQ(step(0), (std::vector<std::string>{"SetFileSingleUser file 1 0"})) << "the menu switches over";
  EXPECT_EQ(step(0x20000 | 0x80000), (std::vector<std::string>{"SetFileSingleUser file 0 0"}))
      << "Set Multi-User On";
  EXPECT_EQ(step(0x20000), (std::vector<std::string>{"SetFileSingleUser file 0 1"})) << "Set Multi-User Off";
}

TEST_F(Dispatch, SplitsCommandIds) {
  const struct {
    uint16_t id;
    int16_t menu, item;
  } cases[] = {{0x204, 2, 4},   {0x8005, 11, 5}, {0x8FFF, 11, 0xFFF},
               {0x2401, 36, 1}, {0x911, 9, 17},  {0x805, 8, 5}};
  for (const auto& c : cases) {
    int16_t menu = 0, item = 0;
    SplitCommandId(c.id, &menu, &item);
    EXPECT_EQ(menu, c.menu) << c.id;
    EXPECT_EQ(item, c.item) << c.id;
  }
}

}  // namespace
