// Drawing of the list control: rows, cells, check and handle columns, the highlight,
// the focus frame, the frame of the item, and scrolling.
#include <cstring>

#include "bitmaps.h"
#include "geometry.h"
#include "list_control.h"
#include "list_internal.h"
#include "list_window_services.h"
#include "port_stack.h"
#include "tb_memory.h"

using namespace list_detail;

namespace {

constexpr int16_t kHandleBitmap = 511, kNoMoveHandleBitmap = 510;

// Where the system has no gray-text colour (it answers black) the text is dimmed instead:
// the port has no dimming text mode, so gray text takes the colour halfway between the
// text and the window behind it.
RGBColor DimmedTextColour(const RGBColor& text, const RGBColor& window) {
  // The sums are made in 32 bits because two 16-bit components can overflow: 0 and 65535 give
  // 32767.
  return RGBColor{uint16_t((uint32_t(text.red) + window.red) / 2),
                  uint16_t((uint32_t(text.green) + window.green) / 2),
                  uint16_t((uint32_t(text.blue) + window.blue) / 2)};
}

GrafPtr PortOf(ListHandle list) { return &ListPtr(list)->port->port; }

// When the whole row acts as the handle, none is drawn, unless handles are marked row by row.
bool HandleColumnShown(ListHandle list) {
  ListRecord* r = ListPtr(list);
  if (!ListHasOption(list, kListHandleColumn)) return false;
  return !ListSetHas(r->clickOptions, 1) || ListHasOption(list, kListHandlePerRow);
}

// Cuts a text to the width less 5 pixels, ending it with "...".
void CutToWidth(GrafPtr port, Str255 text, int16_t width) {
  int16_t room = int16_t(width - 5);
  if (HTBStringWidth(port, text + 1, text[0]) <= room) return;
  static const unsigned char dots[] = "...";
  int16_t dotsWidth = HTBStringWidth(port, dots, 3);
  while (text[0] > 0 && HTBStringWidth(port, text + 1, text[0]) + dotsWidth > room) --text[0];
  std::memcpy(text + 1 + text[0], dots, 3);
  text[0] = uint8_t(text[0] + 3);
}

// Walks two packed strings in step: the column spec, whose entries hold a size, a kind and their
// data, and the row's cells, which are length-prefixed texts or 4-byte icon cells marked by 255.
// Columns without a cell get empty text or the icon named in the spec.
void DrawCells(ListHandle list, GrafPtr port, const Rect& textRect, ConstStr255Param cells,
               int16_t baseline) {
  ListRecord* r = ListPtr(list);
  if (!r->columnSpec) return;
  const uint8_t* spec = reinterpret_cast<const uint8_t*>(*r->columnSpec);
  int specEnd = 1 + spec[0];
  int at = 1;
  int cell = 1;
  int cellsEnd = 1 + cells[0];
  while (at < specEnd) {
    int size = spec[at];
    // An entry that is empty or runs past the end of the spec ends the walk, since the next entry
    // could not be found.
    if (at + 1 + size > specEnd || size < 1) break;
    uint8_t kind = spec[at + 1];
    bool haveCell = cell < cellsEnd;
    if (kind == 0 && size >= 5) {
      uint16_t left = Get16(spec + at + 2), width = Get16(spec + at + 4);
      Str255 t{};
      // A text column that meets an icon cell draws nothing but still skips its 4 bytes, so later
      // columns stay matched to their cells.
      if (haveCell && cells[cell] != 255) {
        int n = cells[cell];
        // A cell claiming more than is left is cut: with cellsEnd 11 and a cell of length 5 at 8,
        // only 2 bytes are copied.
        if (cell + 1 + n > cellsEnd) n = cellsEnd - cell - 1;
        t[0] = uint8_t(n);
        std::memcpy(t + 1, cells + cell + 1, size_t(n));
        cell += 1 + cells[cell];
      } else if (haveCell) {
        cell += 4;
      }
      CutToWidth(port, t, int16_t(width));
      // The top bit of left marks right alignment and the other 15 bits are the offset. 0x8064
      // with width 80 and a text 30 pixels wide starts at 100 + 80 - 30 = 150.
      int16_t h = int16_t(textRect.left + (left & 0x7FFF));
      if (left & 0x8000) h = int16_t(h + width - HTBStringWidth(port, t + 1, t[0]));
      HTBDrawStringPtr(port, t + 1, t[0], h, baseline, int16_t(width), kJustLeft);
    } else if (kind == 255 && size >= 6) {
      int16_t bitmap = int16_t(Get16(spec + at + 2));
      uint8_t image = spec[at + 4];
      uint16_t position = Get16(spec + at + 5);
      // An icon cell overrides the column's own bitmap; a text cell here is skipped and the
      // column's bitmap is drawn.
      if (haveCell && cells[cell] == 255 && cell + 4 <= cellsEnd) {
        bitmap = int16_t(Get16(cells + cell + 1));
        image = cells[cell + 3];
        cell += 4;
      } else if (haveCell) {
        cell += 1 + cells[cell];
      }
      Point p{int16_t(textRect.left + position),
              int16_t(textRect.top + (textRect.bottom - textRect.top - 16) / 2)};
      DrawResourceBitmap(image, bitmap, p, kBitmapCopy, false);
    }
    // Entries of other kinds are passed over by their size and use up no cell.
    at += 1 + size;
  }
}

}  // namespace

