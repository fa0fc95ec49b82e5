// The dialog items and pop-up menus that Browse's record commands and active fields call,
// for native browse tests that show no dialog or menu: nothing is typed or chosen.
#include "dialogs.h"
#include "popup_menus.h"

Rect PopUpExclusionRect = {0, 0, 0, 0};
uint32_t PopUpMenuInPort(uint16_t, int16_t, int32_t, int16_t, int16_t, MenuHandle) { return 0; }
int32_t GetItemLong(int16_t) { return 0; }
void SetEditItemLongRange(int16_t, int32_t, int32_t, int32_t) {}
void FocusDItem(int16_t) {}
