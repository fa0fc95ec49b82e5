// A window's record state over a real local store: what a new window shows, the all-records
// list made again, a stored found set taken up, the find requests ready for Find mode, and
// what closing keeps for the next opening.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content_view.h"
#include "engine_record_layer.h"
#include "fakes.h"
#include "found_set_view.h"
#include "found_sets.h"
#include "kind_keys.h"
#include "record_file_fixture.h"
#include "record_layer_services.h"
#include "window_record_state.h"

// The window's neighbours this test does not look at.
void ForgetPreviewState(const FileRecord*) {}
int32_t StoredCounts = 0;
Boolean StoreRecordCount(FileNumber, int32_t count) {
  StoredCounts = count;
  return 1;
}
void DrawStatusButtons(FileRecord*) {}
void DrawStatusArea(FileRecord*, Boolean) {}
void EndLayoutObjectEditing() {}
int32_t VerticalScrollValue(FileRecord*) { return 0; }
void ScrollWindowBy(FileRecord*, int32_t, int32_t) {}
void ResetPreviewPages(FileRecord*) {}
void DoMenuCommand(FileRecord*, int16_t, int16_t) {}
Boolean SetWindowMode(FileRecord*, uint8_t) { return 1; }
void HaltScript() {}
void PauseScript() {}
void ResumeScript() {}
void RestoreScriptFindRequests(FileRecord*) {}