namespace list_detail {

// Starts from the row's kept text, then lets a bound source replace it; stored rows are asked only
// if the bound source did not answer. The result is an empty string when nothing supplies a text.
void DisplayText(ListHandle list, int32_t row, Str255 text) {
  text[0] = 0;
  Row kept;
  if (ReadRow(list, row, &kept)) std::memcpy(text, kept.text, size_t(kept.text[0]) + 1);
  if (ListPtr(list)->rowSource && BoundRows && BoundRows->text(list, row, text)) return;
  if (ListHasOption(list, kListStoredSource) && ListPtr(list)->rowSource && StoredRows)
    StoredRows->text(list, row, text);
}

// Call this after drawing rows or changing the focus. frameRow must match the screen exactly: a
// wrong value would make the inversion draw a stray frame instead of removing the old one.
void DrawFocusFrame(ListHandle list) {
  ListRecord* r = ListPtr(list);
  if (!r->drawingOn) return;
  GrafPtr port = PortOf(list);
  Pattern gray;
  ML_GetIndexedPattern(7, gray);
  // Used both to draw and to remove, since inverting the same pixels twice restores them.
  auto frame = [&](int32_t row) {
    Rect rr = RowRect(list, row);
    Rect area = RowsArea(list);
    ML_ClipRect(port, &area);
    ML_PenNormal(port);
    ML_PenPat(port, gray);
    ML_PenMode(port, kPatXor);
    ML_FrameRect(port, &rr);
    ML_PenNormal(port);
  };
  // The frame is drawn by inverting: take the old one off where it still is.
  if (r->frameRow >= 0 && ListIsRowVisible(list, r->frameRow)) frame(r->frameRow);
  r->frameRow = -1;
  // The old frame is already gone here, so a list that loses the keyboard focus ends up without
  // one.
  if (ListSetEmpty(r->clickOptions) || !ListWindowHasFocus(r->port->window)) return;
  if (r->focusRow >= 0 && r->focusRow < r->rowCount && ListIsRowVisible(list, r->focusRow)) {
    frame(r->focusRow);
    r->frameRow = r->focusRow;
  }
}

}  // namespace list_detail

// Does not check the row against rowCount, so an empty line below the last row counts as visible.
// With top 3 and 5 visible rows, rows 3 to 7 pass.
bool ListIsRowVisible(ListHandle list, int32_t row) {
  if (!list) return false;
  ListRecord* r = ListPtr(list);
  if (!ListWindowVisible(r->parent)) return false;
  int32_t top = ListTopRow(list);
  return row >= top && row <= top + r->visibleRows - 1;
}

