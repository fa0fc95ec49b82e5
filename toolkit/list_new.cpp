// Creation and disposal of a list, its geometry, visibility and scroll range.
#include <cstring>

#include "dialogs.h"
#include "geometry.h"
#include "list_control.h"
#include "list_internal.h"
#include "list_window_services.h"
#include "tb_memory.h"
#include "ticks.h"

using namespace list_detail;

namespace list_detail {

// The horizontal bar is taken off whenever it exists, the vertical one only when it lies inside
// the bounds. Row positions and hit tests both start from this rectangle.
Rect RowsArea(ListHandle list) {
  ListRecord* r = ListPtr(list);
  Rect a = r->bounds;
  if (r->scrollBarFlags & kListBarInside) a.right = int16_t(a.right - ListScrollBarWidth());
  if (r->horizontalBar) a.bottom = int16_t(a.bottom - ListScrollBarHeight());
  return a;
}

Rect RowRect(ListHandle list, int32_t row) {
  ListRecord* r = ListPtr(list);
  Rect a = RowsArea(list);
  Rect rr = a;
  // Rows outside the view are not clipped: they get a rectangle above or below the area. With the
  // area's top at 20, rows of 16 and top row 5, row 7 spans 52 to 68.
  rr.top = int16_t(a.top + (row - ListTopRow(list)) * r->rowHeight);
  rr.bottom = int16_t(rr.top + r->rowHeight);
  return rr;
}

int16_t LeadingColumnsWidth(ListHandle list) {
  int16_t w = 0;
  if (ListHasOption(list, kListCheckColumn)) w = int16_t(w + kListCheckWidth);
  if (ListHasOption(list, kListHandleColumn)) w = int16_t(w + kListHandleWidth);
  return w;
}

bool IsSelectable(ListHandle list, int32_t row) {
  ListRecord* r = ListPtr(list);
  if (row < 0 || row >= r->rowCount) return false;
  Row kept;
  // A row that cannot be read has no attribute to forbid it and counts as selectable. The header
  // attribute matters only while the list has the header option.
  if (!ReadRow(list, row, &kept)) return true;
  if (kept.attribute & kRowDisabled) return false;
  return !(ListHasOption(list, kListHeaderRows) && (kept.attribute & kRowHeader));
}

void SetScrollRangeForCount(ListHandle list) {
  ListRecord* r = ListPtr(list);
  if (!r->verticalBar) return;
  // The largest value puts the last row at the bottom of the view. With 50 rows and 8 visible it
  // is 42; if the count falls to 30 it becomes 22, and a list scrolled to 40 is pulled back to 22.
  int32_t maximum = r->rowCount > r->visibleRows ? r->rowCount - r->visibleRows : 0;
  int32_t value = ListGetScrollValue(r->verticalBar, true);
  ListSetScrollRange(r->verticalBar, true, r->visibleRows, maximum);
  ListSetScrollValue(r->verticalBar, true, value > maximum ? maximum : value);
}

int32_t RowAtPoint(ListHandle list, Point where) {
  ListRecord* r = ListPtr(list);
  Rect a = RowsArea(list);
  // The height test also guards the division below. Only the vertical position decides the row;
  // where.h is not looked at.
  if (where.v < a.top || r->rowHeight <= 0) return -1;
  int32_t row = ListTopRow(list) + (where.v - a.top) / r->rowHeight;
  if (row >= r->rowCount || !ListIsRowVisible(list, row)) return -1;
  return row;
}

}  // namespace list_detail

int32_t ListTopRow(ListHandle list) {
  if (!list) return 0;
  ListRecord* r = ListPtr(list);
  // The scroll bar's value is the only record of the top row, which is why a list has a vertical
  // bar even when none is shown.
  return r->verticalBar ? ListGetScrollValue(r->verticalBar, true) : 0;
}

