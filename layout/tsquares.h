// The two T-square lines across a Layout-mode window: drawn at the window's positions, their
// strips invalidated, centred in the view when switched on, and dragged with the pointer tool.
// DrawTSquares and TrackTSquare are declared with the drawing passes (layout_mode_passes.h).
#pragma once

#include "tb_types.h"

struct FileRecord;

// The drawn place of each line (zoomed layout pixels of the layout focus): a position at a
// zoom above 100 % is nudged to the middle of its zoomed pixel.
Point TSquareDrawnPoint(FileRecord* file);
void InvalidateTSquares(FileRecord* file, Boolean vertical, Boolean horizontal);
// After the Show menu inverted the T-squares' view option: switched on, both lines move to
// the middle of the view; in both cases their strips are redrawn.
void PlaceTSquares(FileRecord* file, Boolean shown);
