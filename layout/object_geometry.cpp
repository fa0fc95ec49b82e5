/*
 * Works out where layout objects lie on screen, what region they cover, and where their selection
 * handles are drawn and hit. Bounds arrive in layout units: the region and drawing functions zoom
 * them to pixels, while HandleUnderPoint stays in layout units and converts the handle tolerance
 * instead. Lines take their own path through LineRegion, other types go through ObjectRegion.
 * ObjectHandleRect serves both the drawing and the hit test, so the two agree on the corners.
 * Functions that acquire the object array release it before they return.
 */
#include "object_geometry.h"

#include <algorithm>
#include <cstdlib>

#include "content_areas.h"
#include "draw_primitives.h"
#include "field_geometry.h"
#include "file_record.h"
#include "format_records.h"
#include "geometry.h"
#include "layout_objects.h"
#include "layout_window_state.h"
#include "object_records.h"
#include "port_stack.h"
#include "tb_system.h"
#include "window_content.h"
#include "zoom.h"

namespace {

constexpr uint16_t kPortalScrollBar = 0x0001;

// Keeps sums at the edge of the 16-bit range from wrapping: 35000 becomes 32767, where a plain
// cast would give -30536.
int16_t Clamp16(int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); }

bool IsLine(uint8_t type) { return type == kRisingLineObject || type == kFallingLineObject; }

GrafPtr Port() {
  GrafPtr port = nullptr;
  GetCurrentPort(&port);
  return port;
}

// The pen byte of the types that carry one (text, pictures, lines, shapes share its offset).
uint8_t PenByte(const LayoutObject* o) { return o->shape.pen.width; }

// RectInset with a negative amount moves the sides outward.
Rect Grown(Rect r, int16_t by) {
  RectInset(&r, int16_t(-by), int16_t(-by));
  return r;
}

}  // namespace

void InvalidateObject(const LayoutObject* object, FileRecord* file) {
  if (!object || !file) return;
  Rect r = object->bounds;
  ZoomRect(&r);
  // HalfHandle is in pixels, so it is added after zooming; the marks' margins below are layout
  // units and go through ZoomValue.
  r = Grown(r, HalfHandle);
  if (file->viewOptions & kViewObjectMarks) {
    r.left = Clamp16(r.left - ZoomValue(11));
    r.top = Clamp16(r.top - ZoomValue(11));
    r.right = Clamp16(r.right + ZoomValue(5));
    r.bottom = Clamp16(r.bottom + ZoomValue(5));
  }
  PushPort();
  // The focus must come first: the visible rectangle and the port's origin used below are those of
  // the focused layout area.
  FocusFileWindow(file, 4);
  Rect visible;
  GetLayoutViewRect(&visible, 0);
  Rect cut{std::max(r.left, visible.left), std::max(r.top, visible.top),
           std::min(r.right, visible.right), std::min(r.bottom, visible.bottom)};
  GrafPtr port = Port();
  if (!RectIsEmpty(&cut) && file->window != nullptr && port != nullptr) {
    // Local coordinates of the focused area to the window's own.
    RectOffset(&cut, int16_t(-port->origin.h), int16_t(-port->origin.v));
    ML_InvalRect(file->window->window, &cut);
  }
  PopPort();
}

// Unhandled types leave region untouched, so a caller that wants nothing for them has to pass an
// empty one.
void ObjectRegion(RgnHandle region, const Rect* rectangle, uint8_t type, uint16_t textOptions) {
  if (!region || !rectangle) return;
  switch (type) {
    case kTextObject:
      if (textOptions & kTextRoundedFrame) {
        const int16_t corner = RoundRectCornerSize(rectangle);
        ML_RoundRectRgn(region, rectangle, corner, corner);
      } else {
        ML_RectRgn(region, rectangle);
      }
      return;
    case kFieldObject:
    case kPictureObject:
    case kRectangleObject:
    case kGroupEndObject:
    case kPortalObject:
      ML_RectRgn(region, rectangle);
      return;
    case kRoundRectObject: {
      const int16_t corner = RoundRectCornerSize(rectangle);
      ML_RoundRectRgn(region, rectangle, corner, corner);
      return;
    }
    case kOvalObject:
      ML_OvalRgn(region, rectangle);
      return;
    default:
      return;  // lines, group begin markers, selection rectangles
  }
}

