// Clicks in a list: selection, check cycling and check drags, and handle drags that move
// a row (or, with option 6, exchange two) through the held-row bookkeeping; also the
// dialog manager's keyboard move, which takes the same steps.
#include "list_control.h"
#include "list_internal.h"
#include "list_window_services.h"
#include "ticks.h"

using namespace list_detail;

namespace {

// The row being moved: its content as it started, and the content the next step puts
// back (with option 6, the row the dragged one stands on).
struct Move {
  bool active = false;
  int32_t startRow = -1;
  int32_t row = -1;
  Row dragged, held;
};
// One move at a time is shared by all lists and does not record which list it belongs to, so the
// same list must be passed from BeginMove through EndMove.
Move gMove;

// Sets focusRow to -1, which ListHiliteRow leaves alone while it draws drag frames, so no focus
// frame mixes with them until EndMove puts the focus on the final row.
void BeginMove(ListHandle list, int32_t row) {
  gMove.active = true;
  gMove.startRow = gMove.row = row;
  ReadRow(list, row, &gMove.dragged);
  // The held row starts as the dragged row itself, so the first exchange step writes the start row
  // back unchanged.
  gMove.held = gMove.dragged;
  ListPtr(list)->focusRow = -1;
}

// A row marked kRowNoMove, a row that cannot be read and a row outside the list all block the
// move.
bool CanMoveTo(ListHandle list, int32_t next) {
  Row r;
  return next >= 0 && next < ListPtr(list)->rowCount && ReadRow(list, next, &r) &&
         !(r.attribute & kRowNoMove);
}

// One step of the moved row from gMove.row to next (a neighbour).
void StepMove(ListHandle list, int32_t next) {
  int32_t at = gMove.row;
  // With rows A B C and A dragged down twice, the rows read A A C after the first step and A B A
  // after the second, with C held. Each step first restores the row being left, so only the start
  // row is still wrong.
  if (ListHasOption(list, kListDragExchanges)) {
    Row nextRow;
    ReadRow(list, next, &nextRow);
    WriteRow(list, at, gMove.held);
    gMove.held = nextRow;
    WriteRow(list, next, gMove.dragged);
  } else {
    // Without the exchange option the neighbours simply swap, so the rows passed over shift by
    // one: A B C becomes B A C, then B C A.
    Row a, b;
    ReadRow(list, at, &a);
    ReadRow(list, next, &b);
    WriteRow(list, at, b);
    WriteRow(list, next, a);
    ListPtr(list)->changed = 1;
  }
  gMove.row = next;
}

void EndMove(ListHandle list) {
  if (!gMove.active) return;
  gMove.active = false;
  ListRecord* r = ListPtr(list);
  // The start row still shows the dragged content, so the held row goes there: A B A becomes C B
  // A. A drag that returns to its start has already restored everything and does not mark the list
  // changed.
  if (ListHasOption(list, kListDragExchanges) && gMove.row != gMove.startRow) {
    WriteRow(list, gMove.startRow, gMove.held);
    ListPtr(list)->changed = 1;
    ListDrawRow(list, gMove.startRow);
  }
  // The record lives in a relocatable block, so the pointer is fetched again after calls that
  // write or draw.
  r = ListPtr(list);
  r->focusRow = gMove.row;
  ListDrawRow(list, gMove.row);
}

// Tests only the right edge and not whether the list has a check column, so callers test
// kListCheckColumn as well.
bool InCheckColumn(ListHandle list, Point where) {
  return where.h < RowsArea(list).left + kListCheckWidth;
}

// Settles what was hit and applies it to the first row, then follows the pointer until the button
// is released, repeating the same action on each row it enters.
void TrackClick(ListHandle list, Point where, uint32_t time) {
  ListRecord* r = ListPtr(list);
  r->lastKeyTime = time;
  int32_t row = RowAtPoint(list, where);
  int32_t old = r->selectedRow;
  // The old selection goes even when the click lands below the last row; the field is cleared
  // before drawing so that the row comes out without its highlight.
  if (old >= 0 && row != old) {
    r->selectedRow = -1;
    ListDrawRow(list, old);
  }
  r = ListPtr(list);
  if (row < 0) {
    ListClickPart = kListHitNothing;
    DrawFocusFrame(list);
    return;
  }
  Rect area = RowsArea(list);
  Row kept;
  bool isKept = ReadRow(list, row, &kept);
  int16_t checkRight = int16_t(area.left + (ListHasOption(list, kListCheckColumn) ? kListCheckWidth : 0));
  // Element 2 of clickOptions makes the whole row act as the check box, not just its 14 pixels.
  bool checkHit = ListHasOption(list, kListCheckColumn) && isKept && !(kept.attribute & kRowNoCheck) &&
                  (InCheckColumn(list, where) || ListSetHas(r->clickOptions, 2));
  // On the box itself the click changes the state only when the list lets it.
  if (checkHit && InCheckColumn(list, where) && !ListSetHas(r->checkClickOptions, 2)) checkHit = false;
  // The handle starts right of the check column, so with both columns it covers offsets 14 to 25;
  // element 1 of clickOptions extends it over the rest of the row.
  bool inHandleArea = where.h >= checkRight &&
                      (where.h < checkRight + kListHandleWidth || ListSetHas(r->clickOptions, 1));
  bool handleHit = !checkHit && ListHasOption(list, kListHandleColumn) && isKept &&
                   !(kept.attribute & kRowNoMove) && inHandleArea;
  int16_t checkState = 0;
  if (checkHit) {
    // Steps to the next state and wraps: with 3 states, state 2 gives (2 + 1) % 3 = 0. A count of
    // 0 or less is taken as 2 states.
    checkState = int16_t(((kept.attribute & kRowCheckMask) + 1) % (r->checkStates > 0 ? r->checkStates : 2));
    ListSetRowFlag(list, row, kRowFlagCheck, checkState);
    ListPtr(list)->changed = 1;
  }
  r = ListPtr(list);
  // Handle and check clicks select the row only when element 0 of their own option set is on as
  // well.
  bool select = ListSetHas(r->clickOptions, 0) && !(handleHit && !ListSetHas(r->handleClickOptions, 0)) &&
                !(checkHit && !ListSetHas(r->checkClickOptions, 0)) && IsSelectable(list, row);
  ListClickPart = handleHit ? kListHitHandle : checkHit ? kListHitCheck : kListHitRow;
  // Must come before ListHiliteRow, which would otherwise set focusRow to this row.
  if (handleHit) BeginMove(list, row);
  if (select) ListPtr(list)->selectedRow = row;
  CurrentList = list;
  ListHiliteRow(row, handleHit, true);

  int32_t tracking = row;
  bool outside = false;
  void* window = ListPtr(list)->port->window;
  while (ListStillDown()) {
    r = ListPtr(list);
    Point m = ListMouseInWindow(window);
    area = RowsArea(list);
    // In a plain selection drag, leaving the list sideways drops the highlight and coming back
    // restores it. The row is redrawn only on a crossing, not on each pass.
    if (!handleHit && !checkHit && select) {
      bool out = m.h < area.left || m.h >= area.right;
      if (out != outside) {
        outside = out;
        r->selectedRow = out ? -1 : tracking;
        ListDrawRow(list, tracking);
      }
      if (out) continue;
    }
    // Each pass moves at most one row, so a fast drag still visits the rows between, and StepMove
    // gets the neighbour it needs. With top 5 and 10 visible rows, lastInView is 14.
    int32_t top = ListTopRow(list);
    int32_t lastInView = top + r->visibleRows - 1;
    int32_t next = tracking;
    bool scroll = false;
    Rect rr = RowRect(list, tracking);
    if (m.v < area.top && tracking == top && tracking != 0) {
      next = tracking - 1;
      scroll = true;
    } else if (m.v >= area.bottom && tracking == lastInView && tracking + 1 < r->rowCount) {
      next = tracking + 1;
      scroll = true;
    } else if (m.v >= rr.bottom) {
      next = tracking + 1;
    } else if (m.v < rr.top) {
      next = tracking - 1;
    }
    if (next == tracking || next < 0 || next >= r->rowCount) continue;
    if (handleHit && !CanMoveTo(list, next)) continue;
    if (checkHit) {
      // Rows dragged over take the state given to the first row instead of cycling their own.
      ListSetRowFlag(list, next, kRowFlagCheck, checkState);
    } else if (handleHit) {
      StepMove(list, next);
    }
    if (scroll) ListScroll(list, next < tracking ? -1 : 1);
    r = ListPtr(list);
    int32_t previous = tracking;
    tracking = next;
    // The selection moves before the previous row is redrawn; otherwise that row would keep its
    // highlight.
    if (select) r->selectedRow = tracking;
    ListDrawRow(list, previous);
    CurrentList = list;
    ListHiliteRow(tracking, handleHit, true);
  }
  if (handleHit) {
    EndMove(list);
    DrawFocusFrame(list);
  }
  r = ListPtr(list);
  // The loop does not test whether rows can be selected, so a drag released on one that cannot be
  // ends with no selection.
  if (r->selectedRow >= 0 && !IsSelectable(list, r->selectedRow)) {
    int32_t s = r->selectedRow;
    r->selectedRow = -1;
    ListDrawRow(list, s);
  }
}

}  // namespace

