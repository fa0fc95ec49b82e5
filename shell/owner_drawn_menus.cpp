// The palette menus built once the menus are loaded: the pattern menu and the colour menu
// of Format become grids of owner-drawn cells, the line widths show their bars.
#include "menu_setup.h"
#include "palette_menus.h"
#include "preferences.h"

void SetUpOwnerDrawnMenus() {
  // An absent menu is left alone by the builders.
  BuildLineWidthMenu(MenuTable[kLineWidthMenuId], (PreferenceFlags & kPrefExpand) != 0);
  BuildPatternPaletteMenu(MenuTable[kPatternMenuId]);
  BuildColorPaletteMenu(MenuTable[kColorMenuId]);
}