void LineRegion(RgnHandle region, const LayoutObject* object) {
  if (!region || !object) return;
  // The pen byte is signed: -1, a hairline, and 0 both count as 1 here, and the sign is kept apart
  // in hairline for the frame adjustment.
  const int16_t pen = std::max<int16_t>(1, AbsolutePenWidth(PenByte(object)));
  const bool hairline = int8_t(PenByte(object)) < 0;
  Rect r = object->bounds;
  // The pen is taken off before zooming and put back at its zoomed width afterwards, so the line's
  // ends follow the zoom while the stroke gets the thickness ZoomedPenWidth gives.
  InsetRectByPen(&r, pen);
  ZoomRect(&r);
  const int16_t zoomedPen = ZoomedPenWidth(pen);
  OutsetRectByPen(&r, zoomedPen);
  AdjustFrameRectForZoom(&r, hairline, object->objectType);
  const int16_t w = int16_t(r.right - r.left), h = int16_t(r.bottom - r.top);
  // A box no thicker than the pen is a horizontal or vertical line; the slanted band below would
  // collapse there, so the rectangle itself is the region.
  if (w == zoomedPen || h == zoomedPen || w <= 1 || h <= 1) {
    ML_RectRgn(region, &r);
    return;
  }
  // The band joins two opposite corners, each cut by p along both sides. For a box from (0, 0) to
  // (100, 50) with p 4, a falling line runs (0, 0), (4, 0), (100, 46), (100, 50), (96, 50), (0,
  // 4).
  const int16_t p = zoomedPen;
  Point band[7];
  if (object->objectType == kFallingLineObject) {
    band[0] = {r.left, r.top};
    band[1] = {Clamp16(r.left + p), r.top};
    band[2] = {r.right, Clamp16(r.bottom - p)};
    band[3] = {r.right, r.bottom};
    band[4] = {Clamp16(r.right - p), r.bottom};
    band[5] = {r.left, Clamp16(r.top + p)};
  } else {
    band[0] = {Clamp16(r.right - p), r.top};
    band[1] = {r.right, r.top};
    band[2] = {r.right, Clamp16(r.top + p)};
    band[3] = {Clamp16(r.left + p), r.bottom};
    band[4] = {r.left, r.bottom};
    band[5] = {r.left, Clamp16(r.bottom - p)};
  }
  // Repeats the first point to close the polygon, which is why seven points are passed.
  band[6] = band[0];
  ML_PolygonRgn(region, band, 7);
}

void ObjectOutlineRegion(RgnHandle region, const LayoutObject* object, int16_t penWidth) {
  if (!region || !object) return;
  if (IsLine(object->objectType)) {
    LineRegion(region, object);
    return;
  }
  Rect outer = object->bounds;
  ZoomRect(&outer);
  // At least one pixel, so a thin pen at a small zoom still leaves a ring to see.
  const int16_t inset = std::max<int16_t>(1, Clamp16(ZoomValue(penWidth)));
  Rect inner = outer;
  RectInset(&inner, inset, inset);
  RgnHandle in = ML_NewRgn();
  if (!in) return;
  // Types without a region of their own (group begin markers) ring their rectangle.
  const uint8_t type = object->objectType == kGroupBeginObject ? kRectangleObject : object->objectType;
  const uint16_t textOptions = type == kTextObject ? object->text.textOptions : 0;
  // Emptied because ObjectRegion adds nothing for some types, and an old shape would otherwise
  // remain.
  ML_SetEmptyRgn(region);
  ObjectRegion(region, &outer, type, textOptions);
  // When the inset uses up the rectangle, the inner region stays empty and the whole shape
  // remains: a 10 pixel wide object with an inset of 5 is filled, not ringed.
  if (!RectIsEmpty(&inner)) ObjectRegion(in, &inner, type, textOptions);
  ML_DiffRgn(region, in, region);
  ML_DisposeRgn(in);
}

