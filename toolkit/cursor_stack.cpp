/*
 * Keeps a stack of pointer kinds and puts the top one on screen, at once or when its due tick has
 * come. Pushing copies the top entry and then changes the copy through SetTop, so a kind that is
 * already current causes no redraw. A delayed kind becomes visible through later calls of
 * AnimateCursor, which also steps the frames, or when a pop uncovers it after its time.
 * BuildCursorKindTable has to run first, since Show finds its cursors in that table.
 */
#include "cursor_stack.h"

#include "script_engine.h"
#include "startup.h"
#include "ticks.h"

CursorKindEntry CursorKindTable[kCursorKindCount];

namespace {

constexpr int32_t kBusyDelay = 45;
constexpr uint16_t kIdcArrow = 32512, kIdcIBeam = 32513, kIdcWait = 32514, kIdcCross = 32515;
// Equals the distance between the first ids of two neighbouring kinds, so probing one kind cannot
// run into the next one's cursors.
constexpr int kMaxFrames = 100;

CursorStackEntry gStack[kCursorStackSize];
int32_t gDepth = 1;  // counts refused pushes too
uint32_t gLastFrameTick = 0;
uint16_t gFrame = 1;
bool gForcedVisible = false;
bool gDragTracking = false;
void (*gKindChanged)() = nullptr;

// Beyond the limit the last real entry stays on top: at depth 22 this is still gStack[19].
CursorStackEntry& Top() {
  return gStack[(gDepth < kCursorStackSize ? gDepth : kCursorStackSize) - 1];
}

// The signed difference survives the wrap of the tick counter: now 5 and due 0xFFFFFFFE give 7, so
// the tick has passed. The due tick itself does not count as passed.
bool Passed(uint32_t now, int32_t due) { return int32_t(now - uint32_t(due)) > 0; }

void Show(uint8_t kind, uint16_t frame) {
  if (gDragTracking || kind >= kCursorKindCount) return;
  const CursorKindEntry& k = CursorKindTable[kind];
  CursorHandle cursor = nullptr;
  if (k.firstId < 0x7F00) {
    // Frames count from 1, so frame 1 is firstId itself.
    if (k.frameCount > 0) cursor = ML_LoadLibraryCursor(int16_t(k.firstId + frame - 1));
  } else {
    cursor = ML_LoadSystemCursor(k.firstId);
  }
  if (cursor) M_SetCursor(cursor);
  if (!ML_MousePresent() && StartupFinished) {
    if (kind >= 3 && kind <= 7) {
      if (!gForcedVisible) {
        // The call returns a display counter, and the pointer is visible from 0 up, hence the
        // loop. gForcedVisible keeps the counter from being driven again until the kind leaves 3
        // to 7.
        while (ML_ShowCursor(1) < 0) {
        }
        gForcedVisible = true;
      }
    } else if (gForcedVisible) {
      while (ML_ShowCursor(0) > -1) {
      }
      gForcedVisible = false;
    }
  }
}

void SetTop(uint8_t kind, int32_t delay) {
  CursorStackEntry& top = Top();
  if (kind == top.kind) {
    // A kind still waiting for its due tick stays hidden: nested quick work of the
    // same kind must not flash the busy pointer either.
    if (top.dueTick == 0) Show(kind, gFrame);
    return;
  }
  uint32_t now = ToolkitTicks();
  gLastFrameTick = now;
  gFrame = 1;
  top.kind = kind;
  if (delay <= 0) {
    top.dueTick = 0;
    Show(kind, gFrame);
  } else {
    int32_t due = int32_t(now + uint32_t(delay));
    // 0 is reserved for "shown already", so a due tick that wraps to exactly 0 is moved to 1.
    top.dueTick = due == 0 ? 1 : due;
  }
}

// While a script runs, the busy kind the script allows.
uint8_t ScriptKind(uint8_t kind) {
  if (ScriptEngine.running && kind != 5 && kind != 7)
    return !ScriptEngine.userAbortOff ? kAbortableBusyCursor : kWaitCursor;
  return kind;
}

// Pushes also keep an interruptible busy pointer when plain busy work nests inside.
uint8_t PushKind(uint8_t kind) {
  // Needs the old top entry, so PushCursor calls this before PushCopy.
  kind = ScriptKind(kind);
  if (!ScriptEngine.running && kind == kWaitCursor && Top().kind == kAbortableBusyCursor)
    return kAbortableBusyCursor;
  return kind;
}

// False when the stack is full: the push is counted only.
bool PushCopy() {
  ++gDepth;
  if (gDepth > kCursorStackSize) return false;
  gStack[gDepth - 1] = gStack[gDepth - 2];
  return true;
}

}  // namespace

