// Row storage of the list control: the row text, its 16-bit offsets after the record,
// row attributes and data, cells and column layouts.
#include <cstring>

#include "list_control.h"
#include "list_internal.h"
#include "tb_memory.h"

// Packs the rows of a list back to back in one text handle and keeps the start of each as a 16-bit
// offset behind the list record, in the record's own handle. Lists without the kListKeepsRows
// option have a row count here but no stored text. The getters and setters unpack a row with
// ReadRow, change the copy and pack it again with WriteRow, which moves the offsets of the later
// rows. Adding and deleting rows resize both handles, so record pointers are fetched again after
// such calls.
ListHandle CurrentList = nullptr;
int16_t ListClickPart = 0;
Str255 ListTypeSelectText = {0};
int16_t ListDefaultFont = 0, ListDefaultSize = 12;
// Both tables of callbacks start out null, so the code below tests them before each use.
const list_detail::StoredRowOps* list_detail::StoredRows = nullptr;
const list_detail::BoundRowOps* list_detail::BoundRows = nullptr;

namespace list_detail {

bool KeepsRows(ListHandle list) { return list && ListHasOption(list, kListKeepsRows); }

void NoteMemoryFailure() {
  // An allocation that cannot succeed leaves the same error a real shortage does.
  MemNewHandle(-1, 0);
}

static int32_t RowStart(ListHandle list, int32_t row) { return ListRowOffsets(list)[row]; }

// A stored row is a length byte, an attribute byte, four data bytes if kRowHasData is set, and
// then the text. The length byte doesn't count itself: a length of 7 with data puts the text at
// byte 6 and leaves 7 + 1 - 6 = 2 characters. Fails, with out untouched, for a list that keeps no
// rows or a row out of range.
bool ReadRow(ListHandle list, int32_t row, Row* out) {
  ListRecord* r = ListPtr(list);
  if (!KeepsRows(list) || row < 0 || row >= r->rowCount) return false;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(*r->rowText) + RowStart(list, row);
  int n = p[0];
  out->attribute = n >= 1 ? p[1] : 0;
  out->data = 0;
  int at = 2;
  if (out->attribute & kRowHasData) {
    // The data is stored high byte first, byte by byte, so the row needs no alignment; WriteRow
    // uses the same order.
    out->data = int32_t(uint32_t(p[2]) << 24 | uint32_t(p[3]) << 16 | uint32_t(p[4]) << 8 | p[5]);
    at = 6;
  }
  int textLength = n + 1 - at;
  if (textLength < 0) textLength = 0;
  out->text[0] = uint8_t(textLength);
  std::memcpy(out->text + 1, p + at, size_t(textLength));
  return true;
}

// Builds the packed row in a local buffer and then swaps it for the old one. Three characters
// without data give n = 5 and a length byte of 4.
bool WriteRow(ListHandle list, int32_t row, const Row& row_) {
  ListRecord* r = ListPtr(list);
  if (!KeepsRows(list) || row < 0 || row >= r->rowCount) return false;
  uint8_t bytes[260];
  int n = 0;
  bytes[n++] = 0;
  bytes[n++] = row_.attribute;
  if (row_.attribute & kRowHasData) {
    uint32_t d = uint32_t(row_.data);
    bytes[n++] = uint8_t(d >> 24);
    bytes[n++] = uint8_t(d >> 16);
    bytes[n++] = uint8_t(d >> 8);
    bytes[n++] = uint8_t(d);
  }
  // The whole row may take 256 bytes, so that its length byte is at most 255. That leaves 254
  // characters, or 250 when the row carries data; longer text is cut.
  int room = 256 - n;
  int textLength = row_.text[0] < room ? row_.text[0] : room;
  std::memcpy(bytes + n, row_.text + 1, size_t(textLength));
  n += textLength;
  bytes[0] = uint8_t(n - 1);

  int32_t start = RowStart(list, row);
  int32_t oldLength = reinterpret_cast<uint8_t*>(*r->rowText)[start] + 1;
  int32_t total = GetHandleSize(r->rowText);
  // The size is checked before anything moves, so a refused write leaves the old row and all
  // offsets as they were.
  if (total - oldLength + n > kListRowTextLimit) {
    NoteMemoryFailure();
    return false;
  }
  // Replaces oldLength bytes at start with the n new ones. This can move memory, which is why the
  // record pointer is taken again before the offsets are corrected.
  if (MemMunger(r->rowText, start, nullptr, oldLength, bytes, n) < 0) return false;
  r = ListPtr(list);
  int16_t* offsets = ListRowOffsets(list);
  // Only later rows shift: if a row grows from 5 to 8 bytes, each of them starts 3 bytes further
  // on.
  for (int32_t i = row + 1; i < r->rowCount; ++i) offsets[i] = int16_t(offsets[i] + n - oldLength);
  return true;
}

}  // namespace list_detail

