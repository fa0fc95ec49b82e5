// The palette menus built once the menus are loaded: the pattern menu and the colour menu
// of Format become grids of owner-drawn cells.
#include "menu_setup.h"
#include "palette_menus.h"

void SetUpOwnerDrawnMenus() {
  // An absent menu is left alone by the builders.
  BuildPatternPaletteMenu(MenuTable[kPatternMenuId]);
  BuildColorPaletteMenu(MenuTable[kColorMenuId]);
}
