// Port state and shapes. Every shape becomes a region of whole pixels here (rows of
// spans), is clipped to the port's clip region and only then reaches the drawing side,
// so both builds decide the same pixels.
#include "tb_ports.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tb_fonts.h"
#include "tb_port_seam.h"
#include "tb_text.h"

namespace {

// Besides being a pattern of its own, this is the pattern for erasing and the fallback of the
// pattern lookups further down.
constexpr Pattern kWhite = {0, 0, 0, 0, 0, 0, 0, 0};
constexpr Pattern kBlack = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr Pattern kDarkGray = {0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD};
constexpr Pattern kGray = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
constexpr Pattern kLightGray = {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22};

// Accepts null so that drawing calls can record their arguments before they check them.
std::string RectText(const Rect* r) {
  if (!r) return "nil";
  char b[64];
  std::snprintf(b, sizeof b, "%d %d %d %d", r->left, r->top, r->right, r->bottom);
  return b;
}

// Two hex digits a row make 16 characters, which with the terminator fit the buffer of 20.
std::string PatText(const Pattern p) {
  char b[20];
  std::snprintf(b, sizeof b, "%02X%02X%02X%02X%02X%02X%02X%02X", p[0], p[1], p[2], p[3], p[4], p[5],
                p[6], p[7]);
  return b;
}

std::string PenText(const GrafPort* port) {
  char b[64];
  std::snprintf(b, sizeof b, " pen %dx%d mode %d pat %s", port->penSize.h, port->penSize.v,
                port->penMode, PatText(port->penPat).c_str());
  return b;
}

// Most setters call this before they change the port, so the line shows the value asked for, not
// the one finally stored: PenSize -3 is recorded as -3 though 0 is kept.
void Record(GrafPort* port, const std::string& line) { tb::DeviceRecord(port, line); }

// Collects spans row by row (rows never overlap one another) and makes them a region;
// a run of rows with the same span becomes one rectangle.
class Rows {
 public:
  // Spans are half-open, right excluded, and an empty one is dropped. A span grows the last
  // rectangle only if it has the same sides and lies directly below it: Add(10, 5, 20) then
  // Add(10, 6, 20) gives one rectangle from row 5 to 7. Callers therefore go from top to bottom.
  // Coordinates are clamped because Rect holds 16-bit values.
  void Add(int32_t left, int32_t y, int32_t right) {
    if (right <= left) return;
    auto clamp = [](int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); };
    if (!rects_.empty()) {
      Rect& last = rects_.back();
      if (last.left == clamp(left) && last.right == clamp(right) && last.bottom == clamp(y) &&
          lastRow_ == y - 1) {
        last.bottom = clamp(y + 1);
        lastRow_ = y;
        return;
      }
    }
    rects_.push_back(Rect{clamp(left), clamp(y), clamp(right), clamp(y + 1)});
    lastRow_ = y;
  }
  // Two spans of one row (a frame's left and right sides) cannot merge with the rows
  // around them; they go in as they are.
  void AddPair(int32_t l0, int32_t r0, int32_t l1, int32_t r1, int32_t y) {
    auto clamp = [](int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); };
    // Either side may be empty, for instance where a thin frame rounds away, and is then left out.
    if (r0 > l0) rects_.push_back(Rect{clamp(l0), clamp(y), clamp(r0), clamp(y + 1)});
    if (r1 > l1) rects_.push_back(Rect{clamp(l1), clamp(y), clamp(r1), clamp(y + 1)});
    // No real row follows this value, so the next Add starts a new rectangle instead of stretching
    // the right-hand span of this pair.
    lastRow_ = INT32_MIN;
  }
  void Into(RgnHandle rgn) const {
    tb::SetDisjointRects(rgn, rects_.data(), int32_t(rects_.size()));
  }

 private:
  std::vector<Rect> rects_;
  int32_t lastRow_ = INT32_MIN;
};

