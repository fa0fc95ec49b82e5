// What the list control's files share: reading and rewriting one kept row, geometry of
// rows and columns, and the display text. Not for callers outside the list control.
#pragma once

#include <cstdint>

#include "list_control.h"

namespace list_detail {

// One kept row taken apart.
struct Row {
  uint8_t attribute = 0;
  int32_t data = 0;  // meaningful with kRowHasData
  Str255 text{};
};

bool KeepsRows(ListHandle list);
bool ReadRow(ListHandle list, int32_t row, Row* out);
// Rewrites the row (length byte from the parts); false, the row unchanged, when memory
// runs out or the row text would pass kListRowTextLimit.
bool WriteRow(ListHandle list, int32_t row, const Row& row_);
// Records memFullErr for MemLastError, as a failed allocation does.
void NoteMemoryFailure();

// The rows' area less the vertical bar when it lies inside.
Rect RowsArea(ListHandle list);
Rect RowRect(ListHandle list, int32_t row);
int16_t LeadingColumnsWidth(ListHandle list);
// The text a row shows (kept text without data; sources later).
void DisplayText(ListHandle list, int32_t row, Str255 text);
bool IsSelectable(ListHandle list, int32_t row);
void SetScrollRangeForCount(ListHandle list);
void DrawFocusFrame(ListHandle list);
// Row of a point, or -1 when it lies on no row in view.
int32_t RowAtPoint(ListHandle list, Point where);

// Stored rows (list_row_sources.cpp): the row's cells and its record key, the source
// positioned on the row; the value stored under kind 1 and the row's text (nothing
// stored: empty); dispose releases the source's file numbers. Reached through this
// table, which ListSetStoredSource installs, so that lists without stored rows do not
// bring in the record layer's readers. Nil until then.
struct StoredRowOps {
  void (*text)(ListHandle list, int32_t row, Str255 text);
  bool (*key)(ListHandle list, int32_t row, Str255 key);
  void (*value)(ListHandle list, ConstStr255Param rowText, Str255 value);
  void (*dispose)(ListHandle list);
};
extern const StoredRowOps* StoredRows;

// Lists bound to an index walk or a value-list iterator (list_bound_sources.cpp): the row's
// text and, for an index walk, its index value; false when the list has neither bound.
// Installed by the binding routines, nil until then.
struct BoundRowOps {
  bool (*text)(ListHandle list, int32_t row, Str255 text);
  bool (*key)(ListHandle list, int32_t row, Str255 key);
  // The first row whose index value is the text (-1 none); false when not an index walk.
  bool (*find)(ListHandle list, ConstStr255Param text, int32_t* row);
  // Lists bound to a value list from a field are searched by halving over the entries' sort
  // keys: false for any other list; otherwise the typed text becomes its sort key.
  bool (*searchKey)(ListHandle list, Str255 text);
  // The sort key of the row's entry; false (key empty) for "Other...", "Edit..." and rows
  // past the entries.
  bool (*entryKey)(ListHandle list, int32_t row, Str255 key);
};
extern const BoundRowOps* BoundRows;

// Big-endian 16-bit field of a column layout or icon cell.
inline uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
inline void Put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}

}  // namespace list_detail
