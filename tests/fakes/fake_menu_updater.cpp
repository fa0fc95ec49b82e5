// The shell's menu table and menu updater, for toolkit tests that do not link the shell:
// the updater records the guard it found and runs what the test asks of it.
#include <string>

#include "fakes.h"
#include "menu_setup.h"
#include "toolkit_fakes.h"

MenuHandle MenuTable[kLastTableMenu + 1];
Boolean AdjustingMenus = 0;

namespace fakes {
std::function<void(int16_t)>& MenuUpdaterAction() {
  static std::function<void(int16_t)> action;
  return action;
}
}  // namespace fakes

void AdjustMenus(FileRecord* file, int16_t menuId) {
  fakes::Log().push_back(std::string("AdjustMenus ") + (file ? "file " : "none ") +
                         std::to_string(menuId) + (AdjustingMenus ? " guarded" : ""));
  if (AdjustingMenus) return;  // the real updater does not re-enter either
  AdjustingMenus = 1;
  if (fakes::MenuUpdaterAction()) fakes::MenuUpdaterAction()(menuId);
  AdjustingMenus = 0;
}
