// Input to a record: clicks, keys, the caret's blink, and scrolling the text inside its
// view or the window around it.
#include <algorithm>
#include <cstdlib>

#include "tb_events.h"
#include "tb_qte_record.h"
#include "tb_time.h"

using namespace tb::qte;

namespace {

// A tick is a sixtieth of a second, so the caret changes about every half second.
constexpr uint32_t kCaretTicks = 32;
constexpr int16_t kClickSlop = 4;  // pixels a second press may lie from the first

// Punctuation counts as part of a word, so a double click on "end." takes the full stop too.
bool IsWordChar(unsigned char c) { return c > ' ' && c != 13 && c != 9; }

// Only sets the fields and drops the pending typing style; the caller must order the offsets and
// redraw.
void SelectAndShow(QTERecord* te, int32_t start, int32_t end, int32_t anchor) {
  te->selStart = start, te->selEnd = end, te->anchor = anchor;
  te->nullStyleSet = false;
}

// The end of the selection that moves.
int32_t ActiveEnd(const QTERecord* te) { return te->anchor == te->selStart ? te->selEnd : te->selStart; }

// Keeps the horizontal place by hit-testing the caret's x at the baseline of the target line.
// Moving above the first line gives 0, below the last the text's length.
int32_t VerticalMove(QTERecord* te, int32_t from, int32_t lines) {
  if (te->lines.empty()) return from;
  Point p = QTEOffsetToPoint(te, from);
  int32_t line = LineOf(te, from) + lines;
  if (line < 0) return 0;
  if (line >= int32_t(te->lines.size())) return te->length;
  const Line& l = te->lines[size_t(line)];
  p.v = int16_t(BlockTop(te) + l.top + l.ascent);
  return QTEPointToOffset(te, p);
}

// A quote opens at the start of the text or after a blank, return, tab or "(", and closes
// elsewhere, so the one in "don't" becomes 0xD5.
unsigned char SmartQuote(const QTERecord* te, unsigned char c) {
  if (c != '"' && c != '\'') return c;
  int32_t at = te->selStart;
  unsigned char before = at > 0 ? Text(te)[at - 1] : ' ';
  bool opening = before == ' ' || before == 13 || before == 9 || before == '(';
  // Macintosh set: 0xD2/0xD3 double, 0xD4/0xD5 single quotes.
  if (c == '"') return opening ? 0xD2 : 0xD3;
  return opening ? 0xD4 : 0xD5;
}

// Scrolling moves the destination while the view stays. The control callback gets the distance
// scrolled: a view top of 10 and a destination top of -30 give 40.
void ScrollBy(QTERecord* te, int32_t dh, int32_t dv) {
  if (dh == 0 && dv == 0) return;
  te->dest.left = int16_t(te->dest.left + dh), te->dest.right = int16_t(te->dest.right + dh);
  te->dest.top = int16_t(te->dest.top + dv), te->dest.bottom = int16_t(te->dest.bottom + dv);
  if (te->procs.control) te->procs.control(te, te->view.top - te->dest.top);
  Redraw(te);
}

}  // namespace

