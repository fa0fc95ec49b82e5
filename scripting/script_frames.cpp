// The call frames of waiting callers and the open loops of the call chain. Each frame
// keeps the loop count of its script, so that returning to it drops whatever loops the
// callee left open, and Exit Loop If in a callee never reaches a caller's loop.
#include <cstring>

#include "engine_record_layer.h"
#include "file_record.h"
#include "key_paths.h"
#include "script_catalog.h"
#include "script_engine.h"
#include "script_paths.h"
#include "stored_record_access.h"
#include "tb_memory.h"

namespace {

// Saves a caller's state when a sub-script starts and restores it when that script ends. Frames
// lie in one handle whose size gives the depth; open loops form a single list for the whole call
// chain, innermost first. The step position is held twice, in stepKey and as the cursor of
// stepFileNumber, and code that moves one must move the other. ExitLoopOrScript uses both
// structures: it goes on after a loop, or returns to the caller.
ScriptState& S = ScriptEngine;

// Resizing the handle may move the array, so the pointer is fetched anew after each push or pop.
ScriptCallFrame* Frames() {
  return S.frames ? reinterpret_cast<ScriptCallFrame*>(*S.frames) : nullptr;
}

LoopRecord* Loop(Handle h) { return reinterpret_cast<LoopRecord*>(*h); }

}  // namespace

uint16_t StepNumberOfKey(const uint8_t* stepKey) {
  uint16_t number;
  std::memcpy(&number, stepKey + 2, 2);
  return number;
}

void SetStepKeyNumber(uint8_t* stepKey, uint16_t number) {
  stepKey[0] = 3;
  stepKey[1] = 2;
  std::memcpy(stepKey + 2, &number, 2);
}

int16_t ScriptCallDepth() {
  return S.frames ? int16_t(GetHandleSize(S.frames) / Size(sizeof(ScriptCallFrame))) : 0;
}

ErrorNumber PushScriptCallFrame() {
  // Without a script file there is no caller to save; this counts as success and the depth stays
  // the same.
  if (S.scriptFile == nullptr) return kNoError;
  const int16_t depth = ScriptCallDepth();
  const Size size = Size(depth + 1) * Size(sizeof(ScriptCallFrame));
  if (size < 0) return kOutOfMemory;
  if (S.frames == nullptr) {
    S.frames = NewHandleClear(size);
    if (S.frames == nullptr) return kOutOfMemory;
  } else if (SetHandleSize(S.frames, size) != 0) {
    return kOutOfMemory;
  }
  ScriptCallFrame& f = Frames()[depth];
  std::memset(&f, 0, sizeof f);
  f.file = S.scriptFile;
  std::memcpy(f.scriptKey, S.scriptKey, sizeof f.scriptKey);
  std::memcpy(f.stepKey, S.stepKey, sizeof f.stepKey);
  std::memcpy(f.startLayout, S.startLayout, sizeof f.startLayout);
  f.performSubScripts = S.performSubScripts;
  f.closeWhenDone = S.closeWhenDone;
  f.wasPaused = S.paused;
  f.loopDepth = OpenLoopCount();
  return kNoError;
}

Boolean PopScriptCallFrame() {
  const int16_t depth = ScriptCallDepth();
  if (depth == 0) return 0;
  // The frame is copied because the next line cuts it off the array.
  ScriptCallFrame f = Frames()[depth - 1];
  SetHandleSize(S.frames, Size(depth - 1) * Size(sizeof(ScriptCallFrame)));
  DropLoopsAbove(f.loopDepth);
  S.scriptFile = f.file;
  // False means either no caller or one that cannot go on, such as a caller whose file has closed;
  // the frame is used up in both cases. Refresh is asked for because the script may have changed
  // while its callee ran.
  if (!ActivateScriptWindow(f.file, 0) || !FetchScript(f.file, f.scriptKey, 1)) return 0;
  unsigned char path[32];
  if (!ScriptLevelPath(f.scriptKey, kScriptStepsLevel, path) ||
      !FindPathLevel(f.file->userStateStore, path, S.stepFileNumber))
    return 0;
  std::memcpy(S.scriptKey, f.scriptKey, sizeof S.scriptKey);
  std::memcpy(S.stepKey, f.stepKey, sizeof S.stepKey);
  std::memcpy(S.startLayout, f.startLayout, sizeof S.startLayout);
  S.performSubScripts = f.performSubScripts;
  S.closeWhenDone = f.closeWhenDone;
  // The next fetch returns the step after the caller's Perform Script.
  const uint16_t number = StepNumberOfKey(S.stepKey);
  if (number == kBeforeFirstStep)
    DbRewind(S.stepFileNumber);
  else
    DbExistsWordKey(S.stepFileNumber, int16_t(number));
  // A caller that was paused when it started the sub-script is paused again, not run on.
  if (f.wasPaused) PauseScript();
  return 1;
}

int16_t OpenLoopCount() {
  int16_t count = 0;
  for (Handle h = S.loops; h != nullptr; h = Loop(h)->next) ++count;
  return count;
}

int16_t CurrentScriptLoopBase() {
  const int16_t depth = ScriptCallDepth();
  // If the caller had 2 loops open at the call, the base is 2, and only a third or later loop
  // belongs to the current script.
  return depth == 0 ? 0 : Frames()[depth - 1].loopDepth;
}

ErrorNumber PushLoopRecord(const unsigned char* endLoopKey) {
  Handle h = NewHandleClear(sizeof(LoopRecord));
  if (h == nullptr) return kOutOfMemory;
  // The record has room for a length byte and 7 more, so a longer key is cut.
  const size_t length = endLoopKey[0] > 7 ? 7 : endLoopKey[0];
  Loop(h)->endLoopKey[0] = uint8_t(length);
  std::memcpy(Loop(h)->endLoopKey + 1, endLoopKey + 1, length);
  Loop(h)->next = S.loops;
  S.loops = h;
  return kNoError;
}

void DropLoopsAbove(int16_t depth) {
  // With 5 loops open and a depth of 2, the 3 innermost go; a depth at or above the count drops
  // nothing.
  for (int16_t count = OpenLoopCount(); count > depth && S.loops != nullptr; --count) {
    // The link is read first because it lies in the record about to be disposed of.
    Handle next = Loop(S.loops)->next;
    DisposeHandle(S.loops);
    S.loops = next;
  }
}

void ExitLoopOrScript(Boolean leaveScript) {
  if (!leaveScript && OpenLoopCount() > CurrentScriptLoopBase()) {
    // The record is copied because dropping the loop frees it while its key is still needed.
    LoopRecord loop = *Loop(S.loops);
    DropLoopsAbove(OpenLoopCount() - 1);
    // The End Loop key is stored big-endian; the engine keeps step numbers in memory order.
    if (loop.endLoopKey[0] == 3 && loop.endLoopKey[1] == 2) {
      // A stored key {3, 2, 0, 12} gives step 12. The cursor is then set on that End Loop, so the
      // next fetch returns the step after it.
      SetStepKeyNumber(S.stepKey, uint16_t(loop.endLoopKey[2] << 8 | loop.endLoopKey[3]));
      DbExists(S.stepFileNumber, loop.endLoopKey);
    }
    return;
  }
  // Running and paused are never set together, so a paused script has to resume before the running
  // test below can let it return to its caller.
  ResumeScript();
  if (S.running && !PopScriptCallFrame()) HaltScript();
}