using namespace list_detail;

// Inserts blank rows before beforeRow; a position out of range appends them. A count of zero or
// less changes nothing and still succeeds for a list that exists.
bool ListAddRows(ListHandle list, int32_t beforeRow, int32_t count) {
  if (!list || count <= 0) return list != nullptr;
  CurrentList = list;
  ListRecord* r = ListPtr(list);
  int32_t n = r->rowCount;
  if (beforeRow < 0 || beforeRow > n) beforeRow = n;
  if (KeepsRows(list)) {
    int32_t oldText = GetHandleSize(r->rowText);
    // A blank row takes two bytes, the length 1 and the attribute 0. The sum is made in 64 bits so
    // that a huge count cannot wrap past the limit.
    if (int64_t(oldText) + 2 * int64_t(count) > kListRowTextLimit) {
      NoteMemoryFailure();
      return false;
    }
    Size oldRecord = GetHandleSize(list);
    if (SetHandleSize(list, Size(sizeof(ListRecord) + 2 * size_t(n + count))) != noErr) return false;
    r = ListPtr(list);
    if (SetHandleSize(r->rowText, oldText + 2 * count) != noErr) {
      // Both handles must grow or neither: the record gives back the room for the new offsets when
      // the text cannot grow.
      SetHandleSize(list, oldRecord);
      return false;
    }
    r = ListPtr(list);
    uint8_t* text = reinterpret_cast<uint8_t*>(*r->rowText);
    int16_t* offsets = ListRowOffsets(list);
    int32_t at = beforeRow < n ? offsets[beforeRow] : oldText;
    // With rows at 0 and 5 in 9 bytes of text, two rows added before row 1 move the last 4 bytes
    // from 5 to 9, and the new rows start at 5 and 7.
    BlockMove(text + at, text + at + 2 * count, oldText - at);
    // Runs from the last row down, so that no offset is overwritten before it has been moved.
    for (int32_t i = n - 1; i >= beforeRow; --i) offsets[i + count] = int16_t(offsets[i] + 2 * count);
    for (int32_t i = 0; i < count; ++i) {
      offsets[beforeRow + i] = int16_t(at + 2 * i);
      text[at + 2 * i] = 1;
      text[at + 2 * i + 1] = 0;
    }
  }
  r->rowCount = n + count;
  SetScrollRangeForCount(list);
  return true;
}

// A negative count, or one that reaches the row count, empties the list whatever firstRow is. A
// smaller count stops at the last row: of 5 rows, first row 3 and count 4 delete two.
void ListDeleteRows(ListHandle list, int32_t firstRow, int32_t count) {
  if (!list) return;
  CurrentList = list;
  ListRecord* r = ListPtr(list);
  int32_t n = r->rowCount;
  if (firstRow < 0 || firstRow >= n) return;
  if (count < 0 || count >= n) {
    firstRow = 0;
    count = n;
  }
  if (count == 0) return;
  if (firstRow + count > n) count = n - firstRow;
  if (KeepsRows(list)) {
    int16_t* offsets = ListRowOffsets(list);
    int32_t total = GetHandleSize(r->rowText);
    int32_t from = offsets[firstRow];
    int32_t to = firstRow + count < n ? offsets[firstRow + count] : total;
    uint8_t* text = reinterpret_cast<uint8_t*>(*r->rowText);
    BlockMove(text + to, text + from, total - to);
    int32_t removed = to - from;
    // The offsets must be closed up before the record's handle shrinks, because the shrinking cuts
    // off the end of the offset table.
    for (int32_t i = firstRow + count; i < n; ++i) offsets[i - count] = int16_t(offsets[i] - removed);
    SetHandleSize(r->rowText, total - removed);  // shrinking never fails
    r = ListPtr(list);
    SetHandleSize(list, Size(sizeof(ListRecord) + 2 * size_t(n - count)));
    r = ListPtr(list);
  }
  r->rowCount = n - count;
  // A selection that no longer names a row would be read past the end: clear it.
  if (r->rowCount == 0 || r->selectedRow >= r->rowCount) r->selectedRow = -1;
  // The focus falls back to the last remaining row, and to 0 when the list is empty.
  if (r->focusRow >= r->rowCount) r->focusRow = r->rowCount - 1;
  if (r->focusRow < 0) r->focusRow = 0;
  SetScrollRangeForCount(list);
}