// With item 0 the list takes the given bounds, otherwise the client area of the item's window. On
// success bounds receives the final rectangle, cut to whole rows. On failure nil is returned,
// bounds is unchanged and what was allocated so far is released.
ListHandle ListNew(void* parent, Rect* bounds, int16_t item, int16_t font, int16_t size,
                   uint8_t style, uint8_t scrollBarFlags, bool popupMode) {
  Handle h = NewHandleClear(sizeof(ListRecord));
  if (!h) return nullptr;
  auto* port = reinterpret_cast<WindowRecord*>(NewPtrClear(sizeof(WindowRecord)));
  Handle rowText = NewHandle(0);
  if (!port || !rowText) {
    if (port) DisposePtr(reinterpret_cast<Ptr>(port));
    if (rowText) DisposeHandle(rowText);
    DisposeHandle(h);
    return nullptr;
  }
  void* window = ListItemWindow(parent, item);
  Rect b = item ? ListWindowClientRect(window) : *bounds;
  port->kind = kWindowKindList;
  port->window = window;
  if (!ListOpenWindowPort(port, window)) {
    DisposePtr(reinterpret_cast<Ptr>(port));
    DisposeHandle(rowText);
    DisposeHandle(h);
    return nullptr;
  }
  if (!popupMode) {
    RectInset(&b, 2, 2);
    if (scrollBarFlags & kListHorizontalBar) b.bottom = int16_t(b.bottom + 1);
    b.right = int16_t(b.right + 1);
  }
  void* vertical = ListNewScrollBar(window, true);
  if (!vertical) {
    ListCloseWindowPort(port);
    DisposePtr(reinterpret_cast<Ptr>(port));
    DisposeHandle(rowText);
    DisposeHandle(h);
    return nullptr;
  }

  // The record's pointer is taken only now, after the allocations above, which could have moved
  // the block.
  ListRecord* r = ListPtr(h);
  r->lastKeyTime = ToolkitTicks();
  if (popupMode) ListSetAdd(r->options, kListValueListSource);
  ListSetAdd(r->clickOptions, 0);
  ListSetAdd(r->checkClickOptions, 0);
  ListSetAdd(r->checkClickOptions, 2);
  ListSetAdd(r->handleClickOptions, 0);
  ListSetAdd(r->handleClickOptions, 1);
  r->drawingOn = 1;
  r->scrollBarFlags = scrollBarFlags;
  r->parent = parent;
  r->port = port;
  r->item = item;
  // Only a list without an item is attached to the window; ListDispose detaches it under the same
  // condition.
  if (!item) ListAttachWindow(window, h);
  r->focusRow = 0;
  // In these row fields -1 stands for none, as row 0 is a real row.
  r->frameRow = -1;
  r->selectedRow = -1;
  r->doubleClickItem = -1;
  r->verticalBar = vertical;
  r->rowText = rowText;
  r->checkBitmap = 540;
  r->checkStates = 2;

  // Font and size both -1 choose the defaults and a fixed row height; otherwise the height is
  // measured from the font.
  if (font == -1 && size == -1) {
    r->font = ListDefaultFont;
    r->size = ListDefaultSize;
    r->style = 0;
    r->rowHeight = ListLargeImages() ? 80 : 64;
  } else {
    r->font = font;
    r->size = size;
    r->style = style;
    ML_TextFont(&port->port, font);
    ML_TextSize(&port->port, size);
    ML_TextFace(&port->port, style);
    int16_t ascent = 0, descent = 0;
    ML_GetFontMetrics(&port->port, &ascent, &descent);
    int16_t height = int16_t(ascent + descent);
    // An odd height is rounded up to an even one, 15 to 16. The test below keeps the height above
    // zero, because the layout divides by it.
    r->rowHeight = int16_t(height + (height & 1));
    if (r->rowHeight <= 0) r->rowHeight = 2;
  }
  RGBColor background = ListSystemColour(kListColourWindow);
  ML_RGBBackColor(&port->port, &background);

  int16_t barHeight = 0;
  if (scrollBarFlags & kListHorizontalBar) {
    r->horizontalBar = ListNewScrollBar(window, false);
    // If the horizontal bar cannot be made the list goes on without it, and barHeight stays 0 so
    // no space is kept for it.
    if (r->horizontalBar) {
      barHeight = ListScrollBarHeight();
      int32_t page = b.right - b.left;
      if (scrollBarFlags & kListBarInside) page -= ListScrollBarWidth();
      ListSetScrollRange(r->horizontalBar, false, page, 2000);
      ListSetScrollValue(r->horizontalBar, false, 0);
      b.bottom = int16_t(b.bottom - barHeight);
    }
  }
  int32_t height = b.bottom - b.top;
  if (height < 0) height = 0;
  // Only whole rows fit: a height of 100 with rows of 16 gives 6 rows or 96, and a bar of 15 below
  // them makes 111. The bar's height was taken off b.bottom earlier and is added back here.
  b.bottom = int16_t(b.top + height / r->rowHeight * r->rowHeight + barHeight);
  r->bounds = b;
  if (item) {
    Rect w = b;
    // Undoes the inset made above, so the window keeps its margin around the bounds.
    if (!popupMode) RectInset(&w, -2, -2);
    ListSizeWindow(window, int16_t(w.right - w.left), int16_t(w.bottom - w.top));
  }
  r->visibleRows = int16_t((b.bottom - b.top - barHeight) / r->rowHeight);
  Rect bar;
  if (scrollBarFlags & kListBarInside) {
    bar.left = int16_t(b.right - ListScrollBarWidth());
    bar.top = int16_t(b.top - 1);
  } else {
    // A vertical bar that does not lie inside is placed far to the right, out of view, but goes on
    // holding the scroll position.
    bar.left = 10000;
    bar.top = b.top;
  }
  bar.right = int16_t(bar.left + ListScrollBarWidth());
  bar.bottom = int16_t(b.top - 1 + (b.bottom - b.top) + 2 - barHeight);
  ListMoveWindow(vertical, &bar);
  if (r->horizontalBar) {
    Rect hb{b.left, int16_t(b.bottom - barHeight), b.right, b.bottom};
    if (scrollBarFlags & kListBarInside) hb.right = int16_t(hb.right - ListScrollBarWidth());
    ListMoveWindow(r->horizontalBar, &hb);
  }
  SetScrollRangeForCount(h);
  *bounds = b;
  return h;
}

