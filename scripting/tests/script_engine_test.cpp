// Traces of the script engine on a fake tick clock: scripts of real stores are performed
// by a recording dispatcher that carries out the few steps each case needs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "document_tables.h"
#include "engine_record_layer.h"
#include "error_numbers.h"
#include "fakes.h"
#include "file_record.h"
#include "key_paths.h"
#include "local_store.h"
#include "script_engine.h"
#include "script_engine_fakes.h"
#include "script_paths.h"
#include "stored_record_access.h"
#include "tb_window_record.h"

namespace {

constexpr uint8_t kPerform = 1, kPause = 62, kIf = 68, kLoop = 71, kExitLoopIf = 72,
                  kEndLoop = 73, kBeep = 93, kExitScript = 103;

// The constructor is implicit, so a test can write {kBeep} for a step with no options and an empty
// first area.
struct Step {
  Step(uint8_t c, uint32_t o = 0, std::string f = {}) : code(c), options(o), first(std::move(f)) {}
  uint8_t code;
  uint32_t options;
  std::string first;
};

// Length byte 2, then 1 and n. The byte n sits at index 2, which is where Perform reads the script
// number for the trace.
std::string ScriptKey(int n) { return std::string("\x02\x01", 2) + char(n); }
// The count 3 is needed because the literal holds a zero byte, at which a plain C string would
// end. Step 3 becomes 3, 2, 0, 3: a length, then 2, 0 and the step number.
std::string StoredStepKey(int n) { return std::string("\x03\x02\x00", 3) + char(n); }

class ScriptEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scriptfakes::Reset();
    std::memset(files_, 0, sizeof files_);
    // Every slot is marked free first; the loop below then gives the first two slots a store and a
    // window.
    for (auto& f : files_) f.mainFile = kFreeFileSlot;
    FileTable = files_;
    for (int i = 0; i < 2; ++i) {
      files_[i].mainFile = stores_[i].number();
      files_[i].userStateStore = stores_[i].number();
      files_[i].window = &windows_[i];
    }
    InitScriptEngine();
    ErrorCaptureOn = 0;
    // A test may put its own hook here and still call Perform from it, as the first test does to
    // measure the call depth.
    scriptfakes::OnDispatch() = [this](FileRecord* file) { Perform(file); };
  }
  // The table points into this fixture, so the global pointer must not outlive it.
  void TearDown() override {
    DisposeScriptEngine();
    FileTable = nullptr;
  }

  FileRecord* File(int i) { return &files_[i]; }

  // Stores the steps under the numbers 0, 1, 2 and so on, the numbers the trace shows. A failed
  // ASSERT leaves just this helper, not the test that called it.
  void AddScript(int file, int n, const std::vector<Step>& steps) {
    unsigned char path[32];
    ASSERT_TRUE(ScriptLevelPath(K(ScriptKey(n)), kScriptStepsLevel, path));
    FileNumber level = kNoFileNumber;
    NewFileNumber(&level);
    MakePathLevel(stores_[file].number(), path, level);
    for (size_t i = 0; i < steps.size(); ++i) {
      ScriptStep step = {};
      step.code = steps[i].code;
      step.options = steps[i].options;
      // An area is the key it holds, length byte and all.
      std::memcpy(step.firstArea, steps[i].first.data(), steps[i].first.size());
      StepRecordSize(&step);
      uint8_t key[4];
      SetStepKeyNumber(key, uint16_t(i));
      ASSERT_TRUE(DbPutScriptStep(level, key, &step));
    }
    FreeFileNumber(level);
  }

  // Script n of file 0 as a Perform Script step.
  static Step Call(int n, uint32_t options = 0) { return {kPerform, options | kStepScriptChosen, ScriptKey(n)}; }

  // The dispatcher: records "script:step code" and carries out the control steps.
  void Perform(FileRecord* file) {
    const ScriptStep& s = ScriptEngine.currentStep;
    // The line is recorded before the step is carried out. With runNow_ set, PerformScript can run
    // steps inside this call, and the caller's line must come ahead of theirs.
    trace_.push_back(std::to_string(ScriptEngine.scriptKey[2]) + ":" +
                     std::to_string(StepNumberOfKey(ScriptEngine.stepKey)) + " " +
                     std::to_string(s.code));
    scriptfakes::Ticks() += ticksPerStep_;
    // Codes without a case, such as Beep and End Loop, are only recorded. End Loop therefore never
    // jumps back here, and a loop body runs once.
    switch (s.code) {
      case kPerform:
        PerformScript(file, s.firstArea, s.options, 0, 1, runNow_);
        break;
      case kPause:
        PauseScript();
        break;
      case kLoop:
        PushLoopRecord(s.firstArea);
        break;
      case kExitLoopIf:
        // No condition is evaluated: Exit Loop If acts each time it is reached, and the argument 0
        // tells it from Exit Script, which passes 1.
        ExitLoopOrScript(0);
        break;
      case kExitScript:
        ExitLoopOrScript(1);
        break;
    }
  }

  void Idle(int passes = 1) {
    for (int i = 0; i < passes; ++i) ScriptIdlePass();
  }
  int Count(const std::string& line) {
    int n = 0;
    for (const auto& l : fakes::Log()) n += l == line;
    return n;
  }

  // Members are destroyed in reverse order, so the stores go before the engine session they were
  // opened in.
  EngineSession engine_;
  LocalStore stores_[2] = {LocalStore("script_engine_a.tdb"), LocalStore("script_engine_b.tdb")};
  FileRecord files_[kDocumentSlots];
  WindowRecord windows_[2] = {};
  std::vector<std::string> trace_;
  // At 0 the fake clock stands still, so an idle pass is not cut short by its time limit.
  uint32_t ticksPerStep_ = 0;
  bool runNow_ = false;
};

