// The program's own list control: a list record in one relocatable handle, rows kept as
// length-prefixed texts with an attribute byte, drawn into a port of the toolbox layer.
// Every operation takes the list first, accepts a nil list and then does nothing; rows
// count from 0 and -1 means no row.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"
#include "tb_window_record.h"

struct FileRecord;
struct IndexWalkerRecord;  // index_walker.h (IndexWalker)
struct ValueListIteratorRecord;  // value_lists.h (ValueListIterator)

typedef Handle ListHandle;

// Option elements (ListOptions): a set of 24, element n = bit n mod 8 of byte n div 8.
constexpr int kListHandleColumn = 1;
constexpr int kListCheckColumn = 2;
constexpr int kListHeaderRows = 3;
constexpr int kListHandlePerRow = 4;
constexpr int kListDragExchanges = 6;
constexpr int kListKeysInRows = 7;
constexpr int kListKeepsRows = 8;
constexpr int kListStoredSource = 9;
constexpr int kListCells = 10;
constexpr int kListRowData = 12;
constexpr int kListOwnerPaints = 13;
constexpr int kListSeparatorRows = 14;
constexpr int kListColumnLine = 16;
constexpr int kListValueListSource = 18;

// Row attribute bits, and the selectors of ListGetRowFlag / ListSetRowFlag.
constexpr uint8_t kRowCheckMask = 0x03;
constexpr uint8_t kRowDisabled = 0x04;
constexpr uint8_t kRowHasData = 0x08;
constexpr uint8_t kRowNoCheck = 0x10;
constexpr uint8_t kRowNoMove = 0x20;
constexpr uint8_t kRowHeader = 0x40;
constexpr uint8_t kRowStyled = 0x80;
constexpr int16_t kRowFlagCheck = 2, kRowFlagHeader = 3, kRowFlagNoMove = 4, kRowFlagNoCheck = 5,
                  kRowFlagData = 12, kRowFlagStyled = 15, kRowFlagDisabled = 17;

// What the last click hit (ListClickPart).
constexpr int16_t kListHitNothing = 0, kListHitScrollBar = 1, kListHitCheck = 2,
                  kListHitHandle = 3, kListHitRow = 4;

// Scroll-bar creation flags.
constexpr uint8_t kListHorizontalBar = 0x02;
constexpr uint8_t kListBarInside = 0x04;

constexpr int16_t kListCheckWidth = 14;
constexpr int16_t kListHandleWidth = 12;
constexpr int32_t kListRowTextLimit = 32767;  // the 16-bit row offsets reach no further

typedef void (*ListDrawRowProc)(int32_t row, const Rect* textRect, Boolean highlighted);
typedef void (*ListScrolledProc)(int32_t rows);
typedef int16_t (*ListOffsetProc)(int32_t row);
typedef void (*ListRowStyleProc)(int32_t row);

// The cached position of a list bound to stored rows, an index walk or a value list.
struct ListRowSource {
  FileRecord* file;  // or, for value lists, the caller's value
  FileNumber sourceFile;
  FileNumber secondFile;  // kNoFileNumber (-128) = none
  int16_t rowKind;    // 0..17
  int32_t cachedRow;  // -1 = none
  unsigned char cachedKey[64];
  unsigned char text[32];
  IndexWalkerRecord* walker;
  ValueListIteratorRecord* iterator;
};

struct ListRecord {
  uint32_t lastKeyTime;
  uint8_t options[3];
  uint8_t clickOptions[3];
  uint8_t checkClickOptions[3];
  uint8_t handleClickOptions[3];
  uint8_t drawingOn;
  uint8_t sorted;
  uint8_t changed;
  uint8_t scrollBarFlags;
  Rect bounds;
  void* parent;
  WindowRecord* port;
  int32_t focusRow;
  int16_t item;
  int16_t font, size;
  uint8_t style;
  int16_t doubleClickItem;
  int16_t deleteItem;
  int16_t typeSelectColumn;
  int16_t rowHeight;
  int16_t visibleRows;
  int32_t selectedRow;
  int32_t rowCount;
  int16_t checkBitmap;
  int16_t checkStates;
  ListDrawRowProc drawRow;
  ListScrolledProc scrolled;
  ListOffsetProc horizontalOffset;
  ListRowStyleProc rowStyle;
  void* verticalBar;
  void* horizontalBar;
  Handle columnSpec;
  Handle rowSource;  // ListRowSource
  Handle rowText;
  int32_t frameRow;  // row whose focus frame is on the screen; -1 = none
  // followed by one int16_t row offset per row (with option 8)
};

inline ListRecord* ListPtr(ListHandle list) { return reinterpret_cast<ListRecord*>(*list); }
inline int16_t* ListRowOffsets(ListHandle list) {
  return reinterpret_cast<int16_t*>(*list + sizeof(ListRecord));
}
inline bool ListSetHas(const uint8_t set[3], int element) {
  return element >= 0 && element < 24 && (set[element / 8] >> (element % 8) & 1) != 0;
}
inline void ListSetAdd(uint8_t set[3], int element) {
  set[element / 8] = uint8_t(set[element / 8] | 1 << (element % 8));
}
inline bool ListSetEmpty(const uint8_t set[3]) { return !set[0] && !set[1] && !set[2]; }
inline bool ListHasOption(ListHandle list, int element) {
  return ListSetHas(ListPtr(list)->options, element);
}

// Unit state shared by all lists.
extern ListHandle CurrentList;
extern int16_t ListClickPart;
extern Str255 ListTypeSelectText;  // at most 10 characters
extern int16_t ListDefaultFont, ListDefaultSize;

