// PrintJob: the job's frame around its passes (zoom, cursors, the job time, the status dialog)
// and PreparePrintJob's checks and geometry.
#include "print_job_run.h"

#include <algorithm>
#include <cstring>

#include "content_areas.h"
#include "cursor_stack.h"
#include "engine_record_layer.h"
#include "layout_services.h"
#include "related_lists.h"
#include "document_tables.h"
#include "draw_options.h"
#include "file_record.h"
#include "layout_parts.h"
#include "layout_switching.h"
#include "layout_window_state.h"
#include "page_composition.h"
#include "part_plan.h"
#include "print_dialog_services.h"
#include "print_engine_state.h"
#include "print_job_records.h"
#include "print_job_services.h"
#include "print_options.h"
#include "port_stack.h"
#include "print_pass.h"
#include "progress.h"
#include "preview_snapshot.h"
#include "preview_state.h"
#include "summaries.h"
#include "tb_time.h"

namespace {

// A reference to the shared record, not a copy: assigning a fresh PrintJobState to J resets
// PrintState for the record walk, the renderer and the printer functions as well.
PrintJobState& J = PrintState;

constexpr int16_t kHeaderFooterTooTall = 2, kBodyTooTallForColumns = 3;

// Counting pages runs as cancellable silent work: Escape stops it.
ProgressRecord* CountingProgress = nullptr;

JobLayoutSetup SetupOfHeader(const LayoutHeader& h) {
  JobLayoutSetup s{};
  s.fixedMargins = (h.layoutFlags & kLayoutFixedMargins) != 0;
  s.margins = h.margins;
  s.facingPages = (h.layoutFlags & kLayoutFacingPages) != 0;
  s.columns = (h.layoutFlags & kLayoutInColumns) != 0;
  s.downFirst = (h.layoutFlags & kLayoutColumnsDown) != 0;
  s.columnWidth = h.layoutWord4;
  // A header that stores 0 columns still gives one, so the count is at least 1 wherever the setup
  // is used.
  s.columnCount = std::max<int16_t>(1, h.layoutWord6);
  s.bodyToRenderer = (h.layoutFlags & kLayoutBodyToRenderer) != 0;
  return s;
}

void BuildJobPlan(FileRecord* file) {
  PartList* parts = PartListOf(file);
  int16_t count = parts && parts->parts ? parts->count : 0;
  int16_t levels[256] = {};
  // The cap matches the levels array; parts past the 256th are left out of the plan. A level of 0
  // marks a part whose break field is not in the sort order.
  count = std::min<int16_t>(count, 256);
  for (int16_t i = 0; i < count; ++i) levels[i] = BreakFieldLevel(i);
  BuildPartPlan(&J.plan, count ? PartAt(parts, 0) : nullptr, count, levels, &J.deepestLevel,
                &J.hasBody);
}

// The page must hold header and footer, and in columns the body, with the title parts of
// page 1 and with the parts of the other pages; 0 or the message's item.
int16_t PageRefusal() {
  for (uint8_t slot : {kTrailingSlot, kLeadingSlot}) {
    int32_t between = J.pageRect.bottom - J.pageRect.top -
                      EntryHeight(PlanEntry(&J.plan, kPlanHeaderRow, slot)) -
                      EntryHeight(PlanEntry(&J.plan, kPlanFooterRow, slot));
    // Tested before the minimum body area, so a layout that fails both gets the column message.
    // With a page 700 high and a header and footer of 50 each, 600 remain: a body of 600 fits, one
    // of 601 is refused.
    if (J.setup.columns &&
        EntryHeight(PlanEntry(&J.plan, kPlanBodyRow, kTrailingSlot)) > between)
      return kBodyTooTallForColumns;
    if (slot == kTrailingSlot && between <= kMinimumBodyArea) return kHeaderFooterTooTall;
  }
  return 0;
}

// Counting pages for Preview: from the snapshot after the last page counted (or page 1), as
// many pages as the request needs, then the snapshot again; the page number starts at 1.
void CountPreviewPages(FileRecord* file) {
  PreviewState* preview = PreviewStateOf(file);
  if (preview->flags & kPreviewComplete) return;
  int32_t toCount = 1;
  // The request flag is used up by one call. With page 12 requested and PreviewPageCount giving 7,
  // five pages are counted; a page already counted still gives 1, never 0 or less.
  if (preview->flags & kPreviewCountToRequest) {
    preview->flags &= uint8_t(~kPreviewCountToRequest);
    toCount = std::max<int32_t>(1, preview->requestedPage - PreviewPageCount(file, true));
  }
  PageState state{};
  PartList* parts = PartListOf(file);
  const int16_t partCount = parts && parts->parts ? parts->count : 0;
  if (preview->flags & kPreviewSnapshotStored) {
    // The walk is resumed only when the snapshot has a next record, as there is otherwise no id to
    // stand on. A failed restore, or a next record that cannot be found again, marks Preview
    // invalid and ends the call before a page is composed.
    if (!RestorePageState(file, partCount, &state) ||
        (!state.noNextRecord && !ResumeJobRecords(state.nextRecordId)))
      preview->flags |= kPreviewInvalid;
  } else {
    J.pageCounter = 1;
    J.pageNumber = 1;
  }
  if (preview->flags & kPreviewInvalid) return;
  BeginSilentProgress(&CountingProgress, true);
  for (int32_t counted = 0; !state.done && counted < toCount && !J.error; ++counted) {
    // Cancel is tested between pages, so this break leaves state as the last page left it and the
    // snapshot below can be taken from there.
    if (PrintUserAborted()) break;
    preview->currentPage = J.pageCounter;
    if (BeginJobDrawing()) {
      PrintPage(state);
      EndJobDrawing();
    } else {
      state.done = true;
    }
    preview->pagesKnown = std::max(preview->pagesKnown, J.pageCounter);
    // The status area's page count follows every 5 pages counted.
    if ((counted + 1) % 5 == 0) InvalidateStatusArea(file);
    ++J.pageCounter;
    // pageCounter runs on while pageNumber can start over: if the second page sets
    // restartNumbering, counters 1, 2, 3 carry the numbers 1, 2, 1.
    if (J.restartNumbering) {
      J.pageNumber = 1;
      J.restartNumbering = false;
    } else {
      ++J.pageNumber;
    }
  }
  EndProgress(&CountingProgress);
  CountingProgress = nullptr;
  // Once complete, later calls return at the top. Otherwise the position after the last page is
  // stored, and the next call goes on from it.
  if (state.done) {
    preview->flags |= kPreviewComplete;
  } else {
    // Only a snapshot that was written may be resumed from.
    preview->flags &= uint8_t(~kPreviewSnapshotStored);
    preview->flags |= StorePageState(file, state) ? kPreviewSnapshotStored : kPreviewInvalid;
  }
  InvalidateStatusArea(file);
}

}  // namespace

