// Page composition over a recording renderer: which parts are drawn where, page by page, for
// small layouts and found sets. Each case is a layout, records and a page; the expectation is
// the sequence of parts handed to the renderer ("name@y" or "name@y,x", a footer's extra clip
// after "^", a split part's printed height after "+"), pages separated by " | ".
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "file_record.h"
#include "layout_parts.h"
#include "page_composition.h"
#include "part_plan.h"
#include "print_job_services.h"
#include "print_options.h"
#include "print_pass.h"
#include "report_services.h"
#include "report_text.h"
#include "preview_snapshot.h"

namespace {

// The code stands in for the services that page composition calls and collects their calls as text
// in the global W. A test fills W and PrintState, builds a part plan from a short part list and
// calls PrintPage or RunPrintPass, which call back into the functions here for records, pages and
// drawing. Printing gathers in W.drawn and counting in W.recorded, both written by Describe so
// that they can be compared. W, PrintState, TestFile and DeletedIds outlive a test, so RunPass and
// RunPasses replace W and PrintState before anything else. W.partNames must be filled before a
// page is composed.
struct TestRecord {
  std::string id;
  int16_t breakLevel;  // the sort level whose group changes after this record
};

struct Walk {
  std::vector<TestRecord> records;
  // Index of the record to hand out next; the one handed out last stands at next - 1.
  size_t next = 0;
  std::vector<std::string> partNames;
  std::string drawn;  // the renderer's calls
  std::string recorded;  // count-only occurrences
  // Off by default, so single-column expectations can leave out the ",x" after the y.
  bool withColumnX = false;
  // The locks value is a balance, not a total: entering adds one and leaving takes one away, so 0
  // after a page means the calls were paired.
  int pagesOpened = 0, pagesClosed = 0, locks = 0;
  int16_t shrink = 0;
  int measures = 0;
  bool logPages = false;
  // Successful moves by NextJobRecord only; the first record and the refused move at the end are
  // not counted.
  int walkSteps = 0;
  int documentsOpened = 0, documentsClosed = 0;
  bool abortAfterFirstPage = false;
  int16_t driverError = 0;
  // Codes passed to ReportJobError; an empty list shows that no message was asked for.
  std::vector<int16_t> errors;
} W;
// Kept outside Walk, so RunPass does not reset it and a test that fills it must also clear it.
std::vector<std::string> DeletedIds;  // records another user deleted

// Record ids carry their length in byte 0, so {1, '4'} reads as "4".
std::string Id(const unsigned char* id) { return std::string(reinterpret_cast<const char*>(id + 1), id[0]); }
// The buffer must hold the id's size plus one byte; no terminator is written.
void SetId(unsigned char* id, const std::string& s) {
  id[0] = uint8_t(s.size());
  std::memcpy(id + 1, s.data(), s.size());
}

// Writes one part as one token with a trailing space, so tokens can simply be appended. Zero
// values for the clip and the printed height are left out, which keeps most expectations short.
std::string Describe(const PartDrawing* d) {
  std::string s = W.partNames[size_t(d->partIndex)] + "@" + std::to_string(d->pageY);
  if (W.withColumnX) s += "," + std::to_string(d->area.left);
  // The clip is the space between the last part and the footer: bodies ending at 110 above a
  // footer at 130 give "^20".
  if (d->extraClip) s += "^" + std::to_string(d->extraClip);
  // A body 250 high in a body area of 110 prints 110, 110 and 30. The height already printed is 0,
  // 110 and 220, and the y moves up by as much: 20, -90, -200.
  if (d->heightPrinted) s += "+" + std::to_string(d->heightPrinted);
  std::string id = Id(d->recordId);
  // The record id is shown only for a part named "B", so a case that wants ids must give its body
  // that name.
  if (!id.empty() && W.partNames[size_t(d->partIndex)] == "B") s += "#" + id;
  return s + " ";
}

}  // namespace

