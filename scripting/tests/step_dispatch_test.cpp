// The step dispatcher over stored scripts: control flow by jump keys, the triage of step
// errors, menu steps and buttons against a recording shell, and scripts fetched from a
// host's store into a guest's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "document_tables.h"
#include "engine_record_layer.h"
#include "error_numbers.h"
#include "fake_transports.h"
#include "fakes.h"
#include "file_record.h"
#include "key_paths.h"
#include "local_store.h"
#include "script_catalog.h"
#include "script_engine.h"
#include "script_engine_fakes.h"
#include "script_errors.h"
#include "script_paths.h"
#include "script_setups.h"
#include "step_calc.h"
#include "step_command_fakes.h"
#include "step_data.h"
#include "step_dispatch.h"
#include "step_table.h"
#include "stored_record_access.h"
#include "sys_resource_library.h"
#include "tb_memory.h"
#include "tb_resources.h"
#include "tb_window_record.h"

namespace {

// Runs the step dispatcher against local stores and a recording shell. AddScript writes steps into
// a store, PerformScript starts the script, NextScriptStep loads a step into the global
// ScriptEngine, and DispatchScriptStep or PerformCurrentStep performs it; the tests then look at
// the engine, the log of the fakes or the records in the stores. Engine, error numbers and log are
// global state, so the fixture resets them in SetUp, and tests that need a fresh start halt the
// script or clear the log in between. The menu tests put a step straight into the engine with no
// script running, and the setup tests add a level that holds the settings saved with script 1.
constexpr uint8_t kIf = 68, kElse = 69, kEndIf = 70, kLoop = 71, kExitLoopIf = 72,
                  kEndLoop = 73, kComment = 89, kCut = 46, kCopy = 47, kPaste = 48;

// A condition, or a jump key to the step at index.
struct Step {
  uint8_t code;
  int jump = -1;      // index of the step the jump key names
  int condition = -1;  // 0 or 1: a stored calculation giving that number
  uint32_t options = 0;
};

// Keys carry their length in the first byte: ScriptKey(5) is 02 01 05, two bytes after the count.
// That is why the tests read the script's number from scriptKey[2].
std::string ScriptKey(int n) { return std::string("\x02\x01", 2) + char(n); }
// The pointer borrows the string's memory. K(ScriptKey(1)) as an argument works because the
// temporary lives until the whole call expression ends; keeping the pointer longer needs a named
// string.
const unsigned char* K(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// The stored calculation of a number literal: 18-byte header, then the byte code.
Handle NumberCalc(int n) {
  // Covers the numbers 0 and 1, as any n other than 1 is stored as 0.0. The byte code is a byte 6
  // and an eight-byte double, 9 bytes in all, so the handle holds 18 + 9 = 27 bytes.
  std::string b(18, '\0');
  b[0] = 2;                       // number
  b[13] = 9;                      // byte-code length
  // The length is given because the literal contains zero bytes; without it the string would end
  // after the first byte.
  std::string code("\x06\0\0\0\0\0\0\0\0", 9);
  if (n == 1) code[1] = '\x3F', code[2] = '\xF0';  // 1.0, big-endian
  b += code;
  // The handle belongs to the caller, which must dispose of it.
  Handle h = NewHandle(Size(b.size()));
  std::memcpy(*h, b.data(), b.size());
  return h;
}

class StepDispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The step table and the step names come from the built resource library.
    library_ = OpenResourceLibrary("ZTRSRC");
    ASSERT_NE(library_, nullptr);
    SetZTToolsResourceInstance(library_);
    scriptfakes::Reset();
    stepfakes::Reset();
    std::memset(files_, 0, sizeof files_);
    // Slots 0 and 1 become open files in the loop below; the rest stay marked as free.
    for (auto& f : files_) f.mainFile = kFreeFileSlot;
    FileTable = files_;
    // Each of the two files uses its own store in all four roles. Tests of guests and of
    // checked-out scripts redirect a single role to the other file's store.
    for (int i = 0; i < 2; ++i) {
      files_[i].mainFile = stores_[i].number();
      files_[i].settingsStore = stores_[i].number();
      files_[i].userStateStore = stores_[i].number();
      files_[i].settingsWriteStore = stores_[i].number();
      files_[i].window = &windows_[i];
    }
    InitScriptEngine();
    ErrorCaptureOn = 0;
    ScriptLastError = 0;
  }
  void TearDown() override {
    // Lifted first, because a test that stopped early may have left the limit in force while the
    // engine is disposed of.
    MemSetAllocationLimit(0);
    DisposeScriptEngine();
    // The table points into this fixture, so the global must not outlive it.
    FileTable = nullptr;
    SetZTToolsResourceInstance(nullptr);
    CloseResourceLibrary(library_);
  }

  FileRecord* File(int i) { return &files_[i]; }

  void AddScript(int store, int n, const std::vector<Step>& steps, int16_t changes = 0) {
    // Step i is stored under the key number i, so the indexes in a test's list are the numbers
    // that jump keys name and that Run's trace shows. Calculations go below the script's own level
    // and the steps below its steps level, hence two paths and two file numbers.
    unsigned char scriptPath[32], stepsPath[32];
    ASSERT_TRUE(ScriptPath(K(ScriptKey(n)), scriptPath));
    ASSERT_TRUE(ScriptLevelPath(K(ScriptKey(n)), kScriptStepsLevel, stepsPath));
    const FileNumber storeNumber = stores_[store].number();
    FileNumber scriptLevel = kNoFileNumber, level = kNoFileNumber;
    NewFileNumber(&scriptLevel);
    NewFileNumber(&level);
    MakePathLevel(storeNumber, scriptPath, scriptLevel);
    MakePathLevel(storeNumber, stepsPath, level);
    for (size_t i = 0; i < steps.size(); ++i) {
      ScriptStep step = {};
      step.code = steps[i].code;
      step.options = steps[i].options;
      if (steps[i].jump >= 0) {
        step.options |= kStepJumpKey;
        // Must equal the key that SetStepKeyNumber builds for the target, or the jump finds no
        // step. The high byte of the number is fixed at 0, so a target can be at most 255.
        const uint8_t key[] = {3, 2, 0, uint8_t(steps[i].jump)};
        std::memcpy(step.firstArea, key, sizeof key);
      }
      if (steps[i].condition >= 0) {
        step.options |= kStepHasData;
        step.data = NumberCalc(steps[i].condition);
        // The level is found again before each write, so nothing depends on where an earlier write
        // left the number.
        MakePathLevel(storeNumber, scriptPath, scriptLevel);
        ASSERT_TRUE(StoreStepData(&step, scriptLevel));
        // The calculation is in the store by now. Clearing the pointer keeps a disposed handle out
        // of the step that is written next.
        DisposeHandle(step.data);
        step.data = nullptr;
      }
      StepRecordSize(&step);
      uint8_t key[4];
      SetStepKeyNumber(key, uint16_t(i));
      MakePathLevel(storeNumber, stepsPath, level);
      ASSERT_TRUE(DbPutScriptStep(level, key, &step));
    }
    FreeFileNumber(level);
    FreeFileNumber(scriptLevel);
    if (changes > 0) {
      // A reset gives a count of 1 and each further bump adds 1, so changes = 3 takes one reset
      // and two bumps. With 0 the counter is not touched at all.
      BumpScriptChangeCount(1, scriptPath, storeNumber);
      for (int16_t i = 1; i < changes; ++i) BumpScriptChangeCount(0, scriptPath, storeNumber);
    }
  }