// Horizontal span of a rounded rectangle at row y (corner ellipse ow x oh); an oval
// is the rounded rectangle whose corners take the whole width and height.
bool RoundRectSpan(const Rect& r, int32_t ow, int32_t oh, int32_t y, int32_t* x0, int32_t* x1) {
  if (y < r.top || y >= r.bottom) return false;
  int32_t w = r.right - r.left, h = r.bottom - r.top;
  // Corners larger than the rectangle are cut to it, so that two corners on one side take at most
  // half of it each.
  ow = std::clamp(ow, 0, w);
  oh = std::clamp(oh, 0, h);
  int32_t inset = 0;
  if (ow > 0 && oh > 0) {
    double a = ow / 2.0, b = oh / 2.0;
    // The ellipse is sampled at the middle of the pixel row. dy is the distance from there to the
    // centre line of the nearer corner, and stays 0 in the straight part between the corners,
    // where the inset is 0 too.
    double yc = y + 0.5;
    double dy = 0;
    if (yc < r.top + b)
      dy = r.top + b - yc;
    else if (yc > r.bottom - b)
      dy = yc - (r.bottom - b);
    if (dy > 0) {
      // Solves the ellipse equation for the half width dx at height dy. For a 10 x 10 oval at row
      // 0, dy is 4.5 and b is 5, so t is 0.19, dx about 2.18 and the inset 3: the row covers
      // columns 3 to 6. At row 4 the inset rounds to 0 and the row is full.
      double t = 1.0 - (dy / b) * (dy / b);
      double dx = t > 0 ? a * std::sqrt(t) : 0.0;
      inset = int32_t(std::lround(a - dx));
    }
  }
  *x0 = r.left + inset;
  *x1 = r.right - inset;
  // Rounding can leave a row of a narrow shape without a pixel; callers then skip that row.
  return *x1 > *x0;
}

void ShapeRegion(const Rect& r, int32_t ow, int32_t oh, RgnHandle out) {
  // Without corners the shape is a plain rectangle and needs no walk over its rows.
  if (ow <= 0 || oh <= 0) {
    ML_RectRgn(out, &r);
    return;
  }
  Rows rows;
  for (int32_t y = r.top; y < r.bottom; ++y) {
    int32_t x0, x1;
    if (RoundRectSpan(r, ow, oh, y, &x0, &x1)) rows.Add(x0, y, x1);
  }
  rows.Into(out);
}

// The outline of a shape with the pen's width and height, inside its rectangle: per
// row the outer span less the inner shape's span.
void FrameRegion(const GrafPort* port, const Rect& r, int32_t ow, int32_t oh, RgnHandle out) {
  // Works in three cases: a pen that fills the whole shape gives a solid region, square corners
  // give four bands, and rounded ones are built row by row.
  int32_t pw = port->penSize.h, ph = port->penSize.v;
  Rect inner{int16_t(r.left + pw), int16_t(r.top + ph), int16_t(r.right - pw),
             int16_t(r.bottom - ph)};
  // The pen eats in from both sides, so a rectangle 10 wide has no hole left once the pen is 5
  // wide (inner runs from 5 to 5).
  bool hollow = inner.right > inner.left && inner.bottom > inner.top;
  // The inner corners shrink by the pen on both sides; once either measure reaches 0, the hole has
  // square corners.
  int32_t iw = std::max<int32_t>(0, ow - 2 * pw), ih = std::max<int32_t>(0, oh - 2 * ph);
  if (ow <= 0 || oh <= 0) {
    if (!hollow) {
      ML_RectRgn(out, &r);
      return;
    }
    // A rectangle's frame: top and bottom bands, then the two sides between them.
    const Rect parts[4] = {{r.left, r.top, r.right, inner.top},
                           {r.left, inner.top, inner.left, inner.bottom},
                           {inner.right, inner.top, r.right, inner.bottom},
                           {r.left, inner.bottom, r.right, r.bottom}};
    // The parts share no pixel: the sides start below the top band and end above the bottom one.
    tb::SetDisjointRects(out, parts, 4);
    return;
  }
  Rows rows;
  for (int32_t y = r.top; y < r.bottom; ++y) {
    int32_t x0, x1, i0, i1;
    if (!RoundRectSpan(r, ow, oh, y, &x0, &x1)) continue;
    // i0 and i1 are set only when this condition holds; the comma expression fills them for a
    // square hole. Rows above, below or without a hole take the full outer span. The min and max
    // keep a hole that rounds past the outer span from producing columns outside it. For a 10 x 10
    // oval and a pen of 1, row 4 has the outer span 0 to 10 and the hole 1 to 9, leaving one
    // column on each side.
    if (hollow && (iw > 0 && ih > 0 ? RoundRectSpan(inner, iw, ih, y, &i0, &i1)
                                    : (y >= inner.top && y < inner.bottom &&
                                       (i0 = inner.left, i1 = inner.right, true))))
      rows.AddPair(x0, std::min(i0, x1), std::max(i1, x0), x1, y);
    else
      rows.Add(x0, y, x1);
  }
  rows.Into(out);
}

