// The palette menus' item handlers for window tests that drive a window procedure without
// the toolkit: no item is theirs, so the procedure's default answers.
#include "palette_menus.h"

Boolean MeasureOwnerDrawnMenuItem(void*) { return false; }
Boolean DrawOwnerDrawnMenuItem(void*) { return false; }