Boolean JobProgressCancelled() { return !ProgressIdle(CountingProgress, 0); }

// J.file and J.countOnly must be set before the call, since the break levels and the choices below
// read them. PageRefusal comes last because it needs the finished plan, setup and page rectangle.
Boolean PreparePrintJob(FileRecord* file) {
  const LayoutWindowState* layout = LayoutStateOf(file);
  J.setup = SetupOfHeader(layout->header);
  const Rect printable = ContentStateOf(file)->pageRect;
  const int16_t width = int16_t(printable.right - printable.left);
  const int16_t height = int16_t(printable.bottom - printable.top);
  J.pageWidth = width;
  Rect border = {0, 0, 0, 0};
  int16_t topOffset = 0, bottomOffset = 0;
  J.leftOffset = J.rightOffset = J.evenLeftOffset = J.evenRightOffset = 0;
  if (J.setup.fixedMargins) {
    GetPageMargins(file, &border, true);
    const Rect& m = J.setup.margins;
    J.leftOffset = int16_t(m.left - border.left);
    J.rightOffset = int16_t(m.right - border.right);
    // Facing pages swap the margins on even pages. With margins of 72 left and 36 right and a
    // border of 18 on both sides, the offsets are 54 and 18, and on even pages 18 and 54.
    J.evenLeftOffset = J.setup.facingPages ? int16_t(m.right - border.left) : J.leftOffset;
    J.evenRightOffset = J.setup.facingPages ? int16_t(m.left - border.right) : J.rightOffset;
    topOffset = int16_t(m.top - border.top);
    bottomOffset = int16_t(m.bottom - border.bottom);
  }
  const PrintOptions& o = PrintOptionsRecord;
  // Counting ignores the print choice in the options and takes the browsed records.
  J.printChoice = J.countOnly ? uint8_t(kPrintBrowsedRecords) : o.printChoice;
  J.blankStyle = o.blankStyle;
  J.sorted = file->sortState != kUnsorted;
  const bool textReport = !J.countOnly && (J.printChoice == kPrintScript ||
                                           J.printChoice == kPrintFieldDefinitions);
  if (!textReport) BuildJobPlan(file);
  J.allScripts = !J.countOnly && o.allScripts;
  J.colourReduction = !J.countOnly && o.colourFlag;
  bool postScript = false;
  if (J.countOnly) {
    // Counting starts the rectangle at 0, 0, while printing starts it at the offsets; the size is
    // the same. A width of 576 with offsets 54 and 18 gives 0 to 504 here and 54 to 558 on the
    // printer, both 504 wide.
    J.pageRect = {0, 0, int16_t(width - J.leftOffset - J.rightOffset),
                  int16_t(height - bottomOffset - topOffset)};
    J.firstPage = 1;
    J.lastPage = 9999;
    J.copies = 1;
  } else {
    JobPrintRange(&J.firstPage, &J.lastPage, &J.copies);
    J.copies = std::max<int16_t>(1, J.copies);
    // A text report has no layout: its page is the printable area, in points.
    J.pageRect = textReport ? Rect{0, 0, width, height}
                            : Rect{J.leftOffset, topOffset, int16_t(width - J.rightOffset),
                                   int16_t(height - bottomOffset)};
    postScript = PrinterTakesPostScript();
  }
  DrawOptions& d = LayoutDrawOptions;
  // Cleared first so that options left by other drawing do not reach the job's pages; PrintJob
  // clears them again at the end.
  ClearDrawOptions(&d);
  AddDrawOption(&d, kDrawNoCulling);
  AddDrawOption(&d, kDrawPrinting);
  if (postScript) AddDrawOption(&d, kDrawContainerFlag17);
  // blankStyle counts only for a blank record: 2 adds borders, 3 underlines, and other values add
  // nothing.
  if (J.printChoice == kPrintBlankRecord) {
    AddDrawOption(&d, kDrawBlankRecord);
    if (J.blankStyle == 2) AddDrawOption(&d, kDrawAllBorders);
    if (J.blankStyle == 3) AddDrawOption(&d, kDrawUnderlineFields);
  }
  if (!J.countOnly && o.updateLinks && CanUpdateOleLinks(file, false))
    AddDrawOption(&d, kDrawContainerFlag22);
  if (textReport) return true;
  if (int16_t refusal = PageRefusal()) {
    ShowPrintMessage(refusal);
    return false;
  }
  return true;
}