  // The order [17][3] and the menu index [17][1] of a store: script n at each position, in
  // the Scripts menu when its flag is set.
  void PutCatalog(int store, const std::vector<std::pair<int, bool>>& scripts) {
    const unsigned char orderPath[] = {4, 1, 17, 1, 3}, indexPath[] = {4, 1, 17, 1, 1};
    FileNumber order = kNoFileNumber, index = kNoFileNumber;
    NewFileNumber(&order);
    NewFileNumber(&index);
    MakePathLevel(stores_[store].number(), orderPath, order);
    MakePathLevel(stores_[store].number(), indexPath, index);
    for (size_t i = 0; i < scripts.size(); ++i) {
      const int16_t position = int16_t(i + 1);
      DbPutWordKeyed(order, position, K(ScriptKey(scripts[i].first)));
      // The low bit of the index number says whether the script is in the menu, the rest is its
      // position: position 3 gives 7 when shown and 6 when hidden. Positions count from 1.
      DbPutWordKeyed(index, int16_t(2 * position + (scripts[i].second ? 1 : 0)),
                     K(std::string("\x01n", 2)));
    }
    FreeFileNumber(order);
    FreeFileNumber(index);
  }
  std::string MenuScript(FileRecord* current, int16_t item) {
    unsigned char key[256];
    // Asks for file 0's scripts as seen from the window of current. The result keeps the length
    // byte, so it compares directly with ScriptKey(n), and "none" cannot be mistaken for a key.
    if (!ScriptForMenuItem(current, File(0), item, key, 0)) return "none";
    return std::string(reinterpret_cast<char*>(key), key[0] + 1);
  }

  // Performs script n of file 0 as the idle pass does, at most limit steps; the trace is
  // the index of each step fetched.
  std::vector<int> Run(int n, int limit = 20) {
    std::vector<int> trace;
    EXPECT_EQ(PerformScript(File(0), K(ScriptKey(n)), 0, 0, 1, 0), kNoError);
    // The limit is tested first, so reaching it fetches no further step and leaves the script
    // running with its loops open. Scripts that loop for ever depend on it to end.
    while (int(trace.size()) < limit && NextScriptStep()) {
      // Noted before the dispatch, because a jump changes the engine's position. Steps that a jump
      // passes over never appear in the trace.
      trace.push_back(StepNumberOfKey(ScriptEngine.stepKey));
      DispatchScriptStep(ScriptEngine.scriptFile);
    }
    return trace;
  }

  int Count(const std::string& prefix) {
    // Matches the beginning of a line: "RunAlert" counts alerts of every number, and
    // "DoMenuCommand 4 1" also matches "DoMenuCommand 4 11". Where the exact command matters,
    // compare the full lines from Commands.
    return int(std::count_if(fakes::Log().begin(), fakes::Log().end(), [&](const std::string& l) {
      return l.rfind(prefix, 0) == 0;
    }));
  }
  bool Logged(const std::string& line) { return Count(line) > 0; }

  void* library_ = nullptr;
  // Declared before the stores, so the session is built before they are and destroyed after them.
  EngineSession engine_;
  LocalStore stores_[2] = {LocalStore("step_dispatch_a.tdb"), LocalStore("step_dispatch_b.tdb")};
  FileRecord files_[kDocumentSlots];
  WindowRecord windows_[2] = {};
};

TEST_F(StepDispatchTest, IfFalseWithoutElseContinuesAfterEndIf) {
  // Read {kIf, 2, 0} as an If whose jump key names step 2 and whose condition gives 0. The false
  // condition takes the jump to the End If, and the script goes on at 3.
  AddScript(0, 1, {{kIf, 2, 0}, {kComment}, {kEndIf}, {kComment}});
  EXPECT_EQ(Run(1), (std::vector<int>{0, 3}));  // the End If itself is passed over
  EXPECT_FALSE(ScriptEngine.running);
}

TEST_F(StepDispatchTest, ElseJumpsPastEndIf) {
  // The condition is 1, so the If's jump to 2 is not taken and step 1 runs. The Else is then
  // reached from the true branch, and its jump to 4 leads on to step 5.
  AddScript(0, 1, {{kIf, 2, 1}, {kComment}, {kElse, 4}, {kComment}, {kEndIf}, {kComment}});
  EXPECT_EQ(Run(1), (std::vector<int>{0, 1, 2, 5}));
}

TEST_F(StepDispatchTest, EndLoopRunsTheBodyAgainWithoutPerformingLoop) {
  // Loop and End Loop name each other. Nothing leaves this loop, so the limit of 8 ends the run.
  // End Loop is performed twice and both times returns to step 1, not 0, so the loop is opened
  // once and the count stays at 1.
  AddScript(0, 1, {{kLoop, 3}, {kComment}, {kComment}, {kEndLoop, 0}});
  EXPECT_EQ(Run(1, 8), (std::vector<int>{0, 1, 2, 3, 1, 2, 3, 1}));
  EXPECT_EQ(OpenLoopCount(), 1);
}

TEST_F(StepDispatchTest, ExitLoopIfTrueContinuesAfterEndLoop) {
  // Exit Loop If has no jump key, hence the -1. The way out comes from the open loop, whose jump
  // names step 3, so the script continues at 4 and the loop is closed.
  AddScript(0, 1, {{kLoop, 3}, {kComment}, {kExitLoopIf, -1, 1}, {kEndLoop, 0}, {kComment}});
  EXPECT_EQ(Run(1), (std::vector<int>{0, 1, 2, 4}));
  EXPECT_EQ(OpenLoopCount(), 0);
}

TEST_F(StepDispatchTest, ExitLoopIfFalseStaysInTheLoop) {
  AddScript(0, 1, {{kLoop, 3}, {kComment}, {kExitLoopIf, -1, 0}, {kEndLoop, 0}, {kComment}});
  EXPECT_EQ(Run(1, 6), (std::vector<int>{0, 1, 2, 3, 1, 2}));
}

