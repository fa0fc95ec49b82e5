// Dragging a thin region along one axis while the button is held: a part boundary, the
// layout's right edge, a T-square line, or a boundary in Browse mode.
#pragma once

#include <cstdint>

#include "tb_regions.h"
#include "tb_types.h"

// Kinds of line drag: 0 a part boundary, 1 a right edge, 2 a T-square line, 3 a boundary in
// Browse mode (no grid, black outline, the drop area exactly tracked).
constexpr uint8_t kPartBoundaryDrag = 0, kRightEdgeDrag = 1, kTSquareDrag = 2, kBrowseBoundaryDrag = 3;
// Axes: 1 the outline moves horizontally, 2 vertically.
constexpr int16_t kHorizontalDrag = 1, kVerticalDrag = 2;
// How far beyond the limits (along the axis) a drop still counts.
constexpr int16_t kDropSlack = 25;

// The caller sets the port and focus; region is moved in place and left at its final
// position. minimum and alternative (vertical drags) give a second range while the
// alternative key is held; movedBy receives the displacement in zoomed pixels, (0, 0) for a
// click or a drop outside the drop area.
void TrackLineDrag(RgnHandle region, Point start, Point shown, Rect limits, Rect tracked,
                   int16_t minimum, int16_t alternative, int16_t axis, Boolean extentLines,
                   Boolean* droppedInside, Boolean* collapsed, Boolean* alternativeKey, uint8_t kind,
                   Point* movedBy);

// Both edges included.
Boolean PointInRectInclusive(const Rect* rect, Point point);
