// The raised look of dialog controls on systems that do not draw it themselves: the
// program hands in the routine of its 3-D control library at start-up; without one the
// controls keep the system's look.
#pragma once

#include <cstdint>

// How a control is given the look: by the kind of control it is.
constexpr uint16_t kLook3DButton = 0, kLook3DEdit = 2, kLook3DCombo = 3, kLook3DStatic = 4;

typedef void (*Control3DLookProc)(void* control, uint16_t mode);
// Nil takes the routine away again.
void SetControl3DLookProc(Control3DLookProc proc);
// Gives the control the look in the mode (nothing while no routine is set).
void GiveControl3DLook(void* control, uint16_t mode);
