// Portal rows: the portal's scroll range and visible rows, row selection, and its bar.
#include "portal_rows.h"

#include "container_input.h"

#include <algorithm>
#include <cstdlib>

#include "content_view.h"
#include "port_stack.h"
#include "tb_ports.h"
#include "tb_regions.h"

#include "edit_session.h"
#include "field_geometry.h"
#include "file_record.h"
#include "tb_qte.h"
#include "tb_system.h"
#include "zoom.h"

namespace {

PortalEditState& P() { return Edit.portal; }

int16_t ContentHeight() { return int16_t(P().content.bottom - P().content.top); }

void Invalidate(const Rect* r) {
  if (EditOwner != nullptr && EditOwner->window != nullptr) ML_InvalRect(EditOwner->window->window, r);
}

// The active field of this portal moves with its rows.
void MoveActiveFieldBy(int16_t dv) {
  // A field outside this portal, or no field at all, stays where it is while the rows scroll.
  if (Edit.objectIndex < 0 || Edit.object.portalIndex != P().objectIndex) return;
  OffsetActiveEditRects(dv);  // the scroll puts the movie and the object back
}

// The rows' pixels follow a scroll by moved pixels: a scroll farther than the visible part of
// the content draws it all anew; a shorter one moves the bits and draws the band uncovered.
void MoveRows(int32_t moved) {
  Rect common = P().content;
  // An area rectangle without width does not limit the scroll; the portal's content is then used
  // whole.
  if (EditOwner != nullptr && EditOwner->areaRect.right > EditOwner->areaRect.left) {
    const Rect& area = EditOwner->areaRect;
    common = {std::max(common.left, area.left), std::max(common.top, area.top),
              std::min(common.right, area.right), std::min(common.bottom, area.bottom)};
  }
  if (common.left >= common.right || common.top >= common.bottom) return;
  GrafPtr port = nullptr;
  GetCurrentPort(&port);
  RgnHandle uncovered = port != nullptr ? ML_NewRgn() : nullptr;
  // Without a region to receive the uncovered part, the full redraw is used as well. A move of
  // exactly the visible height still goes through the scroll.
  if (uncovered == nullptr || std::abs(moved) > common.bottom - common.top) {
    if (port != nullptr) ML_EraseRect(port, &common);
    Invalidate(&common);
  } else {
    // A larger scroll value shows later rows, so the pixels move up, against the sign of moved.
    ML_ScrollRect(port, &common, 0, int16_t(-moved), uncovered);
    Rect band;
    for (int32_t i = 0, n = ML_RgnRectCount(uncovered); i < n; ++i)
      if (ML_RgnRectAt(uncovered, i, &band)) Invalidate(&band);
  }
  if (uncovered != nullptr) ML_DisposeRgn(uncovered);
}

bool Inside(const Rect& r, Point p) {
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

}  // namespace

int32_t PortalScrollMaximum(int16_t rowHeight, int32_t recordCount, int16_t rowOffset,
                            int16_t contentHeight) {
  int32_t m = int32_t(rowHeight) * (recordCount - 1) + rowOffset - contentHeight;
  return m > 0 ? m : 0;
}

int16_t PortalVisibleRows() { return std::max<int16_t>(1, P().object.portal.rows); }

// Splits the scroll value into a row and an offset that is zero or negative: with rows of 20 and a
// value of 50, the first visible row is 3 and its offset 40 - 50 = -10. A row height of zero or
// less is caught first because it is the divisor.
void RecomputePortalRows() {
  if (P().rowHeight <= 0) {
    P().firstVisibleRow = 1;
    P().rowOffset = 0;
    return;
  }
  P().firstVisibleRow = P().scrollValue / P().rowHeight + 1;
  P().rowOffset = int16_t((P().firstVisibleRow - 1) * P().rowHeight - P().scrollValue);
}

void SetUpPortalScrollBar(int32_t recordCount) {
  P().recordCount = recordCount;
  if (P().object.portal.portalFlags & 1) {
    if (!P().hasScrollBar) {
      // The zoom is a percentage: at 200 the bar is 26 pixels wide.
      const int16_t w = int16_t(13 * (EditOwner != nullptr ? EditOwner->zoom : 100) / 100);
      P().scrollBar = {P().content.right, int16_t(P().content.top - 1),
                       int16_t(P().content.right + w), int16_t(P().content.bottom + 1)};
      P().scrollValue = P().scrollMaximum = 0;
      P().hasScrollBar = 1;
    }
    int32_t maximum = PortalScrollMaximum(P().rowHeight, recordCount, P().rowOffset, ContentHeight());
    // The bar is invalidated only when its range changes. A range that shrank, as after related
    // records were deleted, also pulls the value back within it.
    if (maximum != P().scrollMaximum) {
      P().scrollMaximum = maximum;
      P().scrollValue = std::min(P().scrollValue, maximum);
      Invalidate(&P().scrollBar);
    }
  } else {
    P().hasScrollBar = 0;
    P().scrollValue = P().scrollMaximum = 0;
  }
  // Comes last because the value may have been reset or lowered above.
  RecomputePortalRows();
}

void SetUpPortalRow(int16_t portalIndex, const LayoutObject* portal, int32_t row,
                    int32_t recordCount, int16_t listOffset) {
  if (portal == nullptr || portal->objectType != kPortalObject) {
    P().objectIndex = -1;
    P().currentRow = 0;
    return;
  }
  // The same portal again keeps its geometry and scroll position; only the row and the record
  // count are renewed.
  if (portalIndex != P().objectIndex) {
    // Must run before the new portal is copied in: it invalidates the old content and bar, whose
    // rectangles are overwritten below. It also clears objectIndex, which is set again once the
    // geometry is complete.
    DropPortalScrollState();
    P().object = *portal;
    Rect bounds = portal->bounds;
    // The list offset is in layout units, so it is added before zooming.
    bounds.top = int16_t(bounds.top + listOffset);
    bounds.bottom = int16_t(bounds.bottom + listOffset);
    ZoomRect(&bounds);
    P().object.bounds = bounds;
    const int16_t rows = PortalVisibleRows();
    Rect frame, first;
    Point step;
    RepetitionFrameRect(&bounds, rows, rows, 1, &frame, &step);
    RepetitionContentRect(&frame, 0, 0, &first);
    P().rowHeight = step.v;
    P().content = first;
    // The content reaches from the top of the first row to the bottom of the last: with 3 rows, a
    // step of 20 and a first row from 0 to 19, it ends at 59.
    P().content.bottom = int16_t(first.bottom + (rows - 1) * step.v);
    // Kept relative to the content, so PortalRowRect can place it for any row by adding the
    // content's position.
    P().firstRow = {int16_t(first.left - P().content.left), 0, int16_t(first.right - P().content.left),
                    int16_t(first.bottom - first.top)};
    P().objectIndex = portalIndex;
  }
  P().currentRow = row;
  SetUpPortalScrollBar(recordCount);
  // With objectIndex cleared, the next call for this portal sets it up from the beginning.
  if (row > recordCount) {
    P().currentRow = 0;
    P().objectIndex = -1;
  }
}

// Clamps the new value to the range, then updates rows, active field and pixels by the distance
// really moved, which may be less than delta. At either end nothing is drawn.
void ScrollPortalBy(int32_t delta, Boolean redrawBar) {
  if (!P().hasScrollBar) return;
  int32_t value = std::min(std::max(P().scrollValue + delta, int32_t(0)), P().scrollMaximum);
  if (value == P().scrollValue) return;
  int32_t moved = value - P().scrollValue;
  // The controller is hidden before any pixels move and the active object restored after, so that
  // the controller is not dragged along with the rows.
  HideActiveMovieController(EditOwner);
  P().scrollValue = value;
  RecomputePortalRows();
  MoveActiveFieldBy(int16_t(-moved));
  // When the whole content is still waiting to be drawn, shifting the old pixels would be wasted;
  // the coming redraw uses the new value.
  if (EditOwner == nullptr || !ContentViewOf(EditOwner)->contentPending) MoveRows(int32_t(moved));
  RestoreActiveObjectAfterScroll(EditOwner);
  if (redrawBar) Invalidate(&P().scrollBar);
}

// With rows of 20, 3 of them visible and a value of 0, row 5 lies after the last visible row 3, so
// the scroll is (5 - 3) * 20 = 40 and row 5 becomes the third.
void ScrollPortalToActiveRow() {
  const int32_t row = P().currentRow;
  if (row <= 0 || P().rowHeight <= 0) return;
  const int32_t last = P().firstVisibleRow + PortalVisibleRows() - 1;
  if (row < P().firstVisibleRow)
    ScrollPortalBy((row - 1) * P().rowHeight - P().scrollValue, 1);
  else if (row > last)
    ScrollPortalBy((row - PortalVisibleRows()) * P().rowHeight - P().scrollValue, 1);
}

void PortalRowRect(Rect* rect) {
  *rect = P().firstRow;
  // With rows of 20 scrolled by 50, row 4 lies at (4 - 3) * 20 - 10, which is 10 below the
  // content's top.
  int32_t dv = P().content.top + (P().currentRow - P().firstVisibleRow) * P().rowHeight + P().rowOffset;
  rect->left = int16_t(rect->left + P().content.left);
  rect->right = int16_t(rect->right + P().content.left);
  rect->top = int16_t(rect->top + dv);
  rect->bottom = int16_t(rect->bottom + dv);
}

void DropPortalScrollState() {
  if (P().hasScrollBar && P().scrollValue != 0) {
    Invalidate(&P().content);
    Invalidate(&P().scrollBar);
  }
  P().hasScrollBar = 0;
  P().scrollValue = P().scrollMaximum = 0;
  P().firstVisibleRow = 1;
  P().rowOffset = 0;
  P().objectIndex = -1;
  P().currentRow = 0;
}

// A row outside the known records, or no portal, ends the selection instead of starting one.
void SelectPortalRow(FileRecord* window, int32_t row, Boolean highlight) {
  if (P().objectIndex < 0 || row < 1 || row > P().recordCount) {
    EndPortalRowSelection();
    return;
  }
  EditOwner = window;
  EditKind = kEditKindField;
  EditActivity = kEditPortalRow;
  // With no active field, the scroll below has no field rectangles to move.
  Edit.objectIndex = -1;
  // Set before the highlight is drawn, since the row's rectangle is computed from it.
  P().currentRow = row;
  P().rowSelected = highlight;
  if (highlight) DrawPortalRowHighlight(1);
  ScrollPortalToActiveRow();
}

void EndPortalRowSelection() {
  // Comes before the flag is cleared, because the highlight routine does nothing once no row is
  // selected.
  DrawPortalRowHighlight(1);
  P().rowSelected = 0;
  PartialEditReset();
}

// With a travel of 100 and a maximum of 200, a value of 50 gives (5000 + 100) / 200 - 1 = 24. A
// value of 0 would give -1 and is held at 0.
int16_t ThumbOffset(int16_t travel, int32_t value, int32_t maximum) {
  if (maximum <= 0) return 0;
  int32_t offset = (int32_t(travel) * value + maximum / 2) / maximum - 1;
  return int16_t(offset > 0 ? offset : 0);
}

// A bar from 0 to 100 with w 13 has its track from 12 to 88, the thumb resting at 13 and a travel
// of 76 - 14 = 62. At the maximum the thumb runs from 74 to 87, one pixel short of the track's
// end.
void ComputeScrollBarGeometry(const Rect* bar, int16_t w, int32_t value, int32_t maximum,
                              ScrollBarGeometry* g) {
  g->bar = *bar;
  g->upArrow = {bar->left, bar->top, bar->right, int16_t(bar->top + w)};
  g->downArrow = {bar->left, int16_t(bar->bottom - w), bar->right, bar->bottom};
  // The frames overlap: the track starts a pixel above the up arrow's bottom.
  g->track = {bar->left, int16_t(g->upArrow.bottom - 1), bar->right, int16_t(g->downArrow.top + 1)};
  g->restingThumbTop = int16_t(g->track.top + 1);
  // A bar too short for the thumb has none, and the whole track length then counts as travel.
  g->hasThumb = g->restingThumbTop + w < g->track.bottom;
  const int16_t length = int16_t(g->track.bottom - g->track.top);
  g->travel = g->hasThumb ? int16_t(length - (w + 1)) : length;
  int16_t top = int16_t(g->restingThumbTop + ThumbOffset(g->travel, value, maximum));
  g->thumb = {int16_t(bar->left + 1), top, int16_t(bar->right - 1), int16_t(top + w)};
}

int16_t ScrollBarPart(const ScrollBarGeometry* g, Point pt) {
  if (!Inside(g->bar, pt)) return kPartNone;
  // The arrows are tested first because the track overlaps each by one pixel.
  if (Inside(g->upArrow, pt)) return kPartUpArrow;
  if (Inside(g->downArrow, pt)) return kPartDownArrow;
  if (g->hasThumb) {
    if (pt.v >= g->thumb.top && pt.v < g->thumb.bottom) return kPartThumb;
    return pt.v < g->thumb.top ? kPartPageUp : kPartPageDown;
  }
  // Without a thumb, the middle of the track divides page up from page down.
  return pt.v < (g->track.top + g->track.bottom) / 2 ? kPartPageUp : kPartPageDown;
}

// The ends are caught first, so that rounding cannot keep a drag from reaching 0 or the maximum.
// In the bar from 0 to 100 above, a top of 75 or more gives the maximum, and with a maximum of 200
// a top of 44 gives (31 * 200 + 31) / 62 = 100.
int32_t ValueForThumb(const ScrollBarGeometry* g, int16_t outlineTop, int32_t maximum) {
  const int16_t height = int16_t(g->thumb.bottom - g->thumb.top);
  if (outlineTop <= g->track.top) return 0;
  if (outlineTop + height >= g->track.bottom) return maximum;
  if (g->travel <= 0) return 0;
  return (int32_t(outlineTop - g->restingThumbTop) * maximum + g->travel / 2) / g->travel;
}

int32_t TrackPortalScrollBar(int16_t part, int16_t lineStep, const ScrollTrackInput* input) {
  const bool arrow = part == kPartUpArrow || part == kPartDownArrow;
  if (!arrow && part != kPartPageUp && part != kPartPageDown) return 0;
  const int16_t w = int16_t(P().scrollBar.right - P().scrollBar.left);
  // Worked out anew for each step, so pressing or releasing the modifier during the click takes
  // effect at once.
  auto stepNow = [&]() -> int32_t {
    int32_t step = arrow ? (input->fineModifier() ? kFineArrowStep : lineStep) : ContentHeight();
    return part == kPartUpArrow || part == kPartPageUp ? -step : step;
  };
  // Pages repeat only while the thumb has not reached the mouse.
  auto wanted = [&](Point pt) -> bool {
    // The geometry is rebuilt from the current value, since every step may have moved the thumb.
    ScrollBarGeometry g;
    ComputeScrollBarGeometry(&P().scrollBar, w, P().scrollValue, P().scrollMaximum, &g);
    return ScrollBarPart(&g, pt) == part;
  };
  int32_t steps = 1;
  ScrollPortalBy(stepNow(), 1);
  uint32_t last = input->ticks();
  const uint32_t repeat = arrow ? kArrowRepeatTicks : kPageRepeatTicks;
  Point pt;
  while (input->stillDown(&pt)) {
    if (input->idle != nullptr) input->idle();
    // The unsigned difference stays right when the tick counter wraps round. While the mouse is
    // off the part, last is not renewed, so coming back after the interval steps at once.
    if (uint32_t(input->ticks() - last) < repeat || !wanted(pt)) continue;
    last = input->ticks();
    ScrollPortalBy(stepNow(), 1);
    // Counts a step even when the portal was already at the end of its range and did not move.
    ++steps;
  }
  return steps;
}
