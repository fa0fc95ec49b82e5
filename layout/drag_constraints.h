// The rules a dragged point or rectangle obeys in Layout mode: the modifier constraint, the
// grid, the T-squares, the layout's bounds and the smallest objects, and the pen an object's
// drag outline is drawn with. Coordinates are layout units.
#pragma once

#include <cstdint>

#include "format_records.h"
#include "tb_types.h"

struct FileRecord;

// Key-state entries (GetKeys) the drags read.
constexpr int16_t kConstrainKey = 0, kAxisKey = 1, kSnapOverrideKey = 3;
// The distance at which an edge or centre takes a T-square.
constexpr int16_t kTSquareReach = 6;

// Whether the key-state entry is held now.
Boolean KeyEntryDown(int16_t entry);

// While keyEntry is held: keeps the coordinate that moved more from anchor and sets the other
// to 45 degrees from it; nearest snaps to the axis within half the move, axisOnly always does.
void ConstrainPoint(Point* point, Point anchor, Boolean nearest, Boolean axisOnly, int16_t keyEntry);
// h into 0..8000, v into 0..the layout's height.
void ClampToLayout(Point* point, FileRecord* file);
// With align-to-grid on and the snap-override key up: each distance from anchor rounded to a
// multiple of the grid spacing.
void SnapToGrid(Point* point, Point anchor, FileRecord* file);
// With T-squares shown and neither the axis nor the snap-override key down: the rectangle
// moves onto the T-squares (centre before edges); offset receives the move.
void SnapToTSquares(Rect* rectangle, FileRecord* file, Point* offset);
// A dragged corner: each coordinate within reach snaps onto its T-square, one further when it
// lies at or beyond anchor and the object is not a line.
void SnapPointToTSquares(Point* point, Point anchor, Boolean line, FileRecord* file);
// The smallest field (h wide, v tall) for a text format, border flags and pen width, and the
// smallest portal for a pen width.
void MinimumFieldSize(const TextFormat* format, uint8_t borderFlags, uint8_t penWidth, Point* size);
void MinimumShapeSize(uint8_t penWidth, Point* size);
// The pen width an object's outline is drawn with.
int16_t ObjectPenWidth(int16_t index, FileRecord* file);
