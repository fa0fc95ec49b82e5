/*
 * Draws a layout's shapes, lines, fills and bevels on the current port, with sizes fitted to the
 * zoom and to printing. DrawShape fills first, then adds the bevel, then the outline, so later
 * parts lie over earlier ones. Pen state is shared through the port and Renderer.penComment:
 * SetObjectPen prepares it, the drawing follows, and EndObjectPen closes it so the next object
 * starts from a normal pen. CurrentPort must be set before shapes are drawn.
 */
#include "draw_primitives.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "colors.h"
#include "document_tables.h"
#include "exchange_drawing.h"
#include "layout_objects.h"
#include "renderer_state.h"
#include "tb_memory.h"
#include "zoom.h"

namespace {

int16_t Zoomed(int32_t v) { return int16_t(ZoomValue(v)); }
int16_t CurrentZoom() { return CurrentFile ? CurrentFile->zoom : 100; }
bool Printing() { return CurrentPort && CurrentPort->kind == kPrintingPortKind; }

// The handle is kept after sending, because EndObjectPen reuses it for the closing comment. If
// allocation fails, nothing is sent and the held handle stays.
void LineWidthComment(int16_t h, int16_t v) {
  Handle data = NewHandle(sizeof(Point));
  if (!data) return;
  Point pt = {h, v};
  std::memcpy(*data, &pt, sizeof pt);
  ML_PicComment(CurrentPort, kLineWidthComment, int16_t(sizeof pt), data);
  if (Renderer.penComment) DisposeHandle(Renderer.penComment);
  Renderer.penComment = data;
}

}  // namespace

// Red goes in the low byte: components 1, 2, 3 give 0x030201.
ColorRef ColourRef(ColorValue c) {
  return ColorRef(c.red) | ColorRef(c.green) << 8 | ColorRef(c.blue) << 16;
}

// Zero stays zero, meaning no pen. Below 75 percent the zoomed width gains one, so a width that
// zooms to 2 is drawn as 3; other nonzero widths never fall below 1.
int16_t ZoomedPenWidth(int16_t width) {
  if (width == 0) return 0;
  int16_t zoomed = Zoomed(width);
  if (CurrentZoom() < 75) ++zoomed;
  return std::max<int16_t>(1, zoomed);
}

void SetPenPatternByIndex(int16_t index) {
  Pattern pat;
  ML_GetIndexedPattern(index, pat);
  ML_PenPat(CurrentPort, pat);
}

void BeginHairline() {
  ML_PenNormal(CurrentPort);
  // Sent only when no comment is held, so one closing comment in EndObjectPen matches it.
  if (Printing() && !Renderer.penComment) LineWidthComment(5, 1);
}

void EndObjectPen() {
  if (Renderer.penComment) {
    Point pt = {1, 1};
    std::memcpy(*Renderer.penComment, &pt, sizeof pt);
    ML_PicComment(CurrentPort, kLineWidthComment, int16_t(sizeof pt), Renderer.penComment);
    DisposeHandle(Renderer.penComment);
    // Clearing the pointer marks the comment as closed; otherwise the next call would use a
    // disposed handle.
    Renderer.penComment = nullptr;
  }
  ML_PenNormal(CurrentPort);
}

// A negative width asks for a hairline; a zero width or the transparent pattern sets an empty pen.
// Any line-width comment still open is closed first.
void SetObjectPen(int8_t width, uint8_t pattern, ColorValue colour) {
  if (Renderer.penComment) EndObjectPen();
  if (pattern == kTransparentPattern || width == 0) {
    ML_PenSize(CurrentPort, 0, 0);
    return;
  }
  if (!SetDrawingColor(ColourRef(colour), pattern)) pattern = kTransparentPattern;
  if (width < 0) {
    BeginHairline();
  } else {
    int16_t w = ZoomedPenWidth(width);
    ML_PenSize(CurrentPort, w, w);
  }
  // The pattern is set last because BeginHairline resets the pen to normal, which would discard
  // it.
  SetPenPatternByIndex(pattern);
}