// Script 1 still has a beep to run when it calls 2, so it must wait. Script 2 has nothing after
// its call to 3, so 3 takes its place: the depth while 3 runs is 1, not 2, and control then
// returns straight to step 1 of script 1.
TEST_F(ScriptEngineTest, LastStepPerformScriptReplacesItsCaller) {
  AddScript(0, 1, {Call(2), {kBeep}});          // the first script calls 2, then beeps
  AddScript(0, 2, {{kBeep}, Call(3)});           // 2 ends by performing 3
  AddScript(0, 3, {{kBeep}});
  ASSERT_EQ(PerformScript(File(0), K(ScriptKey(1)), 0, 0, 1, 0), kNoError);
  int deepest = 0;
  scriptfakes::OnDispatch() = [&](FileRecord* f) {
    if (ScriptEngine.scriptKey[2] == 3) deepest = ScriptCallDepth();
    Perform(f);
  };
  Idle(3);
  EXPECT_EQ(trace_, (std::vector<std::string>{"1:0 1", "2:0 93", "2:1 1", "3:0 93", "1:1 93"}));
  EXPECT_EQ(deepest, 1);  // only the first script waits while 3 runs
  EXPECT_FALSE(ScriptEngine.running);
}

TEST_F(ScriptEngineTest, AScriptStartedWhilePausedRunsAsItsSubScript) {
  AddScript(0, 1, {{kPause}, {kBeep}});
  AddScript(0, 2, {{kBeep}});
  PerformScript(File(0), K(ScriptKey(1)), 0, 0, 1, 0);
  Idle();
  ASSERT_TRUE(ScriptEngine.paused);
  ASSERT_EQ(PerformScript(File(0), K(ScriptKey(2)), 0, 0, 1, 0), kNoError);
  EXPECT_TRUE(ScriptEngine.running);
  Idle();
  // The end of the sub-script does not resume the paused one: step 1:1 is absent until
  // ResumeScript is called.
  EXPECT_EQ(trace_, (std::vector<std::string>{"1:0 62", "2:0 93"}));
  EXPECT_TRUE(ScriptEngine.paused);  // the first script waits again
  ResumeScript();
  Idle();
  EXPECT_EQ(trace_.back(), "1:1 93");
  EXPECT_FALSE(ScriptEngine.running || ScriptEngine.paused);
}

