// What the template chooser uses of the dialog manager's pop-up and picture items, the list
// control and the preferences, for native tests: lists keep their rows, the pop-up answers
// the category a test chose, and every call is recorded in fakes::Log().
#include <map>
#include <string>
#include <vector>

#include "dialogs.h"
#include "fakes.h"
#include "list_control.h"
#include "preferences.h"
#include "template_chooser_fakes.h"

namespace {
// One list control: its rows, and the selected row counted from 0, with -1 for none.
struct FakeList {
  std::vector<std::string> rows;
  int32_t selected = -1;
};
std::map<int16_t, int16_t> gPopupValues;
std::string Text(ConstStr255Param text) {
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}
// A ListHandle here is a FakeList pointer in disguise, as made by ListNew, and must not be
// followed as a real handle.
FakeList* Of(ListHandle list) { return reinterpret_cast<FakeList*>(list); }
}  // namespace

namespace fakes {
std::map<int16_t, int16_t>& PopupValues() { return gPopupValues; }
// Returns a copy, so the rows a test has fetched survive ListDispose.
std::vector<std::string> ListRows(ListHandle list) { return list ? Of(list)->rows : std::vector<std::string>{}; }
}  // namespace fakes

void InstallPopupMenuItem(int16_t item, int16_t, int16_t current, void*, int32_t, bool, bool) {
  fakes::Log().push_back("InstallPopupMenuItem " + std::to_string(item));
  // A value already set wins over the dialog's own: if a test put 3 for an item, installing it
  // with current 1 leaves 3.
  if (!gPopupValues.count(item)) gPopupValues[item] = current;
}
// Asking for an unknown item gives 0 and also stores it, so a later install would keep that 0.
int16_t GetPopupItemValue(int16_t item) { return gPopupValues[item]; }
void SetPopupItemValue(int16_t item, int16_t value) { gPopupValues[item] = value; }
void InstallUserItemPort(int16_t item) { fakes::Log().push_back("InstallUserItemPort " + std::to_string(item)); }
void SetUserItemProc(DialogPtr, int16_t item, UserItemProc) {
  fakes::Log().push_back("SetUserItemProc " + std::to_string(item));
}
GrafPort* FocusUserItemPort(DialogPtr, int16_t, Rect*, bool) { return nullptr; }

ListHandle ListNew(void*, Rect*, int16_t item, int16_t, int16_t, uint8_t, uint8_t, bool) {
  fakes::Log().push_back("ListNew " + std::to_string(item));
  // The caller owns the list until it passes it to ListDispose.
  return reinterpret_cast<ListHandle>(new FakeList);
}
void ListDispose(ListHandle* list) {
  fakes::Log().push_back("ListDispose");
  delete Of(*list);
  *list = nullptr;
}
bool ListAddRows(ListHandle list, int32_t before, int32_t count) {
  // The new rows are empty and go in front of the given row; passing the row count appends them.
  Of(list)->rows.insert(Of(list)->rows.begin() + before, size_t(count), std::string());
  return true;
}
void ListDeleteRows(ListHandle list, int32_t first, int32_t count) {
  auto& rows = Of(list)->rows;
  // The range must lie within the existing rows.
  rows.erase(rows.begin() + first, rows.begin() + first + count);
  // Any deletion drops the selection, even if the selected row remains.
  Of(list)->selected = -1;
}
bool ListGetRowText(ListHandle list, int32_t row, Str255 text) {
  // A row out of range leaves the text untouched.
  if (row < 0 || row >= int32_t(Of(list)->rows.size())) return false;
  const std::string& r = Of(list)->rows[size_t(row)];
  text[0] = uint8_t(r.size());
  for (size_t i = 0; i < r.size(); ++i) text[i + 1] = uint8_t(r[i]);
  return true;
}
void ListSetRowText(ListHandle list, int32_t row, ConstStr255Param text) {
  // The row must exist already, so ListAddRows comes first.
  Of(list)->rows[size_t(row)] = Text(text);
  fakes::Log().push_back("ListRow " + Text(text));
}
void ListSelectRow(ListHandle list, int32_t row, bool select) {
  // Deselecting clears the selection whichever row is named.
  Of(list)->selected = select ? row : -1;
}
bool ListGetSelectedText(ListHandle list, int32_t* row, Str255 text) {
  *row = Of(list)->selected;
  // With nothing selected the row is -1, the result is false and the text is not written.
  return *row >= 0 && ListGetRowText(list, *row, text);
}

void SavePreferencesCopy() { fakes::Log().push_back("SavePreferencesCopy"); }
void SavePreferences() {
  // Logs the flags as they stand at the call, so a test sees what would be saved.
  fakes::Log().push_back("SavePreferences " + std::to_string(PreferenceFlags));
}
