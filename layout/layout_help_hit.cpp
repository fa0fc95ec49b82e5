// The context-help hit test of the layout area: part labels from the last part up, then the
// T-squares' lines.
#include "layout_help_hit.h"

#include <initializer_list>

#include "content_areas.h"
#include "document_tables.h"
#include "file_record.h"
#include "layout_mode_passes.h"
#include "layout_parts.h"
#include "layout_storage.h"
#include "layout_window_state.h"
#include "port_stack.h"
#include "tsquares.h"
#include "window_content.h"

namespace {

constexpr int16_t kLayoutHelpTopic = 174;
// A column of vertical labels widens the layout area (3) beyond the objects' (4).
constexpr uint8_t kLayoutArea = 3, kObjectArea = 4;
constexpr int16_t kLabelZoneExtra = 6;
constexpr int16_t kTSquareZone = 4;  // wide, from one pixel before the line

bool In(const Rect& r, Point p) { return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom; }

// The window point in a focus area's coordinates.
Point InArea(FileRecord* file, uint8_t area, Point point) {
  PushPort();
  FocusFileWindow(file, area);
  Point p = point;
  if (CurrentPort != nullptr) p = Point{int16_t(point.h + CurrentPort->origin.h), int16_t(point.v + CurrentPort->origin.v)};
  PopPort();
  return p;
}

}  // namespace

Boolean HelpHitTestLayout(FileRecord* file, Point point, int16_t* helpId, int16_t* kind, Rect* rect,
                          Point* where) {
  *helpId = kLayoutHelpTopic;
  *kind = 0;
  *rect = Rect{0, 0, 0, 0};
  const LayoutWindowState* state = LayoutStateOf(file);
  const bool vertical = state != nullptr && (state->header.layoutFlags & kLayoutLabelColumn) != 0;
  *where = InArea(file, vertical ? kLayoutArea : kObjectArea, point);
  PartList* list = PartListOf(file);
  if (list->parts != nullptr) {
    if (list->labelsStale) ComputePartLabelRects(file, 1);
    const Point at = *where;
    for (int16_t i = int16_t(list->count - 1); i >= 0; --i) {
      const LayoutPart* part = PartAt(list, i);
      if (part->partFlags & kPartDeletedForUndo) continue;
      Rect zone = part->labelRect;
      if (vertical) zone.right = int16_t(zone.right + kLabelZoneExtra);
      if (!In(zone, at)) continue;
      *kind = kHelpPartLabel;
      *rect = part->labelRect;
      return 1;
    }
  }
  if (!(file->viewOptions & kViewTSquares)) return 0;
  // The visible layout, as the lines are drawn across it.
  PushPort();
  FocusFileWindow(file, kObjectArea);
  Rect view;
  GetLayoutViewRect(&view, 0);
  PopPort();
  const Point at = InArea(file, kObjectArea, point);
  const Point line = TSquareDrawnPoint(file);
  const Rect across = {int16_t(line.h - 1), view.top, int16_t(line.h - 1 + kTSquareZone), view.bottom};
  const Rect along = {view.left, int16_t(line.v - 1), view.right, int16_t(line.v - 1 + kTSquareZone)};
  for (const Rect& zone : {across, along}) {
    if (!In(zone, at)) continue;
    *kind = kHelpTSquare;
    *rect = zone;
    return 1;
  }
  return 0;
}
