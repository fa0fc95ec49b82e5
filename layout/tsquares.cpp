/*
 * Draws a vertical and a horizontal line across the layout view and lets the mouse drag either.
 * The window state holds one point in unzoomed layout units; TSquareDrawnPoint turns it into drawn
 * pixels for drawing, invalidating and hit testing, so the three agree. A drag invalidates the old
 * strip, changes the point and invalidates the new one. The view coordinates need
 * FocusFileWindow(file, 4) first, and a Rect is filled here as left, top, right, bottom and a
 * Point as h, v.
 */
#include "tsquares.h"

#include <algorithm>

#include "content_areas.h"
#include "content_view.h"
#include "document_tables.h"
#include "document_windows.h"
#include "file_record.h"
#include "geometry.h"
#include "layout_clicks.h"
#include "layout_mode_areas.h"
#include "layout_mode_passes.h"
#include "line_drag.h"
#include "port_stack.h"
#include "part_view.h"
#include "size_palette.h"
#include "tb_ports.h"
#include "tb_regions.h"
#include "tb_system.h"
#include "tb_window_record.h"
#include "window_content.h"
#include "zoom.h"

namespace {

constexpr int32_t kLowestTSquare = 32742;

// Saturates instead of wrapping: 40000 gives 32767, where a bare cast would give -25536.
int16_t Clamp16(int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); }

Point Stored(FileRecord* file) {
  const DocumentWindowState* w = WindowStateOf(file);
  return w ? w->tSquare : Point{0, 0};
}

// Half a zoomed pixel, in whole pixels: 1 at 200 %, 2 at 400 %, still 0 at 150 %.
int16_t Nudge(const FileRecord* file) { return file->zoom > 100 ? int16_t(file->zoom / 200) : 0; }

// Each SaveClip needs its RestoreClip, which also disposes the region. A failed allocation leaves
// null, and RestoreClip then does nothing.
void SaveClip(RgnHandle* saved) {
  *saved = ML_NewRgn();
  if (CurrentPort != nullptr && *saved != nullptr) ML_GetClip(CurrentPort, *saved);
}

void RestoreClip(RgnHandle saved) {
  if (saved == nullptr) return;
  if (CurrentPort != nullptr) ML_SetClip(CurrentPort, saved);
  ML_DisposeRgn(saved);
}

void Invalidate(FileRecord* file, const Rect& r) {
  if (file->window == nullptr || CurrentPort == nullptr) return;
  // Local coordinates of the focused area to the window's own.
  Rect w = r;
  // With the origin at 300, a line at 350 lies 50 into the window.
  RectOffset(&w, int16_t(-CurrentPort->origin.h), int16_t(-CurrentPort->origin.v));
  ML_InvalRect(file->window->window, &w);
}

}  // namespace

Point TSquareDrawnPoint(FileRecord* file) {
  const Point t = Stored(file);
  const int16_t nudge = Nudge(file);
  return Point{Clamp16(ZoomValue(t.h) + nudge), Clamp16(ZoomValue(t.v) + nudge)};
}

// The port is not pushed, so the focus stays changed for the caller.
void DrawTSquares(FileRecord* file) {
  FocusFileWindow(file, 4);
  GrafPtr port = CurrentPort;
  if (port == nullptr) return;
  RgnHandle saved;
  SaveClip(&saved);
  Rect r;
  GetLayoutViewRect(&r, 1);
  const Point at = TSquareDrawnPoint(file);
  ML_MoveTo(port, at.h, r.top);
  ML_LineTo(port, at.h, int16_t(r.bottom - 1));
  ML_MoveTo(port, r.left, at.v);
  ML_LineTo(port, int16_t(r.right - 1), at.v);
  RestoreClip(saved);
}

void InvalidateTSquares(FileRecord* file, Boolean vertical, Boolean horizontal) {
  PushPort();
  FocusFileWindow(file, 4);
  RgnHandle saved;
  SaveClip(&saved);
  Rect r;
  GetLayoutViewRect(&r, 1);
  const Point at = TSquareDrawnPoint(file);
  // Covers the line and the pixel before it: 99 and 100 for a line at 100.
  if (vertical) Invalidate(file, Rect{int16_t(at.h - 1), r.top, int16_t(at.h + 1), r.bottom});
  if (horizontal) Invalidate(file, Rect{r.left, int16_t(at.v - 1), r.right, int16_t(at.v + 1)});
  RestoreClip(saved);
  PopPort();
}