// Past the null check no path returns early, so the block at the end always undoes the pushes, the
// busy count, the zoom and CurrentFile. An early return added in between would leave them changed.
void PrintJob(FileRecord* file, uint8_t mode) {
  if (file == nullptr) return;
  J = PrintJobState{};
  J.file = file;
  J.mode = mode;
  J.countOnly = mode == kCountPagesMode;
  if (!J.countOnly) ++BusyNestingCount;
  ClearUpdatedLinks();
  // Summaries computed for the job's pages run without dialogs of their own.
  const uint32_t savedPrintJob = file->printJob;
  file->printJob = mode;
  LeaveLayout(file, false);
  PushCursor(kAbortableBusyCursor);
  // The window's page area is the port counting (and measuring) draws into.
  PushPort();
  if (file->window) FocusFileWindow(file, 4);
  FileRecord* savedFile = CurrentFile;
  CurrentFile = file;
  // Kept in J rather than in a local, so J must not be reset before the zoom is restored below.
  J.savedZoom = file->zoom;
  // Page geometry is worked out at 100 percent. RenderPartAtScale sets the scale it needs for each
  // part and then puts this value back.
  file->zoom = 100;
  J.pageNumberOffset = J.countOnly ? 0 : PrintOptionsRecord.pageNumberOffset;
  if (!J.countOnly) {
    // What is printed is what is stored.
    FlushRelatedLists(file);
    DbFlushBuffers();
  }
  if (!PreparePrintJob(file)) {
    if (J.countOnly) {
      // The invalid flag makes CountPreviewPages return without counting for as long as it stays
      // set.
      PreviewStateOf(file)->flags |= kPreviewInvalid;
      InvalidateStatusArea(file);
    }
    // Needed after a refusal too: ShowPrintMessage has disabled the frame again for a printing
    // job, and this enables it.
    EndJobStatus();
  } else {
    if (file->summariesCached) InvalidateSummaries(file);
    // Read once per job, so parts on every page and copy show the same time.
    GetDateTime(&J.jobTime);
    if (OpenJobRecords(file)) {
      if (J.countOnly) {
        CountPreviewPages(file);
      } else {
        PageState state{};
        ShowPrintingPage(file);
        // Copies are made by repeating the whole pass, so 3 copies mean three passes; the first
        // error stops the rest.
        for (J.currentCopy = 1; J.currentCopy <= J.copies && J.error == 0; ++J.currentCopy)
          RunPrintPass(state);
        // Closed after the last copy, not inside the loop. When no document was opened there is
        // nothing to end.
        if (J.documentOpen) CloseJobDocument();
        J.documentOpen = false;
        EndJobStatus();
      }
      CloseJobRecords();
    } else {
      // Without the job's cursors no page is made, but the status dialog must still go and the
      // frame be enabled.
      EndJobStatus();
    }
  }
  // Outside a job the page-number symbol has no page.
  J.pageNumber = 0;
  ClearDrawOptions(&LayoutDrawOptions);
  // BeginJobDrawing reads this flag, so leaving it set would switch later drawing outside a job to
  // the eight colours.
  J.colourReduction = false;
  file->zoom = J.savedZoom;
  file->printJob = savedPrintJob;
  CurrentFile = savedFile;
  PopPort();
  if (!J.countOnly) --BusyNestingCount;
  RefreshAfterLinkUpdates();
  PopCursor();
}
