// A window entering Layout mode, and the point its zoom keeps in the middle.
#include "file_record.h"
#include "layout_clicks.h"
#include "layout_mode_areas.h"
#include "layout_switching.h"
#include "layout_window_state.h"
#include "port_stack.h"
#include "selection_operations.h"
#include "zoom.h"

LastClickRecord LastClick{-1, -1, {0, 0}};
Boolean LastClickKept = 0;
int16_t ArrowKeyObjectIndex = -1;
int16_t DragMinDist = 2;
// 200 * 60 is 12000, and divided by 1000 gives 12. The multiplication has to come first, since 200
// / 1000 truncates to 0.
uint32_t DragDelay = 200 * 60 / 1000;

// With the origin at 60 and a scroll of 100, window h 90 becomes 130. The result is still zoomed;
// callers wanting layout units unzoom it.
Point LayoutFocusPoint(FileRecord* file, Point windowPoint) {
  Rect area;
  Point origin;
  LayoutContentRect(file, &area, &origin, 4);
  return Point{int16_t(windowPoint.h + file->scrollPosition.h - origin.h),
               int16_t(windowPoint.v + file->scrollPosition.v - origin.v)};
}

// The inverse of LayoutFocusPoint under the same scroll and origin: 130 - 100 + 60 gives 90 again.
Point LayoutWindowPoint(FileRecord* file, Point focusPoint) {
  Rect area;
  Point origin;
  LayoutContentRect(file, &area, &origin, 4);
  return Point{int16_t(focusPoint.h - file->scrollPosition.h + origin.h),
               int16_t(focusPoint.v - file->scrollPosition.v + origin.v)};
}

void EnterLayoutMode(FileRecord* file) {
  if (!file) return;
  LastClick.index = -1;
  LastClick.time = 0;
  // Text typed before any click lands a third of the way into the visible objects.
  Rect area;
  Point origin;
  // Area 3 gives the visible part without the rulers; its origin goes unused, as LayoutFocusPoint
  // subtracts that of area 4.
  LayoutContentRect(file, &area, &origin, 3);
  const Point third{int16_t(area.left + (area.right - area.left) / 3),
                    int16_t(area.top + (area.bottom - area.top) / 3)};
  PushPort();
  // UnzoomPoint is given no file, so this one is made current first.
  SetCurrentFile(file);
  Point p = LayoutFocusPoint(file, third);
  UnzoomPoint(&p);
  PopPort();
  LastClick.point = p;
  LastClickKept = 1;
  ArrowKeyObjectIndex = -1;
  DuplicateOffset.reset = 1;
  LayoutWindowState* state = LayoutStateOf(file);
  // Comes last, after the click state of the previous stay has been replaced.
  if (state->reload) SwitchToLayout(file, state->currentLayoutKey);
}

// Leaves point untouched when no click is kept, so the result must be checked first.
Boolean LayoutInsertionPoint(FileRecord*, Point* point) {
  if (!LastClickKept) return 0;
  *point = LastClick.point;
  return 1;
}
