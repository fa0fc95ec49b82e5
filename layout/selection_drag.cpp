/*
 * Tracks a drag by moving an XOR-painted outline region instead of the objects themselves.
 * DragSelection builds the region with SelectionOutlineRegion, then loops while the button is
 * down, turning each mouse position into a snapped layout offset and shifting the region by the
 * zoomed difference. DragState carries the offset and the visible flag between the loop and
 * PaintOutline, so each paint must be paired with an erase before the region moves or the window
 * scrolls. The objects are left untouched; the caller gets the moved bounds.
 */
#include "selection_drag.h"

#include <algorithm>
#include <cstring>

#include "document_tables.h"
#include "drag_constraints.h"
#include "file_record.h"
#include "geometry.h"
#include "layout_mode_passes.h"
#include "layout_objects.h"
#include "layout_window_state.h"
#include "object_geometry.h"
#include "tb_mouse.h"
#include "tb_ports.h"
#include "window_content.h"
#include "window_scroll_bars.h"
#include "zoom.h"

DragRecord DragState{};

namespace {

int16_t Clamp16(int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); }

// The frame is cut after zooming, so it stays one pixel thick at every scale: a zoomed rect of
// 10,10 to 50,30 loses its inside of 11,11 to 49,29.
void AddRing(RgnHandle region, const Rect* layoutRect) {
  Rect outer = *layoutRect;
  ZoomRect(&outer);
  Rect inner = outer;
  RectInset(&inner, 1, 1);
  RgnHandle ring = ML_NewRgn(), in = ML_NewRgn();
  if (ring && in) {
    ML_RectRgn(ring, &outer);
    ML_RectRgn(in, &inner);
    ML_DiffRgn(ring, in, ring);
    ML_UnionRgn(region, ring, region);
  }
  ML_DisposeRgn(ring);
  ML_DisposeRgn(in);
}

// XOR in the grey pattern: drawing twice erases.
void PaintOutline() {
  GrafPtr port = CurrentPort;
  if (!port || !DragState.outline) return;
  Pattern pat;
  ML_GetIndPattern(pat, 0, 4);
  ML_PenPat(port, pat);
  ML_PenMode(port, kPatXor);
  ML_PaintRgn(port, DragState.outline);
  DragState.outlineVisible = !DragState.outlineVisible;
}

// Zooms both ends and subtracts, instead of zooming the distance, so rounding follows the real
// position of the bounds and the steps add up without drift.
Point ZoomedOffset(Point offset) {
  const Rect& b = DragState.bounds;
  return Point{Clamp16(ZoomValue(b.left + offset.h) - ZoomValue(b.left)),
               Clamp16(ZoomValue(b.top + offset.v) - ZoomValue(b.top))};
}

}  // namespace

void SelectionOutlineRegion(FileRecord* file, const Rect* bounds, const Rect* second, Boolean useSecond,
                            Boolean outlineObjects, RgnHandle region) {
  ML_SetEmptyRgn(region);
  Handle objects = nullptr;
  int16_t count = 0;
  // The objects are acquired last, only when the other two conditions hold, so the branch below
  // releases exactly what was taken.
  const bool own = outlineObjects && LayoutStateOf(file)->selectedCount <= kMostOwnOutlines &&
                   AcquireLayoutObjects(file, &objects, &count);
  if (own) {
    RgnHandle one = ML_NewRgn();
    // Walks backwards to meet a group's end marker before its members. With the marker at 9 and a
    // groupCount of 4, i becomes 6 and the loop goes on at 5.
    for (int16_t i = int16_t(count - 1); one && i >= 0; --i) {
      const LayoutObject* o = LayoutObjectAt(i, objects);
      const bool selected = (o->stateFlags & kObjectSelected) && !(o->stateFlags & kObjectDeleted);
      if (selected && !(o->optionFlags & kObjectLocked)) {
        ML_SetEmptyRgn(one);
        ObjectOutlineRegion(one, o, ObjectPenWidth(i, file));
        ML_UnionRgn(region, one, region);
      }
      // Members of a group have no outline of their own: the group's end marker stands for them.
      if (o->objectType == kGroupEndObject && o->group.groupCount > 1) i = int16_t(i - o->group.groupCount + 1);
    }
    ML_DisposeRgn(one);
    ReleaseLayoutObjects(file, &objects);
    return;
  }
  AddRing(region, bounds);
  if (useSecond && second) AddRing(region, second);
}

