/*
 * Adjusts a dragged point or rectangle in place, with one function for each rule, and leaves it to
 * the caller to choose and order them. The rules that depend on keys poll the keyboard through
 * KeyEntryDown at each call, so pressing or releasing a key in mid-drag takes effect at the next
 * one. Distances are computed in 32 bits and narrowed to 16-bit coordinates by Clamp16. Grid
 * spacing and T-square position come from the file's window state; without one there is no grid
 * and the T-squares count as standing at 0, 0.
 */
#include "drag_constraints.h"

#include <algorithm>
#include <cstdlib>

#include "content_areas.h"
#include "document_windows.h"
#include "file_record.h"
#include "layout_mode_areas.h"
#include "layout_objects.h"
#include "layout_parts.h"
#include "layout_window_state.h"
#include "object_geometry.h"
#include "object_records.h"
#include "tb_system.h"

namespace {

// Saturates rather than wraps: 40000 becomes 32767.
int16_t Clamp16(int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); }

// Rounds the magnitude and puts the sign back, so both directions behave alike: with spacing 6, a
// distance of 9 gives 12, -9 gives -12 and 8 gives 6. The spacing must not be 0.
int32_t Grid(int32_t d, int32_t spacing) {
  const int32_t steps = (std::abs(d) + spacing / 2) / spacing;
  return d < 0 ? -steps * spacing : steps * spacing;
}

Point TSquare(FileRecord* file) {
  const DocumentWindowState* w = WindowStateOf(file);
  return w ? w->tSquare : Point{0, 0};
}

// One direction of a rectangle's snap: the move onto the T-square at t, 0 when none.
int32_t SnapExtent(int32_t low, int32_t high, int32_t t) {
  const int32_t centre = low + (high - low) / 2;
  const int32_t toCentre = t - centre, toLow = t - low, toHigh = t - high;
  const int32_t nearerEdge = std::min(std::abs(toLow), std::abs(toHigh));
  // The centre wins only when it is strictly nearer than both edges, and its reach includes 6
  // while an edge must be closer than that. For an extent of 100 to 140 and t at 118, the centre
  // 120 is 2 away and the nearer edge 18, so the result is -2.
  if (std::abs(toCentre) <= kTSquareReach && std::abs(toCentre) < nearerEdge) return toCentre;
  // A left or top edge goes onto the T-square, a right or bottom edge one past it.
  if (std::abs(toLow) <= std::abs(toHigh)) return std::abs(toLow) < kTSquareReach ? toLow : 0;
  // With the extent 100 to 140 and t at 137 the move is -3 + 1 = -2, which puts the high edge at
  // 138. An edge already one past the T-square gives 0.
  return std::abs(toHigh) < kTSquareReach ? toHigh + 1 : 0;
}

}  // namespace

Boolean KeyEntryDown(int16_t entry) {
  // Entries outside 0 to 15 read as not held, so they never reach the key array.
  if (entry < 0 || entry >= 16) return 0;
  KeyMap keys;
  GetKeys(keys);
  return keys[entry] ? 1 : 0;
}

void ConstrainPoint(Point* point, Point anchor, Boolean nearest, Boolean axisOnly, int16_t keyEntry) {
  if (!KeyEntryDown(keyEntry)) return;
  const int32_t dh = std::abs(int32_t(point->h) - anchor.h), dv = std::abs(int32_t(point->v) - anchor.v);
  // The same rule on either axis: major keeps its value, minor follows it.
  auto rule = [&](int16_t* minor, int16_t anchorMinor, int32_t major, int32_t minorMove) {
    // With the anchor at 0, 0 and the point at h 100, v 30, nearest gives v 0, because 30 is
    // within half of 100; at v 60 it gives 100. A minor coordinate equal to the anchor's counts as
    // positive, so without either flag v 0 also becomes 100.
    if (axisOnly || (nearest && minorMove <= major / 2)) {
      *minor = anchorMinor;
      return;
    }
    *minor = Clamp16(*minor < anchorMinor ? anchorMinor - major : anchorMinor + major);
  };
  // On a tie h is the minor coordinate, so axisOnly then yields a vertical line.
  if (dh > dv)
    rule(&point->v, anchor.v, dh, dv);
  else
    rule(&point->h, anchor.h, dv, dh);
}

void ClampToLayout(Point* point, FileRecord* file) {
  point->h = std::clamp<int16_t>(point->h, 0, kLayoutExtent);
  // std::clamp needs its upper bound to be no less than its lower one, so a negative height is
  // raised to 0 first.
  const int16_t height = std::max<int16_t>(0, LayoutContentHeight(file));
  point->v = std::clamp<int16_t>(point->v, 0, height);
}

