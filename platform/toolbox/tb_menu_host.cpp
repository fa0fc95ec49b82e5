#include "tb_menu_data.h"

// No system menus in the native build: the menu data is all there is.
namespace tb {
void SeamMenuChanged(TbMenu*) {}
void SeamMenuDisposed(TbMenu*) {}
void SeamItemChanged(TbMenu*, int16_t) {}
void SeamItemPlaced(TbMenu*, int16_t) {}
void SeamMenuFontChanged(TbMenu*) {}
void SeamDefaultItemChanged(TbMenu*) {}
void SeamBarInsert(TbMenu*, TbMenu*) {}
void SeamBarRemove(TbMenu*) {}
void SeamBarMenuState(TbMenu*) {}
void SeamDrawBar() {}
namespace {
int gFlashes = 0;
}
void SeamFlashBar() { ++gFlashes; }
int SeamFlashCount() { return gFlashes; }
// A fixed set of families stands for the installed fonts.
std::vector<std::string> SeamFontNames() {
  return {"Times New Roman", "Arial", "Courier New", "Symbol", "Wingdings", "Tahoma", "Verdana"};
}
bool SeamFontMenuDialog() { return false; }
}  // namespace tb
