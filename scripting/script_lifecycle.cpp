// Starting, pausing, resuming and halting scripts, and what the engine does when files
// close or its cursors go stale.
#include <cstring>

#include "cursor_stack.h"
#include "damaged_file.h"
#include "dde_conversation.h"
#include "document_tables.h"
#include "document_windows.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "frame_queries.h"
#include "key_paths.h"
#include "layout_window_state.h"
#include "menu_setup.h"
#include "pending_services.h"
#include "script_catalog.h"
#include "script_engine.h"
#include "script_paths.h"
#include "stored_record_access.h"
#include "step_dispatch.h"
#include "tb_memory.h"
#include "window_search.h"

namespace {

ScriptState& S = ScriptEngine;


// to needs room for 1 + kMaxScriptKey bytes and must not overlap from, as it is cleared before the
// copy. An overlong key becomes an empty one: only its length byte is copied, and the last line
// sets that to 0.
void CopyKey(uint8_t* to, const unsigned char* from) {
  const size_t length = from[0] > kMaxScriptKey ? 0 : from[0];
  std::memset(to, 0, 1 + kMaxScriptKey);
  std::memcpy(to, from, length + 1);
  to[0] = uint8_t(length);
}

void TakeStartLayout(FileRecord* file) {
  CopyKey(S.startLayout, LayoutStateOf(file)->currentLayoutKey);
}

void RedrawStatus(FileRecord* file) {
  InvalidateStatusArea(file);
  InvalidateStatusButtons(file);
}

// Points the engine's step cursor at the script's steps level; false for a malformed key or a
// missing level. With a five-byte key the path takes 12 bytes of the 32.
Boolean BindSteps(FileRecord* file, const unsigned char* key) {
  unsigned char path[32];
  return ScriptLevelPath(key, kScriptStepsLevel, path) &&
         FindPathLevel(file->userStateStore, path, S.stepFileNumber);
}

void DisposeLoops() { DropLoopsAbove(0); }

}  // namespace

void InitScriptEngine() {
  std::memset(&S, 0, sizeof S);
  // "No number" is tested against kNoFileNumber elsewhere, so the zeroing above is not relied on
  // for this field.
  S.stepFileNumber = kNoFileNumber;
}

void DisposeScriptEngine() {
  HaltScript();
  // HaltScript returns at once when nothing runs or is paused, so the loops are dropped here as
  // well.
  DisposeLoops();
}

// A deadline of 0 means none, so a requested 0 is stored as 1.
void SetScriptResumeDeadline(uint32_t deadline) { S.resumeDeadline = deadline ? deadline : 1; }

// Tells whether file is still open, and on request brings its window forward. The pointer is
// looked up in FileTable before it is followed, so one that is not in the table just gives 0.
Boolean ActivateScriptWindow(FileRecord* file, Boolean bringToFront) {
  if (file == nullptr || FileTable == nullptr) return 0;
  bool open = false;
  for (int16_t i = 0; i < kDocumentSlots && !open; ++i)
    open = &FileTable[i] == file && file->mainFile != kFreeFileSlot;
  if (!open) return 0;
  if (!bringToFront) return 1;
  FileRecord* editor = EditOwner;
  // When the edit cannot be ended but its window is already in front, control falls through and
  // the script's window comes forward anyway.
  if (editor != nullptr && editor != file && !DeactivateFieldEditor(editor, 1) &&
      editor->window != FrontDocumentWindow()) {
    // The edit cannot be ended: its window comes forward instead.
    ShowDocumentWindow(editor->window);
    return 1;
  }
  S.activeFile = file;
  ShowDocumentWindow(file->window);
  return 1;
}

void StartScript(FileRecord* file, const unsigned char* key, Boolean closeWhenDone) {
  if (S.stepFileNumber == kNoFileNumber) NewFileNumber(&S.stepFileNumber);
  if (S.frames) DisposeHandle(S.frames);
  S.frames = NewHandle(0);
  DisposeLoops();
  ResetDdeState();
  S.userAbortOff = 0;
  S.scriptFile = S.activeFile = file;
  CopyKey(S.scriptKey, key);
  // A script without its steps level is a damaged file.
  AlertIfFileDamaged(BindSteps(file, key), file->userStateStore);
  SetStepKeyNumber(S.stepKey, kBeforeFirstStep);
  TakeStartLayout(file);
  S.performSubScripts = 1;
  S.closeWhenDone = closeWhenDone;
  S.messageChoice = 0;
  ScriptLastError = 0;
  S.previousError = 0;
  S.immediateDepth = 0;
  S.resumeDeadline = 0;
  S.running = 1;
  S.paused = 0;
  AdjustMenus(nullptr, 0);
}