TEST_F(ScriptEngineTest, ButtonBitsDecideWhatBecomesOfAPausedScript) {
  struct {
    uint32_t bits;
    std::vector<std::string> after;  // steps performed after the pause
    int halts;
  } cases[] = {
      {kButtonReplacesPaused | kButtonResumesPaused, {"2:0 93"}, 1},  // halted first
      {kButtonReplacesPaused, {"2:0 93"}, 0},                         // replaced in place
      {kButtonResumesPaused, {"2:0 93", "1:1 93"}, 0},                // resumed, then called
  };
  // The scripts are stored once and shared by all cases, so each case has to leave the engine
  // idle, as its last check confirms.
  AddScript(0, 1, {{kPause}, {kBeep}});
  AddScript(0, 2, {{kBeep}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    trace_.clear();
    PerformScript(File(0), K(ScriptKey(1)), 0, 0, 1, 0);
    Idle();
    ASSERT_TRUE(ScriptEngine.paused);
    // Dropping the pause step and the log of the first start leaves only what the second
    // PerformScript causes. A case with one halt then counts 1 + 1 = 2 ended conversations, the
    // others 0 + 1 = 1.
    trace_.clear();
    fakes::Log().clear();
    ASSERT_EQ(PerformScript(File(0), K(ScriptKey(2)), c.bits, 0, 1, 0), kNoError);
    Idle(2);
    EXPECT_EQ(trace_, c.after);
    EXPECT_EQ(Count("EndDdeConversation"), c.halts + 1);  // + the end of the last script
    EXPECT_FALSE(ScriptEngine.running || ScriptEngine.paused);
  }
}

// The start of script 1 and the nested start of 2 run at once. The third start, of 3 from inside
// 2, only queues, so the trace stops at "2:0 1" and the depth unwinds to 0. The next idle pass
// runs both beeps of 3, then the step left in 2 and the one left in 1.
TEST_F(ScriptEngineTest, AThirdNestedImmediateStartOnlyQueues) {
  runNow_ = true;
  AddScript(0, 1, {Call(2), {kBeep}});
  AddScript(0, 2, {Call(3), {kBeep}});
  AddScript(0, 3, {{kBeep}, {kBeep}});
  ASSERT_EQ(PerformScript(File(0), K(ScriptKey(1)), 0, 0, 1, 1), kNoError);
  EXPECT_EQ(trace_, (std::vector<std::string>{"1:0 1", "2:0 1"}));
  EXPECT_EQ(ScriptEngine.immediateDepth, 0);
  Idle();
  EXPECT_EQ(trace_, (std::vector<std::string>{"1:0 1", "2:0 1", "3:0 93", "3:1 93", "2:1 93",
                                              "1:1 93"}));
}

TEST_F(ScriptEngineTest, OneIdlePassStopsAfterSixtyTicks) {
  std::vector<Step> beeps(100, Step{kBeep});
  AddScript(0, 1, beeps);
  // From 0xFFFFFFF0 the clock reads 0xFFFFFFFA after one step and 4 after two. A plain comparison
  // with start + 60, which wraps to 44, would end the pass after the first step; the elapsed time
  // has to be a wrapping difference. After six steps exactly 60 ticks have passed, which is not
  // yet over the limit.
  for (uint32_t start : {1000u, 0xFFFFFFF0u}) {  // also across the wrap of the tick count
    SCOPED_TRACE(start);
    trace_.clear();
    fakes::Log().clear();
    scriptfakes::Ticks() = start;
    ticksPerStep_ = 10;
    PerformScript(File(0), K(ScriptKey(1)), 0, 0, 1, 0);
    Idle();
    // After the 7th step 70 ticks have passed: more than 60.
    EXPECT_EQ(trace_.size(), 7u);
    // The network is polled once for each step performed, not once for each pass.
    EXPECT_EQ(Count("NetworkPoll 0"), 7);
    EXPECT_TRUE(ScriptEngine.running);
    // 93 steps are still to run; without the halt the next round would start its script while this
    // one is running.
    HaltScript();
  }
}

TEST_F(ScriptEngineTest, ATimedPauseResumesOnceItsDeadlinePassed) {
  AddScript(0, 1, {{kPause}, {kBeep}});
  scriptfakes::Ticks() = 0xFFFFFFF8u;
  PerformScript(File(0), K(ScriptKey(1)), 0, 0, 1, 0);
  Idle();
  ASSERT_TRUE(ScriptEngine.paused);
  // 0xFFFFFFF8 + 8 wraps to 0. The deadline becomes 1, which is 9 ticks ahead of the clock
  // although it is the smaller number.
  SetScriptResumeDeadline(scriptfakes::Ticks() + 8);  // comes out as 0: taken as 1
  EXPECT_EQ(ScriptEngine.resumeDeadline, 1u);
  Idle();
  EXPECT_TRUE(ScriptEngine.paused);  // 0xFFFFFFF8 is before 1
  scriptfakes::Ticks() = 2;
  Idle();
  // This pass only resumes the script. Had it also performed the beep, the script would have ended
  // and would no longer be running; the beep comes with the next pass.
  EXPECT_TRUE(ScriptEngine.running);
  Idle();
  EXPECT_EQ(trace_.back(), "1:1 93");
}

TEST_F(ScriptEngineTest, AFileClosedWhileItsScriptIsPausedEndsItAtTheNextFetch) {
  AddScript(0, 1, {{kPause}, {kBeep}});
  PerformScript(File(0), K(ScriptKey(1)), 0, 0, 1, 0);
  Idle();
  ASSERT_TRUE(ScriptEngine.paused);
  // The script is not ended on the spot: it is resumed with no file, and the next idle pass finds
  // nothing to fetch, so step 1:1 is never performed.
  ScriptForgetFile(File(0));
  EXPECT_TRUE(ScriptEngine.running);  // resumed
  EXPECT_EQ(ScriptEngine.scriptFile, nullptr);
  Idle();
  EXPECT_EQ(trace_, (std::vector<std::string>{"1:0 62"}));
  EXPECT_FALSE(ScriptEngine.running || ScriptEngine.paused);
}

TEST_F(ScriptEngineTest, HaltRestoresTheLastWindowWorkedInAndClearsErrorCapture) {
  AddScript(1, 1, {{kBeep}, {kBeep}});
  PerformScript(File(1), K(ScriptKey(1)), 0, 0, 1, 0);
  // 100 ticks exceed the limit of 60 after a single step, so the script is still running, with its
  // second beep to come, when it is halted.
  ticksPerStep_ = 100;  // one step a pass
  Idle();
  ErrorCaptureOn = 1;
  // The script has no Loop step; a record is pushed by hand so that the halt has a loop chain to
  // dispose of.
  ASSERT_EQ(PushLoopRecord(K(StoredStepKey(1))), kNoError);
  fakes::Log().clear();
  HaltScript();
  EXPECT_EQ(ErrorCaptureOn, 0);
  EXPECT_EQ(OpenLoopCount(), 0);  // the loop chain is disposed
  EXPECT_EQ(ScriptEngine.messageChoice, 0);
  // The log counts files from 1, so slot 1 appears as file2.
  EXPECT_EQ(Count("ShowDocumentWindow file2"), 1);
  EXPECT_EQ(Count("EndDdeConversation"), 1);
  EXPECT_EQ(fakes::Log().back(), "SetCursorKind 0");
}

// The two loops hold different jump keys, step 3 for the caller and step 2 for the sub-script.
// After Exit Script the caller's Exit Loop If goes on at 1:4, just past its own End Loop at 3, so
// the sub-script's loop was dropped and the caller's kept.
TEST_F(ScriptEngineTest, ASubScriptExitingInALoopLeavesTheCallersExitLoopIfAlone) {
  // The caller: Loop, Perform Script 2, Exit Loop If, End Loop, Beep.
  AddScript(0, 1, {{kLoop, kStepJumpKey, StoredStepKey(3)}, Call(2), {kExitLoopIf},
                   {kEndLoop, kStepJumpKey, StoredStepKey(0)}, {kBeep}});
  // The sub-script leaves from inside its own loop.
  AddScript(0, 2, {{kLoop, kStepJumpKey, StoredStepKey(2)}, {kExitScript},
                   {kEndLoop, kStepJumpKey, StoredStepKey(0)}});
  PerformScript(File(0), K(ScriptKey(1)), 0, 0, 1, 0);
  Idle();
  EXPECT_EQ(trace_, (std::vector<std::string>{"1:0 71", "1:1 1", "2:0 71", "2:1 103", "1:2 72",
                                              "1:4 93"}));
  EXPECT_EQ(OpenLoopCount(), 0);
}

// The caller's loop is open while script 2 runs, but it does not belong to 2. Exit Loop If
// therefore leaves script 2, skipping its beep, and the caller goes on inside its loop at 1:2.
TEST_F(ScriptEngineTest, ExitLoopIfOutsideTheScriptsOwnLoopsLeavesTheScript) {
  AddScript(0, 1, {{kLoop, kStepJumpKey, StoredStepKey(3)}, Call(2), {kBeep},
                   {kEndLoop, kStepJumpKey, StoredStepKey(0)}});
  AddScript(0, 2, {{kExitLoopIf}, {kBeep}});  // no loop of its own
  PerformScript(File(0), K(ScriptKey(1)), 0, 0, 1, 0);
  Idle();
  EXPECT_EQ(trace_, (std::vector<std::string>{"1:0 71", "1:1 1", "2:0 72", "1:2 93", "1:3 73"}));
}

TEST_F(ScriptEngineTest, MissingScriptsAndStepCodesOutsideTheTable) {
  EXPECT_EQ(PerformScript(File(0), K(ScriptKey(9)), 0, 0, 1, 1), kScriptMissing);
  const std::string tooLong("\x07\x06\x01\x02\x03\x04\x05\x06", 8);
  EXPECT_EQ(PerformScript(File(0), K(tooLong), 0, 0, 1, 1), kScriptMissing);
  EXPECT_FALSE(ScriptEngine.running);
  // The three codes never reach the dispatcher, yet they keep their places: the beep is recorded
  // as step 3, not 0.
  AddScript(0, 1, {{0}, {111}, {255}, {kBeep}});
  PerformScript(File(0), K(ScriptKey(1)), 0, 0, 1, 0);
  Idle();
  EXPECT_EQ(trace_, (std::vector<std::string>{"1:3 93"}));
}

}  // namespace