// --- the list and its rows -------------------------------------------------------------
// Nil when memory or the scroll bar cannot be had. bounds comes back trimmed.
ListHandle ListNew(void* parent, Rect* bounds, int16_t item, int16_t font, int16_t size,
                   uint8_t style, uint8_t scrollBarFlags, bool popupMode);
void ListDispose(ListHandle* list);
// False (nothing inserted, MemLastError set) when memory runs out or the row text would
// pass 32767 bytes.
bool ListAddRows(ListHandle list, int32_t beforeRow, int32_t count);
void ListDeleteRows(ListHandle list, int32_t firstRow, int32_t count);
bool ListGetRowText(ListHandle list, int32_t row, Str255 text);
// Cut to 254 bytes (250 with option 12). A text that would take the row text past 32767
// bytes is refused and leaves the row as it was (MemLastError memFullErr).
void ListSetRowText(ListHandle list, int32_t row, ConstStr255Param text);
bool ListGetSelection(ListHandle list, int32_t* row);
bool ListGetSelectedText(ListHandle list, int32_t* row, Str255 text);
void ListSelectRow(ListHandle list, int32_t row, bool select);
int32_t ListGetRowFlag(ListHandle list, int32_t row, int16_t selector);
void ListSetRowFlag(ListHandle list, int32_t row, int16_t selector, int32_t value);
void ListSetColumns(ListHandle list, ConstStr255Param spec);
void AppendListColumn(Str255 spec, bool rightAligned, uint16_t left, uint16_t width);
void AppendListIconColumn(Str255 spec, int16_t bitmapId, uint8_t imageIndex, uint16_t position);
void AppendListCell(Str255 rowText, ConstStr255Param cell);
void AppendListIconCell(Str255 rowText, int16_t bitmapId, uint8_t imageIndex);
void ListSetCheckBitmaps(ListHandle list, int16_t firstBitmap, int16_t states);
void ListSetVisible(ListHandle list, bool on);
int32_t ListFindRow(ListHandle list, ConstStr255Param text);
bool ListGetColumnRect(ListHandle list, int16_t column, Rect* rect);
// The pointer over a point of a list with a move-handle or check column: the library's
// cursor 1800 over the handle column, 2000 over the check column, 0 (the arrow)
// elsewhere; -1 for lists with neither column.
int16_t ListPointerCursor(ListHandle list, Point where);
void ListRowStyleBold(ListHandle list, int32_t row);
void ListRowStyleItalic(ListHandle list, int32_t row);

// --- rows from stored definitions --------------------------------------------------
// Binds the list (options 8 and 9 set by the caller as it needs) to the records of the
// level at which fileNumber stands; row kinds 0..17 say what each row shows. False when
// memory runs out, and for passwords (kind 10) unless the file grants full access.
bool ListSetStoredSource(ListHandle list, FileRecord* file, FileNumber fileNumber,
                         FileNumber secondFile, int16_t rowKind);
// Binds the list to an index walk (walk type 1..4: text, date, time, number index; the
// text is handed to the text conversion); the options become {9} and the list is sorted
// for text. The caller keeps the walker and sets the row count.
bool ListBindIndexWalker(ListHandle list, FileRecord* file, IndexWalkerRecord* walker,
                         ConstStr255Param text, int16_t walkType);
// Binds the list to a value-list iterator (kept by the caller) with the caller's value;
// the options become {18}, or {3, 8, 14, 18} for values that do not come from an index.
bool ListBindValueList(ListHandle list, void* value, ValueListIteratorRecord* iterator);
// Positions the list's iterator on the row and reads the entry there into the outputs
// (any may be nil), as StepValueListIterator gives them; false when there is none.
bool ListGetValueListEntry(ListHandle list, int32_t row, StringPtr value, StringPtr key,
                           StringPtr display, Boolean* isOther, Boolean* isEdit);
// The value stored, through the row source's file number, under kind 1 followed by the
// row's text (a record's name below its key); empty when the list has no source or no
// such row, or nothing is stored there.
void ListGetStoredRowValue(ListHandle list, int32_t row, Str255 value);

// --- drawing, scrolling, clicks and keys -----------------------------------------------
void ListDraw(ListHandle list);
void ListDrawRow(ListHandle list, int32_t row);
bool ListIsRowVisible(ListHandle list, int32_t row);
void ListScroll(ListHandle list, int32_t rows);
void ListAutoScroll(ListHandle list);
void ListSelectFirstRow(ListHandle list);
void ListActivate(ListHandle list);
// part 20 line up, 21 line down, 22 page up, 23 page down, 129 thumb; kind 1 horizontal,
// 2 vertical.
void ListScrollAction(ListHandle list, int16_t part, int32_t position, int16_t kind);
// With doubleClickTest: whether the point hits the selected row ((32767, 32767) = it).
bool ListClick(ListHandle list, Point where, bool doubleClickTest);
// message: character code in the low byte, key code in the next; when: ticks.
void ListKey(uint32_t message, uint32_t when);
// text nil: ListTypeSelectText. count: in, the text's length; out, the row found or -1.
bool ListTypeSelect(ListHandle list, const unsigned char* text, int32_t* count, bool watchKeyboard);
void ListHiliteRow(int32_t row, bool dragFrame, bool redraw);
void ListDrawRows(int32_t firstRow, int32_t lastRow, int16_t mode);
// The top row in view.
int32_t ListTopRow(ListHandle list);
// The dialog manager's keyboard move (Control with the arrows): one step up (-1) or down.
bool ListMoveStep(ListHandle list, int32_t step);
void ListEndMove(ListHandle list);