TEST_F(StepDispatchTest, ExitLoopIfTrueWithNoLoopOpenLeavesTheScript) {
  // With no loop to leave, a true condition ends the whole script, and the Comment at 2 is not
  // reached.
  AddScript(0, 1, {{kComment}, {kExitLoopIf, -1, 1}, {kComment}});
  EXPECT_EQ(Run(1), (std::vector<int>{0, 1}));
  EXPECT_FALSE(ScriptEngine.running);
}

TEST_F(StepDispatchTest, LoopShortOfMemoryEndsWithOutOfMemory) {
  AddScript(0, 1, {{kLoop, 2}, {kComment}, {kEndLoop, 0}, {kComment}});
  ASSERT_EQ(PerformScript(File(0), K(ScriptKey(1)), 0, 0, 1, 0), kNoError);
  ASSERT_TRUE(NextScriptStep());
  // With the limit at the bytes already in use, the next allocation fails, and Loop needs memory
  // to remember that it is open. The step is performed directly because its error number is what
  // the test wants.
  MemSetAllocationLimit(MemBytesInUse());
  EXPECT_EQ(PerformCurrentStep(File(0)), kOutOfMemory);
  MemSetAllocationLimit(0);
  EXPECT_EQ(OpenLoopCount(), 0);
}

TEST_F(StepDispatchTest, AJumpKeyMissingFromTheStepsHalts) {
  // The condition is false, so the jump is taken, but the script has no step 9.
  AddScript(0, 1, {{kIf, 9, 0}, {kComment}});
  ASSERT_EQ(PerformScript(File(0), K(ScriptKey(1)), 0, 0, 1, 0), kNoError);
  ASSERT_TRUE(NextScriptStep());
  EXPECT_EQ(PerformCurrentStep(File(0)), kStepFailedSilently);
  EXPECT_FALSE(ScriptEngine.running);
}

TEST_F(StepDispatchTest, AConditionWithoutStoredCalculationGivesFive) {
  // The condition keeps its default of -1, so AddScript stores no calculation and does not set
  // kStepHasData.
  AddScript(0, 1, {{kIf, 1}, {kEndIf}});
  ASSERT_EQ(PerformScript(File(0), K(ScriptKey(1)), 0, 0, 1, 0), kNoError);
  ASSERT_TRUE(NextScriptStep());
  EXPECT_EQ(PerformCurrentStep(File(0)), kStepDataMissing);
}

TEST_F(StepDispatchTest, TriageTable) {
  // Error capture or user abort off suppresses the alert whatever the number is. Otherwise 0, 3, 5
  // and -1 pass without one, 1 raises 1514, 404 and 406 raise 1517, and the remaining numbers here
  // raise 1516. When an alert is shown, item 1 goes on and item 2 halts.
  struct {
    int16_t previous;
    bool capture, abortOff;
    int16_t choice;      // the alert's item
    int16_t alert;       // 0: none
    bool goesOn;
  } cases[] = {
      {0, false, false, 1, 0, true},
      {3, false, false, 1, 0, true},            // unavailable: recorded only
      {5, false, false, 1, 0, true},
      {-1, false, false, 1, 0, true},
      {4, false, false, 1, 1516, true},         // no implementation
      {100, false, false, 1, 1516, true},
      {2013, false, false, 2, 1516, false},     // Cancel halts
      {404, false, false, 1, 1517, true},
      {406, false, false, 2, 1517, false},
      {1, false, false, 1, 1514, true},
      {1, false, false, 2, 1514, false},
      {100, true, false, 2, 0, true},           // captured
      {100, false, true, 2, 0, true},           // user abort off: no asking
      {1, true, true, 2, 0, true},
  };
  AddScript(0, 1, {{kComment}, {kComment}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.previous);
    fakes::Log().clear();
    // A case without an alert leaves its queued choice unused, and the next case must not be
    // answered by it.
    fakes::ModalItems().clear();
    ASSERT_EQ(PerformScript(File(0), K(ScriptKey(1)), 0, 0, 1, 0), kNoError);
    ASSERT_TRUE(NextScriptStep());
    // Set after the first step is fetched, so that starting the script cannot alter the values
    // under test.
    ErrorCaptureOn = c.capture;
    ScriptEngine.userAbortOff = c.abortOff;
    ScriptLastError = c.previous;
    fakes::ModalItems().push_back(c.choice);
    EXPECT_EQ(bool(TriageStepError()), c.goesOn);
    // Triage hands the number on to previousError and clears ScriptLastError, so the next step
    // starts with no error.
    EXPECT_EQ(ScriptEngine.previousError, c.previous);
    EXPECT_EQ(ScriptLastError, 0);
    EXPECT_EQ(Count("RunAlert"), c.alert ? 1 : 0);
    if (c.alert) {
      EXPECT_TRUE(Logged("RunAlert " + std::to_string(c.alert) + " Comment"))
          << fakes::Log().back();
    }
    // Cases that go on leave the script running, and the next one must start afresh.
    HaltScript();
  }
}

TEST_F(StepDispatchTest, AStepAskedForAgainOnTheFirstStepRepeatsIt) {
  AddScript(0, 1, {{kComment}, {kComment}, {kComment}});
  ASSERT_EQ(PerformScript(File(0), K(ScriptKey(1)), 0, 0, 1, 0), kNoError);
  ASSERT_TRUE(NextScriptStep());
  // The first step is the edge case, as there is none before it to step back to. The fetches give
  // 0, 0 again, 1 and 1 again, and kStepAgain is not treated as an error, so no alert appears.
  ScriptLastError = kStepAgain;
  ASSERT_TRUE(NextScriptStep());
  EXPECT_EQ(StepNumberOfKey(ScriptEngine.stepKey), 0);
  ASSERT_TRUE(NextScriptStep());
  ScriptLastError = kStepAgain;
  ASSERT_TRUE(NextScriptStep());
  EXPECT_EQ(StepNumberOfKey(ScriptEngine.stepKey), 1);
  EXPECT_EQ(Count("RunAlert"), 0);
}

TEST_F(StepDispatchTest, UnknownStepsAnswerFourAndRaiseAlert1516) {
  AddScript(0, 1, {{88}, {kComment}});  // a step the dispatcher has no routine for
  EXPECT_EQ(Run(1), (std::vector<int>{0, 1}));
  // The 4 belongs to step 0. By the end the Comment's own result of 0 has taken its place, so the
  // alert in the log is the trace that remains.
  EXPECT_EQ(ScriptEngine.previousError, 0);
  EXPECT_EQ(Count("RunAlert 1516"), 1);
  EXPECT_EQ(Count("GetNewDialog"), 0);  // 4 has no alert of its own
}

