// Keys in a list: moving the selection, the space bar on check boxes, and type-select
// (by halving in sorted lists, over sort keys for a value list from a field, else a cyclic
// prefix search).
#include <cstring>

#include "cursor_stack.h"
#include "list_control.h"
#include "list_internal.h"
#include "list_window_services.h"
#include "tb_text.h"
#include "ticks.h"

using namespace list_detail;

namespace {

// Longest typed text in characters; further keys are dropped, though they still renew the time of
// the last key.
constexpr int kTypeSelectMaximum = 10;
constexpr int32_t kWatchDelayTicks = 40;

void SelectAndShow(ListHandle list, int32_t row) {
  ListSelectRow(list, row, true);
  ListAutoScroll(list);
}

// The text type-select compares for a row: the display text, or with cells the
// type-select column's cell; a leading "::" is not compared.
void ComparedText(ListHandle list, int32_t row, Str255 text) {
  DisplayText(list, row, text);
  ListRecord* r = ListPtr(list);
  // Cells lie one after another, a length byte before the bytes. A 255 in place of the length
  // marks an icon cell, which takes three more bytes and still counts as a column. With an icon
  // cell followed by "Anna", column 2 starts at byte 5.
  if (ListHasOption(list, kListCells) && r->typeSelectColumn > 0) {
    int at = 1, end = 1 + text[0], column = 1;
    Str255 cell{};
    while (at < end) {
      int n = text[at] == 255 ? 3 : text[at];
      if (column == r->typeSelectColumn && text[at] != 255) {
        // A length running past the end of the row text is cut to what is left, so the copy stays
        // within the text.
        if (at + 1 + n > end) n = end - at - 1;
        cell[0] = uint8_t(n);
        std::memcpy(cell + 1, text + at + 1, size_t(n));
        break;
      }
      at += 1 + n;
      ++column;
    }
    // If the row has too few cells, or the column holds an icon, the cell is still empty here and
    // so is the compared text.
    std::memcpy(text, cell, size_t(cell[0]) + 1);
  }
  // "::Name" (6 bytes) becomes "Name" (4 bytes), so typing "N" finds it.
  if (text[0] >= 2 && text[1] == ':' && text[2] == ':') {
    std::memmove(text + 1, text + 3, size_t(text[0] - 2));
    text[0] = uint8_t(text[0] - 2);
  }
}

// For a list bound to a value list from a field: the typed text as that field's sort key
// (false for any other list).
bool SearchKeyOf(ListHandle list, const unsigned char* typed, int length, Str255 key) {
  if (!BoundRows || !BoundRows->searchKey) return false;
  // The buffer serves both ways: the typed text goes in and searchKey replaces it with the sort
  // key.
  key[0] = uint8_t(length > 255 ? 255 : length);
  std::memcpy(key + 1, typed, key[0]);
  return BoundRows->searchKey(list, key);
}

// Byte order, a shorter text before the longer ones it begins.
int16_t CompareBytes(ConstStr255Param a, ConstStr255Param b) {
  int n = a[0] < b[0] ? a[0] : b[0];
  int c = std::memcmp(a + 1, b + 1, size_t(n));
  if (c != 0) return c < 0 ? -1 : 1;
  return a[0] == b[0] ? 0 : (a[0] < b[0] ? -1 : 1);
}

bool PrefixMatches(const unsigned char* typed, int length, ConstStr255Param row) {
  // The length test comes first, since a row shorter than the typed text cannot match and has no
  // bytes to compare there. The international comparison returns zero for equal texts.
  return row[0] >= length && IUMagIDString(typed, row + 1, int16_t(length), int16_t(length)) == 0;
}

void AppendTyped(ListRecord* r, uint8_t c, uint32_t when) {
  // A pause longer than the double-click time starts a new text. With a limit of 30 ticks, a key
  // 30 ticks after the last one extends the text and one after 31 replaces it. The subtraction is
  // unsigned, so it survives a wrap of the tick count.
  if (when - r->lastKeyTime > ListDoubleClickTicks()) ListTypeSelectText[0] = 0;
  if (ListTypeSelectText[0] < kTypeSelectMaximum) {
    ListTypeSelectText[++ListTypeSelectText[0]] = c;
  }
  r->lastKeyTime = when;
}

// Reads the list window's queued keys while a long search runs: false when Escape
// cancels it; grown is set when a typed key lengthened the search text.
bool WatchKeys(ListHandle list, bool* grown) {
  ListRecord* r = ListPtr(list);
  // The queue is left alone until more than 40 ticks have passed since the last key.
  if (ToolkitTicks() - r->lastKeyTime <= uint32_t(kWatchDelayTicks)) return true;
  int16_t kind;
  uint32_t code;
  // Keys taken here are gone from the queue: those that are neither Escape nor a printable
  // character that still fits are dropped.
  while (ListTakeQueuedKey(r->port->window, &kind, &code)) {
    if (kind == 1 && code == 0x1B) return false;
    if (kind == 2 && code >= 32 && code <= 126 && ListTypeSelectText[0] < kTypeSelectMaximum) {
      AppendTyped(r, uint8_t(code), ToolkitTicks());
      *grown = true;
    }
  }
  return true;
}

}  // namespace

