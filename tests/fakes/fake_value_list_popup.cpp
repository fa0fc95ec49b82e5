// The value-list pop-up window natively (no windows there): opening and closing are logged;
// nothing opens, so the field stays in text entry.
#include <string>

#include "field_input_fakes.h"
#include "value_list_popup.h"

void OpenValueListPopup(Boolean select, const TextFormat*, const Rect*) {
  fakes::FieldInputLog().push_back(std::string("OpenValueListPopup ") + (select ? "1" : "0"));
}
Boolean BuildValueListPopupWindow(FileRecord*, const Rect*, const TextFormat*, void**) { return 0; }
void CloseValueListPopup() {}
void ShowValueListPopup(Boolean selectAll) {
  fakes::FieldInputLog().push_back(std::string("ShowValueListPopup ") + (selectAll ? "1" : "0"));
}
void EndValueListPopup(const EventRecord*, Boolean) {}
Boolean ValueListPopupOpen() { return 0; }
void EndValueListPopup() {}
void WindowPointToScreen(FileRecord*, Point*) {}
