#include <gtest/gtest.h>

#include <ios>
#include <string>
#include <vector>

#include "app_globals.h"
#include "command_fakes.h"
#include "frame_work.h"
#include "pending_services.h"
#include "script_engine.h"
#include "shell_fakes.h"

namespace {

class FrameWork : public ::testing::Test {
 protected:
  void SetUp() override {
    shellfakes::Reset();
    shellfakes::ResetCommandFakes();
    WindowProcDepth = 0;
    PendingChanges = 0;
    IgnoreNextCommand = 0;
    HelpJustShown = 0;
  }
  void TearDown() override { WindowProcDepth = 0; }
};

// The timer's message as the frame procedure handles it: one level of depth for itself.
void TimerMessage() {
  WindowProcDepthGuard depth;
  FrameTimerTick();
}

TEST_F(FrameWork, TimerAtTopLevelRunsTheIdleWork) {
  TimerMessage();
  EXPECT_EQ(shellfakes::Calls(),
            (std::vector<std::string>{"NetworkPoll 0", "FlushPendingInvalidRegions", "IdlePass"}));
  EXPECT_EQ(WindowProcDepth, 0);
}

TEST_F(FrameWork, TimerInsideAnotherMessageOnlyPolls) {
  {
    WindowProcDepthGuard documentMessage;  // a nested loop inside a document message
    TimerMessage();
    EXPECT_EQ(WindowProcDepth, 1);
  }
  EXPECT_EQ(shellfakes::Calls(), (std::vector<std::string>{"NetworkPoll 0"}));
  EXPECT_EQ(WindowProcDepth, 0);
}

TEST_F(FrameWork, TimerNeedsStackToPollAndSkipsRegionsWhileAScriptRuns) {
  shellfakes::StackLeft = 0x1000;  // not above the need
  ScriptEngine.running = 1;
  TimerMessage();
  EXPECT_EQ(shellfakes::Calls(), (std::vector<std::string>{"IdlePass"}));
}

TEST_F(FrameWork, CommandsPostTheAfterCommandMessageFirst) {
  WindowRecord* none = nullptr;
  shellfakes::FrontWindow = none;
  const FrameHelpFacts plain{};
  EXPECT_EQ(FrameCommand(kStatusAreaKeyCommand, plain), CommandRoute::kHandled);
  EXPECT_EQ(shellfakes::Calls(),
            (std::vector<std::string>{"PostFrameMessage 1028", "StatusAreaKey none 77 256"}));
  // System commands get the default handling.
  shellfakes::Reset();
  EXPECT_EQ(FrameCommand(0xF060, plain), CommandRoute::kDefault);
  EXPECT_EQ(shellfakes::Calls(), (std::vector<std::string>{"PostFrameMessage 1028"}));
  // The ignore flag swallows one command.
  IgnoreNextCommand = 1;
  shellfakes::Reset();
  EXPECT_EQ(FrameCommand(kStatusAreaKeyCommand, plain), CommandRoute::kIgnored);
  EXPECT_FALSE(IgnoreNextCommand);
  EXPECT_EQ(shellfakes::Calls(), (std::vector<std::string>{"PostFrameMessage 1028"}));
}

TEST_F(FrameWork, PendingChangesAppliedOnce) {
  PendingChanges = kIntlSettingsChanged;
  ApplyPendingChanges();
  EXPECT_EQ(PendingChanges, 0);
  EXPECT_EQ(shellfakes::Calls(), (std::vector<std::string>{"ReloadSystemFormats"}));
  shellfakes::Reset();
  ApplyPendingChanges();
  EXPECT_TRUE(shellfakes::Calls().empty());
}

// Commands in the help states: what the frame does, which flags are left behind and
// whether the dispatcher saw the command.
TEST_F(FrameWork, CommandsInTheHelpStates) {
  struct Case {
    FrameHelpFacts facts;
    Boolean ignore, modeless, shownBefore;
    CommandRoute route;
    Boolean shownAfter;
    bool dispatched;
  } cases[] = {
      //  help f1  script  ign mdl shown  route                               shown  ran
      {{0, 0, 0}, 0, 0, 0, CommandRoute::kHandled, 0, true},
      {{1, 0, 0}, 0, 0, 0, CommandRoute::kHelpForCommand, 0, false},
      {{1, 1, 0}, 0, 0, 0, CommandRoute::kHelpForCommand, 0, false},  // help mode first
      {{1, 0, 0}, 1, 0, 0, CommandRoute::kIgnored, 0, false},         // the ignore flag before all
      {{0, 1, 0}, 0, 0, 0, CommandRoute::kHelpForHighlighted, 1, false},
      {{0, 1, 1}, 0, 0, 0, CommandRoute::kF1StateEnded, 0, false},  // F1 was pressed, not the command
      {{0, 0, 0}, 0, 1, 0, CommandRoute::kNothing, 0, false},
      {{0, 0, 0}, 0, 0, 1, CommandRoute::kNothing, 1, false},
      {{0, 0, 1}, 0, 0, 0, CommandRoute::kHandled, 0, true},  // a script alone does not stop it
  };
  int row = 0;
  void* dialog = reinterpret_cast<void*>(0x10);
  for (const Case& c : cases) {
    shellfakes::Reset();
    IgnoreNextCommand = c.ignore;
    HelpJustShown = c.shownBefore;
    ModelessDialog = c.modeless ? dialog : nullptr;
    EXPECT_EQ(FrameCommand(0x20B, c.facts), c.route) << "row " << row;  // File > Print
    EXPECT_FALSE(IgnoreNextCommand) << "row " << row;
    EXPECT_EQ(HelpJustShown, c.shownAfter) << "row " << row;
    const std::vector<std::string> calls = shellfakes::Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "PostFrameMessage 1028") << "row " << row;
    EXPECT_EQ(calls.size() > 1, c.dispatched) << "row " << row;
    ++row;
  }
  ModelessDialog = nullptr;
}

