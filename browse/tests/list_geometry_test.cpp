// List-view geometry at three zooms, with and without a leading grand summary, over found
// sets up to 100 000 records: rows that fit, row offsets and their reach, rows found from
// the last pass's row ids, the top record from the scroll bar, the held header and footer.
#include <gtest/gtest.h>

#include <string>

#include "big_ctl.h"
#include "browse_hit.h"
#include "content_view.h"
#include "edit_session.h"
#include "file_record.h"
#include "port_stack.h"
#include "document_tables.h"
#include "layout_parts.h"
#include "record_cursors.h"
#include "tb_memory.h"
#include "window_scroll_bars.h"
#include "zoom.h"

// The window's scroll bar as the list view's scrolling sees it.
int32_t gScrollValue = 0;
int32_t gScrolledBy = 0;
int32_t VerticalScrollValue(FileRecord*) { return gScrollValue; }
void ScrollWindowBy(FileRecord*, int32_t, int32_t dv) { gScrolledBy += dv; }

namespace {

class ListGeometry : public testing::Test {
 protected:
  void SetUp() override {
    file_ = FileRecord{};
    file_.mode = kBrowseMode;
    file_.zoom = 100;
    file_.hasFoundSet = 1;  // the cases give the found set's count
    CurrentFile = &file_;
    view_ = ContentViewOf(&file_);
    *view_ = ContentView{};
    view_->viewFlags = kContentListView;
    view_->recordArea = {0, 0, 600, 400};
    view_->rowHeight = 20;
    view_->verticalScrollBar = &vertical_;
    view_->horizontalScrollBar = &horizontal_;
    AttachBigCtl(&vertical_);
    AttachBigCtl(&horizontal_);
    FullEditReset();
  }
  void TearDown() override {
    FullEditReset();
    ForgetContentView(&file_);
    DetachBigCtl(&vertical_);
    DetachBigCtl(&horizontal_);
    CurrentFile = nullptr;
  }
  void Scroll(int32_t value) {
    SetBigCtlMax(&vertical_, 100000000);
    SetBigCtlValue(&vertical_, value);
  }
  FileRecord file_{};
  ContentView* view_ = nullptr;
  int vertical_ = 0, horizontal_ = 0;
};

// With all records shown the found count is 0: the window still shows every record.
TEST_F(ListGeometry, TheRecordsShownAreTheSubsetsOrElseAllRecords) {
  struct Case {
    uint8_t mode, subset;
    int32_t records, found, requests, shown;
  } cases[] = {{kBrowseMode, 0, 10, 0, 1, 10}, {kBrowseMode, 1, 10, 4, 1, 4},
               {kBrowseMode, 1, 10, 0, 1, 0},  {kBrowseMode, 0, 0, 0, 1, 0},
               {kFindMode, 0, 10, 0, 3, 3},    {kFindMode, 1, 10, 4, 2, 2}};
  for (const Case& c : cases) {
    file_.mode = c.mode;
    file_.hasFoundSet = c.subset;
    file_.recordCount = c.records;
    file_.foundCount = c.found;
    file_.requestCount = c.requests;
    EXPECT_EQ(ContentRecordCount(&file_), c.shown) << int(c.mode) << " " << int(c.subset) << " " << c.records;
  }
}

TEST_F(ListGeometry, RowsThatFitAtEachZoom) {
  struct Case {
    int16_t zoom, summary, offset;
    int32_t top, rows;
  } cases[] = {
      {100, 0, 0, 1, 20},  {50, 0, 0, 1, 40},   {200, 0, 0, 1, 10},
      // The leading summary takes its zoomed height while the first record is the top row...
      {100, 30, 0, 1, 18}, {50, 30, 0, 1, 38},  {200, 30, 0, 1, 8},
      // ... less what of it is scrolled out, and nothing once it is past.
      {100, 30, 10, 1, 19}, {100, 30, 40, 1, 20}, {100, 30, 0, 2, 20}, {200, 30, 0, 99999, 10},
  };
  for (const Case& c : cases) {
    file_.zoom = c.zoom;
    view_->leadingSummaryHeight = c.summary;
    view_->verticalOffset = c.offset;
    view_->topRecord = c.top;
    EXPECT_EQ(VisibleRowCount(&file_), c.rows) << c.zoom << "% summary " << c.summary;
  }
}

TEST_F(ListGeometry, RowOffsetsReachEightThousandUnits) {
  struct Case {
    int16_t summary;
    int32_t record, top, offset;
    bool reachable;
  } cases[] = {
      {0, 1, 1, 0, true},          {30, 1, 1, 30, true},
      {0, 400, 1, 7980, true},     {0, 401, 1, 8000, false},
      {30, 399, 1, 7990, true},    {30, 400, 1, 8010, false},
      {0, 100000, 99990, 200, true}, {0, 1, 100000, -1999980, false},
      {0, 99601, 100000, -7980, true}, {0, 99600, 100000, -8000, false},
      {30, 0, 1, 30, true},  // no record number: the summary only
  };
  for (const Case& c : cases) {
    view_->leadingSummaryHeight = c.summary;
    int32_t offset = -1;
    EXPECT_EQ(bool(RowOffsetForRecord(&file_, c.record, c.top, &offset)), c.reachable)
        << c.record << " from " << c.top;
    EXPECT_EQ(offset, c.offset) << c.record << " from " << c.top;
  }
}

TEST_F(ListGeometry, RowsAreFoundFromTheLastPassOrAfterAShortList) {
  const unsigned char a[] = {1, 'a'}, bc[] = {2, 'b', 'c'}, d[] = {3, 'd', 'd', 'd'}, x[] = {1, 'x'};
  AppendRowId(&file_, a);
  AppendRowId(&file_, bc);
  AppendRowId(&file_, d);
  view_->leadingSummaryHeight = 30;
  struct Case {
    int16_t zoom;
    int32_t top;
    const unsigned char* id;
    bool useCount;
    int16_t shortList;
    bool found;
    int32_t offset;
  } cases[] = {
      {100, 1, a, false, 0, true, 30},    {100, 1, d, false, 0, true, 70},
      {200, 1, bc, false, 0, true, 100},  {50, 1, d, false, 0, true, 35},
      {100, 2, d, false, 0, true, 40},    {100, 1, x, false, 0, false, 30},
      // A record appended after a short list goes right below its last row.
      {100, 1, x, false, 3, true, 90},    {100, 1, a, true, 3, true, 90},
  };
  for (const Case& c : cases) {
    file_.zoom = c.zoom;
    view_->topRecord = c.top;
    view_->shortListCount = c.shortList;
    int32_t offset = -1;
    EXPECT_EQ(bool(FindRowOffset(&file_, c.id, c.useCount, &offset)), c.found) << int(c.id[1]);
    EXPECT_EQ(offset, c.offset) << int(c.id[1]) << " at " << c.zoom;
  }
  DisposeRowIds(&file_);
  EXPECT_EQ(view_->rowIds, nullptr);
}

TEST_F(ListGeometry, TheScrollValueGivesTheTopRecordAndItsOffset) {
  struct Case {
    int16_t zoom, summary;
    int32_t count, value, top;
    int16_t offset;
  } cases[] = {
      {100, 0, 10, 0, 1, 0},          {100, 30, 10, 45, 1, 45},
      {100, 30, 10, 237, 10, 27},  // limited to the count
      {100, 30, 100, 237, 11, 7},     {50, 30, 100, 118, 11, 3},
      {200, 30, 100, 469, 11, 9},     {100, 0, 0, 500, 0, 500},
      {100, 0, 100000, 20 * 99999 + 5, 100000, 5},
      {200, 30, 100000, 60 + 40 * 99999 + 39, 100000, 39},
      {50, 0, 100000, 10 * 54321 + 4, 54322, 4},
  };
  for (const Case& c : cases) {
    file_.zoom = c.zoom;
    file_.foundCount = c.count;
    view_->leadingSummaryHeight = c.summary;
    view_->verticalOffset = 0;
    Scroll(c.value);
    SyncListViewToScrollBars(&file_);
    EXPECT_EQ(view_->topRecord, c.top) << c.value << " at " << c.zoom;
    EXPECT_EQ(view_->verticalOffset, c.offset) << c.value << " at " << c.zoom;
  }
}

TEST_F(ListGeometry, BeyondTheReachTheEditedFieldIsNotMoved) {
  file_.foundCount = 100000;
  EditOwner = &file_;
  EditKind = kEditKindField;
  Edit.frame = {10, 100, 200, 120};
  Edit.text = {11, 101, 199, 119};
  view_->topRecord = 1;
  view_->currentRowReachable = 1;
  RecomputeRowOffsetFor(&file_, 3);  // 40 below the first row
  EXPECT_TRUE(view_->currentRowReachable);
  EXPECT_EQ(view_->currentRowOffset, 40);
  EXPECT_EQ(Edit.frame.top, 140);
  // The top row far below: the current row is out of reach and stays where it was drawn.
  view_->topRecord = 50000;
  RecomputeRowOffsetFor(&file_, 3);
  EXPECT_FALSE(view_->currentRowReachable);
  EXPECT_EQ(Edit.frame.top, 140);
  // Form view is always reachable at offset 0.
  view_->viewFlags = 0;
  Scroll(77);
  SyncListViewToScrollBars(&file_);
  EXPECT_TRUE(view_->currentRowReachable);
  EXPECT_EQ(view_->currentRowOffset, 0);
  EXPECT_EQ(view_->verticalOffset, 77);
}

TEST_F(ListGeometry, HeaderAndFooterAreHeldOnlyWhenFiveZoomedPixelsRemain) {
  view_->contentRect = {0, 0, 600, 100};
  struct Case {
    int16_t zoom, header, footer;
    uint8_t area;
    bool list, ruler;
    Rect rect;
  } cases[] = {
      {100, 30, 20, 4, true, false, {0, 30, 600, 80}},
      {100, 60, 35, 4, true, false, {0, 60, 600, 100}},  // 95 >= 95: the header only
      {100, 60, 34, 4, true, false, {0, 60, 600, 66}},   // 94 < 95: both
      {100, 96, 0, 4, true, false, {0, 0, 600, 100}},    // not even the header
      {200, 30, 20, 4, true, false, {0, 60, 600, 100}},  // 100 >= 90: header 60 < 90
      {50, 30, 20, 4, true, false, {0, 15, 600, 90}},
      {100, 30, 20, 3, true, false, {0, 0, 600, 100}},   // area 3 keeps them
      {100, 30, 20, 4, false, false, {0, 0, 600, 100}},  // form view
      {100, 0, 0, 4, false, true, {0, 38, 600, 100}},    // the ruler band: 28 + 10
      {100, 0, 0, 2, false, true, {0, 0, 600, 100}},
  };
  view_->rulerControlHeight = 10;
  for (const Case& c : cases) {
    file_.zoom = c.zoom;
    view_->headerHeight = c.header;
    view_->footerHeight = c.footer;
    view_->viewFlags = uint8_t((c.list ? kContentListView : 0) | (c.ruler ? kContentTextRuler : 0));
    Rect r;
    Point origin;
    BrowseContentRect(&file_, &r, &origin, c.area);
    EXPECT_EQ(r.top, c.rect.top) << c.header << "+" << c.footer << " at " << c.zoom;
    EXPECT_EQ(r.bottom, c.rect.bottom) << c.header << "+" << c.footer << " at " << c.zoom;
    EXPECT_EQ(origin.v, r.top);
  }
}

TEST_F(ListGeometry, ExtentAndPageSteps) {
  file_.foundCount = 100000;
  view_->leadingSummaryHeight = 30;
  view_->trailingSummaryHeight = 40;
  view_->layoutWidth = 500;
  view_->layoutHeight = 700;
  int32_t w = 0, h = 0;
  BrowseContentExtent(&file_, &w, &h);
  EXPECT_EQ(w, 500);
  EXPECT_EQ(h, 2000000 + 70);
  file_.zoom = 200;
  BrowseContentExtent(&file_, &w, &h);
  EXPECT_EQ(h, 4000000 + 140);
  view_->viewFlags = 0;
  BrowseContentExtent(&file_, &w, &h);
  EXPECT_EQ(h, 1400);
  view_->viewFlags = kContentListView;
  file_.zoom = 100;
  for (auto [in, out] : {std::pair{15, 15}, {20, 20}, {59, 40}, {-59, -40}, {400, 400}}) {
    int32_t amount = in;
    RoundToRowHeight(&file_, &amount);
    EXPECT_EQ(amount, out) << in;
  }
}

}  // namespace

