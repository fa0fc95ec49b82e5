// The script engine: one script runs at a time, a step after another, from the shell's idle
// pass; its callers wait on a stack of call frames. ScriptEngine is the engine's one state
// record; other subsystems read its flags and current step.
#pragma once

#include <cstdint>

#include "error_numbers.h"
#include "file_numbers.h"
#include "script_step.h"
#include "tb_types.h"

struct FileRecord;

constexpr uint8_t kMaxScriptKey = 5;  // bytes of a script key or layout key after its length
constexpr uint16_t kBeforeFirstStep = 0xFFFF;
constexpr ErrorNumber kScriptMissing = 104;
constexpr int16_t kImmediateDepthLimit = 2;
constexpr uint32_t kIdleTicksPerPass = 60;

struct ScriptState {
  Boolean running;
  Boolean paused;        // never set together with running
  Boolean userAbortOff;  // Allow User Abort [Off]; cleared at every fresh start
  ScriptStep currentStep;
  int16_t currentStepCode;   // kept for the error alerts after the step
  uint8_t scriptKey[1 + kMaxScriptKey];
  FileRecord* scriptFile;    // nil once that file closed
  FileRecord* activeFile;    // the window the script last worked in
  uint32_t resumeDeadline;   // ticks; 0: no timed resume
  FileNumber stepFileNumber; // bound to the steps level of the current script
  Handle frames;             // ScriptCallFrame entries, innermost caller last
  Handle loops;              // the innermost LoopRecord, or nil
  uint8_t stepKey[4];        // {3, 2, step number in memory order}; 0xFFFF: before the first
  uint8_t startLayout[1 + kMaxScriptKey];
  Boolean performSubScripts;
  Boolean closeWhenDone;     // the file's closing script: close its window at the end
  int16_t messageChoice;     // button of the last Show Message, 0 after a start or a halt
  int16_t immediateDepth;    // first steps performed at once by PerformScript, nested
  ErrorNumber previousError;
};
extern ScriptState ScriptEngine;
// While a script runs or is paused: its name (its name record); else empty.
void RunningScriptName(Str255 name);

// One waiting caller. loopDepth is the number of loop records open when its sub-script
// started: the callee's records above it are dropped when the caller is returned to.
struct ScriptCallFrame {
  FileRecord* file;  // nil once that file closed
  uint8_t scriptKey[1 + kMaxScriptKey];
  uint8_t stepKey[4];
  uint8_t startLayout[1 + kMaxScriptKey];
  Boolean performSubScripts;
  Boolean closeWhenDone;
  Boolean wasPaused;
  int16_t loopDepth;
};

// An open loop: the key of its End Loop step and the next outer loop.
struct LoopRecord {
  uint8_t endLoopKey[8];  // length byte and at most 7 bytes, as stored
  Handle next;
};

// Starts a script (menu, button, Perform Script step, opening and closing a file).
// 104 when the script is missing, 2 when no frame could be added, -1 when its steps level
// is missing; nothing is started then. A paused script is halted, resumed or kept waiting
// by option bits 27 and 28; a script performed from its caller's last step replaces it.
// With runNow the first step is performed at once unless two such are already nested.
ErrorNumber PerformScript(FileRecord* file, const unsigned char* scriptKey, uint32_t optionBits,
                          Boolean closeWhenDone, Boolean performSubScripts, Boolean runNow);
void StartScript(FileRecord* file, const unsigned char* scriptKey, Boolean closeWhenDone);
void HaltScript();
void PauseScript();
void ResumeScript();
// True when a step has been loaded into currentStep; false when no script runs any more,
// it is paused, or it ended. A step whose code is outside 1..110 is passed over.
Boolean NextScriptStep();
// leaveScript false with a loop of the current script open: continue after its End Loop;
// otherwise leave the current script for its caller, or halt when there is none.
void ExitLoopOrScript(Boolean leaveScript);
void ScriptForgetFile(FileRecord* file);
void RepositionScript();
// True when file is an open file; with bringToFront its window becomes the front one.
Boolean ActivateScriptWindow(FileRecord* file, Boolean bringToFront);
// True when the running script is at its last step; a closing script hands its duty to a
// new script of the same file (closeWhenDone set) or closes its file now.
Boolean IsAtLastStep(FileRecord* newFile, Boolean* closeWhenDone);
void InitScriptEngine();
void DisposeScriptEngine();

// Frames and loops.
ErrorNumber PushScriptCallFrame();
Boolean PopScriptCallFrame();
int16_t ScriptCallDepth();
// Opens a loop whose End Loop step has the stored key; 2 when memory is short.
ErrorNumber PushLoopRecord(const unsigned char* endLoopKey);
int16_t OpenLoopCount();
// Loop records open when the current script became current (its callers' loops).
int16_t CurrentScriptLoopBase();
void DropLoopsAbove(int16_t depth);

// The step number of a step key in memory order.
uint16_t StepNumberOfKey(const uint8_t* stepKey);
void SetStepKeyNumber(uint8_t* stepKey, uint16_t number);

// A paused script resumes by itself once the tick count passes the deadline; a deadline
// that comes out as 0 is taken as 1, since 0 means none.
void SetScriptResumeDeadline(uint32_t deadline);

// The script's share of the idle pass: at most 60 ticks of steps, each followed by a
// network poll; none while an object is active in place. A paused script whose deadline
// has passed is resumed.
void ScriptIdlePass();

// The type code the current step keeps in its first area (steps that import).
OSType CurrentScriptStepFileType(void);