void PlaceTSquares(FileRecord* file, Boolean shown) {
  PushPort();
  FocusFileWindow(file, 4);
  if (shown) {
    const Rect& content = ContentViewOf(file)->contentRect;
    DocumentWindowState* w = WindowStateOf(file);
    if (w != nullptr) {
      // The scroll position is in zoomed pixels: scrolled to 300 with a view 400 wide, the middle
      // is 500, stored as 250 at 200 %.
      w->tSquare.h = Clamp16(UnzoomValue(file->scrollPosition.h + (content.right - content.left) / 2));
      w->tSquare.v = Clamp16(UnzoomValue(file->scrollPosition.v + (content.bottom - content.top) / 2));
    }
  }
  InvalidateTSquares(file, 1, 1);
  PopPort();
}

// 0 leaves the click to the caller; 1 means it was used up, even when nothing moved or the region
// couldn't be made.
Boolean TrackTSquare(Point point) {
  FileRecord* file = CurrentFile;
  if (file == nullptr || !(file->viewOptions & kViewTSquares)) return 0;
  Boolean keep = 0;
  if (LayoutTool(file, &keep) != kPointerTool) return 0;
  PushPort();
  FocusFileWindow(file, 4);
  Rect c;
  GetLayoutViewRect(&c, 0);
  const Point at = TSquareDrawnPoint(file);
  // Three pixels catch the line, 99 to 101 for one at 100. Where the lines cross, the vertical one
  // wins.
  const Rect onVertical = {int16_t(at.h - 1), c.top, int16_t(at.h + 2), c.bottom};
  const Rect onHorizontal = {c.left, int16_t(at.v - 1), c.right, int16_t(at.v + 2)};
  auto In = [&](const Rect& r) {
    return point.h >= r.left && point.h < r.right && point.v >= r.top && point.v < r.bottom;
  };
  const Boolean vertical = In(onVertical);
  if (!vertical && !In(onHorizontal)) {
    PopPort();
    return 0;
  }
  // The line's own pixel is dragged; grid snapping refers to the point on it under the mouse.
  Rect line = vertical ? Rect{at.h, c.top, int16_t(at.h + 1), c.bottom}
                       : Rect{c.left, at.v, c.right, int16_t(at.v + 1)};
  const Point reference = vertical ? Point{at.h, point.v} : Point{point.h, at.v};
  const int16_t axis = vertical ? kHorizontalDrag : kVerticalDrag;

  int32_t width = 0, height = 0;
  LayoutContentExtent(file, &width, &height);
  Rect page;
  GetLayoutPageRect(0, &page);
  // The horizontal line is capped below Clamp16's own limit: a height of 40000 with page.top at 0
  // gives 32742, not 32767.
  Rect limits = {0, 0, 0, 0};
  if (vertical) limits = Rect{0, c.top, Clamp16(width - page.left - 1), c.bottom};
  else limits = Rect{c.left, 0, c.right, Clamp16(std::min<int32_t>(kLowestTSquare, height - page.top))};

  RgnHandle region = ML_NewRgn();
  if (region == nullptr) {
    PopPort();
    return 1;
  }
  ML_RectRgn(region, &line);
  Boolean inside = 0, collapsed = 0, alternative = 0;
  Point moved = {0, 0};
  TrackLineDrag(region, reference, Stored(file), limits, limits, 0, 0, axis, 0, &inside, &collapsed,
                &alternative, kTSquareDrag, &moved);
  ML_DisposeRgn(region);
  if (inside && (moved.h != 0 || moved.v != 0)) {
    InvalidateTSquares(file, vertical, !vertical);
    DocumentWindowState* w = WindowStateOf(file);
    if (w != nullptr) {
      // moved is in zoomed pixels, so it is added to the zoomed position, without the nudge, which
      // belongs to drawing only: at 400 % a stored 50 is 200, moved by 8 it is 208, stored as 52.
      const Point z = {Clamp16(ZoomValue(w->tSquare.h)), Clamp16(ZoomValue(w->tSquare.v))};
      if (vertical) w->tSquare.h = Clamp16(UnzoomValue(z.h + moved.h));
      else w->tSquare.v = Clamp16(UnzoomValue(z.v + moved.v));
    }
    InvalidateTSquares(file, vertical, !vertical);
  }
  ShowPartInSizePalette(file, 0);
  PopPort();
  return 1;
}
