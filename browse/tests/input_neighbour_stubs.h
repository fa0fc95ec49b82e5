// What the active field's input reaches of the content view's record moves and commands,
// Layout mode's tab order, the dialog items and the shell's pop-up menus, for native tests
// that never get there: included by exactly one file of a test program.
#pragma once

#include "dialogs.h"
#include "record_move_stubs.h"

void FocusDItem(int16_t) {}
int32_t GetItemLong(int16_t) { return 0; }
void SetEditItemLongRange(int16_t, int32_t, int32_t, int32_t) {}