// Paints rgn (local) clipped to the port's clip with the given pattern and mode.
void Paint(GrafPort* port, RgnHandle rgn, const Pattern pat, int16_t mode) {
  // The result replaces the contents of rgn, so callers must pass a scratch region, never one that
  // belongs to their own caller.
  ML_SectRgn(rgn, port->clipRgn, rgn);
  if (!ML_EmptyRgn(rgn)) tb::DevicePaint(port, rgn, pat, mode);
}

// A pen of zero width or height draws no lines or frames, but such calls are still recorded.
bool PenVisible(const GrafPort* port) { return port->penSize.h > 0 && port->penSize.v > 0; }

void FrameShape(GrafPort* port, const char* name, const Rect* r, int16_t ow, int16_t oh) {
  // Recorded before the checks, so a call with a nil rectangle or an invisible pen still leaves
  // its line.
  Record(port, std::string(name) + " " + RectText(r) + PenText(port));
  if (!r || !PenVisible(port)) return;
  RgnHandle rgn = ML_NewRgn();
  if (!rgn) return;
  FrameRegion(port, *r, ow, oh, rgn);
  Paint(port, rgn, port->penPat, port->penMode);
  ML_DisposeRgn(rgn);
}

// Pattern and mode come from the caller, which lets erasing share this path. Unlike FrameShape it
// ignores the pen's size, so a 0 x 0 pen still fills the shape; the recorded pen is the port's
// even when pat and mode differ from it.
void PaintShape(GrafPort* port, const char* name, const Rect* r, int16_t ow, int16_t oh,
                const uint8_t* pat, int16_t mode) {
  Record(port, std::string(name) + " " + RectText(r) + PenText(port));
  if (!r) return;
  RgnHandle rgn = ML_NewRgn();
  if (!rgn) return;
  ShapeRegion(*r, ow, oh, rgn);
  Paint(port, rgn, pat, mode);
  ML_DisposeRgn(rgn);
}

// Takes an explicit length, not a terminator. The bytes are copied first because MapText converts
// them in place and the caller's text is const.
std::string WindowsText(const unsigned char* text, int16_t length) {
  if (!text || length <= 0) return "";
  std::string t(reinterpret_cast<const char*>(text), size_t(length));
  MapText(t.data(), int32_t(t.size()), kMapMacToWindows);
  return t;
}

}  // namespace

