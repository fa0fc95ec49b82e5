/*
 * Draws and erases the pointer lines and extent bands on the rulers by XOR. Two globals record
 * what is on the screen now: a setter draws the recorded mark again to remove it, draws the new
 * one and stores it. The Show functions test whether marks apply, push the port and focus area 2;
 * the setters then draw in CurrentPort and count on that focus. Record and screen must stay in
 * step, or the next move leaves a stray mark behind.
 */
#include "ruler_marks.h"

#include <algorithm>
#include <cstring>

#include "content_areas.h"
#include "document_tables.h"
#include "file_record.h"
#include "geometry.h"
#include "layout_mode_areas.h"
#include "layout_mode_passes.h"
#include "port_stack.h"
#include "ruler_scale.h"
#include "tb_mouse.h"
#include "tb_ports.h"
#include "window_content.h"
#include "zoom.h"

Point RulerPointerMark = {-1, -1};
Rect RulerExtentMarks = {-1, -1, -1, -1};

namespace {

constexpr Pattern kGrey = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
constexpr Pattern kBlack = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Asked by the Show functions and the redraw before they touch the port; the Set functions do not
// ask it themselves.
Boolean MarksApply(const FileRecord* file) {
  return file != nullptr && file->mode == kLayoutMode && (file->viewOptions & kViewGraphicRulers) &&
         !(file->stateFlags & kLayoutHidden);
}

// Pins a zoomed and shifted coordinate to the 16-bit limits. A plain cast would wrap it, so that
// 40000 became -25536 and the band's end jumped to the other side.
int16_t Clamp16(int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); }

// The pen state drawing the marks changes, put back afterwards.
struct SavedPen {
  explicit SavedPen(GrafPtr p) : port(p) {
    if (port == nullptr) return;
    loc = port->penLoc;
    size = port->penSize;
    mode = port->penMode;
    std::memcpy(pat, port->penPat, sizeof pat);
  }
  // Runs when the drawing function returns, after its last mark. The port is the one captured at
  // construction, so a null port is skipped at both ends.
  ~SavedPen() {
    if (port == nullptr) return;
    port->penLoc = loc;
    ML_PenSize(port, size.h, size.v);
    ML_PenMode(port, mode);
    ML_PenPat(port, pat);
  }
  GrafPtr port;
  Point loc{}, size{};
  int16_t mode = 0;
  Pattern pat{};
};

// The layout content rectangle (area 4) in the ruler area's coordinates, and where the
// layout's zero lies in them.
void ContentInRulerArea(FileRecord* file, Rect* content, Point* layoutZero) {
  Rect whole, inner;
  Point wholeOrigin, innerOrigin;
  LayoutContentRect(file, &whole, &wholeOrigin, 2);
  LayoutContentRect(file, &inner, &innerOrigin, 4);
  *content = inner;
  // Area 4's rectangle is shifted by the scroll position less area 2's origin, so that it can be
  // compared with a mouse point read under area 2.
  RectOffset(content, int16_t(file->scrollPosition.h - wholeOrigin.h),
             int16_t(file->scrollPosition.v - wholeOrigin.v));
  *layoutZero = RulerLayoutZero(file);
}

Boolean InRect(Point p, const Rect& r) {
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

// A negative position draws nothing, so the setters can erase the old mark and draw the new one
// without asking whether either exists.
void DrawHorizontalMark(GrafPtr port, const RulerInfo& info, int16_t h) {
  if (h < 0 || !(info.flags & kHorizontalRulerFlag)) return;
  ML_MoveTo(port, h, info.area.top);
  ML_LineTo(port, h, int16_t(info.area.top + RulerThickness - 3));
}

void DrawVerticalMark(GrafPtr port, const RulerInfo& info, int16_t v) {
  if (v < 0 || !(info.flags & kVerticalRulerFlag)) return;
  ML_MoveTo(port, info.area.left, v);
  ML_LineTo(port, int16_t(info.area.left + RulerThickness - 3), v);
}

// The band starts no further left than the end of the corner square. With a thickness of 20 and
// the area at 0, an extent of 5 to 60 becomes 20 to 60; one of 5 to 15 becomes 20 to 15, which
// PaintBand skips as empty.
Rect HorizontalBand(const RulerInfo& info, const Rect& r) {
  const int16_t bottom = int16_t(info.area.top + RulerThickness - ((info.flags & kTextRulerFlag) ? 2 : 1));
  return Rect{std::max<int16_t>(r.left, int16_t(info.area.left + RulerThickness)), info.area.top,
              r.right, bottom};
}

Rect VerticalBand(const RulerInfo& info, const Rect& r) {
  return Rect{info.area.left, std::max<int16_t>(r.top, int16_t(info.area.top + RulerThickness)),
              int16_t(info.area.left + RulerThickness - 1), r.bottom};
}

void PaintBand(GrafPtr port, const Rect& band) {
  if (band.left < band.right && band.top < band.bottom) ML_PaintRect(port, &band);
}

// The mouse in the ruler area's coordinates (the port focused on area 2).
Point MouseInRulerArea() {
  Point p{-1, -1};
  if (CurrentPort != nullptr) ML_GetMouse(CurrentPort, &p);
  return p;
}

}  // namespace

void ShowRulerPointer(FileRecord* file, Boolean show) {
  if (!MarksApply(file)) return;
  uint8_t flags = 0;
  RulersShown(file, &flags);
  PushPort();
  FocusFileWindow(file, 2);
  // Must follow FocusFileWindow, since the mouse is read in the coordinates of the current port.
  // Hiding passes the point that stands for no mark.
  const Point p = show ? MouseInRulerArea() : Point{-1, -1};
  SetRulerPointerMarks(file, flags, p);
  PopPort();
}

