// A window's record state over a real local store: what a new window shows, the all-records
// list made again, a stored found set taken up, the find requests ready for Find mode, and
// what closing keeps for the next opening.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "content_view.h"
#include "engine_record_layer.h"
#include "fakes.h"
#include "found_set_view.h"
#include "found_sets.h"
#include "lock_table.h"
#include "locked_items.h"
#include "record_changes.h"
#include "record_storage.h"
#include "kind_keys.h"
#include "record_file_fixture.h"
#include "record_layer_services.h"
#include "record_commands.h"
#include "record_moves.h"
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

// Omit Multiple from record 4 of 10: 999 typed is too many, so 405 names the 7 there are and
// the field takes 7; Omit again omits them. 0 omits nothing.
TEST_F(WindowRecordState, OmitMultipleOffersTheRecordsFromTheCurrentOneAndOmitsThem) {
  for (int i = 4; i <= 10; ++i) {
    RecordCursor* c = NewRecordCursor();
    EXPECT_EQ(Set(c, Ref(1), "Town " + std::to_string(i)), 0);
    EndRecordEdit(c);
    ids_.push_back(Id(c));
    CloseRecordCursor(&c);
  }
  struct Case {
    const char* typed;
    std::deque<int16_t> answers;  // Omit, the alert's OK, Omit again
    bool offered;
    int32_t left;
  };
  for (const Case& c : {Case{"999", {1, 1, 1}, true, 3}, Case{"0", {1}, false, 10}}) {
    ASSERT_TRUE(ResetWindowRecordState(&file, 1));
    ASSERT_EQ(file.recordCount, 10);
    ASSERT_TRUE(GoToCursorRecord(file.recordCursor, 4));
    fakes::Log().clear();
    fakes::ItemTexts().clear();
    fakes::ModalItems() = c.answers;
    bool typed = false;
    fakes::ModalDialogHook() = [&](int16_t) {
      if (!typed) fakes::ItemTexts()[3] = c.typed;
      typed = true;
    };
    OmitCommand(&file, 1);
    fakes::ModalDialogHook() = nullptr;
    // ^0 = 7, then the error alert (405) before the dialog is answered again.
    const std::vector<std::string>& log = fakes::Log();
    auto named = std::find(log.begin(), log.end(), "ParamText 7|||");
    const bool alert = named != log.end() && named + 1 != log.end() && named[1].rfind("GetNewDialog 1525", 0) == 0;
    EXPECT_EQ(alert, c.offered) << c.typed;
    EXPECT_EQ(fakes::ItemTexts()[3], c.offered ? "7" : c.typed) << "the count the field shows";
    EXPECT_EQ(RecordsFromCurrent(&file) + GetCursorRecordNumber(file.recordCursor) - 1, c.left);
    if (c.offered) {
      EXPECT_TRUE(file.hasFoundSet);
      EXPECT_EQ(file.foundCount, 3);
      EXPECT_EQ(Keys(file.settingsWriteStore, FoundSetKey),
                (std::vector<std::string>{ids_[0], ids_[1], ids_[2]}));
    } else {
      EXPECT_FALSE(file.hasFoundSet);
      EXPECT_EQ(Id(file.recordCursor), ids_[3]) << "nothing omitted";
    }
    ReleaseWindowRecordState(&file);
    DbDelete(file.settingsWriteStore, FoundSetKey);
  }
}

// Delete All while another user holds two records: those two stay, the rest go, and the
// report 1562 names the two.
TEST_F(WindowRecordState, DeleteAllReportsTheRecordsAnotherUserHolds) {
  for (int i = 4; i <= 10; ++i) {
    RecordCursor* c = NewRecordCursor();
    EXPECT_EQ(Set(c, Ref(1), "Town " + std::to_string(i)), 0);
    EndRecordEdit(c);
    ids_.push_back(Id(c));
    CloseRecordCursor(&c);
  }
  // A window keeping its user state apart from the database, as a guest's does: the records
  // go one by one, each under its lock.
  file.userStateStore = file.temporaryStore;
  ASSERT_TRUE(ResetWindowRecordState(&file, 1));
  ASSERT_EQ(file.recordCount, 10);
  // Records are removed as the host removes them: under their locks.
  static const LockedItemServices kRemoving = {RegisterNewRecordService, nullptr, nullptr, nullptr,
                                               RemoveRecordService};
  SetLockedItemServices(&kRemoving);
  // The other user's locks, last in the list so that the window's own context is found first.
  LockContext* other = NewLockContext(&LocalLockContexts);
  InitLockContext(other, &file, nullptr, file.mainFile);
  LocalLockContexts = other->next;
  LockContext* tail = LocalLockContexts;
  while (tail->next != nullptr) tail = tail->next;
  tail->next = other;
  other->next = nullptr;
  for (int e = 0; e < 2; ++e) {
    std::string name = std::string(reinterpret_cast<const char*>(ClassItemsKey), ClassItemsKey[0] + 1u);
    name += ids_[size_t(3 + 4 * e)].substr(1);
    name[0] = char(name.size() - 1);
    other->entries[e].mode = kLockUpdate;
    std::memcpy(other->entries[e].name, name.data(), name.size());
  }
  fakes::Log().clear();
  fakes::ModalItems() = {1, 1};  // delete them all; OK to the report
  DeleteFoundRecordsCommand(&file, 1);
  const std::vector<std::string>& log = fakes::Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "ParamText 10|||"), log.end()) << "the question's count";
  auto report = std::find_if(log.begin(), log.end(),
                             [](const std::string& l) { return l.rfind("GetNewDialog 1562", 0) == 0; });
  ASSERT_NE(report, log.end()) << "the in-use report";
  auto named = std::find(log.begin(), report, "ParamText 2|||");
  EXPECT_NE(named, report) << "^0 is the number of records held";
  EXPECT_EQ(file.recordCount, 2);
  EXPECT_EQ(Keys(file.userStateStore, AllRecordsKey), (std::vector<std::string>{ids_[3], ids_[7]}));
  EXPECT_EQ(Id(file.recordCursor), ids_[3]) << "record 1 of those left";
  DisposeLockContext(&LocalLockContexts, other);
  SetLockedItemServices(&recordtest::kNewRecords);
}

// A window moved to the record another cursor stands on knows that record's number.
TEST_F(WindowRecordState, GoingToAnotherCursorsRecordLeavesTheWindowKnowingItsNumber) {
  ASSERT_TRUE(ResetWindowRecordState(&file, 1));
  RecordCursor* other = nullptr;
  ASSERT_TRUE(OpenFileCursor(&file, nullptr, AllRecordsKey, false, &other));
  ASSERT_TRUE(GoToCursorRecord(other, 3));
  EXPECT_EQ(GoToRecord(&file, other, 0, nullptr, 0), 0);
  EXPECT_EQ(Id(file.shownCursor), ids_[2]);
  EXPECT_EQ(file.shownCursor->recordNumber, 3);
  CloseRecordCursor(&other);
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
