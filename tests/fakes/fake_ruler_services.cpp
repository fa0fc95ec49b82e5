// Recording fakes of the rulers, T-squares and Size palette (layout_rulers), in a file of
// their own so that a test linking the real library before the fakes takes none of these.
#include <string>

#include "fakes.h"
#include "layout_mode_passes.h"
#include "tb_types.h"

void DrawRulers(FileRecord*, uint8_t flags) { fakes::Log().push_back("DrawRulers " + std::to_string(flags)); }
void DrawRulerLines(FileRecord*) { fakes::Log().push_back("DrawRulerLines"); }
void DrawTSquares(FileRecord*) { fakes::Log().push_back("DrawTSquares"); }
void InitRulerBitmaps() { fakes::Log().push_back("InitRulerBitmaps"); }
Boolean TrackTSquare(Point) {
  fakes::Log().push_back("TrackTSquare");
  return 0;
}
void UpdateRulerPointerMarks(FileRecord*, Point) {}
void HideRulerPointerMarks(FileRecord*) {}
void SizePaletteShowPoint(Point point) {
  fakes::Log().push_back("SizePaletteShowPoint " + std::to_string(point.h) + " " +
                         std::to_string(point.v));
}
void SizePaletteShowRect(const Rect* r, Boolean) {
  fakes::Log().push_back("SizePaletteShowRect " + std::to_string(r->left) + " " +
                         std::to_string(r->top) + " " + std::to_string(r->right) + " " +
                         std::to_string(r->bottom));
}
void ShowRulerExtentMarks(FileRecord*, const Rect*) {}
void HideRulerExtentMarks(FileRecord*) {}
