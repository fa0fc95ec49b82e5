// What the content view's record moves and record commands call of their neighbours, for
// test programs that never get there: included by exactly one file of a test program.
#pragma once

#include <string>
#include <vector>

#include "field_editing.h"
#include "file_record.h"
#include "popup_menus.h"
#include "tb_menus.h"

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
// What the next pop-up answers (menu id << 16 | item; 0: nothing chosen), and the flags,
// button, place and items of the last one shown.
uint32_t PopUpMenuAnswer = 0;
struct ShownPopUp {
  uint16_t flags;
  int16_t button, left, top;
  std::vector<std::string> items;  // a disabled item's text in parentheses
};
ShownPopUp LastPopUp{};
uint32_t PopUpMenuInPort(uint16_t flags, int16_t button, int32_t, int16_t left, int16_t top, MenuHandle menu) {
  LastPopUp = {flags, button, left, top, {}};
  for (int16_t i = 1; menu != nullptr && i <= CountMItems(menu); ++i) {
    Str255 text;
    GetItem(menu, i, text);
    std::string item(reinterpret_cast<const char*>(text + 1), text[0]);
    LastPopUp.items.push_back(ItemEnabled(menu, i) || item == "-" ? item : "(" + item + ")");
  }
  return PopUpMenuAnswer;
}
