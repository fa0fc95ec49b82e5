// The dialog manager's item states, kept per item, for native tests of dialogs that read
// their check boxes and radio groups back.
#include <map>
#include <string>

#include "dialogs.h"
#include "fakes.h"

namespace {
std::map<int16_t, bool>& Checked() {
  static std::map<int16_t, bool> checked;
  return checked;
}
}  // namespace

bool IsItemChecked(int16_t item) { return Checked()[item]; }
void SetItemChecked(int16_t item, bool check) { Checked()[item] = check; }
bool ToggleItemCheck(int16_t item) { return Checked()[item] = !Checked()[item]; }
void CheckRadioInGroup(int16_t first, int16_t last, int16_t which, bool relative) {
  for (int16_t i = first; i <= last; ++i) Checked()[i] = i == (relative ? first + which : which);
}
void AddRadioGroup(int16_t first, int16_t last, int16_t which, bool relative) {
  CheckRadioInGroup(first, last, which, relative);
}
int16_t GetCheckedRadio(int16_t first, int16_t last, bool relative) {
  for (int16_t i = first; i <= last; ++i)
    if (Checked()[i]) return relative ? int16_t(i - first) : i;
  return 0;
}
bool DialogSetUpFailed(DialogPtr) { return false; }
void InstallListItem(int16_t item, void*) { fakes::Log().push_back("InstallListItem " + std::to_string(item)); }
