// The region a drag out of the active field carries along: the text's selection, line by
// line, or the field's frame.
#include <algorithm>

#include "edit_session.h"
#include "field_editing.h"
#include "tb_qte.h"

namespace {

int32_t LineOfOffset(QTEHandle te, int32_t offset, int32_t lines) {
  int32_t line = 0;
  while (line + 1 < lines && QTELineOffset(te, line + 1) <= offset) ++line;
  return line;
}

// The selection's rectangles: from the start to the line's end, whole lines between, the
// last line's start to the end; all within the view.
void SelectionRects(QTEHandle te, RgnHandle region) {
  int32_t start = 0, end = 0;
  QTEGetSelect(te, &start, &end);
  if (start > end) std::swap(start, end);
  if (start == end) return;
  Rect dest, view;
  QTEGetDestRect(te, &dest);
  QTEGetViewRect(te, &view);
  const int32_t lines = std::max<int32_t>(QTENumLines(te), 1);
  const int32_t first = LineOfOffset(te, start, lines), last = LineOfOffset(te, end, lines);
  int32_t top = dest.top;
  for (int32_t line = 0; line < first; ++line) top += QTELineHeight(te, line);
  RgnHandle band = ML_NewRgn();
  if (band == nullptr) return;
  for (int32_t line = first; line <= last; ++line) {
    const int32_t bottom = top + QTELineHeight(te, line);
    const int16_t left = line == first ? QTEOffsetToPoint(te, start).h : dest.left;
    const int16_t right = line == last ? QTEOffsetToPoint(te, end).h : dest.right;
    Rect r{std::max(left, view.left), int16_t(std::max<int32_t>(top, view.top)),
           std::min(right, view.right), int16_t(std::min<int32_t>(bottom, view.bottom))};
    if (r.left < r.right && r.top < r.bottom) {
      ML_RectRgn(band, &r);
      ML_UnionRgn(region, band, region);
    }
    top = bottom;
  }
  ML_DisposeRgn(band);
}

}  // namespace

Boolean SelectionRegion(RgnHandle region, Boolean textOnly) {
  ML_SetEmptyRgn(region);
  Rect view{}, frame{};
  const Boolean shown = ActiveEditBounds(&view, &frame);
  if (textOnly && EditActivity == kEditText && ActiveTextEdit != nullptr) {
    SelectionRects(static_cast<QTEHandle>(ActiveTextEdit), region);
  } else if (EditActivity != kEditNone && EditActivity != kEditPortalRow) {
    ML_RectRgn(region, &frame);
  }
  return shown;
}