TEST_F(FrameWork, SystemCommandsInTheHelpStates) {
  struct Case {
    uint16_t command;
    FrameHelpFacts facts;
    Boolean ignore;
    SystemCommandRoute route;
  } cases[] = {
      {0xF060, {0, 0, 0}, 0, SystemCommandRoute::kDefault},
      {0xF060, {0, 0, 0}, 1, SystemCommandRoute::kIgnored},
      {0xF060, {1, 0, 0}, 1, SystemCommandRoute::kIgnored},
      {0xF000, {1, 0, 0}, 0, SystemCommandRoute::kEndHelpMode},  // size
      {0xF012, {1, 0, 0}, 0, SystemCommandRoute::kEndHelpMode},  // move by the caption
      {0xF020, {1, 0, 0}, 0, SystemCommandRoute::kEndHelpMode},
      {0xF030, {1, 0, 0}, 0, SystemCommandRoute::kEndHelpMode},
      {0xF060, {1, 0, 0}, 0, SystemCommandRoute::kEndHelpMode},
      {0xF120, {1, 0, 0}, 0, SystemCommandRoute::kEndHelpMode},
      {0xF040, {1, 0, 0}, 0, SystemCommandRoute::kDefault},  // next window: its own
      {0xF100, {1, 0, 0}, 0, SystemCommandRoute::kDefault},  // the menu key
      {0xF060, {0, 1, 0}, 0, SystemCommandRoute::kF1StateEnded},
      {0xF060, {0, 1, 1}, 0, SystemCommandRoute::kF1StateEnded},
  };
  int row = 0;
  for (const Case& c : cases) {
    IgnoreNextCommand = c.ignore;
    EXPECT_EQ(RouteSystemCommand(c.command, c.facts), c.route) << "row " << row;
    EXPECT_FALSE(IgnoreNextCommand) << "row " << row++;
  }
}

