// Page composition over the job's real record walk in a summary field's order: the parts a
// recording renderer receives for a layout with sub-summaries by region and by name, over the
// query tests' small real file sorted by both and reordered by a total (ascending and
// descending, with and without a body).
#include <gtest/gtest.h>

#include "layout_parts.h"
#include "page_composition.h"
#include "part_plan.h"
#include "print_job_records.h"
#include "print_job_services.h"
#include "print_options.h"
#include "print_pass.h"
#include "query_fixture.h"
#include "report_services.h"
#include "report_text.h"
#include "summary_reorder.h"
#include "tb_memory.h"

namespace {

// What a pass leaves behind for its test: names holds one label per part, indexed like TestParts,
// and drawn gathers the parts in the order the print code hands them over. Pass replaces the whole
// record before it starts, so one pass sees nothing of the one before.
struct Recording {
  std::vector<std::string> names;
  std::string drawn;
  int locks = 0;
} R;

// The layout that the PartListOf and PartAt below hand to the print code. Pass owns its handle and
// frees the previous one when it builds the next layout; TearDown frees the last.
PartList TestParts{};

// The header shows its name alone; other parts add the id of the record they were drawn for, so a
// body for record 2 gives "B#2 ". The closing space separates the parts, and Pass trims the last
// one.
std::string Describe(const PartDrawing* d) {
  const std::string& name = R.names[size_t(d->partIndex)];
  if (name == "H") return "H ";
  return name + "#" + std::to_string(IdOf(d->recordId)) + " ";
}

}  // namespace

// The layout's parts as the job's records read them.
PartList* PartListOf(const FileRecord*) { return &TestParts; }
// The index must be below the list's count. The handle is dereferenced anew on each call, so the
// result holds only until the list is rebuilt or disposed of.
LayoutPart* PartAt(const PartList* list, int16_t index) {
  return reinterpret_cast<LayoutPart*>(*list->parts) + index;
}

// Measuring calls leave no trace; otherwise a part that is measured and then drawn would appear
// twice in the expected strings.
int16_t RenderJobPart(const PartDrawing* part, Boolean measure) {
  if (!measure) R.drawn += Describe(part);
  return 0;
}
// Writes to the same string as RenderJobPart, so parts arriving by either way keep their common
// order.
void RecordJobPart(const PartDrawing* part) { R.drawn += Describe(part); }
Boolean OpenJobPage() { return true; }
void CloseJobPage() {}
void ShowPrintMessage(int16_t) {}
Boolean OpenJobDocument() { return true; }
void CloseJobDocument() {}
int16_t JobDriverError() { return 0; }
void SetJobDriverError(int16_t) {}
Boolean JobAbortRequested() { return false; }
Boolean JobProgressCancelled() { return false; }
void ShowJobPage(int32_t) {}
void EndJobStatus() {}
void ReportJobError(int16_t, const char*) {}
Boolean BeginJobDrawing() { return true; }
void EndJobDrawing() {}
// The text reports' pass, which these cases never take.
PrintOptions PrintOptionsRecord;
// Marks the pass as done, so a page loop that did come here would stop after one page.
void PrintReportPage(FileRecord*, PageState& state) { state.done = true; }
void BeginReportText(const Rect*, int16_t, Boolean) {}
void EndReportText() {}
int16_t ReportDefaultFont() { return 0; }
Boolean BeginScriptReports(FileRecord*, unsigned char* key) {
  key[0] = 0;
  return false;
}
Boolean NextScriptReport(unsigned char* key) {
  key[0] = 0;
  return false;
}

namespace {

constexpr int kRegion = 5;

class ReorderComposition : public Summaries {
 protected:
  std::string total;

  void SetUp() override {
    Summaries::SetUp();
    // The fifth value of the records below goes into this field, so it has to be defined before
    // they are added.
    Define(kRegion, kFieldKindStored, 1);
    AddRecords({{"A", "10", "", "", "East"},
                {"A", "5", "", "", "East"},
                {"B", "1", "", "", "East"},
                {"C", "30", "", "", "East"},
                {"A", "2", "", "", "West"},
                {"B", "50", "", "", "West"}});
    total = Summary(kSummaryTotal, 0, kAmount);
    FoundAll();
    ASSERT_EQ(SortBy({kRegion, kName}), 0);
    SummariesAllowed = true;
  }
  // The list is reset as well as freed: Pass disposes of a handle that is not null, and a stale
  // one would be freed twice in the next test.
  void TearDown() override {
    CloseJobRecords();
    if (TestParts.parts) DisposeHandle(TestParts.parts);
    TestParts = PartList{};
    Summaries::TearDown();
  }
  // Adds the total to the sort order SortBy has stored. The key is the same for each call, so a
  // later row's direction takes the place of the earlier one instead of adding a second entry.
  void AddSummaryEntry(uint8_t flags) {
    FileNumber order = kNoFileNumber;
    NewFileNumber(&order);
    ASSERT_TRUE(DbFindPtr(mainStore, SortOrderKey, order));
    // Byte 1 holds the entry's kind and direction, and the summary field's key follows from byte
    // 2.
    uint8_t entry[kSortEntrySize] = {};
    entry[1] = uint8_t(kSortSummaryEntry | flags);
    std::memcpy(entry + 2, total.data(), total.size());
    const unsigned char key[4] = {3, 2, 0, 9};
    DbPutData(order, key, entry, kSortEntrySize);
    FreeFileNumber(order);
  }