// Draws for CurrentList, which callers set first. Mode 0 draws whole rows, mode 1 only the leading
// columns, and mode 2 only the text part. The focus frame is left to the caller, who follows with
// DrawFocusFrame.
void ListDrawRows(int32_t firstRow, int32_t lastRow, int16_t mode) {
  ListHandle list = CurrentList;
  if (!list) return;
  ListRecord* r = ListPtr(list);
  if (!ListWindowVisible(r->parent)) return;
  PushPort();
  GrafPtr port = PortOf(list);
  SetCurrentPort(port);
  RGBColor savedFore = port->foreColor;
  int16_t savedFace = port->txFace;
  RGBColor text = ListSystemColour(kListColourWindowText);
  RGBColor grayText = ListSystemColour(kListColourGrayText);
  if (grayText.red == 0 && grayText.green == 0 && grayText.blue == 0)
    grayText = DimmedTextColour(text, ListSystemColour(kListColourWindow));
  int16_t ascent = 0, descent = 0;
  // Mode 1 stops before any text, so it needs neither the font nor its metrics.
  if (mode != 1) {
    ML_TextFont(port, r->font);
    ML_TextSize(port, r->size);
    ML_TextFace(port, r->style);
    ML_GetFontMetrics(port, &ascent, &descent);
  }
  Rect area = RowsArea(list);
  int16_t leading = LeadingColumnsWidth(list);
  bool handleShown = HandleColumnShown(list);
  bool allGray = !ListWindowEnabled(r->port->window);  // a disabled item
  for (int32_t row = firstRow; row <= lastRow; ++row) {
    r = ListPtr(list);
    Rect rr = RowRect(list, row);
    // Rows partly outside the rows area are cut to it, and those wholly outside are skipped.
    if (rr.top < area.top) rr.top = area.top;
    if (rr.bottom > area.bottom) rr.bottom = area.bottom;
    if (rr.bottom <= rr.top) continue;
    if (row == r->frameRow) r->frameRow = -1;  // erased or drawn over below
    Rect clip = rr;
    if (mode == 1) clip.right = int16_t(clip.left + leading);
    ML_ClipRect(port, &clip);
    if (mode != 2) ML_EraseRect(port, &clip);
    if (ListHasOption(list, kListColumnLine) && mode != 2) {
      int16_t x = int16_t(rr.left + (handleShown ? kListHandleWidth : kListCheckWidth));
      ML_MoveTo(port, x, rr.top);
      ML_LineTo(port, x, int16_t(rr.bottom - 1));
    }
    // Lines below the last row get only the erasing and the column line, which clears what deleted
    // or scrolled rows left there.
    if (row >= r->rowCount) continue;
    Row kept;
    bool isKept = ReadRow(list, row, &kept);
    bool gray = allGray || (isKept && ListHasOption(list, kListHeaderRows) && (kept.attribute & kRowHeader));
    bool highlighted = row == r->selectedRow && IsSelectable(list, row);
    // The callback receives only the row and finds its list through CurrentList, which is restored
    // in case the callback worked on another list. The text face it sets is undone at the end of
    // the row.
    if (isKept && (kept.attribute & kRowStyled) && r->rowStyle) {
      ListHandle saved = CurrentList;
      r->rowStyle(row);
      CurrentList = saved;
    }
    int16_t x = rr.left;
    if (ListHasOption(list, kListCheckColumn)) {
      if (mode != 2 && isKept) {
        Point p{int16_t(x - 1), int16_t(rr.top + (rr.bottom - rr.top - 16) / 2)};
        DrawResourceBitmap(int16_t(kept.attribute & kRowCheckMask), r->checkBitmap, p, kBitmapCopy,
                           false);
      }
      // The position advances even when the box is not drawn, so the text starts at the same place
      // in each mode.
      x = int16_t(x + kListCheckWidth);
    }
    if (ListHasOption(list, kListHandleColumn)) {
      if (mode != 2 && handleShown && isKept) {
        // A kRowNoMove row gets its own bitmap only with kListHandlePerRow; otherwise it shows the
        // ordinary handle.
        bool noMove = ListHasOption(list, kListHandlePerRow) && (kept.attribute & kRowNoMove);
        Point p{int16_t(x - 2), int16_t(rr.top + (rr.bottom - rr.top - 16) / 2)};
        DrawResourceBitmap(0, noMove ? kNoMoveHandleBitmap : kHandleBitmap, p, kBitmapCopy, false);
      }
      // The handle's 12 pixels are reserved even when no handle is shown.
      x = int16_t(x + kListHandleWidth);
    }
    if (mode == 1) continue;
    Rect textRect{x, rr.top, rr.right, rr.bottom};
    ML_ClipRect(port, &textRect);
    if (mode == 2) ML_EraseRect(port, &textRect);
    // A drawing callback replaces the text, offset and cell handling below, but the highlight is
    // still inverted over its result.
    if (r->drawRow) {
      ListHandle saved = CurrentList;
      r->drawRow(row, &textRect, highlighted);
      CurrentList = saved;
    } else {
      if (r->horizontalBar) {
        if (highlighted) ML_EraseRect(port, &textRect);
        // Only the drawing position shifts, while the clip stays as set above, so scrolled text
        // cannot run over the check and handle columns. A scroll value of 30 moves left from 26 to
        // -4.
        textRect.left = int16_t(textRect.left - ListGetScrollValue(r->horizontalBar, false));
      }
      if (r->horizontalOffset) {
        ListHandle saved = CurrentList;
        // The callback answers in steps of 10 pixels, so 2 indents the row by 20.
        textRect.left = int16_t(textRect.left + 10 * r->horizontalOffset(row));
        CurrentList = saved;
      }
      r = ListPtr(list);
      ML_RGBForeColor(port, gray ? &grayText : &text);
      Str255 shown;
      DisplayText(list, row, shown);
      // Leaves the descent and one more pixel below the baseline: bottom 40 and descent 3 give 36.
      int16_t baseline = int16_t(rr.bottom - (descent + 1));
      // In a value list with separators, a row whose text is a single hyphen becomes a line across
      // the middle of the row.
      if (ListHasOption(list, kListValueListSource) && ListHasOption(list, kListSeparatorRows) &&
          ListHasOption(list, kListHeaderRows) && shown[0] == 1 && shown[1] == '-') {
        int16_t middle = int16_t((rr.top + rr.bottom) / 2);
        ML_MoveTo(port, textRect.left, middle);
        ML_LineTo(port, rr.right, middle);
      } else if (ListHasOption(list, kListCells)) {
        DrawCells(list, port, textRect, shown, baseline);
      } else {
        HTBDrawStringPtr(port, shown + 1, shown[0], int16_t(textRect.left + 4), baseline,
                         int16_t(rr.right - textRect.left - 4), kJustLeft);
      }
      ML_RGBForeColor(port, &savedFore);
    }
    // Inverting comes last, over freshly erased and drawn content; a second inversion without the
    // erase would cancel the first. It starts at x, so the check and handle columns keep their
    // normal look.
    if (highlighted) {
      Rect hi{x, rr.top, rr.right, rr.bottom};
      ML_ClipRect(port, &hi);
      ML_InvertRect(port, &hi);
    }
    ML_TextFace(port, r->style);
  }
  ML_RGBForeColor(port, &savedFore);
  ML_TextFace(port, savedFace);
  // Opens the clip again, or later drawing in this port would be confined to the last row.
  Rect whole = port->portRect;
  ML_ClipRect(port, &whole);
  PopPort();
}

