/*
 * Checks the decisions behind the document window's behaviour without creating real windows:
 * whether a system command is refused, what an activation notice leads to, how a hit test is
 * routed, and which window record counts as front. The rules read globals such as ScriptEngine,
 * ModelessDialog, EditActivity and LastOutsidePressTick, and ask the faked DeactivateFieldEditor
 * whether an edit can be ended. The tests set these, call a rule and compare its answer. The
 * activation rule also keeps a countdown between calls, so there the order of calls matters.
 */
#include <gtest/gtest.h>

#include "command_fakes.h"
#include "document_tables.h"
#include "document_window_rules.h"
#include "file_record.h"
#include "pending_services.h"
#include "script_engine.h"
#include "shell_fakes.h"
#include "tb_window_record.h"
#include "tb_windows.h"
#include "window_search.h"

namespace {

class DocumentWindowRules : public ::testing::Test {
 protected:
  void SetUp() override {
    shellfakes::Reset();
    shellfakes::ResetCommandFakes();
    ScriptEngine.running = 0;
    ModelessDialog = nullptr;
    EditActivity = 0;
    ClickIgnoreCount = 0;
    OpenWindowCount = 2;
    // Ties window_ to file_, so that a rule given the window can find its file. other_ gets no
    // file.
    window_.refCon = reinterpret_cast<intptr_t>(&file_);
  }
  FileRecord file_{};
  WindowRecord window_{};
  WindowRecord other_{};
};

// Switching needs a second window and minimising does not: with a count of 1 next is refused and
// minimise allowed. Close passes even with everything set against it, as this rule does not decide
// about closing.
TEST_F(DocumentWindowRules, SystemCommandsThatSwitchOrMinimiseNeedAQuietProgram) {
  int dialog;
  struct {
    const char* name;
    uint16_t command;
    int16_t windows;
    Boolean running, paused, modeless, commits;
    Boolean refused;
  } cases[] = {
      {"next window", kScNextWindow, 2, 0, 0, 0, 1, 0},
      {"previous window", kScPrevWindow, 2, 0, 0, 0, 1, 0},
      {"next with one window", kScNextWindow, 1, 0, 0, 0, 1, 1},
      {"previous while a script runs", kScPrevWindow, 2, 1, 0, 0, 1, 1},
      {"next while a script is paused", kScNextWindow, 2, 0, 1, 0, 1, 1},
      {"next with a modeless dialog", kScNextWindow, 2, 0, 0, 1, 1, 1},
      {"minimise with a modeless dialog", kScMinimize, 2, 0, 0, 1, 1, 1},
      {"minimise with one window", kScMinimize, 1, 0, 0, 0, 1, 0},
      {"minimise when the field refuses", kScMinimize, 1, 0, 0, 0, 0, 1},
      {"next when the field refuses", kScNextWindow, 2, 0, 0, 0, 0, 1},
      {"close is never refused here", kScClose, 1, 1, 1, 1, 0, 0},
  };
  for (const auto& c : cases) {
    OpenWindowCount = c.windows;
    ScriptEngine.running = c.running;
    ScriptEngine.paused = c.paused;
    shellfakes::SetAnswer("DeactivateFieldEditor", c.commits);
    ModelessDialog = c.modeless ? &dialog : nullptr;
    EXPECT_EQ(SystemCommandRefused(&file_, c.command), c.refused) << c.name;
  }
}

// The first argument is the window taking the notice, the second the one losing activation. The
// refusal sets the count to 3 and each later notice lowers it. The first of them, at the window
// that gained, asks for the loser to be activated again; the two which that brings are merely
// swallowed, and the count is back at 0.
TEST_F(DocumentWindowRules, ARefusedActivationIgnoresThreeNotices) {
  EditActivity = 5;  // a layout's object in place
  shellfakes::SetAnswer("DeactivateFieldEditor", 0);
  EXPECT_EQ(DocumentActivationStep(&window_, &window_), ActivationStep::kRefused);
  EXPECT_EQ(ClickIgnoreCount, 3);
  EXPECT_EQ(DocumentActivationStep(&other_, &window_), ActivationStep::kReactivateLoser);
  EXPECT_EQ(DocumentActivationStep(&other_, &other_), ActivationStep::kIgnored);
  EXPECT_EQ(DocumentActivationStep(&window_, &other_), ActivationStep::kIgnored);
  EXPECT_EQ(ClickIgnoreCount, 0);
  // A text being edited is committed on the way, or the window gaining is not asked.
  EditActivity = 1;
  EXPECT_EQ(DocumentActivationStep(&window_, &window_), ActivationStep::kProceed);
  // The editor still refuses here, but the notice is the gaining window's, so the answer has no
  // effect.
  EditActivity = 2;
  EXPECT_EQ(DocumentActivationStep(&other_, &window_), ActivationStep::kProceed);
  shellfakes::SetAnswer("DeactivateFieldEditor", 1);
  EXPECT_EQ(DocumentActivationStep(&window_, &window_), ActivationStep::kProceed);
}

// The limit is inclusive: a press at 1000 still blocks at 1060 and no longer at 1061. It takes
// both a point outside and the button up.
TEST_F(DocumentWindowRules, PressesOutsideTheFrontWindowWithinSixtyTicksHitNothing) {
  LastOutsidePressTick = 1000;
  struct {
    Boolean outside, leftUp;
    uint32_t now;
    Boolean ignored;
  } cases[] = {{1, 1, 1000, 1}, {1, 1, 1060, 1}, {1, 1, 1061, 0}, {0, 1, 1010, 0},
               {1, 0, 1010, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(OutsidePressIgnored(c.outside, c.leftUp, c.now), c.ignored) << c.now;
  // Unsigned subtraction carries over the wrap: 0x20 minus 0xFFFFFFF0 is 0x30, or 48 ticks, which
  // is within 60.
  LastOutsidePressTick = 0xFFFFFFF0u;  // the tick count wraps
  EXPECT_TRUE(OutsidePressIgnored(1, 1, 0x20));
}

TEST_F(DocumentWindowRules, HitTestingCommitsOnlyForAPressLeavingTheFrontWindow) {
  using R = HitTestRoute;
  // 1000 ticks lie between this and now, so the sixty-tick rule plays no part in the table below.
  LastOutsidePressTick = 0;
  const uint32_t now = 1000;  // long after the last outside press
  // front, self, outside, leftDown, paused, drag, popUp, running, modeless
  struct {
    const char* name;
    HitTestFacts facts;
    HitTestRoute route;
  } cases[] = {
      {"button up: the default code", {1, 1, 0, 0, 0, 0, 0, 0, 0}, R::kDefault},
      {"a press inside the front window", {1, 1, 0, 1, 0, 0, 0, 0, 0}, R::kDefault},
      {"a press leaving the front window", {1, 0, 1, 1, 0, 0, 0, 0, 0}, R::kCommit},
      {"a drag scrolls: its press is left alone", {1, 0, 1, 1, 0, 1, 0, 0, 0}, R::kDefault},
      {"a pop-up menu is tracked", {1, 0, 1, 1, 0, 0, 1, 0, 0}, R::kDefault},
      {"a script runs: no commit, the tick taken", {1, 0, 1, 1, 0, 0, 0, 1, 0}, R::kTakeTick},
      {"a modeless dialog: no commit, the tick taken", {1, 0, 1, 1, 0, 0, 0, 0, 1}, R::kTakeTick},
      {"no front window", {0, 0, 0, 1, 0, 0, 0, 0, 0}, R::kDefault},
      {"a paused script: another window hits nothing", {1, 0, 1, 1, 1, 0, 0, 0, 0}, R::kNowhere},
      {"a paused script: the front window without its minimise box", {1, 1, 0, 0, 1, 0, 0, 0, 0},
       R::kDefaultNoMinimise},
  };
  // The name and the facts stand in the table by position, so a field inserted into HitTestFacts
  // would shift the meaning of every row.
  for (const auto& c : cases) EXPECT_EQ(DocumentHitTestRoute(c.facts, now), c.route) << c.name;
  // Within 60 ticks of the last outside press, with the button up again, outside hits nothing.
  LastOutsidePressTick = now - 30;
  // 30 ticks after the press, a point outside hits nothing while a point inside keeps the default
  // route.
  EXPECT_EQ(DocumentHitTestRoute(HitTestFacts{1, 0, 1, 0, 0, 0, 0, 0, 0}, now), R::kNowhere);
  EXPECT_EQ(DocumentHitTestRoute(HitTestFacts{1, 1, 0, 0, 0, 0, 0, 0, 0}, now), R::kDefault);
}

// Each search skips something different. FrontDocumentWindow wants a visible document,
// FrontNonFloatingWindow stops at the dialog, and FindWindowOfKind, called with 1, also returns a
// hidden window.
TEST(WindowSearch, TheFrontDocumentWindowIsBehindPalettesAndDialogs) {
  WindowRecord hiddenDocument{}, document{}, list{}, palette{}, tool{}, dialog{};
  hiddenDocument.kind = kWindowKindDocument;
  document.kind = kWindowKindDocument;
  document.visible = 1;
  list.kind = kWindowKindList;
  list.visible = 1;
  palette.kind = kWindowKindFloating;
  palette.visible = 1;
  tool.kind = kWindowKindFloatingTool;
  tool.visible = 1;
  dialog.kind = 0;  // an ordinary window (a dialog)
  dialog.visible = 1;
  // Added last is in front: palette, tool, dialog, hidden document, document, list.
  for (WindowRecord* r : {&list, &document, &hiddenDocument, &dialog, &tool, &palette})
    ML_AddWindowRecord(r);
  EXPECT_EQ(ML_FrontWindow(), &palette);
  EXPECT_EQ(FrontDocumentWindow(), &document);
  EXPECT_EQ(FrontNonFloatingWindow(), &dialog);
  EXPECT_EQ(FindWindowOfKind(kWindowKindDocument, 1, ML_FrontWindow()), &hiddenDocument);
  EXPECT_EQ(FirstNonDialogWindow(), &dialog);  // kind 2 and floating kinds are passed over
  ML_RemoveWindowRecord(&dialog);
  // The hidden document is the answer although a visible one lies behind it, so this search does
  // not look at visibility.
  EXPECT_EQ(FirstNonDialogWindow(), &hiddenDocument);
  // The records are locals on a list that outlives the test, so they have to be off it before the
  // function returns.
  for (WindowRecord* r : {&list, &document, &hiddenDocument, &tool, &palette})
    ML_RemoveWindowRecord(r);
  EXPECT_EQ(FrontDocumentWindow(), nullptr);
}

}  // namespace
