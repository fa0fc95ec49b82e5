// Found set operations on real engine files: Show Omitted against the set difference computed
// here, omitting at the edges of a list, copying lists, and sorting and unsorting with the
// checks of the sort order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "relationship_fixtures.h"
#include "found_sets.h"
#include "key_paths.h"
#include "record_file_fixture.h"
#include "serial_key.h"
#include "sort_orders.h"

namespace {

using recordtest::FieldKey;
using recordtest::U;

// Runs show-omitted, omit, copy, sort and find on a file with real stores and compares the record
// ids left in a list with ids worked out here. A test writes lists with PutList or records with
// MakeRecords, calls the operation, and reads the result with ListOf, Current or WalkTexts. Ids
// travel as strings that keep their count byte, so they can be handed back as keys. PutList leaves
// the file's counts alone, so the omit tests set them themselves. Tests that open a Window take it
// out of the file record before closing it.
std::string NoId() {
  return std::string(reinterpret_cast<const char*>(NoRecordId), NoRecordId[0] + 1u);
}

std::string Id(uint64_t value) {
  SerialKey key;
  SerialKeyFromValue(value, key);
  return std::string(reinterpret_cast<const char*>(key), size_t(key[0]) + 1);
}

bool LevelExists(FileNumber store, const unsigned char* key) {
  TemporaryNumber level;
  return FindPathLevel(store, key, level.n);
}

class FoundSets : public recordtest::Records {
 protected:
  void TearDown() override {
    // Relationships made by a test can point at this fixture's file, so they are dropped first,
    // while it still exists.
    fakes::ResetRelationships();
    recordtest::Records::TearDown();
  }
  // The list made anew with the given ids.
  void PutList(const unsigned char* listKey, const std::vector<uint64_t>& ids) {
    TemporaryNumber level;
    // The store depends on the list: the found set sits in the settings store and the list of all
    // records in the user state store, so a delete has to name the right one.
    DbPutPtr(ListStoreFor(&file, listKey), listKey, level.n);
    for (uint64_t id : ids) DbPutKey(level.n, U(Id(id)));
  }
  // The ids of a list in key order; {"missing"} when there is no such list.
  std::vector<std::string> ListOf(const unsigned char* listKey) {
    TemporaryNumber level;
    if (!FindPathLevel(ListStoreFor(&file, listKey), listKey, level.n)) return {"missing"};
    std::vector<std::string> out;
    unsigned char key[256];
    DbRewind(level.n);
    while (DbNextKey(level.n, key)) out.push_back(std::string(reinterpret_cast<char*>(key), key[0] + 1u));
    return out;
  }
  std::vector<std::string> Ids(const std::vector<uint64_t>& ids) {
    std::vector<std::string> out;
    for (uint64_t id : ids) out.push_back(Id(id));
    // ListOf gives ids in key order, so the expected ids are ordered by serial value to match,
    // whatever order the caller gave.
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
      return SerialKeyValue(U(a)) < SerialKeyValue(U(b));
    });
    return out;
  }
  // A window on the list standing on the record at number.
  RecordCursor* Window(const unsigned char* listKey, int32_t number) {
    RecordCursor* c = nullptr;
    EXPECT_TRUE(OpenCursorAtRecord(&file, number, listKey, false, &c));
    file.recordCursor = c;
    file.shownCursor = c;
    return c;
  }
  std::string Current(RecordCursor* c) {
    unsigned char id[16];
    GetCursorRecordId(c, id);
    return std::string(reinterpret_cast<char*>(id), id[0] + 1u);
  }
  // Committed records holding the texts in field 1.
  void MakeRecords(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) {
      RecordCursor* c = NewRecordCursor();
      ASSERT_EQ(Set(c, Ref(1), t), 0);
      EndRecordEdit(c);
      CloseRecordCursor(&c);
    }
  }
  // The sort order {10}: entries by field key and relationship id.
  void PutSortOrder(const std::vector<std::pair<std::string, std::string>>& entries,
                    uint8_t flags = kSortAscending) {
    TemporaryNumber order;
    DbPutPtr(file.settingsWriteStore, SortOrderKey, order.n);
    int n = 1;
    for (const auto& [field, relationship] : entries) {
      uint8_t entry[kSortEntrySize] = {};
      entry[1] = flags;
      // The field key starts at byte 2 and the relationship id at byte 8, so a field key longer
      // than six bytes, count included, would be partly overwritten. An empty relationship leaves
      // zeros, for a field of the file itself.
      std::memcpy(entry + 2, field.data(), field.size());
      std::memcpy(entry + 8, relationship.data(), relationship.size());
      unsigned char key[] = {3, 2, 0, uint8_t(n++)};
      DbPutData(order.n, key, entry, kSortEntrySize);
    }
  }
  std::vector<std::string> WalkTexts(RecordCursor* c) {
    std::vector<std::string> out;
    for (int32_t i = 1; GoToCursorRecord(c, i); ++i) out.push_back(Get(c, Ref(1)));
    return out;
  }
};

