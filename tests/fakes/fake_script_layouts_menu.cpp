// The window's layouts menu for the script editing dialogs' window tests, which link no
// Layout mode: two layouts, "Data Entry" (shown) and "Report".
#include <cstdint>

#include "layout_window_state.h"
#include "layouts_menu.h"
#include "tb_menus.h"

namespace {

MenuHandle FakeLayoutsMenu() {
  static MenuHandle menu = nullptr;
  if (menu == nullptr) {
    const unsigned char title[] = {0}, first[] = {10, 'D', 'a', 't', 'a', ' ', 'E', 'n', 't', 'r', 'y'},
                        second[] = {6, 'R', 'e', 'p', 'o', 'r', 't'};
    menu = ML_NewMenu(kLayoutsMenuId, title);
    M_AppendMenu(menu, first);
    M_AppendMenu(menu, second);
  }
  return menu;
}

}  // namespace

TbMenu* PrepareLayoutsMenu(FileRecord*) { return FakeLayoutsMenu(); }

void LayoutMenuText(FileRecord*, const unsigned char*, int32_t position, Str255 text) {
  GetItem(FakeLayoutsMenu(), int16_t(position), text);
}

LayoutWindowState* LayoutStateOf(const FileRecord*) {
  static LayoutWindowState state{};
  state.position = 1;
  return &state;
}