namespace {

// Where a list view repeats its records: the body part's rows, while there are records.
// The current record's row is brought into sight by the least scroll; a related cursor's record
// is its parent's; a form view does not scroll.
TEST_F(ListGeometry, TheCurrentRecordsRowIsScrolledIntoSight) {
  struct Case {
    int16_t zoom;
    int32_t record, scroll, scrolledBy;
    bool list;
  } cases[] = {
      {100, 1, 0, 0, true},      {100, 20, 0, 0, true},    {100, 21, 0, 20, true},
      {100, 30, 0, 200, true},   {100, 5, 300, -220, true}, {100, 16, 300, 0, true},
      {200, 30, 0, 800, true},   {50, 30, 0, 0, true},      {100, 30, 0, 0, false},
  };
  RecordCursor cursor{};
  cursor.file = &file_;
  RecordCursor related{};
  related.file = &file_;
  related.parent = &cursor;
  file_.shownCursor = &related;
  file_.foundCount = 100;
  for (const Case& c : cases) {
    file_.zoom = c.zoom;
    view_->viewFlags = c.list ? kContentListView : 0;
    cursor.recordNumber = c.record;
    related.recordNumber = 99;  // not the row that counts
    gScrollValue = c.scroll;
    gScrolledBy = 0;
    ScrollToCurrentRecord(&file_);
    EXPECT_EQ(gScrolledBy, c.scrolledBy) << "record " << c.record << " at " << c.zoom;
  }
  file_.shownCursor = nullptr;
}

TEST_F(ListGeometry, PointsInTheBodyPart) {
  struct Case {
    const char* what;
    bool list;
    int16_t bodyTop, rowHeight, v;
    int32_t records;
    bool inBody;
  } cases[] = {
      {"form view, anywhere", false, 40, 20, 500, 0, true},
      {"the body's top line", true, 40, 20, 40, 3, true},
      {"the body's last line", true, 40, 20, 59, 3, true},
      {"just below the body", true, 40, 20, 60, 3, false},
      {"the header above", true, 40, 20, 39, 3, false},
      {"an empty found set", true, 40, 20, 45, 0, false},
      {"no body part", true, 40, 0, 40, 3, false},
  };
  for (const Case& c : cases) {
    view_->viewFlags = c.list ? kContentListView : 0;
    view_->bodyTop = c.bodyTop;
    view_->rowHeight = c.rowHeight;
    file_.foundCount = c.records;
    EXPECT_EQ(bool(PointInBodyPart(&file_, Point{100, c.v})), c.inBody) << c.what;
  }
}

// A click anywhere in a list, as RowAtPoint and WindowPointToLayout take it, lands on the
// layout point the list draws there. The layout: header 0-40, leading summary 40-70, body
// 70-90, trailing summary 90-120, footer 120-150; the header and footer held at the top and
// bottom of a 500-pixel content, ten records.
TEST_F(ListGeometry, AClickInTheListLandsOnTheLayoutPointDrawnThere) {
  const struct {
    uint8_t type;
    int16_t top, height;
  } parts[] = {{kPartHeader, 0, 40}, {kPartLeadingGrandSummary, 40, 30}, {kPartBody, 70, 20},
               {kPartTrailingGrandSummary, 90, 30}, {kPartFooter, 120, 30}};
  PartList* list = PartListOf(&file_);
  list->parts = NewHandle(Size(sizeof(LayoutPart) * 5));
  list->count = 5;
  for (int16_t i = 0; i < 5; ++i) {
    LayoutPart* part = PartAt(list, i);
    InitPartRecord(part);
    part->partType = parts[i].type;
    part->partTop = parts[i].top;
    part->partHeight = parts[i].height;
  }
  view_->bodyTop = 70;
  view_->leadingSummaryHeight = 30;
  view_->headerHeight = 40;
  view_->footerHeight = 30;
  file_.foundCount = 10;
  RecordCursor cursor{};
  cursor.file = &file_;
  cursor.recordId[0] = 1;
  cursor.recordId[1] = 9;
  file_.shownCursor = &cursor;
  struct Case {
    const char* what;
    int16_t zoom;
    int32_t top, offset, current;
    int16_t screenV;  // from the content's top, in pixels
    uint8_t part;
    int32_t row;
    int16_t layoutV;
  } cases[] = {
      {"the header", 100, 1, 0, 3, 10, kPartHeader, 3, 10},
      {"the footer", 100, 1, 0, 3, 475, kPartFooter, 3, 125},
      {"the leading summary", 100, 1, 0, 3, 50, kPartLeadingGrandSummary, 1, 50},
      {"row 5, 7 pixels in", 100, 1, 0, 3, 40 + 30 + 80 + 7, kPartBody, 5, 77},
      {"the current row", 100, 1, 0, 3, 40 + 30 + 40 + 2, kPartBody, 3, 72},
      {"the trailing summary", 100, 1, 0, 3, 40 + 30 + 200 + 10, kPartTrailingGrandSummary, 10, 100},
      {"scrolled: row 7 with the top row 4 up 5 pixels", 100, 4, 5, 6, 40 + 60 - 5 + 3, kPartBody, 7, 73},
      {"row 2 at 200 %", 200, 1, 0, 3, 80 + 60 + 40 + 10, kPartBody, 2, 75},
      {"the header at 200 %", 200, 1, 0, 3, 30, kPartHeader, 3, 15},
  };
  for (const Case& c : cases) {
    file_.zoom = c.zoom;
    view_->topRecord = c.top;
    view_->verticalOffset = int16_t(c.offset);
    const int16_t header = int16_t(ZoomValue(40)), footer = int16_t(ZoomValue(30));
    view_->contentRect = {0, 0, 600, 500};
    view_->recordArea = {0, header, 600, int16_t(500 - footer)};
    cursor.recordNumber = c.current;
    RowOffsetForRecord(&file_, c.current, c.top, &view_->currentRowOffset);
    BrowseHit hit{};
    hit.file = &file_;
    Point p{int16_t(50), int16_t(c.screenV - header)};
    RowAtPoint(&hit, &p);
    WindowPointToLayout(&file_, hit.partType, &p);
    EXPECT_EQ(hit.partType, c.part) << c.what;
    EXPECT_EQ(hit.recordNumber, c.row) << c.what;
    EXPECT_EQ(p.v, c.layoutV) << c.what;
    EXPECT_EQ(p.h, UnzoomValue(50)) << c.what;
  }
  file_.shownCursor = nullptr;
  DisposeHandle(list->parts);
  list->parts = nullptr;
  list->count = 0;
}

}  // namespace