bool ListGetRowText(ListHandle list, int32_t row, Str255 text) {
  text[0] = 0;
  Row r;
  if (!ReadRow(list, row, &r)) return false;
  std::memcpy(text, r.text, size_t(r.text[0]) + 1);
  return true;
}

void ListSetRowText(ListHandle list, int32_t row, ConstStr255Param text) {
  Row r;
  if (!ReadRow(list, row, &r)) return;
  // In a list with row data the text is held to 250 characters even if this row has no data yet,
  // so adding it later cuts nothing off.
  int limit = ListHasOption(list, kListRowData) ? 250 : 254;
  int n = text[0] < limit ? text[0] : limit;
  r.text[0] = uint8_t(n);
  std::memcpy(r.text + 1, text + 1, size_t(n));
  WriteRow(list, row, r);
}

// A disabled row does not count as selected, nor does a header row when the list has the header
// option. In these cases row stays -1.
bool ListGetSelection(ListHandle list, int32_t* row) {
  *row = -1;
  if (!list) return false;
  ListRecord* r = ListPtr(list);
  int32_t s = r->selectedRow;
  if (s < 0 || s >= r->rowCount) return false;
  if (KeepsRows(list)) {
    Row kept;
    ReadRow(list, s, &kept);
    if (kept.attribute & kRowDisabled) return false;
    if (ListHasOption(list, kListHeaderRows) && (kept.attribute & kRowHeader)) return false;
  }
  *row = s;
  return true;
}

// The result tells whether a row is selected, not whether text was found: it can be true with an
// empty text. The text comes from the kept row, else from the bound rows, else from the stored
// rows.
bool ListGetSelectedText(ListHandle list, int32_t* row, Str255 text) {
  text[0] = 0;
  if (!ListGetSelection(list, row)) return false;
  if (!ListHasOption(list, kListStoredSource)) return true;
  if (ListHasOption(list, kListHandleColumn) || ListHasOption(list, kListKeysInRows)) {
    if (KeepsRows(list)) ListGetRowText(list, *row, text);
  } else if (BoundRows && BoundRows->key(list, *row, text)) {
    // an index walk: the row's index value
  } else if (StoredRows && ListPtr(list)->rowSource) {
    StoredRows->key(list, *row, text);
  }
  return true;
}

int32_t ListGetRowFlag(ListHandle list, int32_t row, int16_t selector) {
  Row r;
  if (!ReadRow(list, row, &r)) return 0;
  switch (selector) {
    case kRowFlagCheck: return r.attribute & kRowCheckMask;
    case kRowFlagHeader: return (r.attribute & kRowHeader) ? 1 : 0;
    case kRowFlagNoMove: return (r.attribute & kRowNoMove) ? 1 : 0;
    case kRowFlagNoCheck: return (r.attribute & kRowNoCheck) ? 1 : 0;
    case kRowFlagData: return (r.attribute & kRowHasData) ? r.data : 0;
    case kRowFlagStyled: return (r.attribute & kRowStyled) ? 1 : 0;
    case kRowFlagDisabled: return (r.attribute & kRowDisabled) ? 1 : 0;
    default: return 0;
  }
}

// Checks take 1 to 3, and other values clear them; a row marked no-check refuses both. Data of 0
// removes the four data bytes from the row. The remaining flags are set by exactly 1 and cleared
// by any other value.
void ListSetRowFlag(ListHandle list, int32_t row, int16_t selector, int32_t value) {
  Row r;
  if (!ReadRow(list, row, &r)) return;
  uint8_t bit = 0;
  switch (selector) {
    case kRowFlagCheck:
      if (r.attribute & kRowNoCheck) return;
      r.attribute = uint8_t((r.attribute & ~kRowCheckMask) | ((value >= 1 && value <= 3) ? value : 0));
      WriteRow(list, row, r);
      return;
    case kRowFlagData:
      if (value == 0) {
        if (!(r.attribute & kRowHasData)) return;
        r.attribute = uint8_t(r.attribute & ~kRowHasData);
      } else {
        r.attribute |= kRowHasData;
        r.data = value;
        if (r.text[0] > 250) r.text[0] = 250;  // the data takes 4 of the row's 255 bytes
      }
      WriteRow(list, row, r);
      return;
    case kRowFlagHeader: bit = kRowHeader; break;
    case kRowFlagNoMove: bit = kRowNoMove; break;
    case kRowFlagNoCheck: bit = kRowNoCheck; break;
    case kRowFlagStyled: bit = kRowStyled; break;
    case kRowFlagDisabled: bit = kRowDisabled; break;
    default: return;
  }
  r.attribute = value == 1 ? uint8_t(r.attribute | bit) : uint8_t(r.attribute & ~bit);
  WriteRow(list, row, r);
}

