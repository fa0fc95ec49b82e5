// The index-language pop-up of the field storage options: menu 10046 made from the language
// names of list 10046 (items 2 onward, "-" a separator), with the given language marked.
#include "intl_formats.h"
#include "pstring.h"
#include "tb_menus.h"

namespace {
constexpr int16_t kLanguageMenu = 10046;
constexpr int16_t kLanguageList = 10046;
}  // namespace

Boolean BuildIndexLanguagePopup(int16_t item, DialogPtr dialog, MenuHandle* menu,
                                int16_t languageCode) {
  (void)item;
  (void)dialog;
  *menu = ML_NewMenu(kLanguageMenu, reinterpret_cast<const unsigned char*>(""));
  if (*menu == nullptr) return false;
  Str255 name;
  for (int16_t i = 2;; i++) {
    GetStrListItem(name, kLanguageList, i);
    if (name[0] == 0) break;
    M_AppendMenu(*menu, name);
  }
  int16_t marked = LanguageMenuItem(languageCode);
  if (marked < 1 || marked > CountMItems(*menu)) return true;
  CheckItem(*menu, marked, true);
  return true;
}

void DisposeIndexLanguagePopup(MenuHandle* menu) {
  if (*menu != nullptr) M_DisposeMenu(*menu);
  *menu = nullptr;
}