// Restarts the walk, which lets a second copy read the same records again. With no records it
// returns false and leaves the id alone.
Boolean FirstJobRecord(unsigned char* id) {
  W.next = 0;
  if (W.records.empty()) return false;
  SetId(id, W.records[0].id);
  W.next = 1;
  return true;
}
// The break level belongs to the record being left, not to the one returned: in Grouped, the step
// from 3 to 4 reports 1. It reads next - 1, so FirstJobRecord must have run or next must have been
// set by hand. At the end it returns false and changes neither output.
Boolean NextJobRecord(unsigned char* id, int16_t* breakLevel) {
  if (W.next >= W.records.size()) return false;
  *breakLevel = W.records[W.next - 1].breakLevel;
  ++W.walkSteps;
  SetId(id, W.records[W.next].id);
  ++W.next;
  return true;
}
// Answers 0 for every field; cases that need a level hand it to BuildPartPlan in the levels array.
int16_t BreakFieldLevel(int16_t) { return 0; }
Boolean ShowJobRecord(const unsigned char* id) {
  for (auto& d : DeletedIds)
    if (d == Id(id)) return false;
  return true;
}
// A measuring call is only counted and answered with W.shrink. It must not reach W.drawn, or a
// part measured before drawing would appear twice in the sequence.
int16_t RenderJobPart(const PartDrawing* part, Boolean measure) {
  if (measure) {
    ++W.measures;
    return W.shrink;
  }
  W.drawn += Describe(part);
  return 0;
}
void RecordJobPart(const PartDrawing* part) { W.recorded += Describe(part); }
Boolean OpenJobPage() {
  ++W.pagesOpened;
  // The number is read when the page opens, so the log shows the number in force at that moment,
  // with any offset already in it.
  if (W.logPages) W.drawn += "p" + std::to_string(PrintState.pageNumber) + ": ";
  return true;
}
void CloseJobPage() { ++W.pagesClosed; }
void EnterJobPageLock() { ++W.locks; }
void LeaveJobPageLock() { --W.locks; }
void ShowPrintMessage(int16_t) {}
Boolean OpenJobDocument() {
  ++W.documentsOpened;
  return true;
}
void CloseJobDocument() { ++W.documentsClosed; }
int16_t JobDriverError() { return W.driverError; }
void SetJobDriverError(int16_t code) { W.driverError = code; }
// Turns true once one page has been closed, so the first page is finished before the pass sees the
// request.
Boolean JobAbortRequested() { return W.abortAfterFirstPage && W.pagesClosed >= 1; }
Boolean JobProgressCancelled() { return false; }
void ShowJobPage(int32_t) {}
void EndJobStatus() {}
void ReportJobError(int16_t error, const char*) { W.errors.push_back(error); }
Boolean BeginJobDrawing() { return true; }
void EndJobDrawing() {}
// The text reports' pass, which these layout cases never take.
PrintOptions PrintOptionsRecord;
// Marks the pass done at once, so a report pass taken by mistake would end instead of looping.
void PrintReportPage(FileRecord*, PageState& state) { state.done = true; }
void BeginReportText(const Rect*, int16_t, Boolean) {}
void EndReportText() {}
int16_t ReportDefaultFont() { return 0; }
// An empty key and false together say that there is no script report to run.
Boolean BeginScriptReports(FileRecord*, unsigned char* key) {
  key[0] = 0;
  return false;
}
Boolean NextScriptReport(unsigned char* key) {
  key[0] = 0;
  return false;
}

