// The shell's pop-up menus as the toolkit's tests drive them: each pop-up is recorded with
// the check marks its menu showed, and answers what the test queued (0 when nothing is).
#include <string>

#include "fakes.h"
#include "pending_services.h"
#include "toolkit_fakes.h"

namespace fakes {
std::deque<int32_t>& PopUpResults() {
  static std::deque<int32_t> results;
  return results;
}
}  // namespace fakes

uint32_t DoPopUpMenu(int32_t, void*, uint16_t flags, int16_t button, int16_t left, int16_t top,
                     MenuHandle menu) {
  std::string checked;
  for (int16_t i = 1; i <= CountMItems(menu); ++i) {
    int16_t mark = 0;
    GetItemMark(menu, i, &mark);
    if (mark) checked += " " + std::to_string(i);
  }
  fakes::Log().push_back("DoPopUpMenu " + std::to_string(GetMenuID(menu)) + " at " +
                         std::to_string(left) + "," + std::to_string(top) + " flags " +
                         std::to_string(flags) + " button " + std::to_string(button) +
                         " checked" + checked);
  std::deque<int32_t>& results = fakes::PopUpResults();
  if (results.empty()) return 0;
  int32_t r = results.front();
  results.pop_front();
  return uint32_t(r);
}

void RecalcMenuSize(MenuHandle menu) {
  fakes::Log().push_back("RecalcMenuSize " + std::to_string(GetMenuID(menu)));
}