void DragSelection(Point grab, Rect* bounds, uint8_t objectType, const uint8_t* penAndFill,
                   const Rect* second, Boolean useSecond, Boolean outlineObjects) {
  FileRecord* file = CurrentFile;
  GrafPtr port = CurrentPort;
  if (!file || !port) {
    if (!outlineObjects) bounds->left = -1;
    return;
  }
  const Point savedSize = port->penSize;
  const int16_t savedMode = port->penMode;
  Pattern savedPat;
  std::memcpy(savedPat, port->penPat, sizeof savedPat);

  DragRecord& d = DragState;
  d = DragRecord{};
  d.objectType = objectType;
  if (penAndFill) std::memcpy(d.penAndFill, penAndFill, sizeof d.penAndFill);
  d.bounds = *bounds;
  d.useSecond = useSecond;
  if (second) d.second = *second;
  d.outlineObjects = outlineObjects;
  d.anchor = grab;
  SnapToGrid(&d.anchor, Point{0, 0}, file);
  d.position = d.anchor;
  d.outline = ML_NewRgn();
  d.outlineCopy = ML_NewRgn();
  d.boundsRegion = ML_NewRgn();
  SelectionOutlineRegion(file, bounds, second, useSecond, outlineObjects, d.outline);
  Rect zoomed = *bounds;
  ZoomRect(&zoomed);
  ML_RectRgn(d.boundsRegion, &zoomed);
  ML_CopyRgn(d.outline, d.outlineCopy);
  SizePaletteShowRect(bounds, 0);
  ShowRulerExtentMarks(file, bounds);
  PaintOutline();

  Rect moved = *bounds;
  while (ML_StillDown()) {
    Point mouse;
    ML_GetMouse(port, &mouse);
    UpdateRulerPointerMarks(file, mouse);
    int32_t dh = 0, dv = 0;
    const bool scroll = AutoScrollDeltas(file, mouse, &dh, &dv) && (dh != 0 || dv != 0);
    Point p = mouse;
    // Snapping can push a clamped point off the layout again, hence the second clamp. The axis
    // constraint comes last so that no later step pulls the point off its axis.
    UnzoomPoint(&p);
    ClampToLayout(&p, file);
    SnapToGrid(&p, d.anchor, file);
    ClampToLayout(&p, file);
    ConstrainPoint(&p, d.anchor, 1, 1, kAxisKey);
    if (PointEqual(p, d.position) && !scroll) continue;
    d.position = p;
    Point offset{Clamp16(p.h - d.anchor.h), Clamp16(p.v - d.anchor.v)};
    moved = *bounds;
    RectOffset(&moved, offset.h, offset.v);
    Point snap;
    // The T-squares act on the moved rectangle, not on the mouse point, so their correction is
    // added to the offset afterwards.
    SnapToTSquares(&moved, file, &snap);
    offset.h = Clamp16(offset.h + snap.h);
    offset.v = Clamp16(offset.v + snap.v);
    if (!PointEqual(offset, d.offset)) {
      if (d.outlineVisible) PaintOutline();
      const Point was = ZoomedOffset(d.offset), now = ZoomedOffset(offset);
      ML_OffsetRgn(d.outline, Clamp16(now.h - was.h), Clamp16(now.v - was.v));
      ML_CopyRgn(d.outline, d.outlineCopy);
      d.offset = offset;
      PaintOutline();
      SizePaletteShowRect(&moved, 0);
      ShowRulerExtentMarks(file, &moved);
    }
    if (scroll) {
      // The outline must be off the screen while the contents scroll; otherwise its XORed pixels
      // would move with them and the next erase would miss them.
      if (d.outlineVisible) PaintOutline();
      HideRulerPointerMarks(file);
      HideRulerExtentMarks(file);
      AutoScrollStep(file, dh, dv);
      PaintOutline();
    }
  }
  if (d.outlineVisible) PaintOutline();
  HideRulerPointerMarks(file);
  HideRulerExtentMarks(file);
  ML_DisposeRgn(d.outline);
  ML_DisposeRgn(d.outlineCopy);
  ML_DisposeRgn(d.boundsRegion);
  d.outline = d.outlineCopy = d.boundsRegion = nullptr;
  // The loop paints with its own pattern and mode, so the port's pen goes back to what it was on
  // entry.
  ML_PenSize(port, savedSize.h, savedSize.v);
  ML_PenMode(port, savedMode);
  ML_PenPat(port, savedPat);
  if (d.offset.h != 0 || d.offset.v != 0) {
    RectOffset(bounds, d.offset.h, d.offset.v);
  } else if (!outlineObjects) {
    bounds->left = -1;
  }
}