TEST_F(StepDispatchTest, ADisabledCommandIsRecordedWithoutAnyAlert) {
  // The menu and item come from the step table, so the test disables the very command the
  // dispatcher will ask about.
  StepTableEntry copy;
  GetStepTableEntry(&copy, kCopy);
  stepfakes::DisableCommand(copy.menuId, copy.item);
  AddScript(0, 1, {{kCopy}, {kComment}});
  EXPECT_EQ(Run(1), (std::vector<int>{0, 1}));
  EXPECT_EQ(ScriptEngine.previousError, 0);  // the Comment's, after the 3 of Copy
  EXPECT_EQ(Count("RunAlert"), 0);
  EXPECT_EQ(Count("GetNewDialog"), 0);
  EXPECT_EQ(Count("DoMenuCommand"), 0);
}

TEST_F(StepDispatchTest, ErrorStepsReadBit19) {
  // One bit drives two flags of opposite sense: set, it allows the user to abort, which clears
  // userAbortOff, and it turns ErrorCaptureOn on. Clear, it does the reverse for both.
  ScriptEngine.currentStep.options = 1u << 19;
  ScriptEngine.userAbortOff = 1;
  EXPECT_EQ(AllowUserAbortStep(), kNoError);
  EXPECT_FALSE(ScriptEngine.userAbortOff);
  EXPECT_EQ(SetErrorCaptureStep(), kNoError);
  EXPECT_TRUE(ErrorCaptureOn);
  ScriptEngine.currentStep.options = 0;
  AllowUserAbortStep();
  SetErrorCaptureStep();
  EXPECT_TRUE(ScriptEngine.userAbortOff);
  EXPECT_FALSE(ErrorCaptureOn);
}

TEST_F(StepDispatchTest, PerformScriptInASubScriptWithoutSubScriptsDoesNothing) {
  const std::string two = ScriptKey(2);
  Step call{1, -1, -1, kStepScriptChosen};
  AddScript(0, 1, {call, {kComment}});
  AddScript(0, 2, {{kComment}});
  // The first area holds the key of script 2.
  unsigned char path[32];
  ScriptLevelPath(K(ScriptKey(1)), kScriptStepsLevel, path);
  FileNumber level = kNoFileNumber;
  NewFileNumber(&level);
  ASSERT_TRUE(FindPathLevel(stores_[0].number(), path, level));
  // Overwrites the record at key 0, because AddScript can put a jump key into the first area but
  // not the key of a script.
  ScriptStep step = {};
  step.code = 1;
  step.options = kStepScriptChosen;
  std::memcpy(step.firstArea, two.data(), two.size());
  StepRecordSize(&step);
  uint8_t key[4];
  SetStepKeyNumber(key, 0);
  ASSERT_TRUE(DbPutScriptStep(level, key, &step));
  FreeFileNumber(level);
  ASSERT_EQ(PerformScript(File(0), K(ScriptKey(1)), 0, 0, 0, 0), kNoError);
  ScriptEngine.performSubScripts = 0;  // as a sub-script called without "perform sub-scripts"
  ASSERT_TRUE(NextScriptStep());
  // Skipping the call counts as success: the error is 0, and script 1 remains the current script
  // with nothing on the call stack.
  EXPECT_EQ(PerformCurrentStep(File(0)), kNoError);
  EXPECT_EQ(ScriptCallDepth(), 0);
  EXPECT_EQ(ScriptEngine.scriptKey[2], 1);
  HaltScript();
  ASSERT_EQ(PerformScript(File(0), K(ScriptKey(1)), 0, 0, 1, 0), kNoError);
  ASSERT_TRUE(NextScriptStep());
  EXPECT_EQ(PerformCurrentStep(File(0)), kNoError);
  EXPECT_EQ(ScriptEngine.scriptKey[2], 2);  // now the sub-script runs
}

TEST_F(StepDispatchTest, AnotherFilesScriptRunsInThatFile) {
  // The script exists in file 1's store alone, so starting it from file 0 works only if the step's
  // stored file is followed.
  AddScript(1, 2, {{kComment}, {kComment}});
  fakes::ClearOpenFiles();
  fakes::AddOpenFile("Invoices", File(1));
  ScriptStep& step = ScriptEngine.currentStep;
  step = {};
  step.code = 1;
  step.options = kStepScriptChosen | kStepStoredFile | kStepSubScripts;
  const std::string two = ScriptKey(2);
  std::memcpy(step.firstArea, two.data(), two.size());
  step.file = File(1)->spec;
  EXPECT_EQ(PerformCurrentStep(File(0)), kNoError);
  EXPECT_EQ(ScriptEngine.scriptFile, File(1));
  EXPECT_EQ(ScriptEngine.scriptKey[2], 2);
  HaltScript();
  // A file that cannot be found: 1, nothing started.
  step = {};
  step.code = 1;
  step.options = kStepScriptChosen | kStepStoredFile;
  std::memcpy(step.firstArea, two.data(), two.size());
  step.file.kind = kLocalFileSpec;
  // The name is length-prefixed: a count of 7 and seven letters, 8 bytes in all.
  std::memcpy(step.file.name, "\x07Missing", 8);
  EXPECT_EQ(PerformCurrentStep(File(0)), kCancelled);
  EXPECT_FALSE(ScriptEngine.running);
  fakes::ClearOpenFiles();
}

TEST_F(StepDispatchTest, MenuItemsAndPositionsOfScripts) {
  // The order [17][3]: scripts 5, 6, 7; the menu index [17][1] shows 5 and 7 only.
  const unsigned char orderPath[] = {4, 1, 17, 1, 3}, indexPath[] = {4, 1, 17, 1, 1};
  FileNumber order = kNoFileNumber, index = kNoFileNumber;
  NewFileNumber(&order);
  NewFileNumber(&index);
  MakePathLevel(stores_[0].number(), orderPath, order);
  MakePathLevel(stores_[0].number(), indexPath, index);
  // Writes the index numbers 3, 4 and 7 for scripts 5, 6 and 7; the even number hides script 6.
  for (int16_t position = 1; position <= 3; ++position) {
    DbPutWordKeyed(order, position, K(ScriptKey(4 + position)));
    const int16_t shown = position == 2 ? 0 : 1;
    DbPutWordKeyed(index, int16_t(2 * position + shown), K(std::string("\x01n", 2)));
  }
  FreeFileNumber(order);
  FreeFileNumber(index);
  // Items 1 and 2 now belong to the menu itself, so item 3 is the first script shown and item 4
  // the second. Hidden script 6 takes up no item, and item 5 is past the end.
  ScriptsMenuFixedItems = 2;
  unsigned char key[256];
  ASSERT_TRUE(ScriptForMenuItem(File(0), File(0), 3, key, 0));  // the first item after two
  EXPECT_EQ(std::string(reinterpret_cast<char*>(key), key[0] + 1), ScriptKey(5));
  ASSERT_TRUE(ScriptForMenuItem(File(0), File(0), 4, key, 0));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(key), key[0] + 1), ScriptKey(7));
  EXPECT_FALSE(ScriptForMenuItem(File(0), File(0), 5, key, 0));
  EXPECT_FALSE(ScriptForMenuItem(File(0), File(0), 2, key, 0));
  ASSERT_TRUE(ScriptForMenuItem(File(0), File(0), 2, key, 1));  // all scripts: the second
  EXPECT_EQ(std::string(reinterpret_cast<char*>(key), key[0] + 1), ScriptKey(6));
  // This global is put back because other tests count the menu's scripts from item 1.
  ScriptsMenuFixedItems = 0;
  EXPECT_EQ(ScriptKeyPosition(K(ScriptKey(7)), File(0)), 3);
  EXPECT_EQ(ScriptKeyPosition(K(ScriptKey(6)), File(0)), 2);
  // Positions start at 1, which leaves 0 free to mean that the script is not in the catalogue.
  EXPECT_EQ(ScriptKeyPosition(K(ScriptKey(9)), File(0)), 0);
}