TEST_F(FoundSets, ShowOmittedIsTheSetDifference) {
  std::vector<uint64_t> all;
  for (uint64_t i = 1; i <= 40; ++i) all.push_back(i * 3);
  // A fixed seed gives the same twenty subsets on each run; an id is taken about one time in
  // three.
  std::mt19937 random(20261227);
  // The edges come first: nothing found, everything found, and the first, the last or one from the
  // middle alone.
  std::vector<std::vector<uint64_t>> cases = {{}, all, {all[0]}, {all.back()}, {all[17]}};
  for (int round = 0; round < 20; ++round) {
    std::vector<uint64_t> subset;
    for (uint64_t id : all)
      if (random() % 3 == 0) subset.push_back(id);
    cases.push_back(subset);
  }
  for (const std::vector<uint64_t>& found : cases) {
    PutList(AllRecordsKey, all);
    PutList(FoundSetKey, found);
    ShowOmittedList(&file, &file, AllRecordsKey, FoundSetKey);
    std::vector<uint64_t> expected;
    std::set<uint64_t> in(found.begin(), found.end());
    for (uint64_t id : all)
      if (found.empty() || !in.count(id)) expected.push_back(id);
    EXPECT_EQ(ListOf(FoundSetKey), Ids(expected)) << found.size() << " found";
    EXPECT_EQ(ListOf(AllRecordsKey), Ids(all));
    unsigned char scratch[3];
    MakeKindKey(scratch, 254);
    EXPECT_FALSE(DbExists(tempStore, scratch));
  }
  // A missing found set becomes all records.
  DbDelete(file.settingsWriteStore, FoundSetKey);
  ShowOmittedList(&file, &file, AllRecordsKey, FoundSetKey);
  EXPECT_EQ(ListOf(FoundSetKey), Ids(all));
}

TEST_F(FoundSets, OmittingAtTheEdgesOfTheList) {
  struct Case {
    const char* what;
    int32_t size, at, count;
    std::vector<uint64_t> left;
    uint64_t current;  // 0: none
  };
  // After an omit the cursor stands on the record that moved into its place, or on the new last
  // one if none did. Omitting one at position 2 of 1 to 5 leaves it on 3; omitting 5 leaves it on
  // 4. So ten from position 3 empty the list: 3, 4 and 5 go, the cursor falls back to 2, then 2
  // and 1 go, and the omit ends after five.
  const Case cases[] = {
      {"the last leaves the cursor on the new last", 5, 5, 1, {1, 2, 3, 4}, 4},
      {"the only leaves an empty found set", 1, 1, 1, {}, 0},
      {"one in the middle moves on to the next", 5, 2, 1, {1, 3, 4, 5}, 3},
      {"two from the first", 5, 1, 2, {3, 4, 5}, 3},
      {"more than the list holds ends early", 5, 3, 10, {}, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint64_t> ids;
    for (int i = 1; i <= c.size; ++i) ids.push_back(uint64_t(i));
    PutList(AllRecordsKey, ids);
    PutList(FoundSetKey, ids);
    file.recordCount = file.foundCount = c.size;
    file.hasFoundSet = 1;
    RecordCursor* window = Window(FoundSetKey, c.at);
    // Three of the cases ask for one record, so a progress line left in the log by an earlier case
    // would satisfy the check below.
    fakes::Log().clear();
    OmitRecords(window, c.count);
    EXPECT_EQ(ListOf(FoundSetKey), Ids(c.left)) << c.what;
    EXPECT_EQ(file.foundCount, int32_t(c.left.size())) << c.what;
    EXPECT_EQ(Current(window), c.current != 0 ? Id(c.current) : NoId()) << c.what;
    EXPECT_EQ(file.recordCount, c.size) << c.what;
    // The progress counts what was asked for.
    EXPECT_NE(std::find(fakes::Log().begin(), fakes::Log().end(),
                        "BeginProgress 281 1 " + std::to_string(c.count)),
              fakes::Log().end())
        << c.what;
    file.recordCursor = file.shownCursor = nullptr;
    CloseRecordCursor(&window);
  }
}

TEST_F(FoundSets, OmittingFromAllRecordsMakesAFoundSet) {
  std::vector<uint64_t> ids = {1, 2, 3, 4, 5, 6};
  PutList(AllRecordsKey, ids);
  // Without a found set the omit has to build one from all records, less the two omitted, and
  // leave the list of all records whole.
  DbDelete(file.settingsWriteStore, FoundSetKey);
  file.recordCount = 6;
  file.hasFoundSet = 0;
  file.foundCount = 0;
  RecordCursor* window = Window(AllRecordsKey, 2);
  OmitRecords(window, 2);
  EXPECT_TRUE(file.hasFoundSet);
  EXPECT_EQ(file.foundCount, 4);
  EXPECT_EQ(ListOf(FoundSetKey), Ids({1, 4, 5, 6}));
  EXPECT_EQ(ListOf(AllRecordsKey), Ids(ids));
  unsigned char listKey[16];
  // The window was opened on all records and must have been moved to the new list, where record 4
  // now has position 2.
  GetCursorListKey(window, listKey);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(listKey), listKey[0] + 1u),
            std::string(reinterpret_cast<const char*>(FoundSetKey), FoundSetKey[0] + 1u));
  EXPECT_EQ(Current(window), Id(4));
  EXPECT_TRUE(file.recordChangeFlags & kRecordsChanged);
  file.recordCursor = file.shownCursor = nullptr;
  CloseRecordCursor(&window);
}