// The result is meaningful only for the double-click test; a real click returns false and leaves
// its outcome in ListClickPart and the selection.
bool ListClick(ListHandle list, Point where, bool doubleClickTest) {
  ListClickPart = kListHitNothing;
  if (!list) return false;
  CurrentList = list;
  ListRecord* r = ListPtr(list);
  Rect area = RowsArea(list);
  bool inBounds = where.h >= r->bounds.left && where.h < r->bounds.right && where.v >= r->bounds.top &&
                  where.v < r->bounds.bottom;
  bool onVerticalBar = (r->scrollBarFlags & kListBarInside) && where.h >= area.right;
  bool onHorizontalBar = r->horizontalBar && where.v >= area.bottom;
  if (inBounds && (onVerticalBar || onHorizontalBar)) {
    ListClickPart = kListHitScrollBar;
    return false;
  }
  // A list without click options ignores clicks and fails the double-click test too.
  if (ListSetEmpty(r->clickOptions)) return false;
  if (doubleClickTest) {
    if (where.h == 32767 && where.v == 32767) {
      if (r->selectedRow < 0) return false;
      Rect rr = RowRect(list, r->selectedRow);
      where = Point{int16_t(rr.right - 2), int16_t(rr.top + 2)};
    }
    int32_t row = RowAtPoint(list, where);
    if (row < 0 || row != r->selectedRow) return false;
    Row kept;
    if (ReadRow(list, row, &kept)) {
      if (ListHasOption(list, kListCheckColumn) && !(kept.attribute & kRowNoCheck) &&
          InCheckColumn(list, where))
        return false;
      if (ListHasOption(list, kListHeaderRows) && (kept.attribute & kRowHeader)) return false;
    }
    return true;
  }
  TrackClick(list, where, ToolkitTicks());
  return false;
}

