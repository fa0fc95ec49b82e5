// The dialog items and pop-up menus that Browse's record commands and active fields call,
// for native browse tests that show no menu: a number item holds what was last put into it
// or typed into it (fakes::ItemTexts, "typed" from a ModalDialog hook); nothing is chosen.
#include <cstdlib>
#include <string>

#include "dialogs.h"
#include "fakes.h"
#include "popup_menus.h"

Rect PopUpExclusionRect = {0, 0, 0, 0};
uint32_t PopUpMenuInPort(uint16_t, int16_t, int32_t, int16_t, int16_t, MenuHandle) { return 0; }
int32_t GetItemLong(int16_t item) {
  return int32_t(std::strtol(fakes::ItemTexts()[item].c_str(), nullptr, 10));
}
void SetEditItemLongRange(int16_t item, int32_t value, int32_t, int32_t) {
  fakes::ItemTexts()[item] = std::to_string(value);
}
void FocusDItem(int16_t) {}