void ObjectScreenRegion(FileRecord* file, int16_t index, int16_t offset, Boolean lineFlag,
                        RgnHandle region) {
  if (!file || !region) return;
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return;
  if (index >= 0 && index < count) {
    const LayoutObject* o = LayoutObjectAt(index, objects);
    if (IsLine(o->objectType)) {
      if (lineFlag) LineRegion(region, o);
    } else {
      Rect r = o->bounds;
      ZoomRect(&r);
      // Fields and portals do not keep a pen at the offset PenByte reads, so a plain width of 1
      // stands in for them.
      const uint8_t pen = o->objectType == kFieldObject || o->objectType == kPortalObject ? 1 : PenByte(o);
      AdjustFrameRectForZoom(&r, int8_t(pen) < 0, o->objectType);
      ObjectRegion(region, &r, o->objectType, o->objectType == kTextObject ? o->text.textOptions : 0);
    }
    // Applied after zooming, so offset is in pixels. It moves whatever region holds, including a
    // shape the caller left there when a line is passed over.
    ML_OffsetRgn(region, offset, 0);
  }
  ReleaseLayoutObjects(file, &objects);
}

void AddObjectRegion(RgnHandle region, int16_t index, FileRecord* file) {
  // A scratch region is needed because ObjectScreenRegion replaces the contents of its region. For
  // an index out of range it stays empty and the union changes nothing.
  RgnHandle shape = ML_NewRgn();
  if (!shape) return;
  ObjectScreenRegion(file, index, 0, 1, shape);
  ML_UnionRgn(region, shape, region);
  ML_DisposeRgn(shape);
}

// The caller provides kPortalStyleSize bytes; without a layout state or slot they stay as they
// were.
Boolean ReadPortalStyle(FileRecord* file, const LayoutObject* portal, unsigned char* style) {
  const LayoutWindowState* state = LayoutStateOf(file);
  if (!state || state->layoutSlot < 0) return 0;
  return ReadObjectStyle(style, portal, state->layoutSlot);
}

void PortalFirstRowRect(FileRecord* file, const LayoutObject* portal, Rect* rect) {
  unsigned char style[kPortalStyleSize] = {};
  // Stands when no style can be read; a pen of 0 or a hairline also comes out as 1.
  int16_t pen = 1;
  if (ReadPortalStyle(file, portal, style)) pen = std::max<int16_t>(1, AbsolutePenWidth(style[kPortalStylePen + 1]));
  const int16_t rows = std::max<int16_t>(1, portal->portal.rows);
  Rect frame;
  Point step;
  RepetitionFrameRect(&portal->bounds, rows, rows, 1, &frame, &step);
  RepetitionContentRect(&frame, pen, (portal->portal.portalFlags & kPortalScrollBar) != 0, rect);
}

// Repetitions may be negative: -4 still means four, with the signed value passed on beside the
// count. A portal's style is looked up through CurrentFile, so the portal must belong to that
// file.
void ObjectHandleRect(const LayoutObject* object, Rect* rect) {
  *rect = object->bounds;
  if (object->objectType == kFieldObject && std::abs(int(object->field.repetitions)) > 1) {
    Point step;
    RepetitionFrameRect(&object->bounds, object->field.repetitions,
                        int16_t(std::abs(int(object->field.repetitions))), 1, rect, &step);
  } else if (object->objectType == kPortalObject && object->portal.rows > 1) {
    PortalFirstRowRect(CurrentFile, object, rect);
  }
}

// Because of the XOR pen, erasing needs the same bounds, zoom and lock state as the drawing did.
// The port's pen pattern, mode and size are put back at the end.
void DrawObjectHandles(const LayoutObject* object, FileRecord* file) {
  GrafPtr port = Port();
  if (!object || !port) return;
  (void)file;
  Pattern saved;
  std::copy(port->penPat, port->penPat + 8, saved);
  const int16_t savedMode = port->penMode;
  const Point savedSize = port->penSize;
  ML_PenNormal(port);
  ML_PenMode(port, kPatXor);
  Pattern pat;
  ML_GetIndexedPattern((object->optionFlags & kObjectLocked) ? 7 : 2, pat);
  ML_PenPat(port, pat);
  auto paint = [&](int16_t h, int16_t v) {
    Rect s{h, v, Clamp16(h + HandleSize), Clamp16(v + HandleSize)};
    ML_PaintRect(port, &s);
  };
  if (IsLine(object->objectType)) {
    const int16_t pen = std::max<int16_t>(1, AbsolutePenWidth(PenByte(object)));
    Rect r = object->bounds;
    InsetRectByPen(&r, pen);
    ZoomRect(&r);
    // When the stroke is exactly as thick as a handle, both handles move one pixel outward so that
    // they stand out from the line's ends.
    const int16_t out = ZoomedPenWidth(pen) == HandleSize ? 1 : 0;
    Point a, b;
    if (object->objectType == kFallingLineObject) {
      a = {r.left, r.top};
      b = {r.right, r.bottom};
      paint(Clamp16(a.h - HalfHandle - out), Clamp16(a.v - HalfHandle - out));
      paint(Clamp16(b.h - HalfHandle + out), Clamp16(b.v - HalfHandle + out));
    } else {
      a = {r.right, r.top};
      b = {r.left, r.bottom};
      paint(Clamp16(a.h - HalfHandle + out), Clamp16(a.v - HalfHandle - out));
      paint(Clamp16(b.h - HalfHandle - out), Clamp16(b.v - HalfHandle + out));
    }
  } else {
    Rect r;
    ObjectHandleRect(object, &r);
    ZoomRect(&r);
    // Growing by HalfHandle centres the squares on the corners: with a handle of 6 and a half of
    // 3, a right side at 100 becomes 103 and its handles cover 97 to 103.
    r = Grown(r, HalfHandle);
    paint(r.left, r.top);
    paint(Clamp16(r.right - HandleSize), r.top);
    paint(r.left, Clamp16(r.bottom - HandleSize));
    paint(Clamp16(r.right - HandleSize), Clamp16(r.bottom - HandleSize));
  }
  ML_PenPat(port, saved);
  ML_PenMode(port, savedMode);
  ML_PenSize(port, savedSize.h, savedSize.v);
}