  // One pass of the layout: a header, sub-summaries by region and by name, and a body.
  std::string Pass(bool body) {
    struct Part {
      const char* name;
      uint8_t type;
      int16_t level;
      std::string breakField;
    };
    std::vector<Part> list = {{"H", kPartHeader, 0, ""},
                              {"R", kPartLeadingSubSummary, 1, Key(kRegion)},
                              {"N", kPartLeadingSubSummary, 2, Key(kName)}};
    if (body) list.push_back({"B", kPartBody, 0, ""});
    R = Recording{};
    if (TestParts.parts) DisposeHandle(TestParts.parts);
    TestParts.parts = NewHandleClear(Size(sizeof(LayoutPart) * list.size()));
    TestParts.count = int16_t(list.size());
    std::vector<int16_t> levels;
    for (size_t i = 0; i < list.size(); ++i) {
      LayoutPart* p = reinterpret_cast<LayoutPart*>(*TestParts.parts) + i;
      p->length = 31;
      p->partType = list[i].type;
      // Fourteen parts of 10 take 140 of the page's 1000, so the longest expected pass fits on one
      // page and has one header.
      p->partHeight = 10;
      std::memcpy(p->breakField, list[i].breakField.data(), list[i].breakField.size());
      // Levels run parallel to the parts, since BuildPartPlan reads them by the same index: region
      // is 1, name 2, and parts without a break field 0.
      levels.push_back(list[i].level);
      R.names.push_back(list[i].name);
    }
    PrintState = PrintJobState{};
    PrintState.file = &file;
    PrintState.mode = kPrintMode;
    PrintState.printChoice = kPrintBrowsedRecords;
    PrintState.firstPage = 1;
    PrintState.lastPage = 9999;
    PrintState.pageRect = {0, 0, 200, 1000};
    PrintState.pageWidth = 200;
    PrintState.sorted = true;
    BuildPartPlan(&PrintState.plan, reinterpret_cast<LayoutPart*>(*TestParts.parts),
                  TestParts.count, levels.data(), &PrintState.deepestLevel, &PrintState.hasBody);
    EXPECT_TRUE(OpenJobRecords(&file));
    PageState state{};
    // Five pages are a limit against a walk that never ends; the check after the loop then fails
    // instead of the test hanging.
    for (PrintState.pageCounter = 1; PrintState.pageCounter <= 5; ++PrintState.pageCounter) {
      PrintPage(state);
      if (state.done) break;
    }
    EXPECT_TRUE(state.done);
    CloseJobRecords();
    while (!R.drawn.empty() && R.drawn.back() == ' ') R.drawn.pop_back();
    return R.drawn;
  }
};

// Only the name groups move, and only inside their region: East totals 46 and West 52, yet East
// stays first in the descending pass too. Ascending, East's groups run B 1, A 15, C 30, so record
// 3 now opens the region and its heading becomes R#3. Records 1 and 2 keep their order inside A.
TEST_F(ReorderComposition, RecordedPartsFollowTheSummarysOrder) {
  // Totals: East A 15 (records 1, 2), B 1 (3), C 30 (4); West A 2 (5), B 50 (6).
  EXPECT_EQ(Pass(true), "H R#1 N#1 B#1 B#2 N#3 B#3 N#4 B#4 R#5 N#5 B#5 N#6 B#6")
      << "without a summary entry the sort order holds";
  struct Row {
    uint8_t flags;
    bool body;
    const char* expected;
  };
  // The last row has no body, so a name group shows once however many records it has: A in East
  // gives N#1 alone for records 1 and 2.
  for (const Row& row :
       {Row{kSortAscending, true, "H R#3 N#3 B#3 N#1 B#1 B#2 N#4 B#4 R#5 N#5 B#5 N#6 B#6"},
        Row{kSortDescending, true, "H R#4 N#4 B#4 N#1 B#1 B#2 N#3 B#3 R#6 N#6 B#6 N#5 B#5"},
        Row{kSortAscending, false, "H R#3 N#3 N#1 N#4 R#5 N#5 N#6"}}) {
    AddSummaryEntry(row.flags);
    EXPECT_EQ(Pass(row.body), row.expected) << int(row.flags) << " " << row.body;
  }
}

}  // namespace