void ListDraw(ListHandle list) {
  if (!list) return;
  CurrentList = list;
  ListRecord* r = ListPtr(list);
  if (!r->drawingOn) return;
  int32_t top = ListTopRow(list);
  r->frameRow = -1;  // a full redraw paints over any frame
  // For lists their owner paints, only the leading columns are drawn here.
  ListDrawRows(top, top + r->visibleRows - 1, ListHasOption(list, kListOwnerPaints) ? 1 : 0);
  DrawFocusFrame(list);
  if (!ListHasOption(list, kListOwnerPaints))
    ListDrawItemFrame(ListPtr(list), ListHasOption(list, kListValueListSource));
}

// Sets CurrentList for ListDrawRows and does nothing for rows out of view. Drawing the row may
// wipe the focus frame, so it is put back afterwards.
void ListDrawRow(ListHandle list, int32_t row) {
  if (!list) return;
  CurrentList = list;
  ListRecord* r = ListPtr(list);
  if (!r->drawingOn || !ListIsRowVisible(list, row)) return;
  ListDrawRows(row, row, 0);
  DrawFocusFrame(list);
}

void ListHiliteRow(int32_t row, bool dragFrame, bool /*redraw*/) {
  ListHandle list = CurrentList;
  if (!list) return;
  ListRecord* r = ListPtr(list);
  if (r->drawingOn && ListIsRowVisible(list, row)) {
    ListDrawRows(row, row, 0);
    // This frame is painted, not inverted, and is not recorded in frameRow; it disappears when the
    // row is next drawn.
    if (dragFrame) {
      PushPort();
      GrafPtr port = PortOf(list);
      SetCurrentPort(port);
      Pattern gray;
      ML_GetIndexedPattern(7, gray);
      Rect rr = RowRect(list, row);
      Rect area = RowsArea(list);
      ML_ClipRect(port, &area);
      ML_PenSize(port, 2, 2);
      ML_PenPat(port, gray);
      ML_FrameRect(port, &rr);
      ML_PenNormal(port);
      PopPort();
    }
  }
  r = ListPtr(list);
  // A focusRow of -1 during a drag means a move is under way and must stay; in other cases the
  // focus follows the row.
  if (r->focusRow != -1 || !dragFrame) r->focusRow = row;
  DrawFocusFrame(list);
}