TEST(FrameRules, HitCodesAndOwnSystemCommands) {
  // HTCLIENT 1, HTCAPTION 2, HTSYSMENU 3, HTSIZE 4, HTMENU 5, HTHSCROLL 6, HTVSCROLL 7,
  // HTMINBUTTON 8 ... HTBOTTOMRIGHT 17, HTBORDER 18, HTCLOSE 20, HTHELP 21.
  const bool client[] = {true, true, false, true, false, true, true, true, false, false, false, false,
                         false, false, false, false, false, false, true, true, true, true};
  for (int16_t code = 0; code <= 21; ++code)
    EXPECT_EQ(bool(IsClientHitCode(code)), client[code]) << code;
  EXPECT_TRUE(IsClientHitCode(-2));  // HTTRANSPARENT
  for (uint16_t own : {0xF000, 0xF010, 0xF012, 0xF020, 0xF030, 0xF060, 0xF120})
    EXPECT_FALSE(IsOwnSystemCommand(own)) << std::hex << own;
  for (uint16_t other : {0xF040, 0xF050, 0xF080, 0xF090, 0xF100, 0xF130, 0xF140})
    EXPECT_TRUE(IsOwnSystemCommand(other)) << std::hex << other;
}

// WM_MENUSELECT as recorded for F1: from a start of 0x20B (File > Print).
TEST(FrameRules, MenuHighlightingForF1) {
  struct Case {
    MenuSelection selection;
    int32_t want;
  } cases[] = {
      {{0x310, 0x0000, 1, 0, 0}, 0x310},            // an item
      {{0x310, 0x0080, 1, 0, 0}, 0x310},            // a disabled (MF_DISABLED) one as well
      {{0, 0xFFFF, 0, 0, 0}, 0x20B},                // the menu closed: kept
      {{11, 0x0010, 1, 0, 0}, 0x20B},               // the Font menu's entry: kept
      {{0x310, 0x0000, 0, 0, 0}, kNoMenuItem},      // no menu
      {{2, 0x0010, 1, 0, 0}, kNoMenuItem},          // a pop-up entry
      {{0x310, 0x0000, 1, 1, 0}, kNoMenuItem},      // a program pop-up is tracked
      {{0xF060, 0x2000, 1, 0, 0}, kSystemMenuItem}, // the system menu
      {{0, 0x0010, 1, 0, 1}, kSystemMenuItem},      // a maximised document's system menu
  };
  int row = 0;
  for (const Case& c : cases) {
    HighlightedMenuItem = 0x20B;
    RecordMenuSelection(c.selection);
    EXPECT_EQ(HighlightedMenuItem, c.want) << "row " << row++;
  }
  HighlightedMenuItem = kNoMenuItem;
}

// The F1 question from the hook: a highlighted item is posted back and the answer is 0,
// so the hook closes the menu; with nothing highlighted the frame accepts.
TEST(FrameRules, TheF1Question) {
  struct Case {
    int32_t highlighted;
    PostCommandAnswer want;
  } cases[] = {
      {kNoMenuItem, {0, 0, 1}},
      {kSystemMenuItem, {0x112, 0, 0}},
      {0x20B, {0x111, 0x20B, 0}},
      {0xB003, {0x111, 0xB003, 0}},  // a font
  };
  for (const Case& c : cases) {
    HighlightedMenuItem = c.highlighted;
    const PostCommandAnswer a = AnswerPostCommandQuestion();
    EXPECT_EQ(a.post, c.want.post) << c.highlighted;
    EXPECT_EQ(a.wParam, c.want.wParam) << c.highlighted;
    EXPECT_EQ(a.result, c.want.result) << c.highlighted;
  }
  HighlightedMenuItem = kNoMenuItem;
}

TEST(FrameRules, HelpRequests) {
  struct Case {
    int32_t highlighted;
    uintptr_t wParam;
    Boolean script;
    HelpRequestRoute route;
    Boolean ignore, shown;
  } cases[] = {
      {kNoMenuItem, 0, 0, HelpRequestRoute::kNothing, 0, 0},
      {kSystemMenuItem, 1, 0, HelpRequestRoute::kNothing, 0, 0},
      {0x20B, 0, 0, HelpRequestRoute::kDialogContext, 0, 1},
      {0x20B, 1, 0, HelpRequestRoute::kMenuItem, 0, 1},
      {0x20B, 1, 1, HelpRequestRoute::kIgnoreCommand, 1, 0},  // while a script runs
      {0x20B, 0, 1, HelpRequestRoute::kIgnoreCommand, 1, 0},
  };
  int row = 0;
  for (const Case& c : cases) {
    HighlightedMenuItem = c.highlighted;
    IgnoreNextCommand = 0;
    HelpJustShown = 0;
    EXPECT_EQ(RouteHelpRequest(c.wParam, c.script), c.route) << "row " << row;
    EXPECT_EQ(IgnoreNextCommand, c.ignore) << "row " << row;
    EXPECT_EQ(HelpJustShown, c.shown) << "row " << row++;
  }
  HighlightedMenuItem = kNoMenuItem;
  IgnoreNextCommand = 0;
  HelpJustShown = 0;
}

