/*
 * Tracks the rectangle of a new object or a selection while the mouse button is held. Mouse points
 * are brought to layout units, snapped and constrained, turned into a rectangle by Spanned and
 * zoomed again just for drawing. Feedback is drawn in XOR mode, so an outline is erased by drawing
 * it once more with the same rectangle, kind and pen. TrackNewObjectRect therefore keeps the last
 * drawn state in current and *kind, and puts the port's pen back when it ends.
 */
#include "object_tracking.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "default_format.h"
#include "document_tables.h"
#include "drag_constraints.h"
#include "draw_primitives.h"
#include "geometry.h"
#include "layout_mode_areas.h"
#include "layout_mode_passes.h"
#include "layout_objects.h"
#include "object_geometry.h"
#include "tb_mouse.h"
#include "tb_ports.h"
#include "window_scroll_bars.h"
#include "zoom.h"

namespace {

// Holds a sum at the 16-bit limits instead of letting it wrap: 32767 + 1 stays 32767.
int16_t Clamp16(int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); }

bool IsLineKind(uint8_t kind) { return kind == kRisingLineObject || kind == kFallingLineObject; }

// The outline of the rectangle being drawn, XOR: lines as a line, the rest grey.
void DrawOutline(const Rect& layoutRect, uint8_t kind, int16_t pen) {
  GrafPtr port = CurrentPort;
  if (!port) return;
  Rect r = layoutRect;
  ZoomRect(&r);
  Pattern pat;
  ML_PenSize(port, pen, pen);
  if (IsLineKind(kind)) {
    ML_GetIndPattern(pat, 0, 1);
    ML_PenPat(port, pat);
    // The pen hangs to the right of and below its point, so the far ends are pulled in by its
    // size: with right 100 and pen 3 the line ends at 97 and covers 97 to 99.
    const int16_t right = Clamp16(r.right - pen), bottom = Clamp16(r.bottom - pen);
    if (kind == kFallingLineObject) {
      ML_MoveTo(port, r.left, r.top);
      ML_LineTo(port, right, bottom);
    } else {
      ML_MoveTo(port, right, r.top);
      ML_LineTo(port, r.left, bottom);
    }
    return;
  }
  ML_GetIndPattern(pat, 0, 4);
  ML_PenPat(port, pat);
  AdjustFrameRectForZoom(&r, 0, kind == kSelectionRectKind ? uint8_t(kRectangleObject) : kind);
  if (kind == kOvalObject) {
    ML_FrameOval(port, &r);
  } else if (kind == kRoundRectObject) {
    const int16_t corner = RoundRectCornerSize(&layoutRect);
    ML_FrameRoundRect(port, &r, corner, corner);
  } else {
    ML_FrameRect(port, &r);
  }
}

// Call it in pairs with equal arguments, once to show and once to erase; the pen mode is the
// caller's.
void DrawFeedback(const Rect& r, uint8_t kind, int16_t pen) {
  DrawOutline(r, kind, pen);
  DrawBaselineGuides(&r, kind);
}