TEST(StepNumbers, DigitsOnlyAndAMinusBeforeThem) {
  // Characters other than digits are skipped and the digits are joined: "a1b2c3" gives 123. A
  // minus counts when it stands before the first digit, so "x-4-2" is -42 but "4-2" is 42. Numbers
  // too large for 32 bits stop at the nearest limit.
  struct {
    const char* text;
    int32_t number;
  } cases[] = {{"", 0},           {"12", 12},         {"a1b2c3", 123},
               {"-42", -42},      {"x-4-2", -42},     {"4-2", 42},
               {"99999999999", 0x7FFFFFFF}, {"-99999999999", int32_t(-0x7FFFFFFF - 1)}};
  for (const auto& c : cases)
    EXPECT_EQ(StringToLongDigits(reinterpret_cast<const unsigned char*>(c.text),
                                 int32_t(std::strlen(c.text))),
              c.number)
        << c.text;
}

TEST_F(StepDispatchTest, ACheckedOutCatalogueIsReadFromTheWorkingCopyOfTheCurrentFile) {
  // The file's own catalogue lists script 5; the editor's working copy (per-user store)
  // lists 8 and 9.
  PutCatalog(0, {{5, true}});
  PutCatalog(1, {{8, true}, {9, true}});
  // Naming the working store changes nothing by itself. The working copy is read when
  // scriptsCheckedOut is set and the file asked about is also the current one.
  File(0)->userStateStore = stores_[1].number();
  EXPECT_EQ(MenuScript(File(0), 1), ScriptKey(5));  // not checked out
  File(0)->scriptsCheckedOut = 1;
  EXPECT_EQ(MenuScript(File(0), 1), ScriptKey(8));
  EXPECT_EQ(MenuScript(File(0), 2), ScriptKey(9));
  EXPECT_EQ(ScriptKeyPosition(K(ScriptKey(9)), File(0)), 2);
  // Asked from another file's window: the file's own catalogue.
  EXPECT_EQ(MenuScript(File(1), 1), ScriptKey(5));
  EXPECT_EQ(MenuScript(File(1), 2), "none");
}

TEST_F(StepDispatchTest, TheScriptsMenuPerformsTheScriptShownAtTheItem) {
  // Script 6 is not in the menu, so item 2 is the third script of the order.
  PutCatalog(0, {{5, true}, {6, false}, {7, true}});
  AddScript(0, 5, {{kComment}, {kComment}});
  AddScript(0, 7, {{kComment}, {kComment}});
  PerformScriptOfMenuItem(File(0), 2);
  EXPECT_TRUE(ScriptEngine.running);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ScriptEngine.scriptKey),
                        ScriptEngine.scriptKey[0] + 1), ScriptKey(7));
  EXPECT_EQ(StepNumberOfKey(ScriptEngine.stepKey), 0);  // its first step performed at once
  HaltScript();
  // No script at the item: nothing starts and nothing is shown.
  fakes::Log().clear();
  PerformScriptOfMenuItem(File(0), 3);
  EXPECT_FALSE(ScriptEngine.running);
  EXPECT_TRUE(fakes::Log().empty());
}

TEST_F(StepDispatchTest, AScriptOfTheMenuWithoutStepsIsReportedMissing) {
  PutCatalog(0, {{5, true}});  // listed, but its level was never stored
  // Unlike an item with no script, which is passed over silently, a script that is listed but has
  // no stored level is reported to the user.
  PerformScriptOfMenuItem(File(0), 1);
  EXPECT_FALSE(ScriptEngine.running);
  EXPECT_TRUE(Logged("ParamText This script cannot be found or has been deleted."));
  EXPECT_EQ(Count("ShowDialog 9999"), 1);
}

TEST_F(StepDispatchTest, AStepFieldThatIsNotThereGives102) {
  ErrorNumber error = 0;
  const unsigned char empty[1] = {0};
  EXPECT_EQ(StepNumberFromField(empty, File(0), &error), 0);
  EXPECT_EQ(error, 102);
  // A well-formed key, but of a field the file does not have. The empty key above and this one
  // give the same error by two different routines.
  const unsigned char missing[] = {2, 1, 77};
  Str255 text;
  EXPECT_EQ(GetStepFieldText(missing, File(0), text, nullptr), 102);
  // The buffer was not initialised, so a zero length shows that the failing call itself emptied
  // it.
  EXPECT_EQ(text[0], 0);
}

// --- menu steps and buttons against the recording shell ---------------------------------

class MenuStepTest : public StepDispatchTest {
 protected:
  ErrorNumber Perform(uint8_t code, uint32_t options = 0) {
    // No script runs here: the step is placed in the engine by hand, and the dispatcher's error
    // comes back without triage, so no alert gets in the way.
    ScriptEngine.currentStep = {};
    ScriptEngine.currentStep.code = code;
    ScriptEngine.currentStep.options = options;
    return PerformCurrentStep(File(0));
  }
  StepTableEntry Entry(uint8_t code) {
    StepTableEntry e;
    GetStepTableEntry(&e, code);
    return e;
  }
  std::vector<std::string> Commands() {
    // Keeps the two shell calls in the order they were made and drops other log lines, so a test
    // can check that a command is queried before it is performed.
    std::vector<std::string> out;
    for (const auto& l : fakes::Log())
      if (l.rfind("DoMenuCommand", 0) == 0 || l.rfind("IsCommandEnabled", 0) == 0) out.push_back(l);
    return out;
  }
  static std::string Cmd(const char* what, int menu, int item) {
    return std::string(what) + " " + std::to_string(menu) + " " + std::to_string(item);
  }
};

