#include "text_menus.h"

#include <cstring>

MenuHandle TextMenu(int16_t id, std::initializer_list<const char*> texts) {
  const unsigned char none[1] = {0};
  MenuHandle menu = ML_NewMenu(id, none);
  if (menu == nullptr) return nullptr;
  for (const char* text : texts) {
    Str255 item;
    item[0] = uint8_t(std::strlen(text));
    std::memcpy(item + 1, text, item[0]);
    // Appended as a placeholder first: the append reads metacharacters, the item's text not.
    const unsigned char placeholder[] = "\x01x";
    M_AppendMenu(menu, placeholder);
    SetItem(menu, CountMItems(menu), item);
  }
  return menu;
}