void ListDispose(ListHandle* list) {
  if (!list || !*list) return;
  ListRecord* r = ListPtr(*list);
  if (r->columnSpec) DisposeHandle(r->columnSpec);
  // The source's own dispose frees its file numbers and its handle and sets the field to nil. The
  // pointer is therefore fetched again, and the next test disposes of the handle only if that did
  // not happen.
  if (r->rowSource && StoredRows) StoredRows->dispose(*list);
  r = ListPtr(*list);
  if (r->rowSource) DisposeHandle(r->rowSource);
  if (r->rowText) DisposeHandle(r->rowText);
  if (r->verticalBar) ListDisposeScrollBar(r->verticalBar, true);
  if (r->horizontalBar) ListDisposeScrollBar(r->horizontalBar, false);
  if (r->port) {
    // The window is detached and the port closed while the port block still exists, since both
    // need it.
    if (!r->item) ListDetachWindow(r->port->window);
    ListCloseWindowPort(r->port);
    DisposePtr(reinterpret_cast<Ptr>(r->port));
  }
  // Cleared so that ListKey, which works on CurrentList, does not reach a disposed list.
  if (CurrentList == *list) CurrentList = nullptr;
  DisposeHandle(*list);
  *list = nullptr;
}

void ListSetVisible(ListHandle list, bool on) {
  if (!list) return;
  ListRecord* r = ListPtr(list);
  r->drawingOn = on ? 1 : 0;
  // A list without an item has no dialog item to show or hide; only its drawing flag changes.
  if (!r->item) return;
  if (on)
    ShowDItem(static_cast<DialogPtr>(r->parent), r->item);
  else
    HideDItem(static_cast<DialogPtr>(r->parent), r->item);
}

// Column 1 is the handle and 2 the check box, but on screen the check box comes first, so the
// handle is shifted right when both are present. The result is false, with rect untouched, for
// other numbers and for a column the list lacks.
bool ListGetColumnRect(ListHandle list, int16_t column, Rect* rect) {
  if (!list) return false;
  ListRecord* r = ListPtr(list);
  Rect a = RowsArea(list);
  // The column runs down to the bottom of the bounds, past the rows area when there is a
  // horizontal bar.
  a.bottom = r->bounds.bottom;
  bool check = ListHasOption(list, kListCheckColumn);
  if (column == 2 && check) {
    a.right = int16_t(a.left + kListCheckWidth);
  } else if (column == 1 && ListHasOption(list, kListHandleColumn)) {
    if (check) a.left = int16_t(a.left + kListCheckWidth);
    a.right = int16_t(a.left + kListHandleWidth);
  } else {
    return false;
  }
  *rect = a;
  return true;
}

// Gives -1 when the list is nil or has neither column, 0 when the point is outside the columns it
// has, and otherwise the number for the column hit.
int16_t ListPointerCursor(ListHandle list, Point where) {
  if (!list) return -1;
  Rect handle{}, check{};
  bool hasHandle = ListGetColumnRect(list, 1, &handle);
  bool hasCheck = ListGetColumnRect(list, 2, &check);
  if (!hasHandle && !hasCheck) return -1;
  auto inside = [&](const Rect& r) {
    // Left and top edges belong to the column, right and bottom do not, so a point on the border
    // of two columns hits only one.
    return where.h >= r.left && where.h < r.right && where.v >= r.top && where.v < r.bottom;
  };
  if (hasHandle && inside(handle)) return 1800;
  if (hasCheck && inside(check)) return 2000;
  return 0;
}

void ListRowStyleBold(ListHandle list, int32_t) {
  // The style is set on the port for the drawing that follows, replacing the previous style; the
  // row number is not used.
  if (list) ML_TextFace(&ListPtr(list)->port->port, 1);
}
void ListRowStyleItalic(ListHandle list, int32_t) {
  if (list) ML_TextFace(&ListPtr(list)->port->port, 2);
}
