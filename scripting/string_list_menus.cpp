#include "string_list_menus.h"

#include "tb_resources.h"
#include "tb_text.h"

void AppendIndStringItem(MenuHandle menu, int16_t list, int16_t index) {
  if (menu == nullptr) return;
  Str255 text;
  GetIndString(text, list, index);
  // Added under a neutral text first, so that no character of it acts as a control one.
  const unsigned char placeholder[] = {1, 'x'};
  M_AppendMenu(menu, placeholder);
  SetItem(menu, CountMItems(menu), text);
}

MenuHandle NewTextMenu(int16_t id, int16_t list, int16_t first, int16_t last) {
  const unsigned char empty[] = {0};
  MenuHandle menu = ML_NewMenu(id, empty);
  if (menu == nullptr) return nullptr;
  for (int16_t i = first; i <= last; ++i) AppendIndStringItem(menu, list, i);
  return menu;
}
