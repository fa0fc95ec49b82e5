/*
 * Handles a mouse press on the rulers, where only the box in their corner reacts. RulerMouseDown
 * turns the window point into ruler coordinates, TrackUnitBox follows the mouse while the button
 * is down, and a release inside the box makes CycleMeasurementUnit move on to the next unit.
 */
#include "rulers.h"

#include "document_tables.h"
#include "file_record.h"
#include "layout_units.h"
#include "port_stack.h"
#include "ruler_scale.h"
#include "size_palette.h"
#include "tb_mouse.h"
#include "tb_ports.h"
#include "window_content.h"

namespace {

Boolean InRect(Point p, const Rect& r) {
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

}  // namespace

void CycleMeasurementUnit(FileRecord* file) {
  InvalidateRulers(file);
  const uint8_t unit = MeasurementUnitOf(file);
  // Inches, centimetres, pixels and round again; a unit that is none of these becomes inches.
  SetMeasurementUnit(file, unit == kUnitInches ? kUnitCentimetres
                           : unit == kUnitCentimetres ? kUnitPixels : kUnitInches);
  DrawSizePalette();
  // The text ruler's unit control follows once the text ruler is built.
}

void TrackUnitBox(FileRecord* file, Point point) {
  uint8_t flags = 0;
  RulersShown(file, &flags);
  if (file->mode != kLayoutMode || !(flags & kVerticalRulerFlag)) return;
  RulerInfo info;
  GetRulerInfo(file, flags, &info);
  const int16_t t = RulerThickness;
  const Rect box = {info.area.left, info.area.top, int16_t(info.area.left + t - 1),
                    int16_t(info.area.top + t - 1)};
  if (!InRect(point, box)) return;
  // The box shows pressed while the mouse is over it.
  PushPort();
  FocusFileWindow(file, 2);
  GrafPtr port = CurrentPort;
  // inside starts true so that a click released before the first pass of the loop still counts.
  Boolean inside = 1, shown = 0;
  // Inverting twice restores the pixels, so the box is inverted only when its state changes, and
  // the last Show(0) has to come before the port is popped.
  auto Show = [&](Boolean pressed) {
    if (port != nullptr && pressed != shown) ML_InvertRect(port, &box);
    shown = pressed;
  };
  Show(1);
  while (ML_StillDown()) {
    Point p;
    ML_GetMouse(port, &p);
    inside = InRect(p, box);
    Show(inside);
  }
  Show(0);
  PopPort();
  if (inside) CycleMeasurementUnit(file);
}

void RulerMouseDown(FileRecord* file, const EventRecord* event) {
  PushPort();
  FocusFileWindow(file, 2);
  Point p = event->where;
  if (CurrentPort != nullptr) {
    p.h = int16_t(p.h + CurrentPort->origin.h);
    p.v = int16_t(p.v + CurrentPort->origin.v);
  }
  PopPort();
  TrackUnitBox(file, p);
}

Boolean AdjustRulerCursor(FileRecord*, Point) { return 0; }