namespace {

using recordtest::kText;
using recordtest::U;

class WindowRecordState : public recordtest::Records {
 protected:
  void SetUp() override {
    Records::SetUp();
    Define(1, kFieldKindStored, kText);
    for (const char* city : {"Boston", "Arlington", "Salem"}) {
      RecordCursor* c = NewRecordCursor();
      EXPECT_EQ(Set(c, Ref(1), city), 0);
      EndRecordEdit(c);
      ids_.push_back(Id(c));
      CloseRecordCursor(&c);
    }
    file.recordCount = 0;
  }
  void TearDown() override {
    ReleaseWindowRecordState(&file);
    ForgetContentView(&file);
    Records::TearDown();
  }
  static std::string Id(RecordCursor* c) {
    unsigned char id[kMaxRecordIdLength + 1] = {};
    GetCursorRecordId(c, id);
    return std::string(reinterpret_cast<char*>(id), size_t(id[0]) + 1);
  }
  // The keys of a list in a store, in key order; {"missing"} when the list is not there.
  std::vector<std::string> Keys(FileNumber store, const unsigned char* listKey) {
    TemporaryNumber list;
    if (!DbFindPtr(store, listKey, list.n)) return {"missing"};
    std::vector<std::string> out;
    unsigned char key[256];
    DbRewind(list.n);
    while (DbNextKey(list.n, key)) out.emplace_back(reinterpret_cast<char*>(key), size_t(key[0]) + 1);
    return out;
  }
  void StoreFoundSet(const std::vector<std::string>& ids) {
    TemporaryNumber list;
    DbPutPtr(file.settingsWriteStore, FoundSetKey, list.n);
    for (const std::string& id : ids) DbPutKey(list.n, U(id));
  }
  std::vector<std::string> ids_;
};

TEST_F(WindowRecordState, ANewWindowBrowsesAllRecordsFromTheFirstWithOneEmptyRequest) {
  file.mode = kFindMode;
  ASSERT_TRUE(ResetWindowRecordState(&file, 1));
  EXPECT_EQ(file.mode, kBrowseMode);
  EXPECT_EQ(file.recordCount, 3);
  EXPECT_EQ(file.foundCount, 0);
  EXPECT_FALSE(file.hasFoundSet);
  ASSERT_NE(file.recordCursor, nullptr);
  EXPECT_EQ(file.shownCursor, file.recordCursor);
  EXPECT_EQ(Id(file.recordCursor), ids_[0]);
  ASSERT_NE(file.requestCursor, nullptr);
  EXPECT_TRUE(IsRequestCursor(file.requestCursor));
  EXPECT_EQ(file.requestCount, 1);
  EXPECT_EQ(Keys(file.settingsWriteStore, FindRequestItemsKey).size(), 1u);
  EXPECT_EQ(ContentViewOf(&file)->topRecord, 1);
  // The next opening, on a fresh file record, keeps the one request.
  ReleaseWindowRecordState(&file);
  file.requestCount = 0;
  ASSERT_TRUE(ResetWindowRecordState(&file, 1));
  EXPECT_EQ(file.requestCount, 1);
  EXPECT_EQ(Keys(file.settingsWriteStore, FindRequestItemsKey).size(), 1u);
}

TEST_F(WindowRecordState, AMissingAllRecordsListIsMadeAgainFromTheRecordIds) {
  DbDelete(file.userStateStore, AllRecordsKey);
  ASSERT_TRUE(ResetWindowRecordState(&file, 1));
  EXPECT_EQ(file.recordCount, 3);
  EXPECT_EQ(Keys(file.userStateStore, AllRecordsKey), ids_);
  EXPECT_EQ(Id(file.recordCursor), ids_[0]);
}

TEST_F(WindowRecordState, AReadOnlyFileWithoutItsAllRecordsListCannotBeShown) {
  DbDelete(file.userStateStore, AllRecordsKey);
  file.readOnly = 1;
  EXPECT_FALSE(ResetWindowRecordState(&file, 1));
  EXPECT_EQ(file.recordCursor, nullptr);
  EXPECT_EQ(Keys(file.userStateStore, AllRecordsKey), std::vector<std::string>{"missing"});
}

TEST_F(WindowRecordState, AStoredFoundSetIsTakenUpOnlyWhenRestoring) {
  struct Case {
    Boolean restore;
    Boolean subset;
    int32_t found;
    const char* firstCity;
  };
  for (const Case& c : {Case{1, 1, 2, "Arlington"}, Case{0, 0, 0, "Boston"}}) {
    StoreFoundSet({ids_[1], ids_[2]});
    StoredCounts = -1;
    ASSERT_TRUE(ResetWindowRecordState(&file, c.restore));
    // Without restore the counted records go into the file's usage record.
    EXPECT_EQ(StoredCounts, c.restore ? -1 : 3);
    EXPECT_EQ(file.hasFoundSet, c.subset) << int(c.restore);
    EXPECT_EQ(file.foundCount, c.found) << int(c.restore);
    EXPECT_EQ(Get(file.recordCursor, Ref(1)), c.firstCity) << int(c.restore);
    if (!c.restore) EXPECT_EQ(Keys(file.settingsWriteStore, FoundSetKey), std::vector<std::string>{"missing"});
    ReleaseWindowRecordState(&file);
  }
}

TEST_F(WindowRecordState, ACityTypedIntoTheRequestFindsItsRecord) {
  ASSERT_TRUE(ResetWindowRecordState(&file, 1));
  ASSERT_EQ(file.requestCount, 1);
  ASSERT_TRUE(GoToCursorRecord(file.requestCursor, 1));
  EXPECT_EQ(Set(file.requestCursor, Ref(1), "Arlington"), 0);
  EndRecordEdit(file.requestCursor);
  ASSERT_EQ(RunFindIntoList(&file, file.settingsWriteStore, FindRequestItemsKey, FoundSetKey), 0);
  EXPECT_EQ(Keys(file.settingsWriteStore, FoundSetKey), std::vector<std::string>{ids_[1]});
  // The window then shows the one record found.
  ShowListedRecords(&file, 1);
  EXPECT_TRUE(file.hasFoundSet);
  EXPECT_EQ(file.foundCount, 1);
  EXPECT_EQ(Id(file.recordCursor), ids_[1]);
  EXPECT_EQ(Get(file.recordCursor, Ref(1)), "Arlington");
  // All records again: the record stays current at its own place among them.
  ShowAllRecords(&file);
  EXPECT_FALSE(file.hasFoundSet);
  EXPECT_EQ(Id(file.recordCursor), ids_[1]);
  EXPECT_EQ(GetCursorRecordNumber(file.recordCursor), 2);
}

// After a find without a match, Modify Find and Cancel both show all records from the one
// that was current before; the cursor knows its place, which is what the window's book shows.
TEST_F(WindowRecordState, AFindWithoutAMatchShowsAllRecordsFromTheRememberedOneAgain) {
  for (int16_t answer : {int16_t(2), int16_t(1)}) {
    ASSERT_TRUE(ResetWindowRecordState(&file, 1));
    file.mode = kFindMode;
    ASSERT_TRUE(GoToCursorRecord(file.requestCursor, 1));
    EXPECT_EQ(Set(file.requestCursor, Ref(1), "Arlington"), 0);
    EndRecordEdit(file.requestCursor);
    PerformFind(&file);
    ASSERT_EQ(file.foundCount, 1);
    ASSERT_EQ(Id(file.recordCursor), ids_[1]);
    EXPECT_EQ(Set(file.requestCursor, Ref(1), "Nowhere"), 0);
    EndRecordEdit(file.requestCursor);
    fakes::ModalItems() = {answer};
    PerformFind(&file);
    EXPECT_FALSE(file.hasFoundSet) << answer;
    EXPECT_EQ(Id(file.recordCursor), ids_[1]) << answer;
    EXPECT_EQ(file.recordCursor->recordNumber, 2) << answer;
    EXPECT_EQ(GetCursorRecordCount(file.recordCursor), 3) << answer;
    ReleaseWindowRecordState(&file);
  }
}

TEST_F(WindowRecordState, ClosingKeepsASubsetAndASortedOrderForTheNextOpening) {
  struct Case {
    Boolean subset;
    uint8_t sortState;
    bool foundKept, orderKept;
  };
  for (const Case& c : {Case{1, kSorted, true, true}, Case{0, kUnsorted, false, false},
                        Case{1, kUnsorted, true, false}}) {
    ASSERT_TRUE(ResetWindowRecordState(&file, 1));
    StoreFoundSet({ids_[2]});
    TemporaryNumber order;
    DbPutPtr(file.settingsWriteStore, OrderTreeKey, order.n);
    file.hasFoundSet = c.subset;
    file.sortState = c.sortState;
    ReleaseWindowRecordState(&file);
    EXPECT_EQ(file.recordCursor, nullptr);
    EXPECT_EQ(file.requestCursor, nullptr);
    EXPECT_EQ(file.shownCursor, nullptr);
    EXPECT_EQ(DbExists(file.settingsWriteStore, FoundSetKey), c.foundKept) << int(c.subset);
    EXPECT_EQ(DbExists(file.settingsWriteStore, OrderTreeKey), c.orderKept) << int(c.sortState);
    file.sortState = kUnsorted;
    DbDelete(file.settingsWriteStore, FoundSetKey);
    DbDelete(file.settingsWriteStore, OrderTreeKey);
  }
}

}  // namespace
