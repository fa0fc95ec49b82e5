// Preview natively over a real local store and the recording port: entering and leaving the
// mode (Preview's own zoom), the page's extent and areas, scrolling, the pagination cancelled
// with Escape and resumed from its snapshot, and a record another user deleted between the
// pagination and the replay of its page; what a print job and a replay leave behind (the
// busy count, the links list, the page number, the cached picture at the file's close).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "content_areas.h"
#include "content_view.h"
#include "fake_print_dialog_services.h"
#include "fakes.h"
#include "layout_storage.h"
#include "layout_window_state.h"
#include "preview_mode.h"
#include "preview_pages.h"
#include "preview_picture_cache.h"
#include "preview_state.h"
#include "print_engine_state.h"
#include "print_job_run.h"
#include "print_job_services.h"
#include "print_options.h"
#include "renderer_fixture.h"

// The found set the pagination walks: one body a page.
namespace {
int Records = 30;
int NextRecord = 0;
int FirstCalls = 0, ResumeCalls = 0, Steps = 0;
std::vector<std::string> Deleted;  // ids another user deleted
std::vector<int16_t> Messages;     // the print messages shown
// What the job showed while it walked or drew a record: the busy count and the page number.
int16_t BusySeen = -1;
int32_t NumberSeen = -1;
// A print job's pages go to this port; none: the printer is never reached.
GrafPort* PagePort = nullptr;

void SetId(unsigned char* id, int n) {
  std::string text = std::to_string(n);
  id[0] = uint8_t(text.size());
  std::memcpy(id + 1, text.data(), text.size());
}
}  // namespace

Boolean OpenJobRecords(FileRecord*) { return true; }
void CloseJobRecords() {}
Boolean FirstJobRecord(unsigned char* id) {
  ++FirstCalls;
  SetId(id, 1);
  NextRecord = 1;
  return true;
}
Boolean ResumeJobRecords(const unsigned char* id) {
  ++ResumeCalls;
  NextRecord = std::atoi(std::string(reinterpret_cast<const char*>(id + 1), id[0]).c_str());
  return NextRecord >= 1 && NextRecord <= Records;
}
Boolean NextJobRecord(unsigned char* id, int16_t* breakLevel) {
  BusySeen = BusyNestingCount;
  if (NextRecord >= Records) return false;
  ++Steps;
  *breakLevel = 0;
  SetId(id, ++NextRecord);
  return true;
}
int16_t BreakFieldLevel(int16_t) { return 0; }
Boolean ShowJobRecord(const unsigned char* id) {
  const std::string text(reinterpret_cast<const char*>(id + 1), id[0]);
  for (const std::string& gone : Deleted)
    if (gone == text) return false;
  BusySeen = BusyNestingCount;
  NumberSeen = PrintState.pageNumber;
  return true;
}
void EnterJobPageLock() {}
void LeaveJobPageLock() {}

// The printer's side, never reached while Preview counts pages.
void ShowPrintMessage(int16_t item) { Messages.push_back(item); }
Boolean OpenJobDocument() { return PagePort != nullptr; }
void CloseJobDocument() {}
Boolean OpenJobPage() { return PagePort != nullptr; }
void CloseJobPage() {}
Boolean OpenJobReportPage() { return false; }
GrafPort* JobPagePort() { return PagePort; }
GrafPort* JobMeasurePort() { return nullptr; }
int16_t JobDriverError() { return 0; }
void SetJobDriverError(int16_t) {}
Boolean JobAbortRequested() { return false; }
void ShowJobPage(int32_t) {}
void EndJobStatus() {}
void ReportJobError(int16_t, const char*) {}
void JobPrintRange(int32_t* first, int32_t* last, int16_t* copies) {
  *first = 1;
  *last = 9999;
  *copies = 1;
}
Boolean PrinterTakesPostScript() { return false; }