TEST_F(FoundSets, StopInTheOmitKeepsWhatWasOmitted) {
  std::vector<uint64_t> ids = {1, 2, 3, 4, 5, 6};
  PutList(AllRecordsKey, ids);
  PutList(FoundSetKey, ids);
  file.recordCount = file.foundCount = 6;
  file.hasFoundSet = 1;
  RecordCursor* window = Window(FoundSetKey, 1);
  // The progress reports a stop after two steps of the five asked for, so records 1 and 2 are gone
  // and 3 has moved to position 1.
  fakes::StopProgressAfter(2);
  OmitRecords(window, 5);
  EXPECT_EQ(ListOf(FoundSetKey), Ids({3, 4, 5, 6}));
  EXPECT_EQ(file.foundCount, 4);
  EXPECT_EQ(Current(window), Id(3));
  file.recordCursor = file.shownCursor = nullptr;
  CloseRecordCursor(&window);
}

TEST_F(FoundSets, CopyingAListReplacesTheDestination) {
  PutList(AllRecordsKey, {4, 8, 15, 16, 23, 42});
  std::string scratch = Bytes({2, 1, 0xCD});
  // None of these ids is in the source, so a merge instead of a replacement would show.
  PutList(U(scratch), {1, 99, 100});
  CopyRecordList(&file, &file, AllRecordsKey, U(scratch));
  EXPECT_EQ(ListOf(U(scratch)), Ids({4, 8, 15, 16, 23, 42}));
  // A missing source leaves the destination empty, not as it was.
  DbDelete(file.userStateStore, AllRecordsKey);
  CopyRecordList(&file, &file, AllRecordsKey, U(scratch));
  EXPECT_EQ(ListOf(U(scratch)), std::vector<std::string>{});
}

TEST_F(FoundSets, SortingAndUnsorting) {
  MakeRecords({"pear", "apple", "fig", "cherry", "banana"});
  ASSERT_EQ(file.recordCount, 5);
  PutSortOrder({{FieldKey(1), ""}});
  // Opened before the sort and used for both walks: the same cursor must follow the sorted order
  // and then the order of creation.
  RecordCursor* window = Window(AllRecordsKey, 1);
  ASSERT_EQ(SortRecords(&file, AllRecordsKey, SortOrderKey), 0);
  EXPECT_EQ(file.sortState, kSorted);
  EXPECT_FALSE(file.summarySort);
  EXPECT_TRUE(LevelExists(file.settingsWriteStore, OrderTreeKey));
  EXPECT_EQ(WalkTexts(window), (std::vector<std::string>{"apple", "banana", "cherry", "fig", "pear"}));
  Unsort(&file, AllRecordsKey);
  EXPECT_EQ(file.sortState, kUnsorted);
  EXPECT_FALSE(LevelExists(file.settingsWriteStore, OrderTreeKey));
  EXPECT_EQ(WalkTexts(window), (std::vector<std::string>{"pear", "apple", "fig", "cherry", "banana"}));
  file.recordCursor = file.shownCursor = nullptr;
  CloseRecordCursor(&window);
}

