/*
 * Runs a modal drag of a region along one axis, with an XOR outline as feedback. TrackLineDrag
 * fills one Drag record, turns the caller's limits into limits for the pointer, and polls the
 * mouse until the button is up; Move shifts the region, and the region's final bounds give the
 * results. The helpers share that record, whose hidden flag tells whether an outline is on screen.
 * The outline has to be erased before the region moves or the content scrolls.
 */
#include "line_drag.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "content_areas.h"
#include "document_tables.h"
#include "drag_constraints.h"
#include "geometry.h"
#include "layout_mode_areas.h"
#include "layout_mode_passes.h"
#include "tb_mouse.h"
#include "tb_ports.h"
#include "window_content.h"
#include "window_scroll_bars.h"
#include "zoom.h"

namespace {

// Saturates instead of wrapping, so a far coordinate stays on its own side: 32760 + 25 gives
// 32767.
int16_t Clamp16(int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); }

Rect GrownAlong(Rect r, int16_t axis, int16_t by) {
  if (axis == kHorizontalDrag) {
    r.left = Clamp16(r.left - by), r.right = Clamp16(r.right + by);
  } else {
    r.top = Clamp16(r.top - by), r.bottom = Clamp16(r.bottom + by);
  }
  return r;
}

// State of one drag. previous is the pointer position the region currently stands for, so the next
// Move covers the whole distance from there. limits and drop are compared with the pointer, not
// with the region's edges.
struct Drag {
  RgnHandle region;
  GrafPtr port;
  FileRecord* file;
  uint8_t kind;
  int16_t axis;
  Boolean extentLines;
  Pattern pattern;
  RgnHandle clip;  // kind 2: the visible layout area
  bool hidden = true;
  Point current{}, previous{};
  int16_t initialLeft = 0, initialBottom = 0;
  int16_t initialTop = 0, initialLimitBottom = 0;
  int16_t bottomOffset = 0;
  Rect limits{}, drop{}, tracked{}, content{};
  Point shown{};
};

Rect Bounds(RgnHandle region) {
  Rect b;
  ML_GetRegionBounds(region, &b);
  return b;
}

// XOR: a second call erases what the first drew.
void DrawFeedback(Drag& d) {
  if (!d.port) return;
  const Point penSize = d.port->penSize;
  const int16_t penMode = d.port->penMode;
  Pattern penPat;
  std::memcpy(penPat, d.port->penPat, sizeof penPat);
  RgnHandle savedClip = nullptr;
  if (d.clip) {
    savedClip = ML_NewRgn();
    ML_GetClip(d.port, savedClip);
    ML_SetClip(d.port, d.clip);
  }
  ML_PenSize(d.port, 1, 1);
  ML_PenMode(d.port, kPatXor);
  ML_PenPat(d.port, d.pattern);
  ML_FrameRgn(d.port, d.region);
  // The lines start at initialTop or limits.left, which stay fixed during tracking, so a second
  // call hits the same pixels while the region has not moved. With right at 200 the 2-pixel pen
  // covers columns 198 and 199.
  if (d.extentLines) {
    const Rect b = Bounds(d.region);
    ML_PenSize(d.port, 2, 2);
    if (d.axis == kVerticalDrag) {
      ML_MoveTo(d.port, b.left, d.initialTop);
      ML_LineTo(d.port, b.left, Clamp16(b.bottom - 2));
      ML_MoveTo(d.port, Clamp16(b.right - 2), d.initialTop);
      ML_LineTo(d.port, Clamp16(b.right - 2), Clamp16(b.bottom - 2));
    } else {
      ML_MoveTo(d.port, d.limits.left, b.top);
      ML_LineTo(d.port, Clamp16(b.right - 2), b.top);
      ML_MoveTo(d.port, d.limits.left, Clamp16(b.bottom - 1));
      ML_LineTo(d.port, Clamp16(b.right - 2), Clamp16(b.bottom - 1));
    }
    ML_PenSize(d.port, 1, 1);
  }
  if (savedClip) {
    ML_SetClip(d.port, savedClip);
    ML_DisposeRgn(savedClip);
  }
  ML_PenSize(d.port, penSize.h, penSize.v);
  ML_PenMode(d.port, penMode);
  ML_PenPat(d.port, penPat);
}