// The rectangle spanning anchor and point, a line's grown by its pen, never 0 wide or high,
// at least the smallest size of its kind (the side away from the anchor moving out).
Rect Spanned(Point anchor, Point point, uint8_t kind, int16_t layoutPen, FileRecord* file) {
  Rect r{std::min(anchor.h, point.h), std::min(anchor.v, point.v), std::max(anchor.h, point.h),
         std::max(anchor.v, point.v)};
  if (IsLineKind(kind)) OutsetRectByPen(&r, layoutPen);
  if (r.right == r.left) r.right = Clamp16(r.left + 1);
  if (r.bottom == r.top) r.bottom = Clamp16(r.top + 1);
  // Stays 0 by 0 for kinds other than fields and portals, so the two size checks below leave those
  // alone.
  Point least{0, 0};
  if (kind == kFieldObject)
    MinimumFieldSize(&gDefaultFormat.text, gDefaultFormat.borderFlags, gDefaultFormat.pen.width, &least);
  else if (kind == kPortalObject)
    MinimumShapeSize(gDefaultFormat.pen.width, &least);
  if (r.right - r.left < least.h) {
    // The anchor's side stays put: with anchor 100, point 96 and a least width of 20, the
    // rectangle becomes 80 to 100; with point 104 it becomes 100 to 120.
    if (point.h < anchor.h) r.left = Clamp16(r.right - least.h);
    else r.right = Clamp16(r.left + least.h);
  }
  if (r.bottom - r.top < least.v) {
    if (point.v < anchor.v) r.top = Clamp16(r.bottom - least.v);
    else r.bottom = Clamp16(r.top + least.v);
  }
  // Comes last, so the layout's limits have the final word over the minimum size.
  Point corner{r.right, r.bottom};
  ClampToLayout(&corner, file);
  r.right = corner.h;
  r.bottom = corner.v;
  return r;
}

Point LayoutMouse() {
  Point p;
  ML_GetMouse(CurrentPort, &p);
  UnzoomPoint(&p);
  return p;
}

}  // namespace

void DrawBaselineGuides(const Rect* rectangle, uint8_t kind) {
  GrafPtr port = CurrentPort;
  if (!port || !CurrentFile || (kind != kFieldObject && kind != kTextObject)) return;
  const TextFormat& text = gDefaultFormat.text;
  // The first baseline: the top, the top border, the ascent; centred or at the bottom by the
  // format's vertical alignment.
  int32_t baseline = rectangle->top + text.ascent;
  if (kind == kFieldObject && (gDefaultFormat.borderFlags & 0x02))
    baseline += AbsolutePenWidth(gDefaultFormat.pen.width);
  // With top 100, ascent 12, no border, height 40 and line height 16, the spare is 24: the
  // baseline is 112 at the top, 124 centred and 136 at the bottom. A rectangle no higher than one
  // line keeps the top position.
  const int32_t spare = (rectangle->bottom - rectangle->top) - text.lineHeight;
  if (spare > 0 && (text.flags & kVerticallyCentred)) baseline += spare / 2;
  else if (spare > 0 && (text.flags & kBottomAligned)) baseline += spare;
  Rect content;
  Point origin;
  LayoutContentRect(CurrentFile, &content, &origin, 4);
  Rect r = *rectangle;
  ZoomRect(&r);
  const int16_t v = Clamp16(ZoomValue(baseline));
  Pattern pat;
  ML_GetIndPattern(pat, 0, 4);
  const Point savedSize = port->penSize;
  ML_PenSize(port, std::max<int16_t>(1, Clamp16(ZoomValue(1))), std::max<int16_t>(1, Clamp16(ZoomValue(1))));
  ML_PenPat(port, pat);
  // The content's edges in the focused coordinates.
  const int16_t left = Clamp16(content.left - origin.h), right = Clamp16(content.right - origin.h);
  if (left < r.left) {
    ML_MoveTo(port, left, v);
    ML_LineTo(port, r.left, v);
  }
  if (r.right < right) {
    ML_MoveTo(port, r.right, v);
    ML_LineTo(port, right, v);
  }
  ML_PenSize(port, savedSize.h, savedSize.v);
}