TEST_F(FoundSets, TheSortOrderIsCheckedBeforeAnythingChanges) {
  MakeRecords({"b", "a"});
  FileRecord* none = nullptr;
  fakes::AddRelationshipTo(&file, "Gone", Bytes({2, 1, 8}), none);
  fakes::AddRelationshipTo(&file, "Self", Bytes({2, 1, 9}), &file);
  FieldDefinition hidden{};
  hidden.kind = kFieldKindStored;
  hidden.type = recordtest::kText;
  hidden.access = 0;
  ASSERT_TRUE(StoreFieldDefinition(&file, U(FieldKey(12)), &hidden));
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> entries;
    bool missingOrder;
    ErrorNumber result;
  };
  // The missing field comes second, behind a good one, so the check has to go through the entries
  // past the first.
  const Case cases[] = {
      {"no sort order", {}, true, kInvalidSortOrder},
      {"a missing field", {{FieldKey(1), ""}, {FieldKey(40), ""}}, false, kInvalidSortOrder},
      {"a relationship to a file that cannot be opened", {{FieldKey(1), Bytes({2, 1, 8})}}, false,
       kInvalidSortOrder},
      {"a field the user may not see", {{FieldKey(12), ""}}, false, kNoSortFieldAccess},
      {"a field through a relationship to the file itself", {{FieldKey(1), Bytes({2, 1, 9})}}, false, 0},
  };
  for (const Case& c : cases) {
    if (c.missingOrder)
      DbDelete(file.settingsWriteStore, SortOrderKey);
    else
      PutSortOrder(c.entries);
    EXPECT_EQ(CheckSortFields(&file, SortOrderKey), c.result) << c.what;
    if (c.result != 0) {
      // Set anew, so that the state read after the call tells of this call and not of an earlier
      // case.
      file.sortState = kUnsorted;
      EXPECT_EQ(SortRecords(&file, AllRecordsKey, SortOrderKey), c.result) << c.what;
      EXPECT_EQ(file.sortState, kUnsorted) << c.what;
      EXPECT_FALSE(LevelExists(file.settingsWriteStore, OrderTreeKey)) << c.what;
    }
  }
  // An empty list is not sorted at all.
  PutSortOrder({{FieldKey(1), ""}});
  // The test writes no found set and sets its count to zero; the sort then reports success, 0, yet
  // leaves the state unsorted.
  file.foundCount = 0;
  EXPECT_EQ(SortRecords(&file, FoundSetKey, SortOrderKey), 0);
  EXPECT_EQ(file.sortState, kUnsorted);
}

TEST_F(FoundSets, FindingIntoAListReplacesItAndForgetsPositions) {
  MakeRecords({"apple pie", "banana", "apple"});
  std::vector<std::string> all = ListOf(AllRecordsKey);
  ASSERT_EQ(all.size(), 3u);
  auto requests = [&](const std::vector<std::string>& criteria) {
    TemporaryNumber list, request;
    // The old requests are deleted first, so a call leaves just the ones given. A criterion goes
    // into field 1 of its own request; an empty one makes a request without fields.
    DbDelete(file.settingsWriteStore, FindRequestsKey);
    MakePathLevel(file.settingsWriteStore, FindRequestItemsKey, list.n);  // {6} then {5}
    uint32_t n = 0;
    for (const std::string& c : criteria) {
      unsigned char key[8];
      MakeLongKey(++n, key);
      DbPutPtr(list.n, key, request.n);
      if (!c.empty()) DbPut(request.n, U(FieldKey(1)), P(c));
    }
  };
  PutList(FoundSetKey, {99});
  RecordCursor* window = Window(FoundSetKey, 1);
  // A position in the old list means nothing in the new one, so the find must set the cursor's
  // record number to 0; starting from 1 makes that visible.
  window->recordNumber = 1;
  requests({"apple"});
  EXPECT_EQ(RunFindIntoList(&file, file.settingsWriteStore, FindRequestItemsKey, FoundSetKey), 0);
  EXPECT_EQ(ListOf(FoundSetKey), (std::vector<std::string>{all[0], all[2]}));
  EXPECT_EQ(window->recordNumber, 0);
  requests({"zucchini"});
  EXPECT_EQ(RunFindIntoList(&file, file.settingsWriteStore, FindRequestItemsKey, FoundSetKey), 0);
  EXPECT_EQ(ListOf(FoundSetKey), std::vector<std::string>{});
  requests({""});
  // A request without criteria gives 400, while no requests at all give -1 below; the list is
  // emptied in that second case too.
  EXPECT_EQ(RunFindIntoList(&file, file.settingsWriteStore, FindRequestItemsKey, FoundSetKey), 400);
  DbDelete(file.settingsWriteStore, FindRequestsKey);
  // Filled again, because the list was empty after the find for zucchini and a later emptying
  // could not be seen.
  PutList(FoundSetKey, {99});
  EXPECT_EQ(RunFindIntoList(&file, file.settingsWriteStore, FindRequestItemsKey, FoundSetKey), -1);
  EXPECT_EQ(ListOf(FoundSetKey), std::vector<std::string>{});
  file.recordCursor = file.shownCursor = nullptr;
  CloseRecordCursor(&window);
}

}  // namespace