void ListSetColumns(ListHandle list, ConstStr255Param spec) {
  if (!list) return;
  ListRecord* r = ListPtr(list);
  Handle copy = nullptr;
  // The copy is made before the old columns are disposed of, so a failure leaves the list with the
  // columns it had.
  if (PtrToHand(spec, &copy, spec[0] + 1) != noErr) return;
  r = ListPtr(list);
  if (r->columnSpec) DisposeHandle(r->columnSpec);
  r->columnSpec = copy;
}

// Appends all the bytes or none, so a string that is full never ends in half an entry.
static void AppendBytes(Str255 s, const uint8_t* bytes, int n) {
  if (s[0] + n > 255) return;
  std::memcpy(s + 1 + s[0], bytes, size_t(n));
  s[0] = uint8_t(s[0] + n);
}

void AppendListColumn(Str255 spec, bool rightAligned, uint16_t left, uint16_t width) {
  uint8_t e[6] = {5, 0};
  // The top bit of the left edge carries the alignment, which leaves 15 bits for the position: 100
  // right aligned is stored as 0x8064.
  Put16(e + 2, uint16_t((left & 0x7FFF) | (rightAligned ? 0x8000 : 0)));
  Put16(e + 4, width);
  AppendBytes(spec, e, 6);
}

void AppendListIconColumn(Str255 spec, int16_t bitmapId, uint8_t imageIndex, uint16_t position) {
  // The 255 in the second byte tells an icon column from a text column, which has 0 there.
  uint8_t e[7] = {6, 255};
  Put16(e + 2, uint16_t(bitmapId));
  e[4] = imageIndex;
  Put16(e + 5, position);
  AppendBytes(spec, e, 7);
}

void AppendListCell(Str255 rowText, ConstStr255Param cell) {
  // The row, this cell's length byte included, stays within 250 bytes.
  int n = cell[0];
  // With 240 bytes used, a cell of 20 is cut to 9, and 240 + 1 + 9 makes 250. From 250 bytes on, n
  // is negative and the cell is dropped.
  if (rowText[0] + 1 + n > 250) n = 249 - rowText[0];
  if (n < 0 || rowText[0] + 1 + n > 255) return;
  rowText[1 + rowText[0]] = uint8_t(n);
  std::memcpy(rowText + 2 + rowText[0], cell + 1, size_t(n));
  rowText[0] = uint8_t(rowText[0] + 1 + n);
}

void AppendListIconCell(Str255 rowText, int16_t bitmapId, uint8_t imageIndex) {
  // A text cell is never longer than 249, so 255 in the place of its length byte marks an icon.
  uint8_t c[4] = {255};
  Put16(c + 1, uint16_t(bitmapId));
  c[3] = imageIndex;
  AppendBytes(rowText, c, 4);
}

void ListSetCheckBitmaps(ListHandle list, int16_t firstBitmap, int16_t states) {
  if (!list) return;
  ListRecord* r = ListPtr(list);
  r->checkBitmap = firstBitmap;
  // Up to four states, matching the check values 0 to 3 that a row can hold.
  r->checkStates = states > 4 ? 4 : (states < 1 ? 1 : states);
}

// Returns the first row whose key equals the text byte for byte, case included, or -1. A bound
// find that answers true settles the result; otherwise the rows are compared one by one, and a
// stored key that cannot be read ends the search.
int32_t ListFindRow(ListHandle list, ConstStr255Param text) {
  if (!list) return -1;
  bool keptKeys = KeepsRows(list) &&
                  (ListHasOption(list, kListHandleColumn) || ListHasOption(list, kListKeysInRows));
  if (!keptKeys && BoundRows) {
    int32_t found = -2;
    if (BoundRows->find(list, text, &found)) return found;
  }
  if (!keptKeys && (!ListPtr(list)->rowSource || !StoredRows)) return -1;
  for (int32_t i = 0; i < ListPtr(list)->rowCount; ++i) {
    Str255 t;
    if (keptKeys)
      ListGetRowText(list, i, t);
    else if (!StoredRows->key(list, i, t))
      break;
    if (t[0] == text[0] && std::memcmp(t + 1, text + 1, text[0]) == 0) return i;
  }
  return -1;
}