TEST(FrameRules, PressesOnTheFrame) {
  struct Case {
    Boolean down;
    int16_t hit;
    Boolean help, modeless;
    FramePressRoute route;
  } cases[] = {
      {1, 2, 1, 0, FramePressRoute::kEndHelpMode},   // caption
      {1, 4, 1, 0, FramePressRoute::kEndHelpMode},   // size box
      {1, 9, 1, 0, FramePressRoute::kEndHelpMode},   // maximise box
      {1, 17, 1, 0, FramePressRoute::kEndHelpMode},  // bottom-right border
      {0, 2, 1, 0, FramePressRoute::kDefault},       // a double-click does not end it
      {1, 5, 1, 0, FramePressRoute::kDefault},       // the menu bar in help mode
      {1, 2, 0, 0, FramePressRoute::kDefault},
      {1, 5, 0, 1, FramePressRoute::kIgnored},       // menu bar under a modeless dialog
      {0, 3, 0, 1, FramePressRoute::kIgnored},       // system-menu box, double-click too
      {1, 2, 0, 1, FramePressRoute::kDefault},
      {1, 2, 1, 1, FramePressRoute::kEndHelpMode},
  };
  int row = 0;
  for (const Case& c : cases) EXPECT_EQ(RouteFramePress(c.down, c.hit, c.help, c.modeless), c.route) << row++;
  EXPECT_EQ(RouteFrameCursor(1, 1), FrameCursorRoute::kHelpCursor);
  EXPECT_EQ(RouteFrameCursor(0, 1), FrameCursorRoute::kScriptCursor);
  EXPECT_EQ(RouteFrameCursor(0, 0), FrameCursorRoute::kDefault);
}

TEST(FrameRules, SettingsChangesBySection) {
  struct Case {
    const char* section;
    uint8_t work;
  } cases[] = {
      {nullptr, kReloadFontMenu | kReloadIntlSettings | kRelayoutWindows},
      {"", kReloadFontMenu | kReloadIntlSettings},
      {"fonts", kReloadFontMenu},
      {"FontSubstitutes", kReloadFontMenu},
      {"intl", kReloadIntlSettings},
      {"Intl", kReloadIntlSettings},
      {"int", 0},  // shorter than four letters
      {"windows", 0},
      {"FON", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(WinIniChangeWork(c.section), c.work) << (c.section ? c.section : "nil");
}

}  // namespace

namespace {

bool CalledWithPrefix(const std::string& prefix) {
  for (const std::string& call : shellfakes::Calls())
    if (call.rfind(prefix, 0) == 0) return true;
  return false;
}

TEST_F(FrameWork, MenusAreAdjustedAfterAResizeExceptWhileTheGuestsAreAwaited) {
  WaitingForGuests = 1;
  AdjustAllMenusPosted();
  EXPECT_FALSE(CalledWithPrefix("AdjustFileMenuItems"));
  WaitingForGuests = 0;
  AdjustAllMenusPosted();
  EXPECT_TRUE(CalledWithPrefix("AdjustFileMenuItems"));
}

TEST_F(FrameWork, ClipboardMessagesGoToTheScrap) {
  const struct {
    uint32_t message;
    ClipboardRoute route;
  } cases[] = {
      {0x305, ClipboardRoute::kRender},       {0x306, ClipboardRoute::kRenderAll},
      {0x307, ClipboardRoute::kScrapNotice},  {0x308, ClipboardRoute::kScrapNotice},
      {0x30D, ClipboardRoute::kScrapNotice},  {0x30E, ClipboardRoute::kNone},
      {0x304, ClipboardRoute::kNone},         {0x111, ClipboardRoute::kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(RouteClipboardMessage(c.message), c.route) << std::hex << c.message;
}

}  // namespace