// With select false or a row out of range this only clears the selection, leaving focusRow as it
// was. It does not refuse unselectable rows, though ListDrawRows shows no highlight on them.
void ListSelectRow(ListHandle list, int32_t row, bool select) {
  if (!list) return;
  CurrentList = list;
  ListRecord* r = ListPtr(list);
  int32_t old = r->selectedRow;
  r->selectedRow = -1;
  if (old >= 0 && old < r->rowCount) ListDrawRow(list, old);
  r = ListPtr(list);
  if (select && row >= 0 && row < r->rowCount) {
    r->selectedRow = row;
    r->focusRow = row;
    ListDrawRow(list, row);
  }
  DrawFocusFrame(list);
}

namespace {

// Moves the top row by delta (already clamped), scrolls the pixels and draws what came
// into view.
void ScrollRowsBy(ListHandle list, int32_t delta) {
  if (delta == 0) return;
  ListRecord* r = ListPtr(list);
  int32_t top = ListTopRow(list) + delta;
  ListSetScrollValue(r->verticalBar, true, top);
  if (r->drawingOn && ListWindowVisible(r->parent)) {
    Rect area = RowsArea(list);
    // Areas still waiting to be painted would be carried along by the pixel scroll, so the whole
    // rows area is marked for painting.
    if (ListPaintPending(r->port->window)) ListInvalidate(r->port->window, &area);
    int32_t frameRow = r->frameRow;
    int32_t moved = delta < 0 ? -delta : delta;
    PushPort();
    GrafPtr port = PortOf(list);
    SetCurrentPort(port);
    if (moved < r->visibleRows) {
      // The pixels move against delta: 2 rows down at height 16 shifts them by -32, that is,
      // upwards. A jump of a full view or more has nothing to reuse and skips this.
      ML_ScrollRect(port, &area, 0, int16_t(-delta * r->rowHeight), nullptr);
    }
    PopPort();
    r = ListPtr(list);
    r->frameRow = frameRow;  // moved with the pixels
    // With 10 visible rows, going from top 0 by 3 gives top 3 and draws rows 10 to 12; going back
    // by 3 draws rows 0 to 2. A jump of 15 counts as 10 and draws the whole view.
    int32_t first = delta > 0 ? top + r->visibleRows - (moved < r->visibleRows ? moved : r->visibleRows)
                              : top;
    int32_t last = delta > 0 ? top + r->visibleRows - 1
                             : top + (moved < r->visibleRows ? moved : r->visibleRows) - 1;
    if (last > r->rowCount - 1) last = r->rowCount - 1;
    if (first < 0) first = 0;
    CurrentList = list;
    if (first <= last) ListDrawRows(first, last, 0);
  }
  r = ListPtr(list);
  // The callback hears of the scroll even when drawing is off, with negative values meaning
  // towards the first row.
  if (r->scrolled) {
    ListHandle saved = CurrentList;
    r->scrolled(delta);
    CurrentList = saved;
  }
  DrawFocusFrame(list);
}

// A list without a vertical bar gives 0, which makes ListScroll do nothing.
int32_t ScrollMaximum(ListHandle list) {
  ListRecord* r = ListPtr(list);
  return r->verticalBar ? ListGetScrollMaximum(r->verticalBar, true) : 0;
}

}  // namespace

void ListScroll(ListHandle list, int32_t rows) {
  if (!list) return;
  CurrentList = list;
  int32_t maximum = ScrollMaximum(list);
  if (maximum == 0) return;
  int32_t top = ListTopRow(list);
  // Cuts the request at both ends: from top 2, -5 becomes -2; from top 18 with maximum 20, 5
  // becomes 2.
  if (rows < 0 && -rows > top) rows = -top;
  if (rows > 0 && rows > maximum - top) rows = maximum - top;
  ScrollRowsBy(list, rows);
}