TEST_F(MenuStepTest, TheStepTablesRuntimeItemsReachTheDispatchersCommands) {
  // The step table numbers items as the runtime menus show them; the dispatcher counts the
  // full menus (File's hidden commands, Layout in Mode, one more item in Edit).
  struct {
    uint8_t code;
    int menu, item;
  } cases[] = {
      {7, 4, 6},    // New Record/Request: 4.5 in the table
      {39, 4, 11},  // Sort: 4.10
      {51, 4, 15},  // Revert Record/Request: 4.14
      {55, 4, 1},   // Enter Browse Mode
      {43, 2, 11},  // Print: 2.4
      {44, 2, 17},  // Exit Application: 2.9
      {82, 2, 1},   // New: 2.21, a command the runtime menu lacks
      {34, 2, 3},   // Close: 2.23
      {45, 3, 1},   // Undo
      {50, 3, 10},  // Select All: 3.9
      {20, 12, 3},  // Check Found Set: other menus alike
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.code));
    const StepTableEntry e = Entry(c.code);
    EXPECT_EQ(e.menuId, c.menu);
    EXPECT_EQ(e.item, c.item);
  }
  fakes::Log().clear();
  EXPECT_EQ(Perform(7), kNoError);
  // Both calls carry the converted item 6, not the table's 5, and the query comes first.
  EXPECT_EQ(Commands(), (std::vector<std::string>{Cmd("IsCommandEnabled", 4, 6),
                                                  Cmd("DoMenuCommand", 4, 6)}));
}

TEST_F(MenuStepTest, LayoutModeSwitchesToBrowseFirst) {
  const StepTableEntry copy = Entry(kCopy);
  ASSERT_NE(copy.menuId, 0);
  File(0)->mode = kLayoutMode;
  EXPECT_EQ(Perform(kCopy), kNoError);
  // Command 4 1 is Enter Browse Mode. It is sent without a query and before Copy is looked up, so
  // Copy's availability is judged after the switch.
  EXPECT_EQ(Commands(), (std::vector<std::string>{Cmd("DoMenuCommand", 4, 1),
                                                  Cmd("IsCommandEnabled", copy.menuId, copy.item),
                                                  Cmd("DoMenuCommand", copy.menuId, copy.item)}));
}

TEST_F(MenuStepTest, ADisabledItemGivesThreeAndPerformsNothing) {
  const StepTableEntry copy = Entry(kCopy);
  stepfakes::DisableCommand(copy.menuId, copy.item);
  // The query still happens; its answer stops the step before any command is sent.
  EXPECT_EQ(Perform(kCopy), kStepUnavailable);
  EXPECT_EQ(Count("DoMenuCommand"), 0);
}

TEST_F(MenuStepTest, PlainPasteUsesItem19) {
  // Bit 8 replaces the table's item with 19 for both the query and the command. Without it the
  // table's own item is used, as the second half shows.
  EXPECT_EQ(Perform(kPaste, 1u << 8), kNoError);
  EXPECT_EQ(Commands(), (std::vector<std::string>{Cmd("IsCommandEnabled", 3, 19),
                                                  Cmd("DoMenuCommand", 3, 19)}));
  fakes::Log().clear();
  const StepTableEntry paste = Entry(kPaste);
  EXPECT_EQ(Perform(kPaste), kNoError);
  EXPECT_TRUE(Logged(Cmd("DoMenuCommand", paste.menuId, paste.item)));
}

TEST_F(MenuStepTest, AdjustedCommands) {
  struct {
    uint8_t code;
    uint32_t options;
    std::vector<std::string> commands;
  } cases[] = {
      {9, 1u << 5, {Cmd("IsCommandEnabled", 4, 16), Cmd("DoMenuCommand", 4, 16)}},
      // Sort, the dispatcher's item 11 (the step table's 10).
      {21, 0, {Cmd("IsCommandEnabled", 4, 11), Cmd("DoMenuCommand", 4, 11)}},
      {32, 0, {}},  // Open Help goes to the frame
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.code));
    fakes::Log().clear();
    EXPECT_EQ(Perform(c.code, c.options), kNoError);
    EXPECT_EQ(Commands(), c.commands);
  }
  // The log is cleared at the start of each case, so what it holds here comes from step 32, the
  // last one. That step sends a command id and no menu command.
  EXPECT_TRUE(Logged("HandleCommandId 9217"));
  Perform(21);
  // Perform passed no options, so this flag was added by the dispatcher itself while it handled
  // step 21.
  EXPECT_TRUE(ScriptEngine.currentStep.options & kStepNoDialog);  // the Sort command sees Unsort
}

TEST_F(MenuStepTest, ACutButtonNeedsAFieldACopyButtonDoesNot) {
  ASSERT_TRUE(StepOffersOption(kCut, 0));
  // With no field being edited, Cut stops at a message and sends no command, while Copy goes
  // ahead.
  fakes::SetTextEditActive(false);
  ButtonStep cut{kCut, 0, {0}};
  PerformButtonStep(File(0), &cut);
  EXPECT_EQ(Count("DoMenuCommand"), 0);
  EXPECT_EQ(fakes::ParamText0(), "Before clicking this button, press Tab or click in a field.");
  fakes::Log().clear();
  // ParamText0 gives access to the stored text itself, so the Cut message must be cleared before
  // Copy can be shown to leave none.
  fakes::ParamText0().clear();
  ButtonStep copy{kCopy, 0, {0}};
  PerformButtonStep(File(0), &copy);
  const StepTableEntry entry = Entry(kCopy);
  EXPECT_TRUE(Logged(Cmd("DoMenuCommand", entry.menuId, entry.item)));
  EXPECT_EQ(fakes::ParamText0(), "");
  // A button borrows the engine's current step, which must not be left for a script to find.
  EXPECT_EQ(ScriptEngine.currentStep.code, 0);  // cleared after the step
}

// --- a guest's scripts from the host -----------------------------------------------------

std::vector<int> StepCodes(FileNumber store, int n) {
  unsigned char path[32];
  ScriptLevelPath(K(ScriptKey(n)), kScriptStepsLevel, path);
  FileNumber level = kNoFileNumber;
  NewFileNumber(&level);
  std::vector<int> codes;
  // A script without a steps level gives an empty list, the same as one whose level holds no
  // steps.
  if (FindPathLevel(store, path, level)) {
    DbRewind(level);
    uint8_t key[4] = {3, 2, 0xFF, 0xFF};
    ScriptStep step;
    while (DbNextScriptStep(level, key, &step, nullptr)) codes.push_back(step.code);
  }
  FreeFileNumber(level);
  return codes;
}