// On entry count is the length of text, on return the row found or -1. With a nil text the shared
// ListTypeSelectText is searched for, and only then is the length taken from it. Apart from the
// row, the call also changes CurrentList.
bool ListTypeSelect(ListHandle list, const unsigned char* text, int32_t* count, bool watchKeyboard) {
  int32_t given = count ? *count : 0;
  if (count) *count = -1;
  if (!list) return false;
  CurrentList = list;
  ListRecord* r = ListPtr(list);
  int32_t n = r->rowCount;
  unsigned char typed[251];
  int length;
  if (text) {
    length = given < 0 ? 0 : (given > 250 ? 250 : int(given));
    std::memcpy(typed, text, size_t(length));
  } else {
    length = ListTypeSelectText[0];
    std::memcpy(typed, ListTypeSelectText + 1, size_t(length));
  }
  if (length == 0 || n == 0) return false;
  // Every path from here on reaches the PopCursor at the end, so leave the loops with break, not
  // return.
  if (n > 100) PushCursor(n >= 300 ? 3 : 4);
  bool watch = watchKeyboard && n > 100;
  int32_t found = -1;
  bool cancelled = false;
  Str255 rowText, searchKey;
  bool byKeys = SearchKeyOf(list, typed, length, searchKey);
  // Halving needs rows in the order of the comparison. A text passed by the caller is therefore
  // searched by prefix even in a sorted list, unless it could be turned into a sort key.
  if (r->sorted && (!text || byKeys)) {
    bool again = true;
    // A key typed during the search starts the halving again over the full range, because the half
    // already discarded may hold the row for the new text.
    while (again && !cancelled) {
      again = false;
      int32_t low = 0, high = n - 1, probe = 0;
      bool greater = false;
      found = -1;
      // "Other..." after the entries has no key to be ordered by.
      while (byKeys && high > 0 && !BoundRows->entryKey(list, high, rowText)) --high;
      int32_t last = high;
      while (low <= high) {
        bool grown = false;
        if (watch && !WatchKeys(list, &grown)) {
          cancelled = true;
          break;
        }
        if (grown) {
          length = ListTypeSelectText[0];
          std::memcpy(typed, ListTypeSelectText + 1, size_t(length));
          byKeys = SearchKeyOf(list, typed, length, searchKey);
          again = true;
          break;
        }
        probe = (low + high) / 2;
        int16_t c;
        if (byKeys) {
          BoundRows->entryKey(list, probe, rowText);
          c = CompareBytes(searchKey, rowText);
        } else {
          ComparedText(list, probe, rowText);
          // The whole row is compared, not just its beginning, so "sm" sorts before "Smith" and
          // does not equal it; the nearest row is settled after the loop.
          c = IUMagString(typed, rowText + 1, int16_t(length), rowText[0]);
        }
        if (c == 0) {
          found = probe;
          break;
        }
        greater = c > 0;
        if (greater)
          low = probe + 1;
        else
          high = probe - 1;
      }
      if (!again && !cancelled && found < 0) {
        // Without an equal row, the first row that sorts after the text is taken. For "sm" in
        // Adams, Baker, Smith the probes are 1 (greater) and 2 (less), giving row 2. For "z" the
        // result would be 3, which the next line cuts to the last row.
        found = greater ? probe + 1 : probe;
        if (found > last) found = last;
      }
    }
  } else {
    int32_t selected = ListPtr(list)->selectedRow;
    // A single character starts after the selected row, so repeating it moves through the rows
    // with that initial. A longer text starts on the selected row, which stays selected while it
    // still matches. With 5 rows and row 4 selected, one character starts at (4 + 1) % 5 = 0.
    int32_t start = selected < 0 || selected >= n ? 0 : (length == 1 ? (selected + 1) % n : selected);
    int32_t tried = 0;
    int32_t row = start;
    while (tried < n) {
      bool grown = false;
      if (watch && !WatchKeys(list, &grown)) {
        cancelled = true;
        break;
      }
      if (grown) {
        length = ListTypeSelectText[0];
        std::memcpy(typed, ListTypeSelectText + 1, size_t(length));
        tried = 0;  // one more full cycle from here with the longer text
      }
      ComparedText(list, row, rowText);
      if (PrefixMatches(typed, length, rowText)) {
        found = row;
        break;
      }
      ++tried;
      row = (row + 1) % n;
    }
  }
  // Escape leaves the selection as it was and reports -1.
  if (cancelled) found = -1;
  if (found >= 0) SelectAndShow(list, found);
  if (n > 100) PopCursor();
  if (count) *count = found;
  return found >= 0;
}