void AdjustFrameRectForZoom(Rect* r, Boolean hairline, uint8_t objectType) {
  int16_t zoom = CurrentZoom();
  // Below 100 percent a thin shape can collapse to nothing, so it is only kept at least one pixel
  // wide and high.
  if (zoom < 100) {
    if (r->right <= r->left) r->right = int16_t(r->left + 1);
    if (r->bottom <= r->top) r->bottom = int16_t(r->top + 1);
    return;
  }
  if (zoom <= 100 && !Printing()) return;
  int16_t pixel = Zoomed(1);
  if (objectType == kRisingLineObject || objectType == kFallingLineObject) {
    int16_t half = int16_t(pixel / 2);
    r->left = int16_t(r->left + half), r->right = int16_t(r->right + half);
    r->top = int16_t(r->top + half), r->bottom = int16_t(r->bottom + half);
  } else if (hairline) {
    // With a zoomed pixel of 4, shrink is 3 and half is 1, so edges 0 and 40 become 1 and 38,
    // centring the thin line in the space of a full pixel.
    int16_t shrink = int16_t(pixel - 1), half = int16_t((pixel - 1) / 2);
    r->right = int16_t(r->right - shrink), r->bottom = int16_t(r->bottom - shrink);
    r->left = int16_t(r->left + half), r->right = int16_t(r->right + half);
    r->top = int16_t(r->top + half), r->bottom = int16_t(r->bottom + half);
  }
}

int16_t RoundRectCornerSize(const Rect* b) {
  // The unzoomed bounds are measured, so a shape keeps the same corner class at every zoom: a
  // shorter side of 36 takes 16, one of 35 takes 10.
  int32_t side = std::min(b->right - b->left, b->bottom - b->top);
  return side >= 36 ? Zoomed(16) : Zoomed(10);
}

void FrameShape(uint8_t type, const Rect* r, int16_t corner, int16_t reduction) {
  if (type == kRoundRectObject) {
    int16_t c = int16_t(std::max(0, corner - reduction));
    ML_FrameRoundRect(CurrentPort, r, c, c);
  } else if (type == kOvalObject) {
    ML_FrameOval(CurrentPort, r);
  } else {
    ML_FrameRect(CurrentPort, r);
  }
}

// Rounded and oval shapes are painted with the pen pattern, and the pen is reset afterwards, so a
// caller must set its outline pen after filling.
void FillShape(uint8_t type, const Rect* r, int16_t corner, uint8_t pattern, ColorValue colour) {
  Pattern pat;
  GetPatternByIndex(pattern, ColourRef(colour), pat);
  if (type == kRoundRectObject) {
    ML_PenPat(CurrentPort, pat);
    ML_PaintRoundRect(CurrentPort, r, corner, corner);
    ML_PenNormal(CurrentPort);
  } else if (type == kOvalObject) {
    ML_PenPat(CurrentPort, pat);
    ML_PaintOval(CurrentPort, r);
    ML_PenNormal(CurrentPort);
  } else {
    ML_FillRect(CurrentPort, r, pat);
  }
}

void OutsetRectByPen(Rect* r, int16_t width) {
  // An odd width puts its extra pixel at the right and bottom: 3 splits into 1 and 2.
  // InsetRectByPen splits the same way, so equal widths undo each other.
  int16_t w = std::max<int16_t>(1, width), first = int16_t(w / 2), second = int16_t(w - w / 2);
  r->left = int16_t(r->left - first), r->top = int16_t(r->top - first);
  r->right = int16_t(r->right + second), r->bottom = int16_t(r->bottom + second);
}

void InsetRectByPen(Rect* r, int16_t width) {
  int16_t w = std::max<int16_t>(1, width), first = int16_t(w / 2), second = int16_t(w - w / 2);
  r->left = int16_t(r->left + first), r->top = int16_t(r->top + first);
  r->right = int16_t(r->right - second), r->bottom = int16_t(r->bottom - second);
}

void DrawLineObject(const Rect* layoutBounds, uint8_t type, int8_t penWidth) {
  Rect r = *layoutBounds;
  // The layout pen's thickness is removed before zooming and the port's actual pen size added
  // afterwards, because the two need not scale alike. The pen must therefore be set before this
  // call.
  InsetRectByPen(&r, penWidth < 0 ? 1 : penWidth);
  Point a = {r.left, r.top}, b = {r.right, r.bottom};
  ZoomPoint(&a);
  ZoomPoint(&b);
  r = {a.h, a.v, b.h, b.v};
  OutsetRectByPen(&r, CurrentPort->penSize.h);
  AdjustFrameRectForZoom(&r, penWidth < 0, type);
  // The pen hangs right of and below its position, so the end points stop one pen size short of
  // those edges.
  int16_t right = int16_t(r.right - CurrentPort->penSize.h);
  int16_t bottom = int16_t(r.bottom - CurrentPort->penSize.v);
  if (type == kRisingLineObject) {
    ML_MoveTo(CurrentPort, right, r.top);
    ML_LineTo(CurrentPort, r.left, bottom);
  } else {
    ML_MoveTo(CurrentPort, r.left, r.top);
    ML_LineTo(CurrentPort, right, bottom);
  }
}

