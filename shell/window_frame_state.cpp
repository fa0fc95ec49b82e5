#include "window_frame_state.h"

#include <cstring>

#include "document_tables.h"
#include "document_windows.h"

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
  std::memset(state, 0, sizeof *state);
  state->rememberedZoom = 100;
  state->tool = 1;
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
