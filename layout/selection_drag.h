// Moving the outline of the selection (or of an object being placed) with the mouse.
#pragma once

#include <cstdint>

#include "tb_regions.h"
#include "tb_types.h"

struct FileRecord;

// Up to this many selected objects drag their own outlines; more drag the bounds'.
constexpr int16_t kMostOwnOutlines = 10;

// The move tracker's one record.
struct DragRecord {
  uint8_t objectType;
  uint8_t penAndFill[12];  // a LayoutObject's pen and fill
  Rect bounds;
  Rect second;
  Boolean useSecond;
  Point anchor;    // the grab point as first snapped
  Point position;  // the current snapped position
  Point offset;    // the outline's accumulated offset (layout units)
  RgnHandle boundsRegion, outline, outlineCopy;
  Boolean outlineObjects, outlineVisible;
};
extern DragRecord DragState;

// The outline dragged (zoomed): the rings of the selected, unlocked, top-level objects when
// outlineObjects is set and at most kMostOwnOutlines are selected, else the ring of bounds
// (and of second when used).
void SelectionOutlineRegion(FileRecord* file, const Rect* bounds, const Rect* second, Boolean useSecond,
                            Boolean outlineObjects, RgnHandle region);
// Follows the mouse from grab until release. bounds receives the moved bounds when the
// outline moved; otherwise, unless outlineObjects, its left becomes -1.
void DragSelection(Point grab, Rect* bounds, uint8_t objectType, const uint8_t* penAndFill,
                   const Rect* second, Boolean useSecond, Boolean outlineObjects);
