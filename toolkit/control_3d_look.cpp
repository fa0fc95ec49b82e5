/*
 * Forwards each look request to the one installed routine, if any.
 */
#include "control_3d_look.h"

namespace {
Control3DLookProc gLook = nullptr;
}

void SetControl3DLookProc(Control3DLookProc proc) { gLook = proc; }

void GiveControl3DLook(void* control, uint16_t mode) {
  if (gLook && control) gLook(control, mode);
}