// Brings the region from previous to current between an erase and a redraw. When hidden is set
// there is nothing to erase, and an XOR would leave a stray outline.
void Move(Drag& d) {
  if (!d.hidden)
    DrawFeedback(d);
  else
    d.hidden = false;
  const int16_t dh = d.axis == kHorizontalDrag ? Clamp16(d.current.h - d.previous.h) : 0;
  const int16_t dv = d.axis == kVerticalDrag ? Clamp16(d.current.v - d.previous.v) : 0;
  ML_OffsetRgn(d.region, dh, dv);
  const Rect b = Bounds(d.region);
  // Shown in unzoomed units. A region's bottom is exclusive, so a bottom of 101 is shown as row
  // 100 unzoomed.
  if (d.axis == kHorizontalDrag)
    d.shown = Point{Clamp16(UnzoomValue(b.left)), d.shown.v};
  else
    d.shown = Point{d.shown.h, Clamp16(UnzoomValue(b.bottom - 1))};
  DrawFeedback(d);
  if (d.kind == kTSquareDrag) {
    SizePaletteShowPoint(d.shown);
  } else if (d.kind != kBrowseBoundaryDrag) {
    if (d.kind == kRightEdgeDrag) d.tracked.right = Clamp16(d.tracked.right + UnzoomValue(dh));
    if (d.kind == kPartBoundaryDrag) d.tracked.bottom = Clamp16(d.tracked.bottom + UnzoomValue(dv));
    SizePaletteShowRect(&d.tracked, 0);
  }
  d.previous = d.current;
}

Point ReadMouse(const Drag& d, Point start, bool snap) {
  Point p;
  ML_GetMouse(d.port, &p);
  if (snap && d.file) SnapToGrid(&p, start, d.file);
  return p;
}

void ContentRect(Drag& d) {
  if (d.kind == kTSquareDrag) {
    GetLayoutViewRect(&d.content, 0);
  } else if (d.file) {
    Point origin;
    LayoutContentRect(d.file, &d.content, &origin, 3);
  }
}

// Picks the vertical range by the key's present state, then converts it from region bottom to
// pointer. With initialTop 100, minimum 20, alternative 60, limit bottom 400 and bottomOffset 1,
// the pointer may go from 120 to 399, or with the key held from 100 to 159. limits.left is left
// alone because DrawFeedback relies on it.
void AlternativeRanges(Drag& d, int16_t minimum, int16_t alternative, Boolean* alternativeKey) {
  *alternativeKey = KeyEntryDown(kSnapOverrideKey);
  if (*alternativeKey) {
    d.limits.top = d.initialTop;
    d.limits.bottom = Clamp16(d.initialTop + alternative);
  } else {
    d.limits.top = Clamp16(d.initialTop + minimum);
    d.limits.bottom = d.initialLimitBottom;
  }
  d.limits.top = Clamp16(d.limits.top - d.bottomOffset + 1);
  d.limits.bottom = Clamp16(d.limits.bottom - d.bottomOffset);
  d.drop = GrownAlong(d.limits, kVerticalDrag, kDropSlack);
}

}  // namespace

Boolean PointInRectInclusive(const Rect* rect, Point p) {
  return p.h >= rect->left && p.h <= rect->right && p.v >= rect->top && p.v <= rect->bottom;
}