void TrackNewObjectRect(Point start, uint8_t* kind, Rect* rectangle) {
  FileRecord* file = CurrentFile;
  GrafPtr port = CurrentPort;
  *rectangle = Rect{start.h, start.v, start.h, start.v};
  if (!file || !port) return;
  // The kind at the start; *kind may switch between the two line directions during the drag.
  const uint8_t k = *kind;
  const bool line = IsLineKind(k);
  const int16_t layoutPen = std::max<int16_t>(1, AbsolutePenWidth(gDefaultFormat.pen.width));
  const int16_t pen = k == kSelectionRectKind ? 1 : std::max<int16_t>(1, ZoomedPenWidth(layoutPen));
  const Point savedSize = port->penSize;
  const int16_t savedMode = port->penMode;
  Pattern savedPat;
  std::memcpy(savedPat, port->penPat, sizeof savedPat);

  Point anchor = start;
  if (k != kSelectionRectKind) {
    SnapToGrid(&anchor, Point{0, 0}, file);
    SnapPointToTSquares(&anchor, anchor, line, file);
  }
  ClampToLayout(&anchor, file);
  // How far snapping moved the start, added to later mouse points so that the drag begins at the
  // anchor: start 103 snapped to 100 gives -3, and a mouse at 110 counts as 107.
  const Point grab{Clamp16(anchor.h - start.h), Clamp16(anchor.v - start.v)};
  Rect current{anchor.h, anchor.v, anchor.h, anchor.v};
  SizePaletteShowRect(&current, 0);
  ShowRulerExtentMarks(file, &current);
  ML_PenMode(port, kPatXor);
  DrawFeedback(current, k, pen);

  bool moving = false;
  // Waits for a move of 2 layout units along either axis. A release before that leaves moving
  // false, and the result is the empty rectangle at the anchor.
  while (ML_StillDown()) {
    const Point p = LayoutMouse();
    if (std::abs(p.h - start.h) >= 2 || std::abs(p.v - start.v) >= 2) {
      moving = true;
      break;
    }
  }
  bool first = true;
  while (moving) {
    Point raw = LayoutMouse();
    UpdateRulerPointerMarks(file, raw);
    Point p{Clamp16(raw.h + grab.h), Clamp16(raw.v + grab.v)};
    if (k != kSelectionRectKind) {
      SnapToGrid(&p, anchor, file);
      SnapPointToTSquares(&p, anchor, line, file);
      ConstrainPoint(&p, anchor, line, 0, kConstrainKey);
      if (KeyEntryDown(kAxisKey)) {
        // Keeps the axis with the larger distance, horizontal on a tie: an offset of 30 across and
        // 12 down becomes 30 across.
        if (std::abs(p.h - anchor.h) >= std::abs(p.v - anchor.v)) p.v = anchor.v;
        else p.h = anchor.h;
      }
    }
    ClampToLayout(&p, file);
    const Rect next = Spanned(anchor, p, k, line ? layoutPen : 0, file);
    if (first || !RectEqual(&next, &current)) {
      // Erases the old outline before current, the scroll position or *kind changes, since XOR
      // removes it only when the same shape is drawn in the same place.
      DrawFeedback(current, *kind, pen);
      current = next;
      SizePaletteShowRect(&current, 0);
      ShowRulerExtentMarks(file, &current);
      Point zoomed = p;
      ZoomPoint(&zoomed);
      ScrollPointIntoView(zoomed);
      if (line) {
        Rect path = current;
        // With the pen's growth taken off, the mouse point is a corner of the path. From (10, 10)
        // to (50, 40) it is the bottom right, so the line falls; from (10, 40) to (50, 10) it is
        // the top right, so it rises.
        InsetRectByPen(&path, layoutPen);
        const bool falling = PointEqual(p, Point{path.left, path.top}) ||
                             PointEqual(p, Point{path.right, path.bottom});
        *kind = falling ? kFallingLineObject : kRisingLineObject;
      }
      DrawFeedback(current, *kind, pen);
      first = false;
    }
    if (!ML_StillDown()) break;
  }
  // Erases the last outline, or the first one when the mouse never moved far enough.
  DrawFeedback(current, *kind, pen);
  HideRulerPointerMarks(file);
  HideRulerExtentMarks(file);
  ML_PenSize(port, savedSize.h, savedSize.v);
  ML_PenMode(port, savedMode);
  ML_PenPat(port, savedPat);
  *rectangle = moving ? current : Rect{anchor.h, anchor.v, anchor.h, anchor.v};
}
