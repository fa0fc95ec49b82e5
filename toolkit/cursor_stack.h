// The pointer shape as a stack of cursor kinds. Busy kinds (3, 4, 5) appear only after
// 45 ticks, so quick work never flashes a busy pointer; animated kinds cycle through
// the frames the resource library holds for them.
#pragma once

#include <cstdint>

#include "tb_desktop.h"

// Cursor kinds.
constexpr uint8_t kArrowCursor = 0;
constexpr uint8_t kIBeamCursor = 1;
constexpr uint8_t kCrossCursor = 2;
constexpr uint8_t kAbortableBusyCursor = 3;  // the user may stop the work with Escape
constexpr uint8_t kWaitCursor = 4;
constexpr uint8_t kFlushCursor = 6;  // the engine's buffers are being written
constexpr int kCursorKindCount = 13;

struct CursorKindEntry {
  uint16_t frameCount;  // 0 when the library has no cursor of the kind
  uint16_t firstId;     // library id, or a system id (IDC_...) from 0x7F00 on
};
extern CursorKindEntry CursorKindTable[kCursorKindCount];

struct CursorStackEntry {
  int32_t dueTick;  // 0 = shown already
  uint8_t kind;
};
constexpr int kCursorStackSize = 20;

// Probes the library (LoadCursor on 1000 + 100 × kind, then the following ids).
void BuildCursorKindTable();
// Depth 1, bottom kind 4 (the hourglass) until the shell sets another.
void InitCursorStack();

void PushCursor(uint8_t kind);
void PushCursorAfter(uint8_t kind, int32_t delayTicks);
void SetCursorKind(uint8_t kind);
// The bottom entry is never popped. Pushes beyond 20 are refused but counted, so that
// their pops stay paired and change nothing.
void PopCursor();
void AnimateCursor();
CursorHandle GetKindCursor(uint8_t kind);

int32_t CursorStackDepth();
uint8_t TopCursorKind();
// While drag tracking owns the pointer the stack changes its entries only.
void SetCursorDragTracking(bool tracking);
// Layout mode's redraw of its ruler pointer marks after SetCursorKind.
void SetCursorKindChangedProc(void (*proc)());