namespace {

struct TestPart {
  std::string name;
  uint8_t type;
  int16_t height;
  uint16_t flags = 0;
  int16_t breakEvery = 0;
  // Goes into the separate levels array, not into LayoutPart; 0 stands for a part without a sort
  // level.
  int16_t breakLevel = 0;
};

struct Case {
  const char* what;
  std::vector<TestPart> parts;
  std::vector<TestRecord> records;
  // Left, top, right, bottom: {0, 0, 200, 150} is 200 wide and 150 high, so a footer of 20 sits at
  // 130.
  Rect page;
  JobLayoutSetup setup;
  bool sorted;
  const char* expected;
  bool columnX = false;
};

FileRecord TestFile;

// Runs the pass page by page the way the job's page loop does; returns the drawn sequence.
std::string RunPass(const Case& c, bool countOnly, int maxPages = 20) {
  // Clears the text and counters of the previous run; anything a caller wants from that run must
  // be copied out before.
  W = Walk{};
  W.records = c.records;
  W.withColumnX = c.columnX;
  std::vector<LayoutPart> parts;
  std::vector<int16_t> levels;
  for (auto& p : c.parts) {
    LayoutPart lp{};
    lp.length = 31;
    lp.partType = p.type;
    lp.partHeight = p.height;
    lp.partFlags = p.flags;
    lp.breakEvery = p.breakEvery;
    parts.push_back(lp);
    // Parts, levels and names are filled in step, so one part index serves all three.
    levels.push_back(p.breakLevel);
    W.partNames.push_back(p.name);
  }
  PrintState = PrintJobState{};
  TestFile.recordCount = int32_t(c.records.size());
  PrintState.file = &TestFile;
  PrintState.mode = countOnly ? kCountPagesMode : kPrintMode;
  PrintState.countOnly = countOnly;
  PrintState.printChoice = kPrintBrowsedRecords;
  PrintState.firstPage = 1;
  PrintState.lastPage = 9999;
  PrintState.pageRect = c.page;
  PrintState.pageWidth = c.page.right;
  PrintState.setup = c.setup;
  PrintState.sorted = c.sorted;
  // Even pages swap the two margins. With margins 10 and 30 on a page 200 wide, the page rectangle
  // runs from 10 to 170, and an even page starts at 30 instead of 10.
  if (c.setup.fixedMargins) {
    PrintState.leftOffset = c.setup.margins.left;
    PrintState.rightOffset = c.setup.margins.right;
    PrintState.evenLeftOffset = c.setup.margins.right;
    PrintState.evenRightOffset = c.setup.margins.left;
    PrintState.pageRect.left = PrintState.leftOffset;
    PrintState.pageRect.right = int16_t(c.page.right - PrintState.rightOffset);
  }
  // The plan lives inside PrintState, so it has to be built after the reset above.
  BuildPartPlan(&PrintState.plan, parts.data(), int16_t(parts.size()), levels.data(),
                &PrintState.deepestLevel, &PrintState.hasBody);
  // Created once for the whole pass, because it carries the position in the records from one page
  // to the next.
  PageState state{};
  std::string* out = countOnly ? &W.recorded : &W.drawn;
  // The counter is the job's own field, not a local. The limit of maxPages ends a pass that never
  // reports itself done, and also lets a test stop early.
  for (PrintState.pageCounter = 1; PrintState.pageCounter <= maxPages; ++PrintState.pageCounter) {
    // Written before each page but the first, so no separator follows the last one; the space
    // ending the previous token completes " | ".
    if (PrintState.pageCounter > 1) *out += "| ";
    PrintPage(state);
    EXPECT_EQ(W.locks, 0) << c.what << ": the page lock is released";
    if (state.done) break;
  }
  while (!out->empty() && out->back() == ' ') out->pop_back();
  return *out;
}

constexpr uint16_t kMay = kPartMayBreak;

const JobLayoutSetup kPlain{};
// Three columns of 60 fill the 180-wide page; downFirst stays false, so a row is filled before the
// next begins.
JobLayoutSetup Across() { JobLayoutSetup s{}; s.columns = true; s.columnCount = 3; s.columnWidth = 60; return s; }
JobLayoutSetup Down() { JobLayoutSetup s{}; s.columns = true; s.downFirst = true; s.columnCount = 2; s.columnWidth = 90; return s; }
JobLayoutSetup Facing() {
  JobLayoutSetup s{};
  s.fixedMargins = true;
  s.facingPages = true;
  // Left margin 10 and right margin 30; they differ so that the swap on even pages shows in the x
  // values.
  s.margins = Rect{10, 0, 30, 0};
  return s;
}

// Ids are the records' positions counted from 1. The snapshot test relies on this when it turns an
// id back into a place in the walk.
std::vector<TestRecord> Records(int n) {
  std::vector<TestRecord> r;
  for (int i = 1; i <= n; ++i) r.push_back({std::to_string(i), 1});
  return r;
}

// Sorted by two levels: groups a (1, 2, 3) and b (4, 5); the break level is where the
// group changes after the record (3 = inside a group of the deepest level 2).
std::vector<TestRecord> Grouped() { return {{"1", 3}, {"2", 3}, {"3", 1}, {"4", 3}, {"5", 3}}; }

// On a page 150 high the header and footer leave 110 for bodies: three of 30 fit and 20 remains.
const std::vector<TestPart> kHeaderBodyFooter = {
    {"H", kPartHeader, 20}, {"B", kPartBody, 30}, {"F", kPartFooter, 20}};

// Other tests take cases 0, 1 and 2 by index, so new cases belong at the end. In the last case the
// second group's L would fit at 120, but L and its body need 40 and only 30 remain above the
// footer at 150, so both move to page 2.
const Case kCases[] = {
    {"no title header: the header prints on page 1 too",
     kHeaderBodyFooter, Records(5), {0, 0, 200, 150}, kPlain, false,
     "H@0 B@20#1 B@50#2 B@80#3 F@130^20 | H@0 B@20#4 B@50#5 F@130^50"},
    {"a title header on page 1 only, the header after it",
     {{"T", kPartTitleHeader, 40}, {"H", kPartHeader, 20}, {"B", kPartBody, 30},
      {"F", kPartFooter, 20}},
     Records(4), {0, 0, 200, 150}, kPlain, false,
     "T@0 B@40#1 B@70#2 B@100#3 F@130 | H@0 B@20#4 F@130^80"},
    {"page break after every 3 bodies",
     {{"H", kPartHeader, 20}, {"B", kPartBody, 30, kMay | kPartBreakEvery, 3}, {"F", kPartFooter, 20}},
     Records(7), {0, 0, 200, 400}, kPlain, false,
     "H@0 B@20#1 B@50#2 B@80#3 F@380^270 | H@0 B@20#4 B@50#5 B@80#6 F@380^270 | "
     "H@0 B@20#7 F@380^330"},
    {"page break before each body does not make an empty first page",
     {{"H", kPartHeader, 20}, {"B", kPartBody, 30, kMay | kPartBreakBefore}, {"F", kPartFooter, 20}},
     Records(2), {0, 0, 200, 150}, kPlain, false,
     "H@0 B@20#1 F@130^80 | H@0 B@20#2 F@130^80"},
    {"columns across: a row of three, the next row below it, the footer under the page",
     kHeaderBodyFooter, Records(7), {0, 0, 180, 150}, Across(), false,
     "H@0,0 B@20,0#1 B@20,60#2 B@20,120#3 B@50,0#4 B@50,60#5 B@50,120#6 B@80,0#7 F@130,0^20",
     true},
    {"columns down: three to a column, two columns to a page",
     kHeaderBodyFooter, Records(7), {0, 0, 180, 150}, Down(), false,
     "H@0,0 B@20,0#1 B@50,0#2 B@80,0#3 B@20,90#4 B@50,90#5 B@80,90#6 F@130,0^20 | "
     "H@0,0 B@20,0#7 F@130,0^80",
     true},
    {"facing pages: even pages take the left offset of the right margin",
     kHeaderBodyFooter, Records(7), {0, 0, 200, 150}, Facing(), false,
     "H@0,10 B@20,10#1 B@50,10#2 B@80,10#3 F@130,10^20 | H@0,30 B@20,30#4 B@50,30#5 "
     "B@80,30#6 F@130,30^20 | H@0,10 B@20,10#7 F@130,10^80",
     true},
    {"unsorted: a sub-summary never prints",
     {{"H", kPartHeader, 20}, {"B", kPartBody, 30}, {"S", kPartTrailingSubSummary, 10, kMay, 0, 0},
      {"F", kPartFooter, 20}},
     Records(2), {0, 0, 200, 150}, kPlain, false, "H@0 B@20#1 B@50#2 F@130^50"},
    {"a body taller than the body area is split across pages though it may not break",
     {{"H", kPartHeader, 20}, {"B", kPartBody, 250, 0}, {"F", kPartFooter, 20}},
     Records(1), {0, 0, 200, 150}, kPlain, false,
     "H@0 B@20#1 F@130 | H@0 B@-90+110#1 F@130 | H@0 B@-200+220#1 F@130^80"},
    {"sorted: leading and trailing sub-summaries around their groups, grand summary last",
     {{"H", kPartHeader, 20}, {"L", kPartLeadingSubSummary, 10, kMay, 0, 1}, {"B", kPartBody, 30},
      {"S", kPartTrailingSubSummary, 10, kMay, 0, 1}, {"G", kPartTrailingGrandSummary, 10},
      {"F", kPartFooter, 20}},
     Grouped(), {0, 0, 200, 400}, kPlain, true,
     "H@0 L@20 B@30#1 B@60#2 B@90#3 S@120 L@130 B@140#4 B@170#5 S@200 G@210 F@380^160"},
    {"a leading sub-summary is kept with its first body",
     {{"H", kPartHeader, 20}, {"L", kPartLeadingSubSummary, 10, kMay, 0, 1}, {"B", kPartBody, 30},
      {"F", kPartFooter, 20}},
     Grouped(), {0, 0, 200, 170}, kPlain, true,
     "H@0 L@20 B@30#1 B@60#2 B@90#3 F@150^30 | H@0 L@20 B@30#4 B@60#5 F@150^60"},
};

TEST(PageComposition, RecordedPartSequences) {
  for (const Case& c : kCases) {
    EXPECT_EQ(RunPass(c, false), c.expected) << c.what;
    // A page left open, or closed twice, shows here even when the drawn sequence is right.
    EXPECT_EQ(W.pagesOpened, W.pagesClosed) << c.what;
  }
}

// Counting pages for Preview places the same parts at the same places as printing.
TEST(PageComposition, CountingRecordsWhatPrintingDraws) {
  for (const Case& c : kCases) {
    if (c.setup.facingPages) continue;  // Preview's pages are not shifted
    // The text is kept as a copy because the counting run resets W; the page count checked below
    // is therefore the counting run's alone.
    std::string printed = RunPass(c, false);
    EXPECT_EQ(RunPass(c, true), printed) << c.what;
    EXPECT_EQ(W.pagesOpened, 0) << c.what << ": no printer page while counting";
  }
}

TEST(PageComposition, EmptyFoundSetEndsThePass) {
  Case c = kCases[0];
  c.records.clear();
  EXPECT_EQ(RunPass(c, false), "");
  // The pass has to find the set empty before it opens a page, or a blank sheet would come out.
  EXPECT_EQ(W.pagesOpened, 0);
}

// Record 3 stays at 80, where it stands in case 0, and only the token for record 2 at 50 is gone.
TEST(PageComposition, DeletedRecordIsSkipped) {
  DeletedIds = {"2"};
  EXPECT_EQ(RunPass(kCases[0], false), "H@0 B@20#1 B@80#3 F@130^20 | H@0 B@20#4 B@50#5 F@130^50")
      << "nothing is drawn for it, its place stays";
  // Without this, later tests in the same run would also lose record 2.
  DeletedIds.clear();
}

TEST(PartPlan, SubSummaryLevelsAndTitleCopies) {
  LayoutPart parts[4]{};
  parts[0].partType = kPartHeader;
  parts[0].partHeight = 20;
  parts[1].partType = kPartLeadingSubSummary;
  parts[1].partHeight = 10;
  parts[2].partType = kPartTrailingSubSummary;
  parts[2].partHeight = 10;
  parts[3].partType = kPartFooter;
  parts[3].partHeight = 15;
  parts[3].partFlags = kPartBreakEvery;
  parts[3].breakEvery = 2;
  // One level per part, in the same order; 51 lies just past the deepest level a plan accepts.
  int16_t levels[4] = {0, 51, 3, 0};
  PartPlan plan;
  int16_t deepest = 0;
  Boolean hasBody = false;
  BuildPartPlan(&plan, parts, 4, levels, &deepest, &hasBody);
  EXPECT_EQ(PlanEntry(&plan, kPlanHeaderRow, kLeadingSlot)->partIndex, 0);
  EXPECT_EQ(PlanEntry(&plan, kPlanFooterRow, kLeadingSlot)->partIndex, 3);
  // The part with the refused level still takes up its height: 20 for the header plus 10 for it
  // gives 30.
  EXPECT_EQ(PlanEntry(&plan, 3, kTrailingSlot)->top, 30);
  EXPECT_EQ(deepest, 3) << "a level above 50 gives no entry";
  EXPECT_TRUE(hasBody) << "a trailing sub-summary counts as a body";
  const PartPlanEntry* footer = PlanEntry(&plan, kPlanFooterRow, kTrailingSlot);
  EXPECT_EQ(footer->top, 40);
  // The part asks for a break after every 2 but lacks kPartMayBreak, and its plan entry carries
  // both the break-every bit and kPlanNoBreak.
  EXPECT_EQ(footer->flags, kPlanBreakEvery | kPlanNoBreak);
  EXPECT_EQ(footer->counter, 1);
  // Rows outside the plan at either end give null, so a caller working out a row number must check
  // the result.
  EXPECT_EQ(PlanEntry(&plan, 51, 0), nullptr);
  EXPECT_EQ(PlanEntry(&plan, -4, 0), nullptr);
}

// The print passes of a job over the six-page report of case 0 with one record a page.
struct PassRun {
  std::string drawn;
  int opened, closed, documents, documentsClosed;
};

// Sets up a job as RunPass does but leaves the page loop to RunPrintPass, which also handles the
// document, the page range and the numbering.
PassRun RunPasses(int16_t copies, int32_t first, int32_t last, int32_t offset, bool abort = false) {
  Case c = kCases[1];  // title header on a first page, header on the others
  c.records = Records(6);
  // On page 1 the title header of 40 and a body of 30 end exactly at the footer's 70. Later pages
  // have 20 left under the body, too little for another 30, hence their "^20".
  c.page = Rect{0, 0, 200, 90};  // one body a page
  W = Walk{};
  W.records = c.records;
  W.logPages = true;
  W.abortAfterFirstPage = abort;
  for (auto& p : c.parts) W.partNames.push_back(p.name);
  std::vector<LayoutPart> parts;
  for (auto& p : c.parts) {
    LayoutPart lp{};
    lp.partType = p.type;
    lp.partHeight = p.height;
    parts.push_back(lp);
  }
  PrintState = PrintJobState{};
  TestFile.recordCount = 6;
  PrintState.file = &TestFile;
  PrintState.mode = kPrintMode;
  PrintState.printChoice = kPrintBrowsedRecords;
  PrintState.pageRect = c.page;
  PrintState.firstPage = first;
  PrintState.lastPage = last;
  PrintState.copies = copies;
  PrintState.pageNumberOffset = offset;
  // No levels are passed; this layout has no sub-summaries.
  BuildPartPlan(&PrintState.plan, parts.data(), int16_t(parts.size()), nullptr,
                &PrintState.deepestLevel, &PrintState.hasBody);
  // One state serves all copies, so each RunPrintPass has to start it afresh; the two-copy test
  // would otherwise miss the second title header.
  PageState state{};
  // The error test keeps a cancelled or failed copy from being followed by the next one.
  for (PrintState.currentCopy = 1; PrintState.currentCopy <= copies && !PrintState.error;
       ++PrintState.currentCopy)
    RunPrintPass(state);
  while (!W.drawn.empty() && W.drawn.back() == ' ') W.drawn.pop_back();
  return {W.drawn, W.pagesOpened, W.pagesClosed, W.documentsOpened, W.documentsClosed};
}

TEST(PrintPass, PagesThreeToFourAreNumberedOnFromTheFirstNumber) {
  PassRun r = RunPasses(1, 3, 4, 0);
  EXPECT_EQ(r.drawn, "p3: H@0 B@20#3 F@70^20 p4: H@0 B@20#4 F@70^20")
      << "pages 1 and 2 are laid out, not printed";
  EXPECT_EQ(r.opened, 2);
  EXPECT_EQ(r.closed, 2);
  EXPECT_EQ(r.documents, 1);
  EXPECT_EQ(r.documentsClosed, 1);
  // The offset is added to the page's own number: 3 + 9 = 12. The range 3 to 4 still counts pages
  // without the offset.
  EXPECT_EQ(RunPasses(1, 3, 4, 9).drawn, "p12: H@0 B@20#3 F@70^20 p13: H@0 B@20#4 F@70^20")
      << "numbered from 10";
}

TEST(PrintPass, TwoCopiesInOneDocumentEachWithItsTitleHeader) {
  PassRun r = RunPasses(2, 1, 9999, 0);
  const std::string copy =
      "p1: T@0 B@40#1 F@70 p2: H@0 B@20#2 F@70^20 p3: H@0 B@20#3 F@70^20 "
      "p4: H@0 B@20#4 F@70^20 p5: H@0 B@20#5 F@70^20 p6: H@0 B@20#6 F@70^20";
  EXPECT_EQ(r.drawn, copy + " " + copy);
  // Two copies of six pages each.
  EXPECT_EQ(r.opened, 12);
  EXPECT_EQ(r.documents, 1) << "one printer document holds both copies";
  EXPECT_EQ(r.documentsClosed, 1);
}

TEST(PrintPass, CancelAfterTheFirstPageEndsTheJobWithoutAMessage) {
  PassRun r = RunPasses(1, 1, 9999, 0, true);
  EXPECT_EQ(r.opened, 1);
  // Cancelling is recorded as an error code, which ends the copies loop, yet nothing is passed to
  // ReportJobError.
  EXPECT_EQ(PrintState.error, kPrintCancelled);
  EXPECT_EQ(r.documentsClosed, 1) << "the document is closed (abandoned) once";
  EXPECT_TRUE(W.errors.empty());
}

// The rows cover codes with a message of their own, codes that map to 0, and codes that share
// message 600 and ask for the code to be shown with it.
TEST(PrintPass, DriverCodesAndTheirMessages) {
  struct Row {
    int16_t code, message;
    bool title, withCode;
  } rows[] = {{-34, 809, false, false}, {-33, 809, false, false}, {-44, 810, false, false},
              {-46, 810, false, false}, {-61, 810, false, false}, {-108, 2, false, false},
              {-42, 814, true, false},  {128, 0, false, false},   {-27, 0, false, false},
              {-1, 600, false, true},   {-200, 600, false, true}};
  for (const Row& row : rows) {
    // Cleared for every row, so a flag set by one code cannot pass for the result of the next.
    Boolean title = false, code = false;
    EXPECT_EQ(MapPrintError(row.code, &title, &code), row.message) << row.code;
    EXPECT_EQ(bool(title), row.title) << row.code;
    EXPECT_EQ(bool(code), row.withCode) << row.code;
  }
}

// Preview's pagination resumed from the snapshot: pages 1-4 counted, the snapshot stored and
// read back into a fresh job, pages 5 on counted from it; together they record what one pass
// records, and pages 1-4 are not laid out again.
TEST(PreviewSnapshot, PaginationResumesAfterTheLastPageCounted) {
  Case c = kCases[2];  // break after every 3: the counters travel in the plan
  // Three bodies a page make seven pages, the last holding records 19 and 20.
  c.records = Records(20);
  // Taken first, because RunPass replaces both W and PrintState.
  const std::string whole = RunPass(c, true);

  W = Walk{};
  W.records = c.records;
  for (auto& p : c.parts) W.partNames.push_back(p.name);
  std::vector<LayoutPart> parts;
  std::vector<int16_t> levels;
  for (auto& p : c.parts) {
    LayoutPart lp{};
    lp.partType = p.type;
    lp.partHeight = p.height;
    lp.partFlags = p.flags;
    lp.breakEvery = p.breakEvery;
    parts.push_back(lp);
    levels.push_back(0);
  }
  // Rebuilds the plan as well, which puts its break counters back to their starting values; after
  // the second call only the snapshot can bring back the counts reached on page 4.
  auto freshJob = [&] {
    PrintState = PrintJobState{};
    TestFile.recordCount = 20;
    PrintState.file = &TestFile;
    PrintState.mode = kCountPagesMode;
    PrintState.countOnly = true;
    PrintState.printChoice = kPrintBrowsedRecords;
    PrintState.firstPage = 1;
    PrintState.lastPage = 9999;
    PrintState.pageRect = c.page;
    BuildPartPlan(&PrintState.plan, parts.data(), int16_t(parts.size()), levels.data(),
                  &PrintState.deepestLevel, &PrintState.hasBody);
  };
  freshJob();
  PageState state{};
  // The loop leaves the counter at 5, the next page to lay out, and that is the value the snapshot
  // stores.
  for (PrintState.pageCounter = 1; PrintState.pageCounter <= 4; ++PrintState.pageCounter) {
    if (PrintState.pageCounter > 1) W.recorded += "| ";
    PrintPage(state);
  }
  uint8_t snapshot[kPageStateSnapshotSize];
  PackPageStateSnapshot(state, snapshot);
  std::string firstFour = W.recorded;
  while (!firstFour.empty() && firstFour.back() == ' ') firstFour.pop_back();

  freshJob();
  PageState resumed{};
  // The number of parts is needed to check the stored part indexes. A failure stops the test here,
  // since nothing below means anything without the state.
  ASSERT_TRUE(UnpackPageStateSnapshot(snapshot, int16_t(parts.size()), &resumed));
  EXPECT_EQ(PrintState.pageCounter, 5);
  // The walk stands on the record after the current one again.
  W.next = size_t(std::stoi(Id(resumed.nextRecordId)));
  W.recorded.clear();
  // Counts only the steps taken after resuming.
  W.walkSteps = 0;
  for (; !resumed.done && PrintState.pageCounter <= 20; ++PrintState.pageCounter) {
    // Written before the first page too, because that page follows page 4 in the joined text.
    W.recorded += "| ";
    PrintPage(resumed);
  }
  while (!W.recorded.empty() && W.recorded.back() == ' ') W.recorded.pop_back();
  EXPECT_EQ(firstFour + " " + W.recorded, whole);
  // The space after the 1 keeps ids such as 13 from matching.
  EXPECT_EQ(W.recorded.find("#1 "), std::string::npos) << "pages 1-4 are not laid out again";
  // Four pages used records 1 to 12, so 13 is current and 14 already read; the steps left are 15
  // to 20, six in all.
  EXPECT_EQ(W.walkSteps, 20 - 14) << "the walk goes on after record 14, the lookahead";
}

TEST(PreviewSnapshot, DamagedSnapshotsAreRefused) {
  Case c = kCases[0];
  // Run for one page only to leave a real three-part plan in PrintState; the page state packed
  // below is filled by hand.
  RunPass(c, true, 1);
  PageState state{};
  state.level = kPlanBodyRow;
  state.nextRecordId[0] = 1;
  state.nextRecordId[1] = '4';
  PrintState.pageCounter = 2;
  uint8_t good[kPageStateSnapshotSize];
  PackPageStateSnapshot(state, good);
  // Each row spoils a fresh copy of the good bytes. Offset 0 means no change, so byte 0 itself
  // cannot be tested through this table.
  struct Row {
    const char* what;
    int offset;
    uint8_t value;
    bool accepted;
  } rows[] = {
      {"as stored", 0, 0, true},
      {"a level above 50", 2, 0x00, false},  // with byte 3 = 51 below
      {"a slot of 2", 9, 2, false},
      {"a next record id of 8 characters", 12, 8, false},
      {"a plan entry's part index past the list", 28, 0x00, false},  // byte 29 = 3 below
      {"a deepest level of 51", 1230, 51, false},
      {"a current record id of 9 characters", 1231, 9, false},
      {"a page counter of 0", 1224, 0, false},
  };
  for (const Row& row : rows) {
    uint8_t b[kPageStateSnapshotSize];
    std::memcpy(b, good, sizeof b);
    if (row.offset) b[row.offset] = row.value;
    // The level takes two bytes, high byte first, so 0 and 51 make 51.
    if (row.offset == 2) b[3] = 51;
    // Three parts have indexes 0 to 2, so 3 is the first one refused.
    if (row.offset == 28) b[29] = 3;
    PageState out{};
    // Compared after a refusal: unpacking must finish its checks before it writes to the plan, or
    // a bad snapshot would leave a running job half changed.
    PrintJobState before = PrintState;
    EXPECT_EQ(bool(UnpackPageStateSnapshot(b, 3, &out)), row.accepted) << row.what;
    if (!row.accepted)
      EXPECT_EQ(0, std::memcmp(&before.plan, &PrintState.plan, sizeof before.plan))
          << row.what << ": nothing changed";
  }
}

}  // namespace
