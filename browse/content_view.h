// The content view of a Browse or Find window: its state beside the file record, and the
// list-view geometry (which record is the top row, where a record's row lies, how many
// rows fit), the content's areas and extent, and synchronising with the scroll bars.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;
struct RecordCursor;

// View flags.
constexpr uint8_t kContentListView = 0x02;
constexpr uint8_t kContentTextRuler = 0x10;
// Redraw flags.
constexpr uint8_t kRedrawGlobalDependents = 0x01;
constexpr uint8_t kRedrawMarksCarried = 0x10;
// Redraw marks in a layout object's state byte.
constexpr uint8_t kMarkFieldChanged = 0x04;
constexpr uint8_t kMarkEditedRepetition = 0x08;
constexpr uint8_t kMarkEveryRow = 0x10;
// A current row this far from the top row (layout units) cannot be placed in 16 bits.
constexpr int32_t kRowReachLimit = 8000;
// Held header and footer must leave this much (zoomed) of the content.
constexpr int16_t kHeldPartsRoom = 5;
constexpr int16_t kMarginStripWidth = 3;
constexpr int16_t kTextRulerBand = 28;

struct ContentView {
  uint8_t contentPending;
  uint8_t viewFlags;
  uint8_t redrawFlags;
  void* verticalScrollBar;    // 32-bit scroll control
  void* horizontalScrollBar;
  int16_t horizontalOffset;
  int16_t verticalOffset;  // list view: how far the top row is scrolled up (zoomed pixels)
  Rect contentRect;
  Rect recordArea;
  RecordCursor* listTopCursor;
  int32_t topRecord;
  Handle rowIds;  // Str255s padded to even lengths, in row order
  int16_t shortListCount;
  int32_t currentRowOffset;
  uint8_t currentRowReachable;
  // From the current layout (layout units).
  int16_t bodyTop, rowHeight, leadingSummaryHeight, layoutWidth, layoutHeight;
  int16_t headerHeight, footerHeight, trailingSummaryHeight;
  int16_t rulerControlHeight;
};

// Created on first use, all zero; forgotten when the window goes.
ContentView* ContentViewOf(const FileRecord* file);
void ForgetContentView(const FileRecord* file);

Boolean ListViewShown(FileRecord* file);
// The found set's count in Browse (the record count while all records are shown), the
// requests' in Find.
int32_t ContentRecordCount(const FileRecord* file);
// Whether an object may take part in data entry in the window's view: always in a form view;
// in a list view only an object whose top lies in the body part, while records are shown.
struct LayoutObject;
Boolean ObjectUsableInView(FileRecord* file, const LayoutObject* object);

int32_t VisibleRowCount(FileRecord* file);
// max(1, row height) x (recordNumber - topRecord) when recordNumber is above 0, plus the
// leading summary while topRecord <= 1; true when it stays within the reach limit.
Boolean RowOffsetForRecord(FileRecord* file, int32_t recordNumber, int32_t topRecord,
                           int32_t* offset);
Boolean CurrentRowOffset(int32_t* offset, RecordCursor* cursor, int32_t topRecord);
// The row of recordId (its length byte first) in the last pass's row-id list.
Boolean FindRowOffset(FileRecord* file, const unsigned char* recordId, Boolean useCount,
                      int32_t* offset);
// Appends a row's id to the row-id list; empties it.
void AppendRowId(FileRecord* file, const unsigned char* recordId);
void DisposeRowIds(FileRecord* file);
void RecomputeCurrentRowOffset(FileRecord* file);
// The same for a given current record number (the current cursor's).
void RecomputeRowOffsetFor(FileRecord* file, int32_t recordNumber);
void SyncListViewToScrollBars(FileRecord* file);
void BrowseContentRect(FileRecord* file, Rect* rect, Point* origin, uint8_t area);
void BrowseContentExtent(FileRecord* file, int32_t* width, int32_t* height);
void RoundToRowHeight(FileRecord* file, int32_t* amount);

// A point of the record area (area 4, relative to its top-left) into layout units for the
// part it lies in.
void WindowPointToLayout(FileRecord* file, uint8_t partType, Point* point);
// A point of the layout (layout units) where a list view repeats its records: always in form
// view; in list view inside the body part's range while there are records; false without a
// body part.
Boolean PointInBodyPart(FileRecord* file, Point point);
// After the found set or the current record changed (Browse and Find): the list view synced
// to its scroll bars with its margin, the status area, and with redrawRecord the current
// record (only its changed objects while a key waits). drawNow draws at once unless the whole
// content is pending; else the margin and the status area are invalidated.
void RefreshFoundSetView(FileRecord* file, Boolean drawNow, Boolean redrawRecord);
void ScrollToCurrentRecord(FileRecord* file);
