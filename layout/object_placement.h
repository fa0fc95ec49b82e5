// Where pasted or dropped objects go, and the bounds of groups recomputed after their
// members changed.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// Positions the bounds of objects being pasted or dropped: centred on point, at point, or
// where they are; asks to enlarge the layout when they would reach below it. False (the
// rectangle unmoved) when they pass 8000 pixels (error 3411) or the user keeps the layout's
// size.
Boolean PlaceNewObjectRect(FileRecord* file, Rect* rectangle, Point point, Boolean centred,
                           Boolean atPoint);
// Recomputes every group whose begin marker is at or after first, innermost first: counts
// and bounds set, and a group left with no plain member and at most one nested group
// dissolved.
void RecomputeGroupBoundsFrom(FileRecord* file, int16_t first);