// Returns only once the button is up, or at once with cleared results for a null region. A release
// before the threshold leaves the region unmoved, but droppedInside and collapsed are still worked
// out.
void TrackLineDrag(RgnHandle region, Point start, Point shown, Rect limits, Rect tracked,
                   int16_t minimum, int16_t alternative, int16_t axis, Boolean extentLines,
                   Boolean* droppedInside, Boolean* collapsed, Boolean* alternativeKey, uint8_t kind,
                   Point* movedBy) {
  *droppedInside = *collapsed = *alternativeKey = 0;
  *movedBy = Point{0, 0};
  if (!region) return;
  Drag d{};
  d.region = region;
  d.port = CurrentPort;
  d.file = CurrentFile;
  d.kind = kind;
  d.axis = axis == kHorizontalDrag ? kHorizontalDrag : kVerticalDrag;
  d.extentLines = extentLines;
  d.tracked = tracked;
  d.shown = shown;
  ML_GetIndPattern(d.pattern, 0, kind == kBrowseBoundaryDrag ? 1 : 4);
  const bool snap = kind != kBrowseBoundaryDrag;

  // Setup.
  d.current = d.previous = start;
  if (kind == kTSquareDrag) {
    Rect view;
    GetLayoutViewRect(&view, 0);
    d.clip = ML_NewRgn();
    ML_RectRgn(d.clip, &view);
  }
  ContentRect(d);
  const Rect b = Bounds(region);
  d.initialLeft = b.left;
  d.initialBottom = b.bottom;
  // The grab point's distance from the region's bottom, constant during the drag. With the bottom
  // at 101 and the pointer at 100 it is 1, so vertical limits of 50 to 300 become 50 to 299 for
  // the pointer.
  d.bottomOffset = Clamp16(b.bottom - d.current.v);
  d.initialTop = limits.top;
  d.initialLimitBottom = limits.bottom;
  // initialTop was taken before this, so collapsed still measures from the unraised top: 100 with
  // minimum -20 becomes 120 while initialTop stays 100.
  if (minimum < 0) {
    limits.top = Clamp16(limits.top + std::abs(int32_t(minimum)));
    minimum = 0;
  }
  d.limits = limits;
  const bool ranges = kind != kBrowseBoundaryDrag && (minimum != 0 || alternative != 0) && d.axis == kVerticalDrag;
  if (d.axis == kHorizontalDrag) {
    d.limits.left = Clamp16(d.limits.left - (b.left - d.current.h));
    d.drop = GrownAlong(d.limits, kHorizontalDrag, kDropSlack);
  } else if (ranges) {
    // Called for its limits only; the key flag is cleared again so that a mere click reports no
    // alternative key.
    AlternativeRanges(d, minimum, alternative, alternativeKey);
    *alternativeKey = 0;
  } else {
    d.limits.top = Clamp16(d.limits.top - d.bottomOffset + 1);
    d.limits.bottom = Clamp16(d.limits.bottom - d.bottomOffset);
    d.drop = GrownAlong(d.limits, kVerticalDrag, kDropSlack);
  }
  // A Browse boundary drops only on what it tracks.
  if (kind == kBrowseBoundaryDrag) d.drop = d.tracked;
  Move(d);

  // Nothing moves until the mouse has gone the threshold along the axis.
  const int32_t threshold = std::max<int32_t>(1, ZoomValue(1) + 1);
  bool dragging = false;
  while (ML_StillDown()) {
    const Point p = ReadMouse(d, start, snap);
    const int32_t moved = d.axis == kHorizontalDrag ? p.h - d.current.h : p.v - d.current.v;
    if (std::abs(moved) >= threshold) {
      dragging = true;
      break;
    }
  }

  while (dragging && ML_StillDown()) {
    Point p = ReadMouse(d, start, snap);
    if (d.file) UpdateRulerPointerMarks(d.file, p);
    if (PointEqual(p, d.previous)) continue;
    d.current = p;
    if (ranges) AlternativeRanges(d, minimum, alternative, alternativeKey);
    // Keep the point in view along the axis only.
    if (d.file) {
      Point view = d.current;
      const Rect& area = ContentStateOf(d.file)->layoutAreaRect;
      if (d.axis == kHorizontalDrag)
        view.v = Clamp16(area.top + (d.content.bottom - d.content.top) / 2);
      else
        view.h = Clamp16(area.left + (d.content.right - d.content.left) / 2);
      // Scrolling can shift the pixels under the outline, so it is erased first and drawn again
      // afterwards.
      if (!d.hidden) DrawFeedback(d);
      ScrollPointIntoView(view);
      ContentRect(d);
      if (!d.hidden) DrawFeedback(d);
    }
    if (PointInRectInclusive(&d.limits, d.current)) {
      Move(d);
    } else if (PointInRectInclusive(&d.drop, d.current)) {
      d.current.h = std::clamp(d.current.h, d.limits.left, d.limits.right);
      d.current.v = std::clamp(d.current.v, d.limits.top, d.limits.bottom);
      // Pinned at the limit: moves only when the pinned position changed along the axis.
      const bool changed = d.axis == kHorizontalDrag ? d.current.h != d.previous.h
                                                     : d.current.v != d.previous.v;
      if (changed || d.hidden) Move(d);
    } else {
      // The region and previous keep their last values, so coming back into range covers the full
      // distance: previous 120 and a return at 140 move it by 20.
      if (!d.hidden) DrawFeedback(d);
      d.hidden = true;
    }
  }

  // Finish.
  if (!d.hidden) DrawFeedback(d);
  if (d.clip) ML_DisposeRgn(d.clip);
  if (d.file) HideRulerPointerMarks(d.file);
  const Point last = ReadMouse(d, start, false);
  *droppedInside = PointInRectInclusive(&d.drop, last) ? 1 : 0;
  // The results go by the region's final edge, not the pointer. With initialTop 100 a bottom of
  // 101 counts as collapsed, and with the key held and alternative 60 so does one of 160 or more.
  // A bottom dragged from 101 to 141 gives a movedBy of 40.
  const Rect end = Bounds(region);
  if (*droppedInside && dragging) {
    *movedBy = d.axis == kHorizontalDrag ? Point{Clamp16(end.left - d.initialLeft), 0}
                                         : Point{0, Clamp16(end.bottom - d.initialBottom)};
  }
  *collapsed = *droppedInside && (end.bottom - 1 <= d.initialTop ||
                                  (*alternativeKey && end.bottom >= d.initialTop + alternative));
}
