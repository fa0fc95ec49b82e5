// Native build: the mouse is the queue a test scripts.
#include <cstring>
#include <deque>

#include "tb_mouse.h"
#include "tb_mouse_seam.h"
#include "tb_time.h"

namespace {

// Replays scripted samples as the mouse, all readers sharing one Queue. ML_StillDown alone moves
// it on, so ML_GetMouse and ScriptedKeys between two calls answer from the same sample, the one
// taken last.
struct Queue {
  std::deque<tb::MouseSample> left;
  tb::MouseSample current{};
};
Queue& Mouse() {
  static Queue q;
  return q;
}

}  // namespace

namespace tb {

void ScriptMouse(const MouseSample* samples, int32_t count) {
  Mouse().left.assign(samples, samples + (samples && count > 0 ? count : 0));
  Mouse().current = MouseSample{};
  // The pointer stands at the first sample's place before any is taken, while button and keys
  // still read zero.
  if (!Mouse().left.empty()) Mouse().current.where = Mouse().left.front().where;
}

int32_t ScriptedMouseLeft() { return int32_t(Mouse().left.size()); }

void ScriptedKeys(uint8_t keys[4]) { std::memcpy(keys, Mouse().current.keys, 4); }

}  // namespace tb

extern "C" {

void ML_GetMouse(GrafPtr, Point* where) {
  if (where) *where = Mouse().current.where;
}

void ML_GlobalToLocal(GrafPtr port, Point* point) {
  if (!point || !port) return;
  const int32_t h = point->h + port->origin.h, v = point->v + port->origin.v;
  point->h = int16_t(h < -32768 ? -32768 : h > 32767 ? 32767 : h);
  point->v = int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

Boolean ML_StillDown(void) {
  Queue& q = Mouse();
  if (q.left.empty()) {
    // Running dry clears the button alone; the last place and keys stay readable after the
    // release.
    q.current.down = 0;
    return 0;
  }
  q.current = q.left.front();
  q.left.pop_front();
  return q.current.down ? 1 : 0;
}

void Delay(uint32_t, uint32_t* finalTicks) {
  if (finalTicks) *finalTicks = TickCount();
}

}  // extern "C"