void SnapToGrid(Point* point, Point anchor, FileRecord* file) {
  if (!(file->viewOptions & kViewGridSnap) || KeyEntryDown(kSnapOverrideKey)) return;
  const DocumentWindowState* w = WindowStateOf(file);
  const int32_t spacing = w ? w->gridSpacing : 0;
  // This also covers a missing window state and keeps Grid from dividing by 0.
  if (spacing <= 1) return;
  // The grid is counted from anchor, not from the layout's origin: with anchor 10, spacing 8 and
  // point 21 the distance 11 rounds to 8 and the point lands on 18.
  point->h = Clamp16(anchor.h + Grid(int32_t(point->h) - anchor.h, spacing));
  point->v = Clamp16(anchor.v + Grid(int32_t(point->v) - anchor.v, spacing));
}

void SnapToTSquares(Rect* rectangle, FileRecord* file, Point* offset) {
  *offset = Point{0, 0};
  // The offset is already zero here, so the caller can use it without asking whether a snap took
  // place.
  if (!(file->viewOptions & kViewTSquares) || KeyEntryDown(kAxisKey) || KeyEntryDown(kSnapOverrideKey))
    return;
  const Point t = TSquare(file);
  // The vertical T-square stands at t.h, the horizontal one at t.v.
  offset->h = Clamp16(SnapExtent(rectangle->left, rectangle->right, t.h));
  offset->v = Clamp16(SnapExtent(rectangle->top, rectangle->bottom, t.v));
  // Opposite edges move by the same amount, which keeps the rectangle's size unless a coordinate
  // saturates.
  rectangle->left = Clamp16(rectangle->left + offset->h);
  rectangle->right = Clamp16(rectangle->right + offset->h);
  rectangle->top = Clamp16(rectangle->top + offset->v);
  rectangle->bottom = Clamp16(rectangle->bottom + offset->v);
}

void SnapPointToTSquares(Point* point, Point anchor, Boolean line, FileRecord* file) {
  if (!(file->viewOptions & kViewTSquares) || KeyEntryDown(kAxisKey) || KeyEntryDown(kSnapOverrideKey))
    return;
  const Point t = TSquare(file);
  auto snap = [&](int16_t* c, int16_t square, int16_t from) {
    // With the T-square at 50 and the anchor at 10, a point at 47 goes to 51, or to 50 for a line;
    // at 44 it is out of reach and stays.
    if (std::abs(int32_t(*c) - square) >= kTSquareReach) return;
    *c = Clamp16(square + ((*c >= from && !line) ? 1 : 0));
  };
  snap(&point->h, t.h, anchor.h);
  snap(&point->v, t.v, anchor.v);
}

void MinimumFieldSize(const TextFormat* format, uint8_t borderFlags, uint8_t penWidth, Point* size) {
  const int16_t pen = AbsolutePenWidth(penWidth);
  // A side without a border still counts 1. With a pen of 3 and only bits 0 and 1 set, the width
  // is 3 + 1 = 4 and the height the line height plus 4.
  auto side = [&](int bit) { return int16_t((borderFlags & (1u << bit)) ? pen : 1); };
  // Bits 0 and 2 are the vertical sides (left, right), 1 and 3 the horizontal ones.
  size->h = Clamp16(side(0) + side(2));
  size->v = Clamp16(format->lineHeight + side(1) + side(3));
}

void MinimumShapeSize(uint8_t penWidth, Point* size) {
  const int16_t v = Clamp16(2 * AbsolutePenWidth(penWidth) + 5);
  size->h = size->v = v;
}

int16_t ObjectPenWidth(int16_t index, FileRecord* file) {
  Handle objects = nullptr;
  int16_t count = 0;
  // The answer is 1 for objects that cannot be acquired, an index out of range, an unreadable
  // style or a type without a pen. Past this point the cases break instead of returning, so that
  // the objects are released.
  if (!AcquireLayoutObjects(file, &objects, &count)) return 1;
  int16_t width = 1;
  if (index >= 0 && index < count) {
    const LayoutObject* o = LayoutObjectAt(index, objects);
    const int16_t slot = LayoutStateOf(file)->layoutSlot;
    switch (o->objectType) {
      case kFieldObject: {
        unsigned char style[kFieldStyleSize] = {};
        // The low four bits are the field's sides; with none of them set the pen is not used and
        // the width stays 1.
        if (ReadObjectStyle(style, o, slot) && (style[kStyleBorderFlags] & 0x0F))
          width = AbsolutePenWidth(style[kStylePen + 1]);
        break;
      }
      case kPortalObject: {
        unsigned char style[kPortalStyleSize] = {};
        if (ReadObjectStyle(style, o, slot)) width = AbsolutePenWidth(style[kPortalStylePen + 1]);
        break;
      }
      case kTextObject:
      case kRisingLineObject:
      case kFallingLineObject:
      case kRectangleObject:
      case kRoundRectObject:
      case kOvalObject:
        width = AbsolutePenWidth(o->shape.pen.width);
        break;
      default:
        break;
    }
  }
  ReleaseLayoutObjects(file, &objects);
  return width;
}