void BuildCursorKindTable() {
  for (int k = 0; k < kCursorKindCount; ++k) {
    uint16_t system = k == 0   ? kIdcArrow
                      : k == 1 ? kIdcIBeam
                      : k == 2 ? kIdcCross
                      : k == 4 ? kIdcWait
                               : 0;
    if (system) {
      CursorKindTable[k] = CursorKindEntry{1, system};
      continue;
    }
    // Kind 3 starts at id 1300. Counting stops at the first id that does not load, so a kind's
    // frames must be numbered without gaps.
    uint16_t first = uint16_t(1000 + 100 * k);
    uint16_t count = 0;
    while (count < kMaxFrames && ML_LoadLibraryCursor(int16_t(first + count))) ++count;
    CursorKindTable[k] = CursorKindEntry{count, first};
  }
}

void InitCursorStack() {
  gDepth = 1;
  // The arrow is a starting value that differs from the wait kind; otherwise SetTop would not see
  // a change.
  gStack[0] = CursorStackEntry{0, kArrowCursor};
  gFrame = 1;
  gForcedVisible = false;
  gDragTracking = false;
  SetTop(kWaitCursor, 0);
}

void PushCursor(uint8_t kind) {
  kind = PushKind(kind);
  if (!PushCopy()) return;
  bool busy = kind == 3 || kind == 4 || kind == 5;
  SetTop(kind, busy ? kBusyDelay : 0);
}

void PushCursorAfter(uint8_t kind, int32_t delayTicks) {
  if (!PushCopy()) return;
  SetTop(kind, delayTicks);
}

void SetCursorKind(uint8_t kind) {
  SetTop(ScriptKind(kind), 0);
  if (gKindChanged) gKindChanged();
}

void PopCursor() {
  if (gDepth <= 1) return;
  // These pushes stored no entry, so only the count goes down.
  if (gDepth > kCursorStackSize) {
    --gDepth;
    return;
  }
  CursorStackEntry popped = gStack[gDepth - 1];
  --gDepth;
  CursorStackEntry& top = Top();
  uint32_t now = ToolkitTicks();
  if (top.dueTick != 0) {
    if (Passed(now, top.dueTick) || now == uint32_t(top.dueTick)) {
      top.dueTick = 0;
      Show(top.kind, gFrame);
    }
  } else if (popped.dueTick == 0 && popped.kind != top.kind) {
    // The popped kind was on screen: the one below comes back at once.
    gFrame = 1;
    gLastFrameTick = now;
    Show(top.kind, gFrame);
  }
}

void AnimateCursor() {
  CursorStackEntry& top = Top();
  uint32_t now = ToolkitTicks();
  if (top.dueTick != 0) {
    if (Passed(now, top.dueTick)) {
      Show(top.kind, gFrame);
      top.dueTick = 0;
    }
    return;
  }
  if (top.kind >= kCursorKindCount) return;
  uint16_t frames = CursorKindTable[top.kind].frameCount;
  if (frames < 2) return;
  // One cycle takes roughly half a second: with 8 frames, 30 / 8 is 3, and the frame changes once
  // more than 3 ticks have gone by.
  if (Passed(now, int32_t(gLastFrameTick + 30 / frames))) {
    gFrame = gFrame >= frames ? 1 : uint16_t(gFrame + 1);
    Show(top.kind, gFrame);
    gLastFrameTick = now;
  }
}

CursorHandle GetKindCursor(uint8_t kind) {
  return ML_LoadLibraryCursor(int16_t(1000 + 100 * kind));
}

int32_t CursorStackDepth() { return gDepth; }
uint8_t TopCursorKind() { return Top().kind; }
void SetCursorDragTracking(bool tracking) { gDragTracking = tracking; }
void SetCursorKindChangedProc(void (*proc)()) { gKindChanged = proc; }