// Scrolls no further than needed to show the selected row: with top 3 and 10 visible rows, row 15
// scrolls by 15 - 12 = 3.
void ListAutoScroll(ListHandle list) {
  if (!list) return;
  CurrentList = list;
  ListRecord* r = ListPtr(list);
  int32_t s = r->selectedRow;
  if (s < 0 || s >= r->rowCount) return;
  int32_t top = ListTopRow(list);
  if (s < top)
    ListScroll(list, s - top);
  else if (s > top + r->visibleRows - 1)
    ListScroll(list, s - (top + r->visibleRows - 1));
}

void ListSelectFirstRow(ListHandle list) {
  if (!list) return;
  CurrentList = list;
  ListRecord* r = ListPtr(list);
  int32_t first = -1;
  for (int32_t i = 0; i < r->rowCount && first < 0; ++i)
    if (IsSelectable(list, i)) first = i;
  // Becomes -1 when no row can be selected; the focus row then stays where it was.
  r->selectedRow = first;
  if (first >= 0) r->focusRow = first;
  ListDraw(list);
  ListAutoScroll(list);
}

// Relies on DrawFocusFrame checking the keyboard focus, so the same call shows or removes the
// frame.
void ListActivate(ListHandle list) {
  if (!list) return;
  CurrentList = list;
  DrawFocusFrame(list);
}

void ListScrollAction(ListHandle list, int16_t part, int32_t position, int16_t kind) {
  if (!list) return;
  CurrentList = list;
  ListRecord* r = ListPtr(list);
  ListClickPart = kListHitScrollBar;
  if (kind == 2) {
    if (!(r->scrollBarFlags & kListBarInside)) return;
    int32_t top = ListTopRow(list), maximum = ScrollMaximum(list);
    int32_t delta = 0;
    switch (part) {
      case 20: delta = top > 0 ? -1 : 0; break;
      case 21: delta = top < maximum ? 1 : 0; break;
      // Page moves stop at the ends: from top 4 with 10 visible rows, page up moves by -4.
      case 22: delta = -(top < r->visibleRows ? top : r->visibleRows); break;
      case 23: delta = maximum - top < r->visibleRows ? maximum - top : r->visibleRows; break;
      // The thumb can jump any distance, so the view is redrawn in full instead of shifting
      // pixels, and the callback gets the difference from the old top.
      case 129: {
        int32_t value = ListScrollValueFromPosition(r->verticalBar, position);
        ListSetScrollValue(r->verticalBar, true, value);
        r = ListPtr(list);
        r->frameRow = -1;
        if (r->drawingOn) {
          int32_t t = ListTopRow(list);
          ListDrawRows(t, t + r->visibleRows - 1, 0);
        }
        r = ListPtr(list);
        if (r->scrolled) {
          ListHandle saved = CurrentList;
          r->scrolled(ListTopRow(list) - top);
          CurrentList = saved;
        }
        DrawFocusFrame(list);
        return;
      }
      default: return;
    }
    ScrollRowsBy(list, delta);
    return;
  }
  if (kind != 1 || !r->horizontalBar) return;
  int32_t value = ListGetScrollValue(r->horizontalBar, false);
  int32_t maximum = ListGetScrollMaximum(r->horizontalBar, false);
  Rect area = RowsArea(list);
  // A horizontal page is half the width left for the text after the leading columns.
  int32_t half = (area.right - area.left - LeadingColumnsWidth(list)) / 2;
  switch (part) {
    case 20: value -= value < 10 ? value : 10; break;
    case 21: if (value < maximum) value += 10; break;
    case 22: value -= value < half ? value : half; break;
    case 23: value += half; break;
    case 129: value = position; break;
    default: return;
  }
  // The steps to the right may overshoot; the limits are applied here for all parts, the thumb
  // position included.
  if (value > maximum) value = maximum;
  if (value < 0) value = 0;
  ListSetScrollValue(r->horizontalBar, false, value);
  if (r->drawingOn) {
    int32_t t = ListTopRow(list);
    // Mode 2 redraws only the text, since the check and handle columns do not scroll sideways.
    ListDrawRows(t, t + r->visibleRows - 1, 2);
    DrawFocusFrame(list);
  }
}
