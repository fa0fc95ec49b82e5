// Progress operations on a hand-moved clock with fake keys and a recorded dialog
// manager: when the dialog comes, what Escape stops, and what the engine is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "cursor_stack.h"
#include "fakes.h"
#include "progress.h"
#include "script_engine.h"
#include "startup.h"
#include "tb_desktop.h"
#include "test_support.h"
#include "toolkit_fakes.h"

using namespace toolkit_test;

namespace {

// Runs progress operations with a clock, an Escape key and a dialog manager that are all under the
// test's control. An operation begins, is fed idle calls while the clock moves, and ends; the idle
// call decides when the dialog appears and answers false once the work is to stop. What reached
// the dialog manager is read back from the fakes' log. The clock, the key, the script engine flags
// and the start-up flag are shared by all tests, so SetUp or the test itself puts them in a known
// state.
constexpr int16_t kDialogId = 1410;

// Matches a whole line, arguments included, whereas Count matches any line that begins with the
// given text.
bool Logged(const std::string& line) {
  const auto& log = fakes::Log();
  return std::find(log.begin(), log.end(), line) != log.end();
}
int Count(const std::string& prefix) {
  int n = 0;
  for (const std::string& l : fakes::Log()) n += l.rfind(prefix, 0) == 0;
  return n;
}

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fakes::ResetToolkitServices();
    UseFakeClock(5000);
    ResetProgressState();
    InitCursorStack();
    // UserAborted answers false until start-up has finished, so Escape would stop nothing without
    // this.
    StartupFinished = 1;
    SetEscapeKeyForHost(0);
    // Progress dialog: item 2 the bar, 3 Cancel, 4 an empty value text.
    fakes::DialogItemKinds() = {{2, kUserItem}, {3, kButtonItem}, {4, kStaticTextItem}};
  }
  void TearDown() override { SetEscapeKeyForHost(0); }
  // One idle call per tick for n ticks; false when the work was stopped.
  bool Run(ProgressRecord* r, int ticks, int32_t value = 1) {
    // The clock moves before the idle call, so Run(r, 240) makes its last call exactly 240 ticks
    // after the start.
    for (int i = 0; i < ticks; ++i) {
      ++Now();
      if (!ProgressIdle(r, value)) return false;
    }
    return true;
  }
};

TEST_F(ProgressTest, NoDialogWithinTwoHundredFortyTicks) {
  ProgressRecord* r;
  BeginProgress(&r, 1, kDialogId, 0, 100);
  ASSERT_NE(r, nullptr);
  // The wait has to be exceeded, not just reached: at exactly 240 ticks there is still no dialog,
  // and ending the work must not bring one up either.
  EXPECT_TRUE(Run(r, 240));
  EXPECT_EQ(0, Count("GetNewDialog"));
  EndProgress(&r);
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(0, Count("GetNewDialog"));
  EXPECT_EQ(0, ProgressDepth);
}

TEST_F(ProgressTest, DialogAfterTwoHundredFortyTicksWithItsItems) {
  ProgressRecord* r;
  BeginProgress(&r, 1, kDialogId, 0, 100);
  // Idle calls act at most once in 7 ticks, so the first one past the wait falls between ticks 241
  // and 247; 250 covers it.
  EXPECT_TRUE(Run(r, 250, 7));
  EXPECT_TRUE(Logged("GetNewDialog 1410 6147"));  // flags 0x1803
  EXPECT_TRUE(Logged("InstallProgressItem 2 0 100"));
  EXPECT_TRUE(Logged("SetDialogDefaultItems 0 3"));
  EXPECT_TRUE(Logged("SetDialogItemText 4 7"));
  EXPECT_TRUE(Logged("ShowDialog 1410"));
  EXPECT_EQ(1, Count("GetNewDialog"));
  EndProgress(&r);
  EXPECT_TRUE(Logged("SetProgressItemValue 2 100"));  // the final value before closing
  EXPECT_TRUE(Logged("DisposeDialog"));
}