extern "C" {

void QTEActivate(QTEHandle te) {
  if (!te) return;
  te->active = true;
  Redraw(te);
}

// The redraw erases the view and, with active now false, leaves out the caret or selection.
void QTEDeactivate(QTEHandle te) {
  if (!te) return;
  te->active = false;
  Redraw(te);
}

void QTEClick(QTEHandle te, Point pt, Boolean extend) {
  if (!te) return;
  if (!te->linesValid) Layout(te);
  if (extend) {
    bool outside = pt.v < te->view.top || pt.v >= te->view.bottom || pt.h < te->view.left ||
                   pt.h >= te->view.right;
    // The callback runs before the hit test, so if it scrolls the text the offset is taken from
    // the new position.
    if (outside && te->procs.click) te->procs.click(te, pt);
    int32_t at = QTEPointToOffset(te, pt);
    SelectAndShow(te, std::min(te->anchor, at), std::max(te->anchor, at), te->anchor);
  } else {
    int32_t at = QTEPointToOffset(te, pt);
    uint32_t now = TickCount();
    // The unsigned difference stays right when the tick count wraps round.
    bool twice = uint32_t(now - te->lastClickTime) <= GetDblTime() &&
                 std::abs(pt.h - te->lastClick.h) <= kClickSlop &&
                 std::abs(pt.v - te->lastClick.v) <= kClickSlop;
    // Clearing the time keeps a third quick press from pairing with the second, once the tick
    // count itself exceeds the double-click time.
    te->lastClickTime = twice ? 0 : now;
    te->lastClick = pt;
    if (twice) {
      const unsigned char* t = Text(te);
      int32_t a = at, b = at;
      while (a > 0 && IsWordChar(t[a - 1])) --a;
      while (b < te->length && IsWordChar(t[b])) ++b;
      SelectAndShow(te, a, b, a);
    } else {
      SelectAndShow(te, at, at, at);
    }
  }
  Redraw(te);
  if (te->procs.rulerUpdate) te->procs.rulerUpdate(te);
}

// Drawing is muted for the key's own work unless immediate is set. The early exits in the switch
// leave only the switch, so the flag is always put back before QTESelView.
void QTEKey(QTEHandle te, int16_t key, uint16_t modifiers, Boolean immediate) {
  if (!te) return;
  if (!te->linesValid) Layout(te);
  bool draw = te->draw;
  te->draw = draw && immediate;
  bool shift = (modifiers & kShiftModifier) != 0;
  int32_t end = ActiveEnd(te);
  // With shift the anchor stays and the other end moves, possibly across it; otherwise the
  // selection collapses to a caret. Offsets outside the text are clamped, so the arrow cases may
  // pass -1 or one past the end.
  auto moveTo = [&](int32_t to) {
    to = std::clamp<int32_t>(to, 0, te->length);
    if (shift)
      SelectAndShow(te, std::min(te->anchor, to), std::max(te->anchor, to), te->anchor);
    else
      SelectAndShow(te, to, to, to);
    Redraw(te);
  };
  bool empty = te->selStart == te->selEnd;
  switch (key) {
    case 8:
      // A caret is widened by one character for QTEDelete to remove. At offset 0 it stays empty
      // and nothing is deleted.
      if (empty && te->selStart > 0) te->selStart -= 1;
      QTEDelete(te);
      break;
    case 127:
      if (empty && te->selEnd < te->length) te->selEnd += 1;
      QTEDelete(te);
      break;
    case 27:
      QTEDelete(te);
      break;
    case 28:
      // Without shift an arrow first collapses a range to its edge: from 3 to 7, left goes to 3
      // and right to 7, not one further.
      moveTo(!shift && !empty ? te->selStart : end - 1);
      break;
    case 29:
      moveTo(!shift && !empty ? te->selEnd : end + 1);
      break;
    case 30:
      moveTo(VerticalMove(te, end, -1));
      break;
    case 31:
      moveTo(VerticalMove(te, end, 1));
      break;
    case 1:
      moveTo(0);
      break;
    case 4:
      moveTo(te->length);
      break;
    default: {
      if (key < 32 && key != 9 && key != 13) break;
      if (key < 0 || key > 255) break;
      unsigned char c = uint8_t(key);
      if (te->smartQuotes) c = SmartQuote(te, c);
      if (!empty) {
        // The replaced text's first style is what the typed character takes.
        QTETextStyle style = te->runs[size_t(RunAt(te, te->selStart))].style;
        // The pending style is saved too, because QTEDelete clears it, and it takes precedence
        // over the replaced text's style.
        bool hadNull = te->nullStyleSet;
        QTETextStyle null = te->nullStyle;
        bool was = te->draw;
        // Deleting silently lets the replacement appear in one redraw, made by QTEInsert.
        te->draw = false;
        QTEDelete(te);
        te->draw = was;
        te->nullStyle = hadNull ? null : style;
        te->nullStyleSet = true;
      }
      QTEInsert(te, &c, 1, nullptr);
      break;
    }
  }
  te->draw = draw;
  QTESelView(te, 0);
  if (te->procs.rulerUpdate && (key >= 28 && key <= 31)) te->procs.rulerUpdate(te);
}

// Meant to be called repeatedly: it flips the caret once enough ticks have passed, and does
// nothing while a range is selected.
void QTEIdle(QTEHandle te) {
  if (!te || !te->active || !te->editing || te->selStart != te->selEnd) return;
  uint32_t now = TickCount();
  if (uint32_t(now - te->caretTime) < kCaretTicks) return;
  te->caretTime = now;
  ShowCaret(te, !te->caretShown);
}

void QTESelView(QTEHandle te, Boolean wholeWidth) {
  if (!te) return;
  if (!te->linesValid) Layout(te);
  int32_t at = ActiveEnd(te);
  Point p = QTEOffsetToPoint(te, at);
  const Line& l = te->lines[size_t(LineOf(te, at))];
  // The point lies on the baseline. With baseline 50, ascent 12 and line height 16 the caret runs
  // from 38 to 54.
  Rect caret{p.h, int16_t(p.v - l.ascent), int16_t(p.h + 1), int16_t(p.v - l.ascent + l.height)};
  // A fixed view, or one without a scroll callback, moves its own text; otherwise the owner is
  // given the rectangle to bring into sight.
  if (te->expand == kQTEFixedView || !te->procs.scroll) {
    // These are shifts of the text, so a caret bottom of 130 in a view ending at 100 gives -30.
    int32_t dv = 0, dh = 0;
    if (caret.top < te->view.top) dv = te->view.top - caret.top;
    else if (caret.bottom > te->view.bottom) dv = te->view.bottom - caret.bottom;
    if (caret.left < te->view.left) dh = te->view.left - caret.left;
    else if (caret.right > te->view.right) dh = te->view.right - caret.right;
    // Never scroll the text's top below the view's top.
    if (te->dest.top + dv > te->view.top) dv = te->view.top - te->dest.top;
    if (te->dest.left + dh > te->view.left) dh = te->view.left - te->dest.left;
    ScrollBy(te, dh, dv);
    return;
  }
  if (wholeWidth) caret.left = te->view.left, caret.right = te->view.right;
  te->procs.scroll(te, &caret);
}

void QTEPinScroll(QTEHandle te, int16_t dh, int16_t dv) {
  if (!te) return;
  if (!te->linesValid) Layout(te);
  int32_t height = TextHeight(te), viewHeight = te->view.bottom - te->view.top;
  // Text 300 high in a view of 100 with its top at 0 may have its own top from -200 to 0. Text
  // that fits is pinned to the view's top.
  int32_t lowestTop = te->view.top - std::max<int32_t>(0, height - viewHeight);
  int32_t top = std::clamp<int32_t>(te->dest.top + dv, lowestTop, te->view.top);
  int32_t width = QTEGetWidth(te, kQTESizeLimit), viewWidth = te->view.right - te->view.left;
  int32_t leftmost = te->view.left - std::max<int32_t>(0, width - viewWidth);
  // A dh of 0 leaves the left edge alone, so vertical scrolling never shifts the text sideways.
  int32_t left = dh ? std::clamp<int32_t>(te->dest.left + dh, leftmost, te->view.left) : te->dest.left;
  // Only the change left after clamping is passed on, so at a limit ScrollBy gets zeros and skips
  // the redraw.
  ScrollBy(te, left - te->dest.left, top - te->dest.top);
}

}  // extern "C"
