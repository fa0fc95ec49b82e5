// Printing in the order of a summary field over a small real file (the query tests' files:
// records, a sort into the order tree and summaries computed by the calculation engine): when
// the reorder applies to a layout's parts, and the groups the index gives in print order.
#include <gtest/gtest.h>

#include "layout_parts.h"
#include "print_engine_state.h"
#include "print_job_records.h"
#include "print_job_services.h"
#include "page_setup.h"
#include "query_fixture.h"
#include "summary_reorder.h"
#include "tb_memory.h"

namespace {

constexpr int kRegion = 5;

struct TestPart {
  uint8_t type;
  std::string breakField;  // a field key with its length byte; empty for none
};

class SummaryReorderTest : public Summaries {
 protected:
  std::string total;
  PartList parts{};

  void SetUp() override {
    Summaries::SetUp();
    Define(kRegion, kFieldKindStored, 1);
    // name, amount, day, calculation, region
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
  void TearDown() override {
    CloseReorderGroups();
    if (parts.parts) DisposeHandle(parts.parts);
    Summaries::TearDown();
  }
  // The summary entry of the sort order, after the sort's own entries.
  void AddSummaryEntry(const std::string& field, uint8_t flags, const std::string& relationship = "") {
    FileNumber order = kNoFileNumber;
    NewFileNumber(&order);
    ASSERT_TRUE(DbFindPtr(mainStore, SortOrderKey, order));
    uint8_t entry[kSortEntrySize] = {};
    entry[1] = uint8_t(kSortSummaryEntry | flags);
    std::memcpy(entry + 2, field.data(), field.size());
    std::memcpy(entry + 8, relationship.data(), relationship.size());
    const unsigned char key[4] = {3, 2, 0, 9};
    DbPutData(order, key, entry, kSortEntrySize);
    FreeFileNumber(order);
  }
  void UseParts(const std::vector<TestPart>& list) {
    if (parts.parts) DisposeHandle(parts.parts);
    parts.parts = NewHandleClear(Size(sizeof(LayoutPart) * list.size()));
    parts.count = int16_t(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
      LayoutPart* p = reinterpret_cast<LayoutPart*>(*parts.parts) + i;
      p->partType = list[i].type;
      std::memcpy(p->breakField, list[i].breakField.data(), list[i].breakField.size());
    }
  }
  std::vector<TestPart> ByRegionAndName() {
    return {{kPartHeader, ""}, {kPartLeadingSubSummary, Key(kRegion)},
            {kPartLeadingSubSummary, Key(kName)}, {kPartBody, ""}};
  }
  // The groups in print order as "record:level".
  std::vector<std::string> Groups() {
    std::vector<std::string> out;
    unsigned char id[256];
    int16_t level = 0;
    for (bool more = FirstReorderGroup(&file, id, &level); more; more = NextReorderGroup(id, &level))
      out.push_back(std::to_string(IdOf(id)) + ":" + std::to_string(level));
    return out;
  }
};

using Texts = std::vector<std::string>;

TEST_F(SummaryReorderTest, TheGroupsComeByTheirSummaryWithinEachEnclosingGroup) {
  struct Row {
    uint8_t flags;
    Texts groups;
  };
  // East: A 15 (1, 2), B 1 (3), C 30 (4); West: A 2 (5), B 50 (6). A group's level is the
  // reorder level, the first of an enclosing group the level it begins at.
  for (const Row& row : {Row{kSortAscending, {"3:3", "1:2", "4:2", "5:1", "6:2"}},
                         Row{kSortDescending, {"4:3", "1:2", "3:2", "6:1", "5:2"}}}) {
    AddSummaryEntry(total, row.flags);
    UseParts(ByRegionAndName());
    SummaryReorder reorder;
    ASSERT_TRUE(FindSummaryReorder(&file, &parts, &reorder));
    EXPECT_EQ(reorder.level, 2);
    EXPECT_EQ(reorder.partIndex, 2);
    EXPECT_EQ(reorder.descending, row.flags == kSortDescending);
    ASSERT_TRUE(BuildReorderIndex(&file, file.recordCursor, reorder));
    EXPECT_EQ(Groups(), row.groups) << int(row.flags);
    // The walk resumes on a group as it stood.
    unsigned char id[8];
    MakeLongKey(row.flags == kSortAscending ? 4 : 1, id);
    ASSERT_TRUE(SeekReorderGroup(&file, id));
    int16_t level = 0;
    unsigned char next[256];
    ASSERT_TRUE(NextReorderGroup(next, &level));
    EXPECT_EQ(IdOf(next), row.flags == kSortAscending ? 5u : 3u);
    MakeLongKey(99, id);
    EXPECT_FALSE(SeekReorderGroup(&file, id));
  }
}

TEST_F(SummaryReorderTest, TheReorderAppliesOnlyWhereItsPartsAndEntryAllowIt) {
  AddSummaryEntry(total, kSortAscending);
  SummaryReorder reorder;
  struct Row {
    std::vector<TestPart> parts;
    bool applies;
    int16_t level;
  };
  const std::vector<Row> rows = {
      {ByRegionAndName(), true, 2},
      // Only the region's sub-summary: its level is the reorder level.
      {{{kPartLeadingSubSummary, Key(kRegion)}, {kPartBody, ""}}, true, 1},
      // A trailing sub-summary counts as well.
      {{{kPartBody, ""}, {kPartTrailingSubSummary, Key(kName)}}, true, 2},
      // No sub-summary in the sort order.
      {{{kPartBody, ""}, {kPartLeadingSubSummary, Key(kDay)}}, false, 0},
      {{{kPartBody, ""}}, false, 0},
      // A sub-summary before it breaks on the summarised field itself.
      {{{kPartLeadingSubSummary, Key(kAmount)}, {kPartLeadingSubSummary, Key(kName)}}, false, 0},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    UseParts(rows[i].parts);
    EXPECT_EQ(bool(FindSummaryReorder(&file, &parts, &reorder)), rows[i].applies) << i;
    if (rows[i].applies) EXPECT_EQ(reorder.level, rows[i].level) << i;
  }
  UseParts(ByRegionAndName());
  file.sortState = kUnsorted;
  EXPECT_FALSE(FindSummaryReorder(&file, &parts, &reorder));
}

TEST_F(SummaryReorderTest, AnEntryOfARelatedFieldOrNoneDoesNotReorder) {
  UseParts(ByRegionAndName());
  SummaryReorder reorder;
  EXPECT_FALSE(FindSummaryReorder(&file, &parts, &reorder));
  AddSummaryEntry(total, kSortAscending, Key(1));
  EXPECT_FALSE(FindSummaryReorder(&file, &parts, &reorder));
}

TEST_F(SummaryReorderTest, ASummaryThatCannotBeComputedLeavesNoIndex) {
  AddSummaryEntry(total, kSortAscending);
  UseParts(ByRegionAndName());
  SummaryReorder reorder;
  ASSERT_TRUE(FindSummaryReorder(&file, &parts, &reorder));
  SummariesAllowed = false;  // every summary reads "?"
  EXPECT_FALSE(BuildReorderIndex(&file, file.recordCursor, reorder));
  SummariesAllowed = true;
  EXPECT_TRUE(Groups().empty());
  unsigned char id[8];
  MakeLongKey(1, id);
  EXPECT_FALSE(SeekReorderGroup(&file, id));
}

// The job's walk: records of each group in sort order, the groups by their summary; a layout
// without a body prints the groups alone.
TEST_F(SummaryReorderTest, APrintJobWalksTheGroupsInTheSummarysOrder) {
  AddSummaryEntry(total, kSortAscending);
  UseParts(ByRegionAndName());
  PartList* own = PartListOf(&file);
  *own = parts;
  struct Row {
    bool hasBody;
    Texts records;
  };
  for (const Row& row : {Row{true, {"3", "1:2", "2:3", "4:2", "5:1", "6:2"}},
                         Row{false, {"3", "1:2", "4:2", "5:1", "6:2"}}}) {
    PrintState = PrintJobState{};
    PrintState.file = &file;
    PrintState.printChoice = kPrintBrowsedRecords;
    PrintState.sorted = true;
    PrintState.hasBody = row.hasBody;
    PrintState.deepestLevel = 2;
    ASSERT_TRUE(OpenJobRecords(&file));
    Texts got;
    unsigned char id[16];
    ASSERT_TRUE(FirstJobRecord(id));
    EXPECT_TRUE(PrintState.reorderOn);
    got.push_back(std::to_string(IdOf(id)));
    int16_t level = 0;
    while (NextJobRecord(id, &level) && got.size() < 20)
      got.push_back(std::to_string(IdOf(id)) + ":" + std::to_string(level));
    EXPECT_EQ(got, row.records) << row.hasBody;
    // The group record id follows the groups; resuming finds its group again.
    EXPECT_EQ(IdOf(PrintState.groupRecordId), 6u);
    unsigned char group[8];
    MakeLongKey(4, group);
    std::memcpy(PrintState.groupRecordId, group, 6);
    ASSERT_TRUE(ResumeJobRecords(group));
    ASSERT_TRUE(NextJobRecord(id, &level));
    EXPECT_EQ(IdOf(id), 5u);
    CloseJobRecords();
  }
  *own = PartList{};
}

}  // namespace
