// What the active field's input reaches of the content view's record moves and commands,
// Layout mode's tab order, the dialog items and the shell's pop-up menus, for native tests
// that never get there: included by exactly one file of a test program.
#pragma once

#include "dialogs.h"
#include "field_editing.h"
#include "file_record.h"
#include "popup_menus.h"

Boolean DeactivateFieldEditor(FileRecord*, Boolean) { return 1; }
int16_t FindFieldObjectOnLayout(FileRecord*, const unsigned char*, const unsigned char*, int16_t) { return -1; }
Boolean FirstInTabOrder(FileRecord*, int16_t* index, int16_t* repetition) {
  *index = *repetition = -1;
  return 0;
}
Boolean LocateInTabOrder(FileRecord*, Boolean, int16_t* index, int16_t* repetition) {
  *index = *repetition = -1;
  return 0;
}
Boolean PointInBodyPart(FileRecord*, Point) { return 1; }
void RefreshFoundSetView(FileRecord*, Boolean, Boolean) {}
void ScrollToCurrentRecord(FileRecord*) {}
void ShowValidationAlert(const FieldRef*, int16_t*) {}
void FocusDItem(int16_t) {}
int32_t GetItemLong(int16_t) { return 0; }
void SetEditItemLongRange(int16_t, int32_t, int32_t, int32_t) {}
Rect PopUpExclusionRect;
uint32_t PopUpMenuInPort(uint16_t, int16_t, int32_t, int16_t, int16_t, MenuHandle) { return 0; }