// The first step also begins the move. A refused step returns false but leaves a running move
// active, so ListEndMove is still needed to finish it.
bool ListMoveStep(ListHandle list, int32_t step) {
  if (!list || !KeepsRows(list) || !ListHasOption(list, kListHandleColumn)) return false;
  CurrentList = list;
  ListRecord* r = ListPtr(list);
  if (!gMove.active) {
    if (r->selectedRow < 0 || r->rowCount < 2 || !CanMoveTo(list, r->selectedRow)) return false;
    BeginMove(list, r->selectedRow);
  }
  int32_t next = gMove.row + step;
  if (!CanMoveTo(list, next)) return false;
  int32_t previous = gMove.row;
  StepMove(list, next);
  r = ListPtr(list);
  r->selectedRow = next;
  // The move goes one row at a time, so scrolling by the same step brings the row back into view.
  if (!ListIsRowVisible(list, next)) ListScroll(list, step);
  ListDrawRow(list, previous);
  CurrentList = list;
  ListHiliteRow(next, true, true);
  return true;
}

void ListEndMove(ListHandle list) {
  if (!list || !gMove.active) return;
  CurrentList = list;
  bool moved = gMove.row != gMove.startRow;
  EndMove(list);
  DrawFocusFrame(list);
  // Reports a completed keyboard move as a handle drag, but only when the row ended somewhere
  // else.
  if (moved) ListClickPart = kListHitHandle;
}