// For a box from (10, 20) to (110, 60) and t 3, (8, 18) gives 1 and (108, 62) gives 4, while (60,
// 20) on the top edge between the corners gives none. A falling line answers only at 1 and 4, a
// rising one at 2 and 3.
int16_t HandleAtPoint(const Rect* rect, uint8_t type, int16_t t, Point p) {
  // The extra 1 makes up for the right and bottom edges, which do not count as inside a rectangle.
  const Rect grown{Clamp16(rect->left - t), Clamp16(rect->top - t), Clamp16(rect->right + t + 1),
                   Clamp16(rect->bottom + t + 1)};
  if (!RectContainsPoint(p, &grown)) return kNoHandle;
  if (p.v <= rect->top + t) {
    if (p.h < rect->left + t) return type == kRisingLineObject ? kNoHandle : int16_t(1);
    if (p.h >= rect->right - t) return type == kFallingLineObject ? kNoHandle : int16_t(2);
  } else if (p.v >= rect->bottom - t) {
    if (p.h < rect->left + t) return type == kFallingLineObject ? kNoHandle : int16_t(3);
    if (p.h >= rect->right - t) return type == kRisingLineObject ? kNoHandle : int16_t(4);
  }
  return kNoHandle;
}

Boolean HandleUnderPoint(FileRecord* file, Point point, int16_t* index, int16_t* handle) {
  *index = -1;
  *handle = kNoHandle;
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return 0;
  // Below 100 % a handle covers more layout units than its pixels, so the tolerance grows: a half
  // of 3 at 50 % becomes 6 + 1 = 7.
  const int16_t t = file->zoom >= 100 ? HalfHandle : Clamp16(UnzoomValue(HalfHandle) + 1);
  // Runs from the end of the array, so the front-most selected object wins where handles overlap.
  for (int16_t i = int16_t(count - 1); i >= 0; --i) {
    const LayoutObject* o = LayoutObjectAt(i, objects);
    if (o->stateFlags & kObjectDeleted) continue;
    const bool selected = (o->stateFlags & kObjectSelected) != 0;
    if (o->objectType == kGroupEndObject && !selected) {
      // Skips the members of an unselected group. With the end marker at 9 and a groupCount of 4,
      // i becomes 6 and the loop goes on at 5, so the count includes both markers.
      if (o->group.groupCount > 1) i = int16_t(i - o->group.groupCount + 1);
      continue;
    }
    if (!selected) continue;
    Rect r;
    if (IsLine(o->objectType)) {
      r = o->bounds;
      // The same pen inset as in DrawObjectHandles, so the ends tested are those where the handles
      // are drawn.
      InsetRectByPen(&r, std::max<int16_t>(1, AbsolutePenWidth(PenByte(o))));
    } else {
      ObjectHandleRect(o, &r);
    }
    const int16_t h = HandleAtPoint(&r, o->objectType, t, point);
    if (h != kNoHandle) {
      *index = i;
      *handle = h;
      break;
    }
  }
  ReleaseLayoutObjects(file, &objects);
  return *handle != kNoHandle;
}
