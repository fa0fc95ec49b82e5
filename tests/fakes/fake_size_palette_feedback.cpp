// Recording fakes of what the Size palette is shown (layout_rulers' size_palette.cpp).
#include <string>

#include "fakes.h"
#include "layout_mode_passes.h"
#include "tb_types.h"

// Logs h before v, so a point with h 3 and v 7 gives "SizePaletteShowPoint 3 7".
void SizePaletteShowPoint(Point point) {
  fakes::Log().push_back("SizePaletteShowPoint " + std::to_string(point.h) + " " +
                         std::to_string(point.v));
}
void ClearSizePalette() { fakes::Log().push_back("ClearSizePalette"); }
void SizePaletteKey(int16_t key, uint16_t) { fakes::Log().push_back("SizePaletteKey " + std::to_string(key)); }
// Logs left, top, right, bottom in that order, whatever order Rect declares them in. The rectangle
// is read through r, so r must not be null.
void SizePaletteShowRect(const Rect* r, Boolean) {
  fakes::Log().push_back("SizePaletteShowRect " + std::to_string(r->left) + " " +
                         std::to_string(r->top) + " " + std::to_string(r->right) + " " +
                         std::to_string(r->bottom));
}