// Every record below level, depth first, as "key = data" lines (levels as "key {").
void WalkLevel(FileNumber level, const std::string& path, std::vector<std::string>* out) {
  unsigned char key[256];
  // The keys are collected before any is followed, so that the lookups and reads below cannot
  // disturb the walk through level.
  std::vector<std::string> keys;
  DbRewind(level);
  while (DbNextKey(level, key)) keys.emplace_back(reinterpret_cast<char*>(key), key[0] + 1);
  for (const std::string& k : keys) {
    std::string here = path + "/";
    // Key bytes are written in decimal, so 02 01 0A appears as "/2.1.10." and unprintable keys
    // stay readable when a comparison fails.
    for (unsigned char c : k) here += std::to_string(int(c)) + ".";
    FileNumber below = kNoFileNumber;
    NewFileNumber(&below);
    // A key that leads to a level is walked with a file number of its own; one that does not is
    // read as data.
    if (DbFindPtr(level, K(k), below)) {
      out->push_back(here + " {");
      WalkLevel(below, here, out);
    } else {
      uint8_t data[kMaxRecordData];
      int16_t length = 0;
      std::string line = here + " = ";
      // A failed read leaves a marker in the line, so it cannot pass for an empty record.
      if (DbGetData(level, K(k), data, &length))
        line.append(reinterpret_cast<char*>(data), size_t(length));
      else
        line += "(not read)";
      out->push_back(line);
    }
    FreeFileNumber(below);
  }
}
// The whole level of script n in [17][5] of a store.
std::vector<std::string> ScriptWalk(FileNumber store, int n) {
  unsigned char path[32];
  ScriptPath(K(ScriptKey(n)), path);
  std::vector<std::string> out;
  FileNumber level = kNoFileNumber;
  NewFileNumber(&level);
  // The paths start at the script's own level, not at the store's root, so the walks of two stores
  // can be compared line by line.
  if (FindPathLevel(store, path, level)) WalkLevel(level, "", &out);
  FreeFileNumber(level);
  return out;
}

TEST_F(StepDispatchTest, AGuestCopiesAScriptWhoseCounterDiffers) {
  FileRecord* guest = File(1);
  // Only the main file is redirected. The guest's settings stay in store 1, which is where the
  // fetched copy has to arrive.
  guest->mainFile = stores_[0].number();  // the host's store in slot 0
  // The host's script has steps, a stored calculation and its counter; the guest's is older.
  AddScript(0, 1, {{kComment}, {kLoop, 3}, {kExitLoopIf, -1, 1}, {kEndLoop, 1}}, 3);
  AddScript(1, 1, {{kComment}, {kIf, -1, 0}}, 2);
  unsigned char path[32];
  ScriptPath(K(ScriptKey(1)), path);
  const std::vector<std::string> host = ScriptWalk(stores_[0].number(), 1);
  // Makes the later comparisons meaningful: the host's script must have real content, and the
  // guest's must differ before the fetch.
  ASSERT_GT(host.size(), 5u);
  ASSERT_NE(ScriptWalk(stores_[1].number(), 1), host);
  ASSERT_TRUE(FetchScript(guest, K(ScriptKey(1)), 1));
  EXPECT_EQ(StepCodes(stores_[1].number(), 1), StepCodes(stores_[0].number(), 1));
  EXPECT_EQ(ScriptChangeCount(stores_[1].number(), path), 3);
  // Everything below the script's key is the host's, and nothing of the old copy is left.
  EXPECT_EQ(ScriptWalk(stores_[1].number(), 1), host);
  EXPECT_EQ(ScriptWalk(stores_[0].number(), 1), host);
}

TEST_F(StepDispatchTest, AGuestWithAnEqualCounterCopiesNothing) {
  FileRecord* guest = File(1);
  guest->mainFile = stores_[0].number();
  AddScript(0, 1, {{kComment}, {kComment}}, 2);
  // The steps differ although the counters agree, which shows that the counter alone decides
  // whether a copy is made.
  AddScript(1, 1, {{kComment}}, 2);
  const std::vector<std::string> own = ScriptWalk(stores_[1].number(), 1);
  ASSERT_TRUE(FetchScript(guest, K(ScriptKey(1)), 1));
  EXPECT_EQ(StepCodes(stores_[1].number(), 1), (std::vector<int>{kComment}));
  EXPECT_EQ(ScriptWalk(stores_[1].number(), 1), own) << "an equal counter copies nothing";
  // A missing copy is fetched even without refresh.
  AddScript(0, 2, {{kLoop, 1}, {kEndLoop, 0}});
  EXPECT_TRUE(FetchScript(guest, K(ScriptKey(2)), 0));
  EXPECT_EQ(StepCodes(stores_[1].number(), 2), (std::vector<int>{kLoop, kEndLoop}));
  // Script 3 is in neither store, so there is nothing to fetch.
  EXPECT_FALSE(FetchScript(guest, K(ScriptKey(3)), 1));
}

TEST_F(StepDispatchTest, ChangeCounterCountsFromReset) {
  unsigned char path[32];
  ScriptPath(K(ScriptKey(4)), path);
  EXPECT_EQ(ScriptChangeCount(stores_[0].number(), path), 0);
  BumpScriptChangeCount(0, path, stores_[0].number());
  BumpScriptChangeCount(0, path, stores_[0].number());
  EXPECT_EQ(ScriptChangeCount(stores_[0].number(), path), 2);
  // The first argument starts the count again, and this change is itself counted, so the result is
  // 1 and not 0. A counter that was never stored reads as 0, as the first check shows.
  BumpScriptChangeCount(1, path, stores_[0].number());
  EXPECT_EQ(ScriptChangeCount(stores_[0].number(), path), 1);
}

// --- the setups stored with a script ------------------------------------------------------

class ScriptSetupsTest : public StepDispatchTest {
 protected:
  void SetUp() override {
    StepDispatchTest::SetUp();
    // The number stays on the level of script 1 for the whole test. Setups are saved below it
    // under the same paths that the file's own store uses.
    NewFileNumber(&script_);
    unsigned char path[32];
    ScriptPath(K(ScriptKey(1)), path);
    MakePathLevel(stores_[0].number(), path, script_);
  }
  void TearDown() override {
    // Released before the base class disposes of the engine.
    FreeFileNumber(script_);
    StepDispatchTest::TearDown();
  }
  // The one record below path of store, as "key=value"; "" when there is none.
  static std::string Put(FileNumber store, const std::string& path, const std::string& value) {
    // Path and value both start with their length. The record goes under one fixed key, so a
    // second Put to the same path replaces the first value.
    FileNumber level = kNoFileNumber;
    NewFileNumber(&level);
    MakePathLevel(store, K(path), level);
    const unsigned char key[] = {2, 1, 1};
    DbPut(level, key, K(value));
    FreeFileNumber(level);
    return value;
  }
  static std::string Read(FileNumber store, const std::string& path) {
    FileNumber level = kNoFileNumber;
    NewFileNumber(&level);
    std::string out;
    if (FindPathLevel(store, K(path), level)) {
      DbRewind(level);
      unsigned char key[256], value[256];
      // The length byte is dropped, so a value put as 02 's' '1' reads back as "s1". A missing
      // level and an empty one both give "".
      if (DbNext(level, key, value)) out.assign(reinterpret_cast<char*>(value + 1), value[0]);
    }
    FreeFileNumber(level);
    return out;
  }
  Boolean Save(bool newScript, std::vector<ScriptSetup> needs) {
    // Flags default to not needed, and an empty list therefore means that the script no longer
    // uses any setup. A result of false means the save was cancelled.
    Boolean needed[kScriptSetupCount] = {};
    for (ScriptSetup s : needs) needed[s] = 1;
    return KeepOrReplaceScriptSettings(newScript, needed, script_, File(0));
  }
  FileNumber Store() { return stores_[0].number(); }

