/*
 * Decides whether a layout point lands on one object and keeps the group state of a scan that
 * walks the object list from the highest index down. HitTestObject drops deleted objects, compares
 * the point with the bounds (grown when tolerant), then either updates the caller's depth and
 * group for a marker or hands a plain object to ShapeHit, which refines the answer by type. The
 * scan must meet a group's end marker before its begin marker, since the first raises depth and
 * the second lowers it.
 */
#include "object_hit_test.h"

#include <algorithm>
#include <cstdlib>

#include "file_record.h"
#include "format_records.h"
#include "geometry.h"
#include "layout_objects.h"
#include "object_geometry.h"
#include "zoom.h"

namespace {

int16_t Clamp16(int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); }

// |q| x the 16.16 ratio |minor| / |major| (rounded to the nearest 1/65536), rounded to the
// nearest integer. The product is held at the largest 16.16 value rather than wrapping.
int32_t ScaledByRatio(int32_t q, int32_t minor, int32_t major) {
  // Adding half of major rounds the ratio; major must be positive. For q 10, minor 3, major 4 the
  // ratio is 49152 (0.75), the product 491520, and the result 7.5 rounded up to 8.
  const int64_t ratio = ((int64_t(minor) << 16) + major / 2) / major;
  int64_t product = int64_t(q) * ratio;
  if (product > 0x7FFFFFFF) product = 0x7FFFFFFF;
  return int32_t((product + 0x8000) >> 16);
}

bool Inside(Point p, const Rect& r) { return RectContainsPoint(p, &r); }

bool InOval(Point p, const Rect& r) {
  RgnHandle rgn = ML_NewRgn();
  // A region that can't be allocated counts as a miss.
  if (!rgn) return false;
  ML_OvalRgn(rgn, &r);
  const bool in = ML_PtInRgn(p, rgn) != 0;
  ML_DisposeRgn(rgn);
  return in;
}

bool IsButton(const LayoutObject* o) { return o->group.stepCode != 0; }

// The shape hit test of step 3 (the point already inside the test rectangle).
bool ShapeHit(FileRecord* file, const LayoutObject* o, Point p, const Rect& test, bool tolerant) {
  const int16_t pen = AbsolutePenWidth(o->shape.pen.width);
  const int16_t handle = Clamp16(UnzoomValue(HandleSize));
  switch (o->objectType) {
    case kFieldObject:
    case kTextObject:
    case kPictureObject:
      return true;
    case kRisingLineObject:
    case kFallingLineObject: {
      // The tolerance is a full width across the line, halved below because the error is measured
      // to one side. With an unzoomed 2, a pen of 1 and a handle of 4 it is 7, so an error of up
      // to 3 hits.
      const int32_t tolerance = UnzoomValue(2) + pen + (tolerant ? handle : 0);
      Point start{o->bounds.left, o->bounds.top}, end{o->bounds.right, o->bounds.bottom};
      if (o->objectType == kRisingLineObject) {
        start = {o->bounds.right, o->bounds.top};
        end = {o->bounds.left, o->bounds.bottom};
      }
      return std::abs(LineHitError(start, end, p)) <= tolerance / 2;
    }
    case kRectangleObject:
    case kRoundRectObject:
      // A tolerant test of an unfilled shape hits only a band along its edge, so that a point in
      // the hollow middle can reach what lies beneath.
      if (tolerant && o->shape.fill.pattern == kTransparentPattern) {
        Rect interior = test;
        RectInset(&interior, Clamp16(handle + pen), Clamp16(handle + pen));
        return !Inside(p, interior);
      }
      return true;
    case kOvalObject: {
      if (!InOval(p, test)) return false;
      if (tolerant && o->shape.fill.pattern == kTransparentPattern) {
        Rect interior = test;
        RectInset(&interior, Clamp16(handle + pen), Clamp16(handle + pen));
        // An oval too small to leave an interior counts as hit all over.
        return RectIsEmpty(&interior) || !InOval(p, interior);
      }
      return true;
    }
    case kPortalObject: {
      if (!tolerant) return true;
      unsigned char style[kPortalStyleSize] = {};
      // A style that can't be read is treated like a filled portal: the whole test rectangle hits.
      if (!ReadPortalStyle(file, o, style) || style[kPortalStyleFill] != kTransparentPattern) return true;
      Rect row;
      PortalFirstRowRect(file, o, &row);
      RectInset(&row, HalfHandle, HalfHandle);
      return !Inside(p, row);
    }
    default:
      return false;
  }
}

}  // namespace

int16_t HandleSize = 4;
int16_t HalfHandle = 2;

void InitHandleSize(int16_t dotsPerInch) {
  HandleSize = dotsPerInch > 96 ? 6 : 4;
  HalfHandle = int16_t(HandleSize / 2);
}

int32_t LineHitError(Point start, Point end, Point q) {
  const int32_t dh = std::abs(int32_t(end.h) - start.h), dv = std::abs(int32_t(end.v) - start.v);
  const int32_t qh = std::abs(int32_t(q.h) - start.h), qv = std::abs(int32_t(q.v) - start.v);
  // This case must come first: with both extents zero the ratio below would divide by zero.
  if (dh == 0 && dv == 0) return std::max(qh, qv);
  // Dividing by the longer extent keeps the ratio at or below 1. For a line from (0,0) to (10,5)
  // and a point at h 4, v 3, the line is 2 down at that place and the error is 1.
  if (dh > dv) return qv - ScaledByRatio(qh, dv, dh);
  return qh - ScaledByRatio(qv, dh, dv);
}

Boolean HitTestObject(FileRecord* file, Point point, Handle objects, Boolean tolerant,
                      int16_t* index, int16_t* depth, int16_t* group) {
  const LayoutObject* o = LayoutObjectAt(*index, objects);
  if (o->stateFlags & kObjectDeleted) return 0;
  Rect test = o->bounds;
  if (tolerant) {
    const int16_t grow = Clamp16(UnzoomValue(HalfHandle));
    RectInset(&test, int16_t(-grow), int16_t(-grow));
  }
  const bool inside = Inside(point, test);
  if (o->objectType == kGroupEndObject) {
    if (inside) {
      // At depth 0 this is the outermost group entered. A button nested deeper replaces it when
      // the test is not tolerant, so the innermost button wins.
      if (*depth == 0 || (!tolerant && IsButton(o))) *group = *index;
      ++*depth;
    } else if (IsButton(o)) {
      if (*depth == 0 && !tolerant) *group = *index;
      ++*depth;
    } else if (o->group.groupCount > 1) {
      *index = int16_t(*index - o->group.groupCount + 1);
    }
    return 0;
  }
  if (o->objectType == kGroupBeginObject) {
    // Both markers of a button carry its step; the end marker is the one sure to.
    const int16_t end = int16_t(*index + o->group.groupCount - 1);
    const bool button = IsButton(o) || (o->group.groupCount > 1 && IsButton(LayoutObjectAt(end, objects)));
    // Depth must fall in the same cases in which the end marker raised it, that is, for a point
    // inside or for a button, or it would drift for the rest of the scan.
    if (inside) {
      --*depth;
      if (*depth == 0) *group = 0;
    } else if (button) {
      --*depth;
    }
    return 0;
  }
  if (!inside) return 0;
  return ShapeHit(file, o, point, test, tolerant) ? 1 : 0;
}

