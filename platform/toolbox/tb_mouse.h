// The mouse while a button is held, and waiting: what the tracking loops poll.
//
// Key-state roles (GetKeys, tb_system.h): element 0 is the constrain, command and copy key
// (Control), element 1 the axis key (Shift), element 3 the snap-override and alternative key
// (Alt).
#pragma once

#include "tb_api.h"
#include "tb_ports.h"
#include "tb_types.h"

TB_BEGIN_C
// The pointer in the port's local coordinates (the window its device context draws in).
void ML_GetMouse(GrafPtr port, Point* where);
// A point in screen coordinates converted to the port's local ones (the coordinates
// ML_GetMouse reports). Natively there is no screen: the port's window lies at its top left.
void ML_GlobalToLocal(GrafPtr port, Point* point);
// True while the button that went down is still held. Under Windows the thread's input is
// taken in first, so a release seen by the system counts at once.
Boolean ML_StillDown(void);
// Waits the given ticks (1/60 s); finalTicks (may be nil) receives TickCount at the end.
void Delay(uint32_t ticks, uint32_t* finalTicks);
TB_END_C

namespace tb {
// The native build has no pointer: the mouse is a queue of samples a test scripts. Each
// ML_StillDown takes the next sample and answers its down flag (false once the queue is
// empty); ML_GetMouse and GetKeys report the sample taken last. Where is in the port's
// local coordinates. The Windows build ignores the queue.
struct MouseSample {
  Point where;
  Boolean down;
  uint8_t keys[4];  // GetKeys elements 0 to 3
};
void ScriptMouse(const MouseSample* samples, int32_t count);
// Samples not taken yet.
int32_t ScriptedMouseLeft();
}  // namespace tb