void ListKey(uint32_t message, uint32_t when) {
  ListHandle list = CurrentList;
  if (!list) return;
  ListRecord* r = ListPtr(list);
  // The character is in the low byte of the event message, the key code in the byte above it.
  // Home, End and the page keys are recognised by key code, the arrows by character.
  uint8_t c = uint8_t(message & 0xFF);
  uint8_t k = uint8_t(message >> 8 & 0xFF);
  bool arrow = c >= 28 && c <= 31;
  bool home = k == 115, pageUp = k == 116, end = k == 119, pageDown = k == 121;
  int32_t n = r->rowCount;
  if ((arrow || c == ' ' || home || pageUp || end || pageDown) && r->selectedRow < 0 &&
      ListIsRowVisible(list, r->focusRow)) {
    // The focus frame goes before a selection takes its place.
    int32_t focus = r->focusRow;
    // The row is cleared only while the frame is redrawn. It is put back afterwards because the
    // paging and arrow steps below start from it.
    r->focusRow = -1;
    DrawFocusFrame(list);
    ListPtr(list)->focusRow = focus;
  }
  // The record lives in a relocatable block, so its pointer is fetched again after calls that may
  // move memory.
  r = ListPtr(list);
  if (n == 0) return;
  if (home || end || pageUp || pageDown) {
    int32_t row = home ? 0 : end ? n - 1 : 0;
    // Paging counts from the focus row, not the selection: with 5 visible rows, focus 12 goes up
    // to 7 and focus 3 to 0.
    if (pageUp) row = r->focusRow - r->visibleRows > 0 ? r->focusRow - r->visibleRows : 0;
    if (pageDown) row = r->focusRow + r->visibleRows < n - 1 ? r->focusRow + r->visibleRows : n - 1;
    SelectAndShow(list, row);
    return;
  }
  if (arrow) {
    // Characters 28 and 30 (left and up) go back a row, 29 and 31 go forward.
    bool up = c == 28 || c == 30;
    if (r->selectedRow < 0) {
      SelectAndShow(list, r->focusRow >= 0 && r->focusRow < n ? r->focusRow : 0);
      return;
    }
    // The selection is brought into view before the step, so a scroll by one row is enough to show
    // its neighbour.
    ListAutoScroll(list);
    r = ListPtr(list);
    int32_t s = r->selectedRow;
    int32_t next = up ? (s > 0 ? s - 1 : s) : (s < n - 1 ? s + 1 : s);
    if (next == s) return;
    if (!ListIsRowVisible(list, next)) ListScroll(list, up ? -1 : 1);
    ListSelectRow(list, next, true);
    return;
  }
  if (c == ' ') {
    if (r->selectedRow < 0) {
      SelectAndShow(list, r->focusRow >= 0 && r->focusRow < n ? r->focusRow : 0);
      return;
    }
    Row kept;
    // When one of these conditions fails, the space falls through and is added to the type-select
    // text like other characters.
    if (ListHasOption(list, kListCheckColumn) && ReadRow(list, r->selectedRow, &kept) &&
        ListSetHas(r->checkClickOptions, 2) && !(kept.attribute & kRowNoCheck)) {
      int16_t states = r->checkStates > 0 ? r->checkStates : 2;
      int32_t row = r->selectedRow;
      // The state steps round: with three states 0, 1, 2 and back to 0; with no count set, two
      // states are used.
      ListSetRowFlag(list, row, kRowFlagCheck, ((kept.attribute & kRowCheckMask) + 1) % states);
      ListPtr(list)->changed = 1;
      if (ListIsRowVisible(list, row) && ListPtr(list)->drawingOn) ListDrawRows(row, row, 1);
      ListClickPart = kListHitCheck;
      return;
    }
  }
  if (c >= 32 && c <= 126) {
    AppendTyped(r, c, when);
    int32_t count = 0;
    // The count is only an output here, since the text is nil. Queued keys are watched only in
    // lists of more than 300 rows.
    ListTypeSelect(list, nullptr, &count, n > 300);
  }
}
