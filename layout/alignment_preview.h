// The picture of the alignment settings dialog: three sample rectangles in the preview area,
// moved as the chosen alignment modes would move them.
#pragma once

#include <cstdint>

#include "tb_types.h"

// area is the preview's inner area; modes as the window keeps them (0 none, 1 left (top)
// edges, 2 centres, 3 right (bottom) edges, 4 distribute: only the middle sample moves, to
// equal gaps on both sides).
void AlignmentPreviewRects(const Rect* area, uint8_t horizontal, uint8_t vertical, Rect samples[3]);
