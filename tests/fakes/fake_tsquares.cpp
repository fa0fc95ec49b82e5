// Recording fakes of the T-squares (layout_rulers' tsquares.cpp): none is ever hit.
#include <string>

#include "fakes.h"
#include "layout_mode_passes.h"
#include "tb_types.h"

void DrawTSquares(FileRecord*) { fakes::Log().push_back("DrawTSquares"); }
Boolean TrackTSquare(Point) {
  fakes::Log().push_back("TrackTSquare");
  return 0;
}
