// The Font menu: the installed fonts, made again when fonts or the printer change.
#pragma once

#include <cstdint>

// Under the hourglass: menu 11 is taken out of the menu list, disposed of, fetched anew
// with the installed fonts and listed again as a hierarchical menu (MenuTable follows).
void RebuildFontMenu();
// Under the hourglass: bit 0 of FontStateFlags is set (the fonts were read again), the
// toolbox re-reads the fonts, the font-menu cache file is rewritten and the menu rebuilt.
void ReloadFontMenu();
extern uint16_t FontStateFlags;
