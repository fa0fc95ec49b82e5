#include <gtest/gtest.h>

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
  EXPECT_FALSE(FrameCommand(kStatusAreaKeyCommand));
  EXPECT_EQ(shellfakes::Calls(),
            (std::vector<std::string>{"PostFrameMessage 1028", "StatusAreaKey none 77 256"}));
  // System commands get the default handling.
  shellfakes::Reset();
  EXPECT_TRUE(FrameCommand(0xF060));
  EXPECT_EQ(shellfakes::Calls(), (std::vector<std::string>{"PostFrameMessage 1028"}));
  // The ignore flag swallows one command.
  IgnoreNextCommand = 1;
  shellfakes::Reset();
  EXPECT_FALSE(FrameCommand(kStatusAreaKeyCommand));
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

}  // namespace