namespace {

using namespace renderer_test;

class PreviewModeTest : public RendererFixture {
 protected:
  void SetUp() override {
    RendererFixture::SetUp();
    LayoutObject record = Text({36, 110, 336, 130}, 3, kTextHasMergeFields);
    objecttext::SetObjectText(record.dataKey, "Record @@");
    const ColorValue white = {0xFF, 0xFF, 0xFF, 0};
    UseLayout({record}, std::vector<TestPart>{{kPartHeader, 100, kTransparentPattern, white, {}},
                                              {kPartBody, 580, kTransparentPattern, white, {0}},
                                              {kPartFooter, 40, kTransparentPattern, white, {}}});
    Records = 30;
    file_->recordCount = Records;
    file_->sortState = kUnsorted;
    file_->settingsWriteStore = store_->number();
    file_->passwordKey = 0x5EED;
    ContentStateOf(file_)->pageRect = {0, 0, 576, 756};
    ContentStateOf(file_)->paperRect = {-18, -18, 594, 774};
    ContentViewOf(file_)->contentRect = {0, 40, 400, 300};
    InitPrintOptions();
    ResetPreviewPages(file_);
    FirstCalls = ResumeCalls = Steps = 0;
    Deleted.clear();
    Messages.clear();
    PagePort = nullptr;
    BusySeen = -1;
    NumberSeen = -1;
    fakes::PrintDialogScripts().linkCalls.clear();
    Rect bounds = {0, 0, 612, 792};
    ASSERT_TRUE(ML_OpenPort(&port_, nullptr, kScreenPortKind, &bounds));
    CurrentPort = &port_;
  }
  void TearDown() override {
    ResetPreviewPages(file_);
    CurrentPort = nullptr;
    ML_ClosePort(&port_);
    RendererFixture::TearDown();
  }
  GrafPort port_;
};

TEST_F(PreviewModeTest, PreviewKeepsAZoomOfItsOwn) {
  file_->zoom = 200;
  EnterPreview(file_);
  EXPECT_EQ(file_->zoom, 100) << "Preview starts at its own zoom";
  file_->zoom = 50;  // zoomed while previewing
  LeavePreview(file_);
  EXPECT_EQ(file_->zoom, 200) << "the other modes' zoom comes back";
  EnterPreview(file_);
  EXPECT_EQ(file_->zoom, 50) << "and Preview's is kept for the next time";
  LeavePreview(file_);
}

TEST_F(PreviewModeTest, EnteringStartsOverAndLeavingForgetsThePages) {
  EnterPreview(file_);
  int32_t page = 5;
  GoToPreviewPage(&page, file_);
  ASSERT_EQ(PreviewStateOf(file_)->pagesKnown, 5);
  EXPECT_EQ(ContentStateOf(file_)->previewPage, 5) << "the content draws the page gone to";
  LeavePreview(file_);
  const PreviewState* p = PreviewStateOf(file_);
  EXPECT_EQ(p->pagesKnown, 0);
  EXPECT_EQ(p->flags, 0);
  EnterPreview(file_);
  EXPECT_EQ(p->currentPage, 1);
  page = 2;
  GoToPreviewPage(&page, file_);
  EXPECT_EQ(FirstCalls, 2) << "the page index went with the mode: counting starts at page 1";
  LeavePreview(file_);
}

TEST_F(PreviewModeTest, PageSizeIsThePaperAtTheZoom) {
  for (int16_t zoom : {25, 50, 100, 200, 400}) {
    file_->zoom = zoom;
    int32_t width = 0, height = 0;
    PreviewPageSize(file_, &width, &height);
    EXPECT_EQ(width, 612 * zoom / 100) << zoom;
    EXPECT_EQ(height, 792 * zoom / 100) << zoom;
  }
}

TEST_F(PreviewModeTest, ThePageAreaStartsInsideTheMargins) {
  struct Case {
    const char* name;
    uint16_t flags;
    int32_t page;
    int16_t zoom;
    int16_t dh, dv;  // area 4's origin from the content's top left
  };
  // The layout's margins: left 30, top 20, right 60; the printer's border 18.
  const Case cases[] = {
      {"printer border", 0, 1, 100, 18, 18},
      {"printer border at 200 %", 0, 2, 200, 36, 36},
      {"fixed margins", kLayoutFixedMargins, 1, 100, 30, 20},
      {"fixed margins, facing, odd page", kLayoutFixedMargins | kLayoutFacingPages, 3, 100, 30, 20},
      {"fixed margins, facing, even page", kLayoutFixedMargins | kLayoutFacingPages, 2, 100, 60, 20},
      {"fixed margins, even page, not facing", kLayoutFixedMargins, 2, 50, 15, 10},
      {"facing, even page at 200 %", kLayoutFixedMargins | kLayoutFacingPages, 4, 200, 120, 40},
  };
  LayoutHeader& header = LayoutStateOf(file_)->header;
  header.margins = {30, 20, 60, 40};
  for (const Case& c : cases) {
    header.layoutFlags = c.flags;
    file_->zoom = c.zoom;
    PreviewStateOf(file_)->currentPage = c.page;
    for (uint8_t area : {1, 3, 4}) {
      Rect rect;
      Point origin;
      PreviewContentRect(file_, &rect, &origin, area);
      EXPECT_EQ(rect.left, 0) << c.name;
      EXPECT_EQ(rect.top, 40) << c.name;
      EXPECT_EQ(rect.right, 400) << c.name;
      EXPECT_EQ(rect.bottom, 300) << c.name;
      EXPECT_EQ(origin.h, area == 4 ? c.dh : 0) << c.name << " area " << int(area);
      EXPECT_EQ(origin.v, 40 + (area == 4 ? c.dv : 0)) << c.name << " area " << int(area);
    }
  }
}

// Escape during the pagination ends the count where it was; the snapshot stays, so the next
// request goes on from it without laying the counted pages out again.
TEST_F(PreviewModeTest, EscapeDuringPaginationKeepsTheSnapshot) {
  fakes::StopProgressAfter(5);  // the silent progress answers "cancelled" at the sixth look
  int32_t page = 20;
  GoToPreviewPage(&page, file_);
  PreviewState* p = PreviewStateOf(file_);
  EXPECT_TRUE(p->flags & kPreviewSnapshotStored);
  EXPECT_FALSE(p->flags & (kPreviewComplete | kPreviewInvalid));
  EXPECT_GE(p->pagesKnown, 5);
  EXPECT_LT(p->pagesKnown, 20) << "Escape stopped the count";
  EXPECT_EQ(page, p->pagesKnown) << "the page shown is the last one counted";
  const int counted = p->pagesKnown, steps = Steps;
  fakes::StopProgressAfter(-1);

  page = 20;
  GoToPreviewPage(&page, file_);
  EXPECT_EQ(p->pagesKnown, 20);
  EXPECT_EQ(FirstCalls, 1) << "the counted pages are not laid out again";
  EXPECT_EQ(ResumeCalls, 1);
  EXPECT_EQ(Steps - steps, 20 - counted);
  EXPECT_TRUE(Messages.empty());
}

// The status area's page count follows the count every 5 pages and at its end: counting 12
// pages redraws it twice more than counting 4.
TEST_F(PreviewModeTest, TheStatusPageCountFollowsEveryFifthPage) {
  auto redrawsFor = [this](int32_t wanted) {
    ResetPreviewPages(file_);
    fakes::Log().clear();
    GoToPreviewPage(&wanted, file_);
    int n = 0;
    for (const std::string& line : fakes::Log()) n += line == "InvalidateStatusArea";
    return n;
  };
  const int four = redrawsFor(4), twelve = redrawsFor(12);
  EXPECT_EQ(PreviewStateOf(file_)->pagesKnown, 12);
  EXPECT_GE(four, 1) << "the end of the count";
  EXPECT_EQ(twelve - four, 2) << "after pages 5 and 10";
}

// A layout whose header and footer leave no body is refused before any page is laid out:
// the message once, and the pagination marked to be rebuilt (0x04), not resumable.
TEST_F(PreviewModeTest, ARefusedCountMarksThePaginationInvalid) {
  const ColorValue white = {0xFF, 0xFF, 0xFF, 0};
  UseLayout({}, std::vector<TestPart>{{kPartHeader, 400, kTransparentPattern, white, {}},
                                      {kPartBody, 20, kTransparentPattern, white, {}},
                                      {kPartFooter, 400, kTransparentPattern, white, {}}});
  ResetPreviewPages(file_);
  int32_t page = 3;
  GoToPreviewPage(&page, file_);
  const PreviewState* p = PreviewStateOf(file_);
  EXPECT_TRUE(p->flags & kPreviewInvalid);
  EXPECT_FALSE(p->flags & (kPreviewSnapshotStored | kPreviewComplete));
  EXPECT_EQ(p->pagesKnown, 0);
  EXPECT_EQ(FirstCalls, 0) << "nothing laid out";
  ASSERT_FALSE(Messages.empty());
  EXPECT_EQ(Messages.front(), 2) << "STR# 238.2: header and footer too tall";
}

// A record deleted after its page was counted: the message once, the pagination forgotten,
// and the window shows page 1 again.
TEST_F(PreviewModeTest, ARecordDeletedByAnotherUserStartsOverAtPageOne) {
  int32_t page = 4;
  GoToPreviewPage(&page, file_);
  ASSERT_EQ(PreviewStateOf(file_)->pagesKnown, 4);
  DrawPreviewPage(file_, 2, true);
  EXPECT_TRUE(Messages.empty());

  Deleted = {"3"};
  DrawPreviewPage(file_, 3, true);
  EXPECT_EQ(Messages, std::vector<int16_t>{9}) << "STR# 238.9, once";
  const PreviewState* p = PreviewStateOf(file_);
  EXPECT_EQ(p->currentPage, 1);
  EXPECT_EQ(p->pagesKnown, 0);
  EXPECT_EQ(p->flags, 0);
  EXPECT_EQ(ContentStateOf(file_)->previewPage, 1) << "the next draw is page 1";

  Messages.clear();
  Deleted.clear();
  DrawPreviewPage(file_, 1, true);
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(FirstCalls, 2) << "page 1 is counted again from the first record";
  EXPECT_EQ(PreviewStateOf(file_)->pagesKnown, 1);
}

// A print job counts as busy while it runs and no longer after; it forgets the links list at
// its start, refreshes what the job updated at its end, and leaves no page number behind.
TEST_F(PreviewModeTest, APrintJobIsBusyWhileItRunsAndLeavesNoPageNumber) {
  Records = 3;
  file_->recordCount = Records;
  PagePort = &port_;
  PrintOptionsRecord.printChoice = kPrintBrowsedRecords;
  PrintOptionsRecord.pageNumberOffset = 4;
  PrintJob(file_, kPrintMode);
  EXPECT_EQ(BusySeen, 1) << "raised while the pages print";
  EXPECT_EQ(NumberSeen, 7) << "the third page, numbered from 5";
  EXPECT_EQ(BusyNestingCount, 0);
  EXPECT_EQ(PrintState.pageNumber, 0);
  EXPECT_EQ(fakes::PrintDialogScripts().linkCalls,
            (std::vector<std::string>{"ClearUpdatedLinks", "RefreshAfterLinkUpdates"}));
}

// Counting pages is not a busy job; replaying a page into the window is, while it draws.
TEST_F(PreviewModeTest, APreviewReplayIsBusyWhileItDraws) {
  int32_t page = 3;
  GoToPreviewPage(&page, file_);
  EXPECT_EQ(BusySeen, 0) << "counting";
  EXPECT_EQ(PrintState.pageNumber, 0);
  BusySeen = -1;
  DrawPreviewPage(file_, 2, true);
  EXPECT_EQ(BusySeen, 1) << "replaying";
  EXPECT_EQ(BusyNestingCount, 0);
}

// When the file's window goes, its cached page picture and its pagination go with it, so
// that a file record reused for another file starts afresh.
TEST_F(PreviewModeTest, ClosingTheFileForgetsItsPicture) {
  int32_t page = 2;
  GoToPreviewPage(&page, file_);
  DrawPreviewPage(file_, 2, true);
  ASSERT_TRUE(CacheHolds(file_, 2));
  ForgetPreviewState(file_);
  EXPECT_FALSE(CacheHolds(file_, 2));
  EXPECT_EQ(PreviewPageCache().picture, nullptr);
  EXPECT_EQ(PreviewStateOf(file_)->pagesKnown, 0);
}

// At start-up no window's pagination, cached picture or job is left from before.
TEST_F(PreviewModeTest, StartUpForgetsEveryPaginationAndTheJob) {
  int32_t page = 3;
  GoToPreviewPage(&page, file_);
  DrawPreviewPage(file_, 2, true);
  ASSERT_TRUE(CacheHolds(file_, 2));
  ++BusyNestingCount;
  PrintState.file = file_;
  ResetPreviewState();
  ResetPrintEngine();
  EXPECT_FALSE(CacheHolds(file_, 2));
  EXPECT_EQ(PreviewPageCache().picture, nullptr);
  EXPECT_EQ(PreviewStateOf(file_)->pagesKnown, 0);
  EXPECT_EQ(PreviewStateOf(file_)->flags, 0);
  EXPECT_EQ(BusyNestingCount, 0);
  EXPECT_EQ(PrintState.file, nullptr);
}

}  // namespace