TEST_F(ProgressTest, EscapeStopsOnlyCancellableWork) {
  struct Case {
    bool cancellable;
    bool scriptForbidsAbort;
    bool stops;
  } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
  for (const Case& c : cases) {
    ScriptEngine.running = c.scriptForbidsAbort;
    ScriptEngine.userAbortOff = c.scriptForbidsAbort;
    ProgressRecord* r;
    BeginProgress(&r, c.cancellable, kDialogId, 0, 10);
    SetEscapeKeyForHost(1);
    // More than 6 ticks, or the idle call would return without testing the key.
    Now() += 10;
    EXPECT_EQ(!c.stops, ProgressIdle(r, 1) != 0) << c.cancellable << c.scriptForbidsAbort;
    EXPECT_EQ(c.stops, r->cancelled != 0);
    if (c.stops) EXPECT_EQ(kWaitCursor, TopCursorKind());
    EndProgress(&r);
    SetEscapeKeyForHost(0);
  }
  // The last case leaves the script running with user abort off, which would forbid cancelling in
  // later tests.
  ScriptEngine.running = 0;
}

TEST_F(ProgressTest, SilentSentinelsAndEscape) {
  ProgressRecord* r;
  BeginSilentProgress(&r, 0);
  // A silent operation gets a marker value instead of a record, so r must not be dereferenced.
  // Ending it leaves the marker in r, where a real record's pointer is set to null.
  EXPECT_EQ(r, kSilentNotCancellable);
  SetEscapeKeyForHost(1);
  Now() += 10;
  EXPECT_TRUE(ProgressIdle(r, 0));
  EndProgress(&r);
  EXPECT_EQ(r, kSilentNotCancellable);
  BeginSilentProgress(&r, 1);
  EXPECT_EQ(r, kSilentCancellable);
  // Escape is still down from above; only the kind of operation differs.
  Now() += 10;
  EXPECT_FALSE(ProgressIdle(r, 0));
  EndProgress(&r);
  EXPECT_EQ(0, ProgressDepth);
  EXPECT_EQ(1, CursorStackDepth());
}

TEST_F(ProgressTest, SecondIdleWithinSixTicksDoesNotTestTheKeyboard) {
  ProgressRecord* r;
  BeginProgress(&r, 1, kDialogId, 0, 10);
  Now() += 10;
  EXPECT_TRUE(ProgressIdle(r, 1));
  SetEscapeKeyForHost(1);
  // The idle at 5010 acted. At 5016 only 6 ticks have passed and the call does nothing, even with
  // Escape down; at 5017 it acts and sees the key.
  Now() += 6;
  fakes::Log().clear();
  EXPECT_TRUE(ProgressIdle(r, 2));
  EXPECT_TRUE(fakes::Log().empty());  // not even a network poll
  Now() += 1;
  EXPECT_FALSE(ProgressIdle(r, 3));
  EndProgress(&r);
}

TEST_F(ProgressTest, InactiveAtTwoHundredFortyTicksShowsTheDialogWhenActiveAgain) {
  ProgressRecord* r;
  BeginProgress(&r, 1, kDialogId, 0, 100);
  fakes::SetApplicationActive(false);
  EXPECT_TRUE(Run(r, 300));
  EXPECT_EQ(0, Count("GetNewDialog"));
  EXPECT_EQ(kDialogId, r->dialogId);  // kept for a later try
  fakes::SetApplicationActive(true);
  // Seven ticks are sure to contain one idle call that acts, and the long wait is already over.
  EXPECT_TRUE(Run(r, 7));
  EXPECT_EQ(1, Count("GetNewDialog"));
  EXPECT_NE(r->dialog, nullptr);
  // The Cancel button now stops the work.
  fakes::StepHits().push_back(3);
  EXPECT_FALSE(Run(r, 7));
  EXPECT_TRUE(r->cancelled);
  EndProgress(&r);
}

TEST_F(ProgressTest, DialogThatCannotBeMadeIsNotTriedAgain) {
  fakes::SetDialogAvailable(false);
  ProgressRecord* r;
  BeginProgress(&r, 1, kDialogId, 0, 100);
  EXPECT_TRUE(Run(r, 600));
  EXPECT_EQ(1, Count("GetNewDialog"));
  // A failed attempt clears the id, which prevents another try; while the application is merely
  // inactive the id is kept. The work itself goes on in both cases.
  EXPECT_EQ(0, r->dialogId);
  EndProgress(&r);
}

TEST_F(ProgressTest, ScriptWithoutUserAbortHidesCancel) {
  ScriptEngine.running = 1;
  ScriptEngine.userAbortOff = 1;
  ProgressRecord* r;
  BeginProgress(&r, 1, kDialogId, 0, 100);
  // The caller asked for cancellable work, but the script's ban is applied when the operation
  // begins.
  EXPECT_EQ(0, r->cancellable);
  ShowProgressNow(r);
  EXPECT_TRUE(Logged("HideDialogItemAway 3"));
  EndProgress(&r);
  ScriptEngine.running = 0;
}

