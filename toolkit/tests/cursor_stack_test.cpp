// The cursor stack on a hand-moved clock: what reaches the pointer (the native build
// records every M_SetCursor) and when.
#include <gtest/gtest.h>

#include <algorithm>

#include "cursor_stack.h"
#include "script_engine.h"
#include "startup.h"
#include "tb_desktop.h"
#include "tb_resources.h"
#include "test_support.h"
#include "toolkit_fakes.h"

using namespace toolkit_test;

namespace {

// Taking the record empties it, so each call answers just what reached the pointer since the last
// one. Other kinds of record are dropped.
std::vector<std::string> Sets() {
  std::vector<std::string> out;
  for (const std::string& l : TakeRecord())
    if (l.rfind("SetCursor", 0) == 0 || l.rfind("ShowCursor", 0) == 0) out.push_back(l);
  return out;
}

// The kind table is filled by hand, so the tests know every frame count and first id. Kinds start
// with 0 frames and the id 1000 + 100 * k, which makes kind 5 begin at 1500. Kinds 8 to 12 keep
// their 0 frames and stand for cursors with nothing to load.
class CursorStackTest : public WithResourceLibrary {
 protected:
  void SetUp() override {
    WithResourceLibrary::SetUp();
    fakes::ResetToolkitServices();
    UseFakeClock();
    // Library cursors as the resource library holds them: kinds 3 (2 frames), 5 (5),
    // 6 (2), 7 (4), 8 to 12 (1).
    for (int k = 0; k < kCursorKindCount; ++k)
      CursorKindTable[k] = CursorKindEntry{0, uint16_t(1000 + 100 * k)};
    CursorKindTable[0] = {1, 32512};
    CursorKindTable[1] = {1, 32513};
    CursorKindTable[2] = {1, 32515};
    CursorKindTable[4] = {1, 32514};
    CursorKindTable[3].frameCount = 2;
    CursorKindTable[5].frameCount = 5;
    CursorKindTable[6].frameCount = 2;
    CursorKindTable[7].frameCount = 4;
    InitCursorStack();
    SetCursorKind(kArrowCursor);
    // The records made by setting up the arrow are thrown away, so a test sees only its own.
    Sets();
  }
};

TEST_F(CursorStackTest, QuickBusyPushAndPopSetsNoCursor) {
  for (uint8_t kind : {uint8_t(3), uint8_t(4), uint8_t(5)}) {
    PushCursor(kind);
    // The clock stops at 44 ticks, inside the delay of a busy kind. As the busy cursor never
    // showed, the pop has no arrow to bring back either.
    for (int i = 0; i < 44; ++i) {
      ++Now();
      AnimateCursor();
    }
    PopCursor();
    EXPECT_TRUE(Sets().empty()) << int(kind);
  }
}

TEST_F(CursorStackTest, BusyKindShowsAfterItsDelayAndPopBringsTheArrowBack) {
  PushCursor(kWaitCursor);
  // At 45 ticks the cursor is still held back; it shows on the 46th.
  Now() += 45;
  AnimateCursor();
  EXPECT_TRUE(Sets().empty());
  Now() += 1;
  AnimateCursor();
  EXPECT_EQ(std::vector<std::string>{"SetCursor system 32514"}, Sets());
  PopCursor();
  EXPECT_EQ(std::vector<std::string>{"SetCursor system 32512"}, Sets());
}

TEST_F(CursorStackTest, AnimatedKindCyclesItsFramesInAboutThirtyTicks) {
  // With a delay of 0 the first frame is set by the push itself, without waiting for
  // AnimateCursor.
  PushCursorAfter(5, 0);
  EXPECT_EQ(std::vector<std::string>{"SetCursor library 1500"}, Sets());
  std::vector<std::string> frames;
  for (int i = 0; i < 40; ++i) {
    ++Now();
    AnimateCursor();
    for (const std::string& s : Sets()) frames.push_back(s);
  }
  // 30 / 5 = 6 ticks a frame: frames 2, 3, 4, 5, 1, 2 within 40 ticks.
  ASSERT_GE(frames.size(), 5u);
  // Frame 1 was taken from the record before the loop, so frames[0] is the second frame, 1501, and
  // frames[4] is the wrap back to 1500.
  EXPECT_EQ("SetCursor library 1501", frames[0]);
  EXPECT_EQ("SetCursor library 1504", frames[3]);
  EXPECT_EQ("SetCursor library 1500", frames[4]);
}

TEST_F(CursorStackTest, OneFrameNeverAnimatesAndAnEmptyKindLoadsNothing) {
  PushCursorAfter(kWaitCursor, 0);
  Sets();
  for (int i = 0; i < 100; ++i) {
    ++Now();
    AnimateCursor();
  }
  EXPECT_TRUE(Sets().empty());
  PushCursorAfter(9, 0);  // no library set here: 0 frames
  EXPECT_TRUE(Sets().empty());
}

TEST_F(CursorStackTest, PopWithOnlyTheBottomDoesNothing) {
  int32_t depth = CursorStackDepth();
  PopCursor();
  PopCursor();
  EXPECT_EQ(depth, CursorStackDepth());
  EXPECT_EQ(kArrowCursor, TopCursorKind());
  EXPECT_TRUE(Sets().empty());
}

TEST_F(CursorStackTest, TwentyFiveNestedPushesStayInBoundsAndPair) {
  // The kinds alternate so that no push repeats the kind already on top. The depth of 26 is the 25
  // pushes and the arrow at the bottom.
  for (int i = 0; i < 25; ++i) PushCursor(i % 2 ? kIBeamCursor : kCrossCursor);
  EXPECT_EQ(26, CursorStackDepth());
  for (int i = 0; i < 25; ++i) PopCursor();
  EXPECT_EQ(1, CursorStackDepth());
  EXPECT_EQ(kArrowCursor, TopCursorKind());
}

// While a script runs, kind 3 becomes 4 if the user may not abort, and kinds 4 and 1 become 3 if
// he may. Kinds 5 and 7 pass unchanged, as do the kinds asked for outside scripts over the arrow.
TEST_F(CursorStackTest, ScriptsSubstituteBusyKinds) {
  struct Case {
    bool running, abortAllowed;
    uint8_t asked, got;
  } cases[] = {{true, false, 3, 4}, {true, true, 4, 3},  {true, true, 1, 3},  {true, false, 5, 5},
               {true, true, 7, 7},  {false, true, 4, 4}, {false, false, 2, 2}};
  for (const Case& c : cases) {
    ScriptEngine.running = c.running;
    ScriptEngine.userAbortOff = !c.abortAllowed;
    PushCursor(c.asked);
    EXPECT_EQ(c.got, TopCursorKind()) << int(c.asked) << " running " << c.running;
    PopCursor();
  }
  // The script state is global and has to be off for the nested push below, and for the tests that
  // follow.
  ScriptEngine.running = 0;
  PushCursor(3);
  PushCursor(4);  // outside scripts 4 over 3 stays 3
  EXPECT_EQ(3, TopCursorKind());
}

TEST_F(CursorStackTest, PushingTheTopKindKeepsItsDueTick) {
  PushCursor(3);
  Now() += 30;
  PushCursor(3);  // same kind: the earlier due tick holds, nothing shows yet
  EXPECT_TRUE(Sets().empty());
  // That makes 30 + 16 = 46 ticks since the first push but only 16 since the second, so the cursor
  // shows only if the second push did not restart the delay.
  Now() += 16;
  AnimateCursor();
  std::vector<std::string> s = Sets();
  ASSERT_FALSE(s.empty());
  EXPECT_EQ("SetCursor library 1300", s.back());
}

TEST_F(CursorStackTest, WithoutAMouseBusyKindsForceThePointerVisible) {
  SetMousePresentForHost(0);
  StartupFinished = 1;
  PushCursorAfter(kAbortableBusyCursor, 0);
  PopCursor();
  SetMousePresentForHost(1);
  StartupFinished = 0;
  // The list is compared in order, so a ShowCursor that came before its SetCursor would fail too.
  EXPECT_EQ((std::vector<std::string>{"SetCursor library 1300", "ShowCursor 1",
                                      "SetCursor system 32512", "ShowCursor 0", "ShowCursor -1"}),
            Sets());
}

TEST(CursorKindTable, ProbesTheBuiltResourceLibrary) {
  void* library = LoadResourceFileForHost("ZTRSRC.res");
  ASSERT_NE(library, nullptr);
  SetZTToolsResourceInstance(library);
  BuildCursorKindTable();
  // Kinds 3, 5, 6 and 7 have the same counts as the table written by hand in the fixture, which
  // has to be kept in step with the library.
  const uint16_t frames[kCursorKindCount] = {1, 1, 1, 2, 1, 5, 2, 4, 1, 1, 1, 1, 1};
  for (int k = 0; k < kCursorKindCount; ++k)
    EXPECT_EQ(frames[k], CursorKindTable[k].frameCount) << k;
  EXPECT_EQ(32514, CursorKindTable[4].firstId);
  EXPECT_EQ(1300, CursorKindTable[3].firstId);
  // The instance is cleared before the release, so the toolkit is not left holding a library that
  // is gone.
  SetZTToolsResourceInstance(nullptr);
  ReleaseResourceFileForHost(library);
}

}  // namespace
