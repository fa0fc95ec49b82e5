// A press on a 3-D control followed until the button comes up.
#include "controls_3d.h"
#include "document_tables.h"
#include "event_keys.h"
#include "tb_mouse.h"

namespace {

bool Inside(Point p, const Rect& r) {
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

void Show(int16_t slot, const Rect* rect, bool pressed) {
  if (pressed)
    DrawControl3DPressed(slot, rect, false);
  else
    DrawControl3D(slot, rect);
}

}  // namespace

Boolean TrackControl3D(int16_t slot, Point point, const Rect* rect) {
  if (!rect) return false;
  bool inside = Inside(point, *rect);
  Show(slot, rect, inside);
  Point where = point;
  while (ML_StillDown()) {
    YieldToNetwork();
    ML_GetMouse(CurrentPort, &where);
    const bool now = Inside(where, *rect);
    if (now != inside) Show(slot, rect, now);
    inside = now;
  }
  // The sample that saw the button come up tells where it was released.
  ML_GetMouse(CurrentPort, &where);
  inside = Inside(where, *rect);
  DrawControl3D(slot, rect);
  return inside;
}
