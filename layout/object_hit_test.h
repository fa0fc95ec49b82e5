// Whether a click falls on an object, the object under a click or inside a selection
// rectangle with the selection changes that makes, and the group bookkeeping of a scan from
// the top object down.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// How far point q lies from the line start -> end along its minor axis, in layout units:
// |Q.minor| - |Q.major| x |D.minor| / |D.major| rounded to the nearest, the ratio in 16.16
// fixed point (saturating for long lines). A zero-length line measures the point's larger
// distance from its one point.
int32_t LineHitError(Point start, Point end, Point q);

// Tests the object at *index against a layout point (tolerant: the handle's half around
// it) and keeps the scan's bookkeeping: depth the groups entered, group the index of the
// group a hit belongs to; a plain group the point misses moves *index to its begin marker.
// Group markers are never reported hit.
Boolean HitTestObject(FileRecord* file, Point point, Handle objects, Boolean tolerant,
                      int16_t* index, int16_t* depth, int16_t* group);
// A click (rectangle empty, its top-left the point) or a rectangle selects objects; true when
// the selection changed. hit: the object hit (or the last counted), top: the index whose
// handles show for it (a group's end marker); both -1 when nothing.
Boolean ObjectUnderPoint(FileRecord* file, const Rect* rectangle, Boolean select, Boolean extend,
                         Boolean touch, int16_t* hit, int16_t* top);