// A script is started afresh when the engine is idle; otherwise it becomes a sub-script on a new
// call frame, or takes over the current script's frame.
ErrorNumber PerformScript(FileRecord* file, const unsigned char* key, uint32_t optionBits,
                          Boolean closeWhenDone, Boolean performSubScripts, Boolean runNow) {
  if (file == nullptr || !IsScriptKey(key) || !FetchScript(file, key, 1)) return kScriptMissing;
  bool push = true;
  // Both bits halt the paused script, so the new one starts from idle. Replace alone reuses its
  // frame. Resume alone, or neither, pushes a frame so that the paused script can go on
  // afterwards.
  if (S.paused) {
    const bool replaces = optionBits & kButtonReplacesPaused;
    const bool resumes = optionBits & kButtonResumesPaused;
    if (replaces && resumes) {
      HaltScript();
    } else if (replaces) {
      ResumeScript();
      push = false;
    } else if (resumes) {
      ResumeScript();
    }
  } else if (S.running) {
    // A caller with no step left needs no return, so its frame is reused; a script whose last step
    // performs itself does not deepen the stack.
    push = !IsAtLastStep(file, &closeWhenDone);
  }
  if (S.running || S.paused) {
    if (push) {
      // Must come before the lines below overwrite the caller's step cursor, key and flags. On an
      // error those are still untouched.
      ErrorNumber error = PushScriptCallFrame();
      if (error) return error;
    } else {
      // The replaced script's own loops go with it.
      DropLoopsAbove(CurrentScriptLoopBase());
    }
    ResumeScript();
    if (!BindSteps(file, key)) return -1;
    CopyKey(S.scriptKey, key);
    SetStepKeyNumber(S.stepKey, kBeforeFirstStep);
    TakeStartLayout(file);
    S.performSubScripts = performSubScripts;
    S.closeWhenDone = closeWhenDone;
    S.scriptFile = file;
  } else {
    StartScript(file, key, closeWhenDone);
  }
  // A performed step can lead back here, so the depth is capped. It is tested first: at the limit
  // the cursor does not move past a step that was not performed.
  if (runNow && S.immediateDepth < kImmediateDepthLimit && NextScriptStep()) {
    ++S.immediateDepth;
    DispatchScriptStep(S.scriptFile);
    --S.immediateDepth;
  }
  return kNoError;
}

// Looks ahead one key and steps back when there is one, leaving the cursor where it was. At the
// last step a pending close is settled: passed on through closeWhenDone when the new script uses
// the same file, otherwise carried out here if closingScriptStarted is set.
Boolean IsAtLastStep(FileRecord* newFile, Boolean* closeWhenDone) {
  unsigned char key[256];
  if (DbNextKey(S.stepFileNumber, key)) {
    DbPrevKey(S.stepFileNumber, key);
    return 0;
  }
  if (S.closeWhenDone && S.scriptFile != nullptr) {
    if (newFile != S.scriptFile) {
      if (S.scriptFile->closingScriptStarted) CloseWindowCommand(S.scriptFile);
    } else {
      *closeWhenDone = 1;
    }
  }
  return 1;
}

void HaltScript() {
  if (!S.running && !S.paused) return;
  // The zero makes this a mere test that the file is still open before its status area is redrawn.
  if (S.paused && ActivateScriptWindow(S.scriptFile, 0)) RedrawStatus(S.scriptFile);
  S.running = S.paused = 0;
  if (S.stepFileNumber != kNoFileNumber) FreeFileNumber(S.stepFileNumber);
  S.stepFileNumber = kNoFileNumber;
  if (S.frames) DisposeHandle(S.frames);
  S.frames = nullptr;
  DisposeLoops();
  S.messageChoice = 0;
  ErrorCaptureOn = 0;
  S.currentStep.options = 0;
  ActivateScriptWindow(S.activeFile, 1);
  AdjustMenus(nullptr, 0);
  ScrollActiveEditIntoView(1);
  EndDdeConversation();
  SetCursorKind(kArrowCursor);
}

void PauseScript() {
  if (S.running) {
    S.running = 0;
    S.paused = 1;
    S.resumeDeadline = 0;
    if (ActivateScriptWindow(S.scriptFile, 1)) RedrawStatus(S.scriptFile);
    AdjustMenus(nullptr, 0);
    ScrollActiveEditIntoView(1);
  }
  // The arrow comes back even when no script was running.
  SetCursorKind(kArrowCursor);
}

void ResumeScript() {
  if (!S.paused) return;
  AdjustMenus(nullptr, 0);
  S.running = 1;
  S.paused = 0;
  S.resumeDeadline = 0;
  if (S.scriptFile) RedrawStatus(S.scriptFile);
}

// Clears the pointers to a closing file without halting. A paused script is resumed first, and if
// its own file went, RepositionScript later halts it on finding scriptFile null.
void ScriptForgetFile(FileRecord* file) {
  ResumeScript();
  if (!S.running || file == nullptr) return;
  const int16_t depth = ScriptCallDepth();
  // The handle is followed only when there are frames, and the loop allocates nothing that could
  // move them.
  ScriptCallFrame* frames = depth ? reinterpret_cast<ScriptCallFrame*>(*S.frames) : nullptr;
  for (int16_t i = 0; i < depth; ++i)
    if (frames[i].file == file) frames[i].file = nullptr;
  if (S.scriptFile == file) S.scriptFile = nullptr;
  if (S.activeFile == file) S.activeFile = nullptr;
}

// Finds the script and its steps again and returns the cursor to the step in S.stepKey; a script
// that is gone is halted.
void RepositionScript() {
  if (!S.running && !S.paused) return;
  if (S.scriptFile == nullptr || !FetchScript(S.scriptFile, S.scriptKey, 1) ||
      !BindSteps(S.scriptFile, S.scriptKey)) {
    HaltScript();
    return;
  }
  const uint16_t number = StepNumberOfKey(S.stepKey);
  if (number == kBeforeFirstStep)
    DbRewind(S.stepFileNumber);
  else
    DbExistsWordKey(S.stepFileNumber, int16_t(number));
}