TEST_F(ProgressTest, ItemTextBeforeTheDialogKeepsOnlyTheLastCall) {
  ProgressRecord* r;
  BeginProgress(&r, 1, kDialogId, 0, 100);
  SetProgressItemText(r, 5, 900, 1);
  // Only one pending text is held until the dialog exists, so this call for item 6 replaces the
  // one for item 5.
  SetProgressItemText(r, 6, 900, 2);
  EXPECT_EQ(0, Count("SetDialogItemText"));
  ShowProgressNow(r);
  EXPECT_EQ(1, Count("SetDialogItemText 6"));
  EXPECT_EQ(0, Count("SetDialogItemText 5"));
  EndProgress(&r);
}

TEST_F(ProgressTest, AllZeroRangeShowsAnEmptyValueText) {
  ProgressRecord* r;
  BeginProgress(&r, 1, kDialogId, 0, 0);
  // Value and both ends of the range are now zero, the one case here where the text is empty and
  // not a number.
  r->lastValue = 0;
  ShowProgressNow(r);
  EXPECT_EQ("", fakes::ItemTexts()[4]);
  // Shows that the empty text was really sent to item 4, not that the item was left untouched.
  EXPECT_TRUE(Logged("SetDialogItemText 4 "));
  EndProgress(&r);
}

TEST_F(ProgressTest, RangeChangeBeforeTheDialogRestartsItsWait) {
  ProgressRecord* r;
  BeginProgress(&r, 1, kDialogId, 0, 100);
  EXPECT_TRUE(Run(r, 200));
  SetProgressRange(r, 0, 50);
  // 400 ticks have passed since the start but only 200 since the range changed. The next 50 make
  // 250, and the dialog comes.
  EXPECT_TRUE(Run(r, 200));
  EXPECT_EQ(0, Count("GetNewDialog"));
  EXPECT_TRUE(Run(r, 50));
  EXPECT_EQ(1, Count("GetNewDialog"));
  EndProgress(&r);
}

TEST_F(ProgressTest, ParametersAreCutTo63Characters) {
  std::string longText(80, 'x');
  Str255 p;
  p[0] = 80;
  std::memcpy(p + 1, longText.data(), 80);
  ProgressRecord* r;
  BeginProgress(&r, 1, kDialogId, 0, 1);
  SetProgressParams(r, p, nullptr, nullptr, nullptr);
  EXPECT_EQ(63, r->params[0][0]);
  // The three dots count towards the 63: characters 1 to 60 are kept and 61 to 63 are dots.
  EXPECT_EQ('.', r->params[0][63]);
  EXPECT_EQ('x', r->params[0][60]);
  EXPECT_EQ('.', r->params[0][61]);
  EndProgress(&r);
}

TEST_F(ProgressTest, TableHoldsTheEightProceduresInOrder) {
  // Zeroed first, so a slot that the set-up misses stays null and fails its check. The size check
  // below stops the build if a slot is added or removed.
  ProgressOps ops{};
  InitProgressOps(&ops);
  EXPECT_EQ(ops.beginSilent, &BeginSilentProgress);
  EXPECT_EQ(ops.begin, &BeginProgress);
  EXPECT_EQ(ops.end, &EndProgress);
  EXPECT_EQ(ops.idle, &ProgressIdle);
  EXPECT_EQ(ops.setRange, &SetProgressRange);
  EXPECT_EQ(ops.setItemText, &SetProgressItemText);
  EXPECT_EQ(ops.setParams, &SetProgressParams);
  EXPECT_EQ(ops.showNow, &ShowProgressNow);
  static_assert(sizeof(ProgressOps) == 8 * sizeof(void*), "eight slots");
}

TEST_F(ProgressTest, UserAbortedOnlyAfterStartUp) {
  StartupFinished = 0;
  SetEscapeKeyForHost(1);
  EXPECT_FALSE(UserAborted());
  // The network is polled even when the answer is false because start-up is not finished.
  EXPECT_TRUE(Logged("NetworkPoll 0"));
  StartupFinished = 1;
  EXPECT_TRUE(UserAborted());
}

}  // namespace