extern "C" {

Boolean ML_OpenPort(GrafPtr port, void* dc, uint8_t kind, const Rect* portRect) {
  if (!port) return 0;
  // Overwrites everything, including a clip region from an earlier opening, so an open port has to
  // be closed before it is opened again. The zeros also supply the origin, the pen position and a
  // black foreColor, which are not set below.
  std::memset(port, 0, sizeof *port);
  port->kind = kind;
  port->dc = dc;
  if (portRect) port->portRect = *portRect;
  port->clipRgn = ML_NewRgn();
  if (!port->clipRgn) return 0;
  // Without a portRect this is an empty rectangle, so nothing shows until a clip is set.
  ML_RectRgn(port->clipRgn, &port->portRect);
  port->penSize = Point{1, 1};
  port->penMode = kPatCopy;
  std::memcpy(port->penPat, kBlack, sizeof(Pattern));
  port->backColor = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
  port->txSize = 12;
  // Comes after the defaults so that the drawing side finds a complete port. If the clip region
  // could not be allocated, this point is never reached.
  tb::DeviceOpen(port);
  Record(port, "OpenPort kind " + std::to_string(kind) + " " + RectText(portRect));
  return 1;
}

void ML_ClosePort(GrafPtr port) {
  if (!port) return;
  Record(port, "ClosePort");
  // The drawing side is closed while the clip region still exists; only then is the region
  // released.
  tb::DeviceClose(port);
  ML_DisposeRgn(port->clipRgn);
  port->clipRgn = nullptr;
}

void ML_SetOrigin(GrafPtr port, int16_t h, int16_t v) {
  if (!port) return;
  Record(port, "SetOrigin " + std::to_string(h) + " " + std::to_string(v));
  // h and v are the new origin, not a distance, so repeating a call changes nothing. Moving from
  // (0, 0) to (10, 20) turns a portRect of 0 0 100 100 into one with left 10, top 20, right 110
  // and bottom 120. The clip moves by the same amount and so keeps covering the same device
  // pixels.
  int16_t dh = int16_t(h - port->origin.h), dv = int16_t(v - port->origin.v);
  port->origin = Point{h, v};
  port->portRect.left = int16_t(port->portRect.left + dh);
  port->portRect.right = int16_t(port->portRect.right + dh);
  port->portRect.top = int16_t(port->portRect.top + dv);
  port->portRect.bottom = int16_t(port->portRect.bottom + dv);
  ML_OffsetRgn(port->clipRgn, dh, dv);
  tb::DeviceClipChanged(port);
}

void ML_ClipRect(GrafPtr port, const Rect* r) {
  if (!port) return;
  Record(port, "ClipRect " + RectText(r));
  ML_RectRgn(port->clipRgn, r);
  tb::DeviceClipChanged(port);
}

void ML_SetClip(GrafPtr port, RgnHandle rgn) {
  if (!port) return;
  Rect b;
  ML_GetRegionBounds(rgn, &b);
  Record(port, "SetClip " + RectText(&b) + " rects " + std::to_string(ML_RgnRectCount(rgn)));
  // A nil region means an empty clip, which hides all later drawing, not a return to the full
  // port.
  if (rgn)
    ML_CopyRgn(rgn, port->clipRgn);
  else
    ML_SetEmptyRgn(port->clipRgn);
  tb::DeviceClipChanged(port);
}

void ML_GetClip(GrafPtr port, RgnHandle rgn) {
  if (port) ML_CopyRgn(port->clipRgn, rgn);
}

void ML_PenSize(GrafPtr port, int16_t width, int16_t height) {
  if (!port) return;
  Record(port, "PenSize " + std::to_string(width) + " " + std::to_string(height));
  // Negative sizes become 0, which makes the pen invisible.
  port->penSize = Point{std::max<int16_t>(width, 0), std::max<int16_t>(height, 0)};
}

void ML_PenMode(GrafPtr port, int16_t mode) {
  if (!port) return;
  Record(port, "PenMode " + std::to_string(mode));
  // Storing only the four known modes spares the painting code from handling others.
  port->penMode = (mode >= kPatCopy && mode <= kPatBic) ? mode : kPatCopy;
}

void ML_PenPat(GrafPtr port, const Pattern pat) {
  if (!port || !pat) return;
  Record(port, "PenPat " + PatText(pat));
  std::memcpy(port->penPat, pat, sizeof(Pattern));
}

void ML_PenNormal(GrafPtr port) {
  if (!port) return;
  Record(port, "PenNormal");
  port->penSize = Point{1, 1};
  port->penMode = kPatCopy;
  std::memcpy(port->penPat, kBlack, sizeof(Pattern));
}

void ML_RGBForeColor(GrafPtr port, const RGBColor* c) {
  if (!port || !c) return;
  char b[48];
  std::snprintf(b, sizeof b, "ForeColor %04X %04X %04X", c->red, c->green, c->blue);
  Record(port, b);
  port->foreColor = *c;
}

void ML_RGBBackColor(GrafPtr port, const RGBColor* c) {
  if (!port || !c) return;
  char b[48];
  std::snprintf(b, sizeof b, "BackColor %04X %04X %04X", c->red, c->green, c->blue);
  Record(port, b);
  port->backColor = *c;
}

extern "C++" {
namespace tb {
// The extern "C++" around this gives it C++ linkage again; the enclosing extern "C" block would
// otherwise give it C linkage.
RGBColor OldStyleColor(int32_t color) {
  switch (color) {
    case 30: return {0xFFFF, 0xFFFF, 0xFFFF};
    case 69: return {0xFFFF, 0xFFFF, 0};
    case 137: return {0xFFFF, 0, 0xFFFF};
    case 205: return {0xFFFF, 0, 0};
    case 273: return {0, 0xFFFF, 0xFFFF};
    case 341: return {0, 0xFFFF, 0};
    case 409: return {0, 0, 0xFFFF};
    default: return {0, 0, 0};
  }
}
}  // namespace tb
}


void ML_ForeColor(GrafPtr port, int32_t color) {
  const RGBColor c = tb::OldStyleColor(color);
  // Goes through the RGB setter, so the record shows the resulting colour components and not the
  // old-style number.
  ML_RGBForeColor(port, &c);
}

void ML_BackColor(GrafPtr port, int32_t color) {
  const RGBColor c = tb::OldStyleColor(color);
  ML_RGBBackColor(port, &c);
}

void ML_TextFont(GrafPtr port, int16_t font) {
  if (!port) return;
  Record(port, "TextFont " + std::to_string(font));
  port->txFont = font;
}

void ML_TextSize(GrafPtr port, int16_t size) {
  if (!port) return;
  Record(port, "TextSize " + std::to_string(size));
  port->txSize = size;
}

void ML_TextFace(GrafPtr port, int16_t face) {
  if (!port) return;
  Record(port, "TextFace " + std::to_string(face));
  port->txFace = face;
}

void ML_MoveTo(GrafPtr port, int16_t h, int16_t v) {
  if (!port) return;
  Record(port, "MoveTo " + std::to_string(h) + " " + std::to_string(v));
  port->penLoc = Point{h, v};
}

void ML_LineTo(GrafPtr port, int16_t h, int16_t v) {
  if (!port) return;
  Record(port, "LineTo " + std::to_string(port->penLoc.h) + " " + std::to_string(port->penLoc.v) +
                   " " + std::to_string(h) + " " + std::to_string(v) + PenText(port));
  Point from = port->penLoc;
  // The pen moves even if it is invisible, so the next line starts from the right point.
  port->penLoc = Point{h, v};
  if (!PenVisible(port)) return;
  // The pen rectangle at every point of the line (Bresenham); per row the covered
  // columns are contiguous, so the row's span is its first and last column.
  int32_t x0 = from.h, y0 = from.v, x1 = h, y1 = v;
  int32_t pw = port->penSize.h, ph = port->penSize.v;
  int32_t top = std::min(y0, y1), bottom = std::max(y0, y1) + ph;
  // One entry for each row the pen can touch, including the ph - 1 rows hanging below the lower
  // end. The extreme starting values mark a row as empty until the first min and max.
  std::vector<int32_t> lo(size_t(bottom - top), INT32_MAX), hi(size_t(bottom - top), INT32_MIN);
  int32_t dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int32_t dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  // A line from (0, 0) to (3, 1) starts with dx 3, dy -1 and err 2 and visits (0,0), (1,0), (2,1),
  // (3,1). With a 1 x 1 pen, row 0 spans columns 0 to 1 and row 1 columns 2 to 3.
  int32_t err = dx + dy, x = x0, y = y0;
  for (;;) {
    for (int32_t row = y; row < y + ph; ++row) {
      size_t i = size_t(row - top);
      lo[i] = std::min(lo[i], x);
      hi[i] = std::max(hi[i], x + pw);
    }
    // Tested after the pen has been stamped, so both ends are drawn and a line to the current
    // position still leaves one pen rectangle.
    if (x == x1 && y == y1) break;
    int32_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  RgnHandle rgn = ML_NewRgn();
  if (!rgn) return;
  Rows rows;
  for (size_t i = 0; i < lo.size(); ++i)
    if (lo[i] < hi[i]) rows.Add(lo[i], top + int32_t(i), hi[i]);
  rows.Into(rgn);
  Paint(port, rgn, port->penPat, port->penMode);
  ML_DisposeRgn(rgn);
}

// Zero corner sizes select the square-cornered path of FrameRegion.
void ML_FrameRect(GrafPtr port, const Rect* r) { FrameShape(port, "FrameRect", r, 0, 0); }

void ML_PaintRect(GrafPtr port, const Rect* r) {
  if (port) PaintShape(port, "PaintRect", r, 0, 0, port->penPat, port->penMode);
}

void ML_EraseRect(GrafPtr port, const Rect* r) {
  // A pattern of clear bits in copy mode yields the background colour, whatever pen is set.
  if (port) PaintShape(port, "EraseRect", r, 0, 0, kWhite, kPatCopy);
}

namespace {
// Inverts the pixels of rgn inside the port's clip; rgn is left as it was.
void InvertInClip(GrafPtr port, RgnHandle rgn) {
  // The clipping goes into a region of its own because ML_InvertRgn passes its caller's region
  // straight in.
  RgnHandle clipped = ML_NewRgn();
  if (!clipped) return;
  ML_SectRgn(rgn, port->clipRgn, clipped);
  if (!ML_EmptyRgn(clipped)) tb::DeviceInvert(port, clipped);
  ML_DisposeRgn(clipped);
}
}  // namespace

void ML_InvertRect(GrafPtr port, const Rect* r) {
  if (!port) return;
  Record(port, "InvertRect " + RectText(r));
  if (!r) return;
  RgnHandle rgn = ML_NewRgn();
  if (!rgn) return;
  ML_RectRgn(rgn, r);
  InvertInClip(port, rgn);
  ML_DisposeRgn(rgn);
}

void ML_FillRect(GrafPtr port, const Rect* r, const Pattern pat) {
  if (!port || !pat) return;
  Record(port, "FillRect " + RectText(r) + " pat " + PatText(pat));
  if (!r) return;
  RgnHandle rgn = ML_NewRgn();
  if (!rgn) return;
  ML_RectRgn(rgn, r);
  // Always copy mode: the port's pen mode has no effect on a fill.
  Paint(port, rgn, pat, kPatCopy);
  ML_DisposeRgn(rgn);
}

void ML_FrameOval(GrafPtr port, const Rect* r) {
  // The corner size is the full width and height, which makes the rounded rectangle an oval. A nil
  // rectangle leaves no record here, unlike in ML_FrameRect.
  if (r) FrameShape(port, "FrameOval", r, int16_t(r->right - r->left), int16_t(r->bottom - r->top));
}

void ML_PaintOval(GrafPtr port, const Rect* r) {
  if (port && r)
    PaintShape(port, "PaintOval", r, int16_t(r->right - r->left), int16_t(r->bottom - r->top),
               port->penPat, port->penMode);
}

void ML_FrameRoundRect(GrafPtr port, const Rect* r, int16_t ovalWidth, int16_t ovalHeight) {
  FrameShape(port, "FrameRoundRect", r, ovalWidth, ovalHeight);
}

void ML_PaintRoundRect(GrafPtr port, const Rect* r, int16_t ovalWidth, int16_t ovalHeight) {
  if (port)
    PaintShape(port, "PaintRoundRect", r, ovalWidth, ovalHeight, port->penPat, port->penMode);
}

void ML_PaintRgn(GrafPtr port, RgnHandle rgn) {
  if (!port) return;
  Rect b;
  ML_GetRegionBounds(rgn, &b);
  Record(port, "PaintRgn " + RectText(&b) + PenText(port));
  // Paint writes the clipped result back into its region, so it gets a copy and the caller's
  // region stays intact.
  RgnHandle copy = ML_NewRgn();
  if (!copy) return;
  ML_CopyRgn(rgn, copy);
  Paint(port, copy, port->penPat, port->penMode);
  ML_DisposeRgn(copy);
}

void ML_InvertRgn(GrafPtr port, RgnHandle rgn) {
  if (!port) return;
  Rect b;
  ML_GetRegionBounds(rgn, &b);
  Record(port, "InvertRgn " + RectText(&b));
  if (rgn) InvertInClip(port, rgn);
}

void ML_FrameRgn(GrafPtr port, RgnHandle rgn) {
  if (!port) return;
  Rect b;
  ML_GetRegionBounds(rgn, &b);
  Record(port, "FrameRgn " + RectText(&b) + PenText(port));
  if (!PenVisible(port)) return;
  RgnHandle ring = ML_NewRgn(), inner = ML_NewRgn();
  if (ring && inner) {
    ML_CopyRgn(rgn, inner);
    // The inset leaves the part of the region the pen does not reach, and the difference is the
    // ring: a 10 x 10 square with a 2 x 2 pen gives a border 2 pixels thick.
    ML_InsetRgn(inner, port->penSize.h, port->penSize.v);
    ML_DiffRgn(rgn, inner, ring);
    Paint(port, ring, port->penPat, port->penMode);
  }
  ML_DisposeRgn(ring);
  ML_DisposeRgn(inner);
}

void ML_OvalRgn(RgnHandle rgn, const Rect* r) {
  if (!rgn || !r) return;
  // Needs no port: the region is neither clipped nor recorded.
  ShapeRegion(*r, r->right - r->left, r->bottom - r->top, rgn);
}

void ML_RoundRectRgn(RgnHandle rgn, const Rect* r, int16_t ovalWidth, int16_t ovalHeight) {
  if (!rgn || !r) return;
  ShapeRegion(*r, ovalWidth, ovalHeight, rgn);
}

void ML_ScrollRect(GrafPtr port, const Rect* r, int16_t dh, int16_t dv, RgnHandle updateRgn) {
  if (!port) return;
  Record(port,
         "ScrollRect " + RectText(r) + " by " + std::to_string(dh) + " " + std::to_string(dv));
  // Emptied first, so that a call with nothing to scroll reports no uncovered part.
  ML_SetEmptyRgn(updateRgn);
  if (!r || r->right <= r->left || r->bottom <= r->top) return;
  RgnHandle area = ML_NewRgn();
  RgnHandle moved = ML_NewRgn();
  if (area && moved) {
    ML_RectRgn(area, r);
    // Clipped before anything moves, so pixels outside the clip are neither erased nor reported as
    // uncovered.
    ML_SectRgn(area, port->clipRgn, area);
    Rect bounds;
    ML_GetRegionBounds(area, &bounds);
    if (!ML_EmptyRgn(area)) tb::DeviceScroll(port, bounds, dh, dv);
    // What the moved pixels do not cover is erased and reported.
    ML_CopyRgn(area, moved);
    // For an area from row 0 to 50 and dv -10, the moved copy covers rows -10 to 40, of which 0 to
    // 40 lie in the area; rows 40 to 50 remain to be erased. A shift larger than the area leaves
    // no overlap, and all of it is erased.
    ML_OffsetRgn(moved, dh, dv);
    ML_SectRgn(moved, area, moved);
    ML_DiffRgn(area, moved, area);
    // Must follow the scroll, which would otherwise move the erased pixels along with the rest.
    if (!ML_EmptyRgn(area)) tb::DevicePaint(port, area, kWhite, kPatCopy);
    ML_CopyRgn(area, updateRgn);
  }
  ML_DisposeRgn(area);
  ML_DisposeRgn(moved);
}

void ML_PicComment(GrafPtr port, int16_t kind, int16_t dataSize, Handle data) {
  if (!port || port->kind == kScreenPortKind) return;
  std::string line = "PicComment " + std::to_string(kind) + " size " + std::to_string(dataSize);
  // Only the first four bytes are shown, and only if dataSize says that they exist.
  if (data && *data && dataSize >= 4) {
    char b[32];
    const uint8_t* p = reinterpret_cast<const uint8_t*>(*data);
    std::snprintf(b, sizeof b, " data %02X%02X%02X%02X", p[0], p[1], p[2], p[3]);
    line += b;
  }
  if (kind == kPostScriptHandleComment && data && *data && dataSize > 0)
    line += " text " + std::string(*data, size_t(dataSize));
  Record(port, line);
  // Just this kind of comment reaches the drawing side; the others end with their recorded line.
  if (kind == kPostScriptHandleComment && data && *data && dataSize > 0)
    tb::DevicePostScript(port, *data, dataSize);
}

void HTBDrawStringPtr(GrafPtr port, const unsigned char* text, int16_t length, int16_t h, int16_t v,
                      int16_t width, int16_t justification) {
  if (!port) return;
  // Converted before measuring, so width and drawing refer to the same characters.
  std::string t = WindowsText(text, length);
  Record(port, "DrawString \"" + t + "\" at " + std::to_string(h) + " " + std::to_string(v) +
                   " width " + std::to_string(width) + " just " + std::to_string(justification));
  if (t.empty()) return;
  int16_t w = tb::DeviceTextWidth(port, t);
  int16_t x = h, extra = 0;
  // With h 10, width 100 and a text 40 wide, centred text starts at 40 and right-aligned text at
  // 70. Text wider than the box starts left of h in both cases. Full justification keeps x at h
  // and hands the leftover width on as extra, but only if there is some and the text has a blank
  // to widen; otherwise the text is simply left-aligned.
  if (justification == kJustCenter)
    x = int16_t(h + (width - w) / 2);
  else if (justification == kJustRight)
    x = int16_t(h + width - w);
  else if (justification == kJustFull && width > w && t.find(' ') != std::string::npos)
    extra = int16_t(width - w);
  tb::DeviceText(port, t, x, v, extra);
}

int16_t HTBStringWidth(GrafPtr port, const unsigned char* text, int16_t length) {
  if (!port) return 0;
  // Uses the same conversion and the same measuring call as HTBDrawStringPtr, so callers can lay
  // text out with the result.
  std::string t = WindowsText(text, length);
  return t.empty() ? 0 : tb::DeviceTextWidth(port, t);
}

void ML_GetFontMetrics(GrafPtr port, int16_t* ascent, int16_t* descent) {
  *ascent = *descent = 0;
  // Without a port both results keep the zeros set above.
  if (port) tb::DeviceFontMetrics(port, ascent, descent);
}

void ML_GetPortFontMeasures(GrafPtr port, int16_t fontNumber, int16_t size, int16_t style,
                            int16_t* ascent, int16_t* descent, int16_t* leading,
                            int16_t widths[256]) {
  int16_t byWindows[256];
  if (port && tb::DeviceFontMeasures(port, fontNumber, size, style, ascent, descent, leading,
                                     byWindows)) {
    // The device's widths are indexed by Windows character code, while callers look them up by
    // Macintosh code, so each code is mapped and its width fetched from there.
    for (int c = 0; c < 256; ++c) {
      char w = char(c);
      MapText(&w, 1, kMapMacToWindows);
      // The cast matters where char is signed: codes from 128 up would otherwise become negative
      // indexes.
      widths[c] = byWindows[uint8_t(w)];
    }
    return;
  }
  ML_GetFontMeasures(fontNumber, size, style, ascent, descent, leading, widths);
}

Boolean ML_DrawLibraryBitmap(GrafPtr port, int16_t id, const Rect* dst, uint32_t rasterOp) {
  if (!port || !dst) return 0;
  char b[32];
  std::snprintf(b, sizeof b, " rop %06X", unsigned(rasterOp));
  // Recorded before the lookup, so a bitmap that the library lacks still leaves a line; only the
  // return value tells the difference.
  Record(port, "DrawBitmap " + std::to_string(id) + " " + RectText(dst) + b);
  return tb::DeviceBitmap(port, id, *dst, rasterOp) ? 1 : 0;
}

Boolean ML_GetLibraryBitmapSize(int16_t id, int16_t* width, int16_t* height) {
  // Measuring into locals lets the caller pass nil for a size it does not need.
  int16_t w = 0, h = 0;
  bool ok = tb::DeviceBitmapSize(id, &w, &h);
  if (width) *width = w;
  if (height) *height = h;
  return ok ? 1 : 0;
}

namespace {
const uint8_t* LibraryPattern(int16_t index) {
  const uint8_t* list;
  uint32_t size;
  // u16 little-endian count, then 8 bytes a pattern.
  if (index >= 1 && tb::DevicePatternList(&list, &size) && size >= 2) {
    // The index must pass both the stored count and the real size of the data, so a list cut short
    // is never read past its end. Index 3 starts at byte 2 + 2 * 8 = 18 and needs at least 26
    // bytes. The pointer returned leads into the list itself, so callers copy the pattern out.
    uint32_t count = uint32_t(list[0] | (list[1] << 8));
    uint32_t at = 2 + uint32_t(index - 1) * 8;
    if (uint32_t(index) <= count && at + 8 <= size) return list + at;
  }
  return kWhite;
}
}  // namespace

void ML_GetIndPattern(Pattern pat, int16_t listId, int16_t index) {
  if (!pat) return;
  // Stays white for unknown lists and items, and also serves the system list's item 20, which has
  // no case below.
  const uint8_t* p = kWhite;
  if (listId == 0) {
    switch (index) {
      case 1:
        p = kBlack;
        break;
      case 3:
        p = kDarkGray;
        break;
      case 4:
        p = kGray;
        break;
      case 23:
        p = kLightGray;
        break;
      default:
        break;
    }
  } else if (listId == 128) {
    p = LibraryPattern(index);
  }
  std::memcpy(pat, p, sizeof(Pattern));
}

void ML_GetIndexedPattern(int16_t index, Pattern pat) {
  if (!pat) return;
  const uint8_t* p = kWhite;
  // This numbering differs from that of ML_GetIndPattern: 1 is white here but black in list 0
  // there.
  switch (index) {
    case 1:
      p = kWhite;
      break;
    case 2:
      p = kBlack;
      break;
    case 6:
      p = kDarkGray;
      break;
    case 7:
      p = kGray;
      break;
    case 8:
      p = kLightGray;
      break;
    default:
      // Zero and negative indexes end up here too and come back white, because LibraryPattern
      // accepts only 1 and up.
      p = LibraryPattern(index);
  }
  std::memcpy(pat, p, sizeof(Pattern));
}

}  // extern "C"
