// Update areas a window could not paint when Windows asked (a script running, drawing
// suspended, another paint under way), kept in its port's coordinates until it can. The
// list is built in the Windows build; native tests link recording fakes.
#pragma once

#include "tb_window_record.h"

// Takes the window's update region out of Windows (the window is validated) and keeps it,
// offset to the port's origin: merged into the window's entry when it has one, else as a new
// entry at the end of the list. An empty update makes no entry.
void DeferWindowUpdate(WindowRecord* window);

// Hands the window's pending region back to Windows, offset to the window's origin, and
// removes its entry. With no window given, the first entry whose window still exists;
// entries of windows gone before it are dropped.
void FlushPendingUpdate(WindowRecord* window);
