// Tracking the rectangle of an object being drawn with a layout tool, and the baseline guides
// shown beside a field or text object while it is drawn. Layout units; the current port is
// focused on the objects.
#pragma once

#include <cstdint>

#include "tb_types.h"

// Follows the mouse from start until release: rectangle receives the rectangle drawn (empty
// when the mouse never moved 2 pixels), kind (creation kinds 0 to 7, 11, 10 for a selection
// rectangle) the final direction of a line, 3 or 4.
void TrackNewObjectRect(Point start, uint8_t* kind, Rect* rectangle);
// Draws (XOR: again erases) the first baseline of a field or text object being tracked,
// from the content's left edge to the rectangle and from it to the content's right edge.
void DrawBaselineGuides(const Rect* rectangle, uint8_t kind);
