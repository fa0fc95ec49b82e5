// The shell's table of frame states for the click tests, which read only the window's tool
// (the shell's own table comes with the scroll-bar code these tests cannot link).
#include "document_tables.h"
#include "document_windows.h"
#include "window_frame_state.h"

namespace {
WindowFrameState gFrames[kDocumentSlots];
}  // namespace

WindowFrameState* FrameStateOf(const FileRecord* file) {
  if (!file || !FileTable || file < FileTable || file >= FileTable + kDocumentSlots) return nullptr;
  return &gFrames[file - FileTable];
}

void ResetFrameState(const FileRecord* file) {
  if (WindowFrameState* state = FrameStateOf(file)) {
    *state = WindowFrameState{};
    state->rememberedZoom = 100;
    state->tool = 1;
  }
}
