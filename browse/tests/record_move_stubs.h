// What the content view's record moves and record commands call of their neighbours, for
// test programs that never get there: included by exactly one file of a test program.
#pragma once

#include "field_editing.h"
#include "file_record.h"
#include "popup_menus.h"

// Layout mode's end of its object editing, counted.
int LayoutObjectEditingEnded = 0;
void EndLayoutObjectEditing() { ++LayoutObjectEditingEnded; }
int16_t FindFieldObjectOnLayout(FileRecord*, const unsigned char*, const unsigned char*, int16_t) { return -1; }
Boolean FirstInTabOrder(FileRecord*, int16_t* index, int16_t* repetition) {
  *index = *repetition = -1;
  return 0;
}
Boolean LocateInTabOrder(FileRecord*, Boolean, int16_t* index, int16_t* repetition) {
  *index = *repetition = -1;
  return 0;
}
void RefreshFoundSetView(FileRecord*, Boolean, Boolean) {}
void ScrollToCurrentRecord(FileRecord*) {}
void ReportValidationFailure(const FieldRef*, int16_t*) {}
Rect PopUpExclusionRect;
uint32_t PopUpMenuInPort(uint16_t, int16_t, int32_t, int16_t, int16_t, MenuHandle) { return 0; }