void ClipToUpperLeftBevel(const Rect* r, Boolean upper) {
  // A pixel belongs to the upper-left half when it is nearer the top or left edge than the
  // bottom or right one: one span per row, cut along the 45-degree mitre lines.
  std::vector<Rect> rows;
  for (int32_t y = r->top; y < r->bottom; ++y) {
    int32_t fromTop = y - r->top, fromBottom = r->bottom - 1 - y;
    int32_t split = r->left;  // first column of the lower-right half in this row
    while (split < r->right) {
      int32_t fromLeft = split - r->left, fromRight = r->right - 1 - split;
      // Ties go to the upper-left half. In a 4 by 4 rectangle, the rows from top to bottom give it
      // 4, 3, 2 and 1 columns.
      if (std::min(fromLeft, fromTop) > std::min(fromRight, fromBottom)) break;
      ++split;
    }
    Rect span = upper ? Rect{r->left, int16_t(y), int16_t(split), int16_t(y + 1)}
                      : Rect{int16_t(split), int16_t(y), r->right, int16_t(y + 1)};
    if (span.right > span.left) rows.push_back(span);
  }
  RgnHandle bevel = ML_NewRgn(), clip = ML_NewRgn();
  if (!bevel || !clip) {
    ML_DisposeRgn(bevel);
    ML_DisposeRgn(clip);
    return;
  }
  tb::SetDisjointRects(bevel, rows.data(), int32_t(rows.size()));
  ML_GetClip(CurrentPort, clip);
  // Intersecting with the present clip keeps drawing inside the caller's limits; the caller must
  // restore that clip afterwards.
  ML_SectRgn(clip, bevel, clip);
  ML_SetClip(CurrentPort, clip);
  ML_DisposeRgn(bevel);
  ML_DisposeRgn(clip);
}

void Draw3DEffect(uint8_t type, const Rect* shape, int16_t corner, int8_t penWidth,
                  uint8_t penPattern, uint8_t fillPattern, ColorValue fillColour) {
  if (!ColorDisplayFlag) return;
  bool framed = penPattern != kTransparentPattern && penWidth != 0;
  int16_t width = std::max<int16_t>(1, penWidth);
  if (type == kRoundRectObject && framed) ++width;
  width = ZoomedPenWidth(width);
  Rect r = *shape;
  if (framed) {
    // The ring is moved inward by the frame's width so that the outline drawn later does not cover
    // it.
    int16_t inset = width;
    if (type == kRoundRectObject) inset = int16_t(inset - Zoomed(2));
    r.left = int16_t(r.left + inset), r.top = int16_t(r.top + inset);
    r.right = int16_t(r.right - inset), r.bottom = int16_t(r.bottom - inset);
    if (inset > 2) corner = int16_t(std::max(0, corner - (inset + Zoomed(7))));
  }
  RgnHandle saved = ML_NewRgn();
  if (!saved) return;
  ML_GetClip(CurrentPort, saved);
  RGBColor rgb;
  ColorRefToRGBColor(ColourRef(fillColour), &rgb);
  // The first pass draws the lightened upper-left half, the second the darkened lower-right half.
  for (int half = 0; half < 2; ++half) {
    RGBColor ring = rgb;
    if (half == 0)
      LightenRGBColor(&ring, 0x3333);
    else
      DarkenRGBColor(&ring, 0x3333);
    uint8_t pattern = SetRGBDrawingColor(ring, fillPattern) ? fillPattern : kTransparentPattern;
    ML_PenSize(CurrentPort, width, width);
    SetPenPatternByIndex(pattern);
    ClipToUpperLeftBevel(&r, half == 0);
    FrameShape(type, &r, corner, 0);
    // Without this restore the second half would be intersected with the first, and since they
    // share no pixels nothing would be drawn.
    ML_SetClip(CurrentPort, saved);
  }
  ML_DisposeRgn(saved);
  EndObjectPen();
}

void DrawShape(uint8_t type, const Rect* layoutBounds, Rect r, const ShapeLook* look) {
  AdjustFrameRectForZoom(&r, look->penWidth < 0, type);
  int16_t corner = RoundRectCornerSize(layoutBounds);
  if (look->fillPattern != kTransparentPattern)
    FillShape(type, &r, corner, look->fillPattern, look->fillColour);
  if (look->effect != 0)
    Draw3DEffect(type, &r, corner, look->penWidth, look->penPattern, look->fillPattern,
                 look->fillColour);
  if (look->penPattern != kTransparentPattern && look->penWidth != 0) {
    // The pen is set only now because filling and the bevel both leave a normal pen behind.
    SetObjectPen(look->penWidth, look->penPattern, look->penColour);
    FrameShape(type, &r, corner, 0);
    EndObjectPen();
  }
  ML_BackColor(CurrentPort, kOldWhite);
}