  // The first byte counts the rest, as in the keys: kSort has two bytes after it and kPage four.
  const std::string kSort = std::string("\x02\x01\x0A", 3);
  const std::string kPage = std::string("\x04\x01\x02\x01\x02", 5);
  FileNumber script_ = kNoFileNumber;
};

TEST_F(ScriptSetupsTest, ANewScriptWithAPrintStepStoresThePageSetupWithoutAsking) {
  // The literal is split because A is a hex digit: joined together, the escape would swallow "A4"
  // as well.
  Put(Store(), kPage, "\x03" "A4p");
  Put(Store(), kSort, "\x02" "s1");
  EXPECT_TRUE(Save(true, {kSetupPrint}));
  EXPECT_EQ(Read(script_, kPage), "A4p");
  EXPECT_EQ(Read(script_, kSort), "");  // not needed, not stored
  EXPECT_EQ(Count("RunScriptSettingsDialog"), 0);
}

TEST_F(ScriptSetupsTest, RemovingTheSortStepDeletesTheStoredSortWithoutAsking) {
  Put(Store(), kSort, "\x02" "s1");
  ASSERT_TRUE(Save(true, {kSetupSort}));
  ASSERT_EQ(Read(script_, kSort), "s1");
  EXPECT_TRUE(Save(false, {}));
  // Asks for the level itself, since Read would also give "" if the level had been left behind
  // empty.
  EXPECT_FALSE(DbExists(script_, K(kSort)));
  EXPECT_EQ(Read(script_, kSort), "");
  EXPECT_EQ(Count("RunScriptSettingsDialog"), 0);
}

TEST_F(ScriptSetupsTest, AStoredSetupStillNeededIsAskedAbout) {
  Put(Store(), kSort, "\x02" "s1");
  ASSERT_TRUE(Save(true, {kSetupSort}));
  Put(Store(), kSort, "\x02" "s2");  // the file's sort order changed since
  EXPECT_TRUE(Save(false, {kSetupSort}));  // Keep
  // One digit for each setup, 1 where the user is asked; the sort order is the second.
  EXPECT_TRUE(Logged("RunScriptSettingsDialog 01000"));
  EXPECT_EQ(Read(script_, kSort), "s1");
  stepfakes::ReplaceInSettingsDialog(true);
  // The queued Cancel answers the first Save below. The queue is empty for the second, which then
  // gets the Replace chosen above.
  fakes::ModalItems().push_back(2);  // Cancel: nothing changes
  EXPECT_FALSE(Save(false, {kSetupSort}));
  EXPECT_EQ(Read(script_, kSort), "s1");
  EXPECT_TRUE(Save(false, {kSetupSort}));  // Replace
  EXPECT_EQ(Read(script_, kSort), "s2");
}

TEST_F(ScriptSetupsTest, TheSortOrderIsRestoredOnlyWhileTheScriptRuns) {
  Put(Store(), kSort, "\x02" "s1");
  ASSERT_TRUE(Save(true, {kSetupSort}));
  Put(Store(), kSort, "\x02" "s2");
  RestoreScriptSortOrder(File(0));
  EXPECT_EQ(Read(Store(), kSort), "s2");
  // Adds steps to the level that already holds the saved sort order, so the same script can now be
  // run.
  AddScript(0, 1, {{kComment}});
  ASSERT_EQ(PerformScript(File(0), K(ScriptKey(1)), 0, 0, 1, 0), kNoError);
  RestoreScriptSortOrder(File(0));
  EXPECT_EQ(Read(Store(), kSort), "s1");
}

TEST_F(ScriptSetupsTest, FindRequestsAreRestoredExceptAfterAStepAskedForAgain) {
  const std::string find = std::string("\x02\x01\x06", 3);
  Put(Store(), find, "\x02" "r1");
  ASSERT_TRUE(Save(true, {kSetupFind}));
  Put(Store(), find, "\x02" "r2");
  RestoreScriptFindRequests(File(0));  // no script runs
  EXPECT_EQ(Read(Store(), find), "r2");
  AddScript(0, 1, {{kComment}});
  ASSERT_EQ(PerformScript(File(0), K(ScriptKey(1)), 0, 0, 1, 0), kNoError);
  // After a step asked for again, the file keeps its present requests "r2", and the number is used
  // up: it is 0 afterwards.
  ScriptEngine.previousError = kStepAgain;
  RestoreScriptFindRequests(File(0));
  EXPECT_EQ(Read(Store(), find), "r2");
  EXPECT_EQ(ScriptEngine.previousError, 0);
  EXPECT_EQ(Count("LoadFindRequests"), 0);
  // Any other error does not prevent the restore; 5 stands for those here, and it too is cleared.
  ScriptEngine.previousError = 5;
  RestoreScriptFindRequests(File(0));
  EXPECT_EQ(Read(Store(), find), "r1");
  EXPECT_EQ(ScriptEngine.previousError, 0);
  EXPECT_TRUE(Logged("LoadFindRequests 1"));
}

TEST_F(ScriptSetupsTest, ThePageSetupIsRestoredAndLoadedAgain) {
  Put(Store(), kPage, "\x03" "A4p");
  AddScript(0, 1, {{kComment}});
  ASSERT_EQ(PerformScript(File(0), K(ScriptKey(1)), 0, 0, 1, 0), kNoError);
  // Save has not been called yet, so there is nothing to restore and no reason to load the page
  // setup.
  RestoreScriptPageSetup(File(0));  // the script stores none: the window's stays
  EXPECT_EQ(Count("LoadDocumentPageSetup"), 0);
  ASSERT_TRUE(Save(true, {kSetupPrint}));
  Put(Store(), kPage, "\x03" "A5l");
  RestoreScriptPageSetup(File(0));
  EXPECT_EQ(Read(Store(), kPage), "A4p");
  // The total covers both restores, so this single load belongs to the second one.
  EXPECT_EQ(Count("LoadDocumentPageSetup"), 1);
}

}  // namespace