// The point passed in is not used; the mouse is read again once area 2 has the focus.
void UpdateRulerPointerMarks(FileRecord* file, Point) { ShowRulerPointer(file, 1); }

// A cursor change means the pointer moved over a window: the marks follow it, and go when it
// has left the layout.
void RulerCursorChanged() {
  if (CurrentFile != nullptr) ShowRulerPointer(CurrentFile, 1);
}
void HideRulerPointerMarks(FileRecord* file) { ShowRulerPointer(file, 0); }

void SetRulerPointerMarks(FileRecord* file, uint8_t flags, Point point) {
  GrafPtr port = CurrentPort;
  if (port == nullptr) return;
  RulerInfo info;
  GetRulerInfo(file, flags, &info);
  Rect content;
  Point zero;
  ContentInRulerArea(file, &content, &zero);
  if (!InRect(point, content)) point = Point{-1, -1};
  SavedPen saved(port);
  ML_PenSize(port, 1, 1);
  // Drawing the same line twice in XOR gives back the pixels beneath, so erasing needs the very
  // pen size, mode and pattern that drew the mark. RedrawRulerPointerMark sets the same three.
  ML_PenMode(port, kPatXor);
  ML_PenPat(port, kGrey);
  // Moving from 40 to 55 draws at 40, which erases, then at 55, and records 55. From -1 just the
  // new line is drawn. The axes are compared separately, so a sideways move leaves the vertical
  // ruler untouched.
  if (point.h != RulerPointerMark.h) {
    DrawHorizontalMark(port, info, RulerPointerMark.h);
    DrawHorizontalMark(port, info, point.h);
    RulerPointerMark.h = point.h;
  }
  if (point.v != RulerPointerMark.v) {
    DrawVerticalMark(port, info, RulerPointerMark.v);
    DrawVerticalMark(port, info, point.v);
    RulerPointerMark.v = point.v;
  }
}

void RedrawRulerPointerMark(FileRecord* file, Boolean horizontal) {
  if (!MarksApply(file)) return;
  GrafPtr port = CurrentPort;
  if (port == nullptr) return;
  uint8_t flags = 0;
  RulersShown(file, &flags);
  RulerInfo info;
  GetRulerInfo(file, flags, &info);
  SavedPen saved(port);
  ML_PenSize(port, 1, 1);
  ML_PenMode(port, kPatXor);
  ML_PenPat(port, kGrey);
  // Draws once and leaves the record alone. Called when the band was not painted over, it would
  // erase the mark instead of restoring it.
  if (horizontal) DrawHorizontalMark(port, info, RulerPointerMark.h);
  else DrawVerticalMark(port, info, RulerPointerMark.v);
}

void ShowRulerExtentMarks(FileRecord* file, const Rect* rect) {
  if (!MarksApply(file)) return;
  // MarksApply has already required the graphic rulers, hence bits 2 and 4; bit 1 adds the text
  // ruler, with which HorizontalBand ends one pixel higher.
  const uint8_t flags = (file->viewOptions & kViewTextRuler) ? 7 : 6;
  PushPort();
  FocusFileWindow(file, 2);
  SetRulerExtentMarks(file, flags, rect);
  PopPort();
}

void HideRulerExtentMarks(FileRecord* file) {
  const Rect none = {-1, -1, -1, -1};
  ShowRulerExtentMarks(file, &none);
}

void SetRulerExtentMarks(FileRecord* file, uint8_t flags, const Rect* rect) {
  GrafPtr port = CurrentPort;
  if (port == nullptr) return;
  RulerInfo info;
  GetRulerInfo(file, flags, &info);
  Rect content;
  Point zero;
  ContentInRulerArea(file, &content, &zero);
  Rect r = *rect;
  // One side at -1 is enough for the whole rectangle to count as none.
  const Boolean some = r.left != -1 && r.top != -1 && r.right != -1 && r.bottom != -1;
  if (some) {
    // Zoom comes first, as the rectangle is in layout units while the zero added next is already
    // in screen pixels.
    ZoomRect(&r);
    r = Rect{Clamp16(r.left + zero.h), Clamp16(r.top + zero.v), Clamp16(r.right + zero.h),
             Clamp16(r.bottom + zero.v)};
    // A rectangle dragged backwards, say from 80 to 30, is turned to 30 to 80; PaintBand would
    // skip it otherwise.
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
  }
  // The bands show only while the mouse is over the layout's content; elsewhere the old ones are
  // erased and none replaces them.
  if (!some || !InRect(MouseInRulerArea(), content)) r = Rect{-1, -1, -1, -1};
  SavedPen saved(port);
  ML_PenMode(port, kPatXor);
  ML_PenPat(port, kBlack);
  // A reference, so the assignments below update the program-wide record.
  Rect& old = RulerExtentMarks;
  if (r.left != old.left || r.right != old.right) {
    if (old.left != -1) PaintBand(port, HorizontalBand(info, old));
    if (r.left != -1) PaintBand(port, HorizontalBand(info, r));
    old.left = r.left;
    old.right = r.right;
  }
  // Compared apart from left and right: a drag straight down repaints this band and leaves the
  // horizontal one standing.
  if (r.top != old.top || r.bottom != old.bottom) {
    if (old.top != -1) PaintBand(port, VerticalBand(info, old));
    if (r.top != -1) PaintBand(port, VerticalBand(info, r));
    old.top = r.top;
    old.bottom = r.bottom;
  }
}
