/*
 * Keeps one frame state for each document slot and answers whether a scroll may draw immediately.
 * FrameStateOf finds the state by the file's position in the file table, so the fourth file uses
 * gStates[3], and the other functions do without a state when it returns nil. The view option bits
 * are not kept here: they are read from and written to the document window's state.
 */
#include "window_frame_state.h"

#include <cstring>

#include "document_tables.h"
#include "document_windows.h"
#include "script_engine.h"
#include "window_scroll_bars.h"

namespace {
WindowFrameState gStates[kDocumentSlots];
}  // namespace

WindowFrameState* FrameStateOf(const FileRecord* file) {
  if (!file || !FileTable || file < FileTable || file >= FileTable + kDocumentSlots) return nullptr;
  return &gStates[file - FileTable];
}

void ResetFrameState(const FileRecord* file) {
  WindowFrameState* state = FrameStateOf(file);
  if (!state) return;
  // Only forgets the bar and grow box pointers; it destroys no controls.
  std::memset(state, 0, sizeof *state);
  state->rememberedZoom = 100;
  state->tool = 1;
}

// Locks are counted: after two raises, scrolling stays locked until the second LowerScrollLock.
void RaiseScrollLock(const FileRecord* file) {
  if (WindowFrameState* state = FrameStateOf(file)) ++state->scrollLock;
}

void LowerScrollLock(const FileRecord* file) {
  WindowFrameState* state = FrameStateOf(file);
  if (state && state->scrollLock > 0) --state->scrollLock;
}

Boolean ScrollDrawsAtOnce(const FileRecord* file) {
  if (ScriptEngine.running || PaintDepth > 0) return 0;
  if (const DocumentWindowState* window = WindowStateOf(file))
    if (window->drawingSuspended > 0) return 0;
  const WindowFrameState* state = FrameStateOf(file);
  return !(state && state->scrollLock > 0);
}

uint32_t FrameViewOptions(const FileRecord* file) {
  const DocumentWindowState* state = WindowStateOf(file);
  return state ? state->viewOptions : 0;
}

void SetFrameViewOption(const FileRecord* file, uint32_t bit, Boolean on) {
  DocumentWindowState* state = WindowStateOf(file);
  if (!state) return;
  if (on)
    state->viewOptions |= bit;
  else
    state->viewOptions &= ~bit;
}
