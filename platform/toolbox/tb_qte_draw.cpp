// Drawing a record through its port: the lines' runs at their measured places, the
// selection inverted, the caret a one-pixel inverted bar. The port layer decides the
// pixels (GDI under Windows, a record of calls natively).
#include <algorithm>

#include "tb_qte_record.h"
#include "tb_regions.h"

using namespace tb::qte;

namespace {

// White stays white in each mode. Without colour everything else becomes black. With standardColor
// each channel snaps to 0 or 0xFFFF at 0x8000, so red 0x9000 with green 0x7FFF gives full red and
// no green.
RGBColor Shown(const QTERecord* te, RGBColor c) {
  bool white = c.red == 0xFFFF && c.green == 0xFFFF && c.blue == 0xFFFF;
  if (!Colour()) return white ? c : RGBColor{0, 0, 0};
  if (te->standardColor) {
    auto level = [](uint16_t v) { return uint16_t(v >= 0x8000 ? 0xFFFF : 0); };
    return RGBColor{level(c.red), level(c.green), level(c.blue)};
  }
  return c;
}

// Rectangles that do not meet give an empty result, never an inverted one, so callers need only
// compare the edges.
Rect Intersect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// The pieces of one line that draw with one call: same run, no tab, no return, and on a
// justified line no blank.
void DrawLine(QTERecord* te, const Line& line, int32_t baseline) {
  GrafPtr port = te->port;
  const unsigned char* t = Text(te);
  int32_t pieceStart = -1, pieceX = 0, run = -1;
  auto flush = [&](int32_t end) {
    // With no piece open this does nothing, so the loop can call it at every break. It leaves
    // pieceStart alone; the loop resets that.
    if (pieceStart < 0 || end <= pieceStart) return;
    const QTETextStyle& s = te->runs[size_t(run)].style;
    ML_TextFont(port, s.font);
    ML_TextSize(port, s.size);
    ML_TextFace(port, s.face);
    RGBColor c = Shown(te, s.color);
    ML_RGBForeColor(port, &c);
    int16_t h = int16_t(te->dest.left + line.left + pieceX);
    HTBDrawStringPtr(port, t + pieceStart, int16_t(std::min<int32_t>(end - pieceStart, 32767)), h,
                     int16_t(baseline), 0, kJustLeft);
  };
  int32_t end = line.end;
  std::vector<int32_t> xs;
  CharPlaces(te, line, &xs);
  for (int32_t i = line.start; i < end; ++i) {
    unsigned char c = t[i];
    int32_t r = RunAt(te, i);
    // On a justified line each blank carries extra width, which one string call would not add, so
    // every word is drawn from its own measured x.
    bool breaks = c == 9 || c == 13 || (line.extra > 0 && c == ' ');
    if (breaks || r != run) {
      flush(i);
      pieceStart = -1;
    }
    if (breaks) continue;
    if (pieceStart < 0) pieceStart = i, pieceX = xs[size_t(i - line.start)], run = r;
  }
  flush(end);
}

// Inverting the same range twice restores the pixels, so callers must know whether it is already
// shown. Equal a and b give the caret bar.
void InvertRange(QTERecord* te, int32_t a, int32_t b) {
  int32_t top = BlockTop(te);
  for (const Line& l : te->lines) {
    if (l.end <= a && !(a == b && l.end == a && &l == &te->lines.back())) continue;
    if (l.start > b || (l.start == b && a != b)) break;
    int32_t x1 = a > l.start ? XInLine(te, l, a) : 0;
    int32_t x2;
    if (a == b) {
      x2 = x1 + 1;
    } else if (b < l.end) {
      x2 = XInLine(te, l, b);
    } else {
      x2 = te->dest.right - te->dest.left - l.left;  // the line's rest
    }
    Rect r{int16_t(te->dest.left + l.left + x1), int16_t(top + l.top),
           int16_t(te->dest.left + l.left + x2), int16_t(top + l.top + l.height)};
    r = Intersect(r, te->view);
    if (r.right > r.left && r.bottom > r.top) ML_InvertRect(te->port, &r);
    if (a == b) break;
  }
}

}  // namespace

namespace tb::qte {

void Redraw(QTERecord* te) {
  if (te->draw && te->port) QTEUpdate(te);
}

// Inversion only toggles, so a call that matches caretShown must do nothing or it would flip the
// bar the wrong way.
void ShowCaret(QTERecord* te, bool on) {
  if (!te->port || !te->draw || on == te->caretShown || te->selStart != te->selEnd) return;
  InvertRange(te, te->selStart, te->selStart);
  te->caretShown = on;
}

}  // namespace tb::qte

extern "C" {

// Draws the text alone, without erasing or marking the selection, and puts back the port's clip,
// text settings and fore colour.
void QTEDraw(QTEHandle te, const Rect* area) {
  if (!te || !te->port || !te->draw) return;
  if (!te->linesValid) Layout(te);
  GrafPtr port = te->port;
  Rect clip = area ? Intersect(*area, te->view) : te->view;
  if (clip.right <= clip.left || clip.bottom <= clip.top) return;
  RgnHandle saved = ML_NewRgn();
  if (!saved) return;
  ML_GetClip(port, saved);
  RgnHandle mine = ML_NewRgn();
  if (mine) {
    ML_RectRgn(mine, &clip);
    // The port's own clip still applies, so the text stays inside both areas.
    ML_SectRgn(mine, saved, mine);
    ML_SetClip(port, mine);
    ML_DisposeRgn(mine);
  }
  int16_t font = port->txFont, size = port->txSize, face = port->txFace;
  RGBColor fore = port->foreColor;
  int32_t top = BlockTop(te);
  for (const Line& l : te->lines) {
    int32_t lineTop = top + l.top;
    // Lines are stored from top to bottom, so the first one below the clip ends the work.
    if (lineTop >= clip.bottom) break;
    if (lineTop + l.height <= clip.top) continue;
    DrawLine(te, l, lineTop + l.ascent);
  }
  ML_TextFont(port, font), ML_TextSize(port, size), ML_TextFace(port, face);
  ML_RGBForeColor(port, &fore);
  ML_SetClip(port, saved);
  ML_DisposeRgn(saved);
}

void QTEUpdate(QTEHandle te) {
  if (!te || !te->port || !te->draw) return;
  if (!te->linesValid) Layout(te);
  GrafPtr port = te->port;
  RGBColor back = port->backColor;
  ML_RGBBackColor(port, &te->background);
  ML_EraseRect(port, &te->view);
  ML_RGBBackColor(port, &back);
  QTEDraw(te, &te->view);
  // The erase has wiped any caret, so the flag is cleared before inverting. The inversion must
  // follow the text, since it works on the pixels already drawn.
  te->caretShown = false;
  if (te->editing && te->active) {
    if (te->selStart != te->selEnd) {
      InvertRange(te, te->selStart, te->selEnd);
    } else {
      InvertRange(te, te->selStart, te->selStart);
      te->caretShown = true;
    }
  }
}

}  // extern "C"
