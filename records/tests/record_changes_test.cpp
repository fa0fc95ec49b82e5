// Other users' record changes: the merge rules of the queue as a table, the paced passes, and
// what an applied change does to counts, lists, the sort order and a record being edited.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_record_neighbours.h"
#include "found_sets.h"
#include "key_paths.h"
#include "record_changes.h"
#include "record_file_fixture.h"
#include "serial_key.h"
#include "sort_orders.h"

namespace {

using recordtest::FieldKey;
using recordtest::U;

// Gives the record id as the bytes of its serial key, length byte included, so that it can be used
// as a database key and compared with keys read back.
std::string Id(uint64_t value) {
  SerialKey key;
  SerialKeyFromValue(value, key);
  return std::string(reinterpret_cast<const char*>(key), size_t(key[0]) + 1);
}

// Works on the change queue in the file's temporary store. The helpers read that queue and the
// record lists directly, so the tests check what is stored and not only what a call reports.
class RecordChanges : public recordtest::Records {
 protected:
  void SetUp() override {
    recordtest::Records::SetUp();
    fakes::ResetRecordNeighbours();
    // The time of the last pass is global. Back at 0, a test can predict which tick values let a
    // pass run.
    LastChangePassTick = 0;
  }
  // The queued kind of the record; 0 when it has no entry.
  int Queued(const std::string& id) {
    TemporaryNumber queue;
    unsigned char value[256];
    if (!DbFindPtr(tempStore, NotificationQueueKey, queue.n) || !DbGet(queue.n, U(id), value)) return 0;
    // A well-formed entry is a length byte of 1 and then the kind. Any other length gives -1,
    // which no case expects, so a malformed entry cannot pass for a missing one.
    return value[0] == 1 ? value[1] : -1;
  }
  int QueueLength() {
    TemporaryNumber queue;
    if (!DbFindPtr(tempStore, NotificationQueueKey, queue.n)) return 0;
    int n = 0;
    unsigned char key[256];
    // The walk goes on from the current position, so it has to be rewound to count from the first
    // key.
    DbRewind(queue.n);
    while (DbNextKey(queue.n, key)) n++;
    return n;
  }
  // Returns the keys of a record list in stored order, each with its length byte. A list that does
  // not exist gives an empty result, the same as one without records.
  std::vector<std::string> ListOf(const unsigned char* listKey) {
    TemporaryNumber level;
    std::vector<std::string> out;
    if (!FindPathLevel(ListStoreFor(&file, listKey), listKey, level.n)) return out;
    unsigned char key[256];
    DbRewind(level.n);
    while (DbNextKey(level.n, key)) out.push_back(std::string(reinterpret_cast<char*>(key), key[0] + 1u));
    return out;
  }
  std::string Current(RecordCursor* c) {
    unsigned char id[16];
    GetCursorRecordId(c, id);
    return std::string(reinterpret_cast<char*>(id), id[0] + 1u);
  }
};

TEST_F(RecordChanges, TheQueueMergesNoticesOfOneRecord) {
  struct Case {
    const char* what;
    std::vector<uint8_t> notices;
    int queued;  // 0: no entry
  };
  const Case cases[] = {
      {"an add then a delete cancels", {1, 3}, 0},
      {"an add then a flagged delete cancels", {1, 5}, 0},
      {"an added record changed stays added", {1, 2}, 1},
      {"an added record changed with a flag stays added", {1, 4}, 1},
      {"a deleted record changed stays deleted", {3, 2}, 3},
      {"a record changed twice is queued once", {2, 2}, 2},
      {"a change and a flagged change keep the first", {2, 4}, 2},
      {"a changed record deleted is deleted", {2, 3}, 3},
      {"a deleted record added again is added", {3, 1}, 1},
      {"a lone add", {1}, 1},
      {"a lone flagged delete", {5}, 5},
      {"only the pending mark", {6}, 0},
  };
  for (const Case& c : cases) {
    // All cases use record 7, so the queue is deleted before each one; otherwise a notice would
    // merge with the entry of the case before.
    DbDelete(tempStore, NotificationQueueKey);
    file.pendingWork = 0;
    for (uint8_t kind : c.notices) QueueRecordChange(U(Id(7)), kind, &file);
    EXPECT_EQ(Queued(Id(7)), c.queued) << c.what;
    // The mark must be set even when the notices cancel out and no entry is left, as with an add
    // followed by a delete.
    EXPECT_TRUE(file.pendingWork & kPendingRecordChanges) << c.what;
    EXPECT_LE(QueueLength(), 1) << c.what;
  }
}

// A pass runs only when more than 240 ticks have gone by since the last one, and it stops early
// when its time is spent. Whenever entries remain it must set the pending mark again, because the
// caller has already taken it and would not call back otherwise.
TEST_F(RecordChanges, PassesArePacedAndBounded) {
  for (uint64_t i = 1; i <= 6; ++i) QueueRecordChange(U(Id(i)), kRecordChangedElsewhere, &file);
  fakes::Ticks() = 200;  // within 240 ticks of the last pass (0)
  file.pendingWork = 0;  // the idle pass took the mark before calling
  ProcessRecordChangeQueue(&file);
  EXPECT_EQ(QueueLength(), 6);
  EXPECT_TRUE(file.pendingWork & kPendingRecordChanges);
  // 25 ticks per reading: the pass stops once its 60 ticks are spent.
  fakes::Ticks() = 241;
  fakes::SetTicksPerReading(25);
  file.pendingWork = 0;
  ProcessRecordChangeQueue(&file);
  // How many entries fit into a pass depends on how often it reads the clock, so the test asks
  // only for some progress and some rest.
  int left = QueueLength();
  EXPECT_GT(left, 0);
  EXPECT_LT(left, 6);
  EXPECT_TRUE(file.pendingWork & kPendingRecordChanges);
  // The next pass waits for its interval, then finishes the queue and clears the mark.
  fakes::SetTicksPerReading(0);
  // Exactly 240 ticks later is still too soon and the queue keeps its length. Above, tick 241
  // after a last pass at 0 was enough.
  fakes::Ticks() = uint32_t(LastChangePassTick) + 240;
  file.pendingWork = 0;
  ProcessRecordChangeQueue(&file);
  EXPECT_EQ(QueueLength(), left);
  fakes::Ticks() += 500;
  // The mark is not cleared by hand this time, so the last check shows that a pass which empties
  // the queue removes it.
  ProcessRecordChangeQueue(&file);
  EXPECT_EQ(QueueLength(), 0);
  EXPECT_FALSE(file.pendingWork & kPendingRecordChanges);
}

TEST_F(RecordChanges, ARecordChangedTwiceIsAppliedOnce) {
  QueueRecordChange(U(Id(3)), kRecordChangedElsewhere, &file);
  QueueRecordChange(U(Id(3)), kRecordChangedFlagged, &file);
  // Well past the 240 ticks since the last pass at 0, so the pass is not put off.
  fakes::Ticks() = 1000;
  ProcessRecordChangeQueue(&file);
  EXPECT_EQ(fakes::NeighbourCalls("invalidateView"), 1);
  EXPECT_TRUE(file.recordChangeFlags & kRecordsChanged);
}

// A change from elsewhere must not disturb a record while its edit session is open. The change is
// applied directly, without queue or pacing, once inside the session and once after it. Only the
// second call may refresh the view, and the edited text must survive both.
TEST_F(RecordChanges, ARecordBeingEditedIsNotReloaded) {
  RecordCursor* c = NewRecordCursor();  // inside its edit session
  ASSERT_EQ(Set(c, Ref(1), "mine"), 0);
  unsigned char id[16];
  GetCursorRecordId(c, id);
  // Cleared so that the check below sees only what ApplyRecordChanged sets, not what the edit may
  // have left.
  file.recordChangeFlags = 0;
  ApplyRecordChanged(id, &file);
  EXPECT_EQ(fakes::NeighbourCalls("invalidateView"), 0);
  EXPECT_FALSE(file.recordChangeFlags & kRecordsChanged);
  EndRecordEdit(c);
  ApplyRecordChanged(id, &file);
  EXPECT_EQ(fakes::NeighbourCalls("invalidateView"), 1);
  EXPECT_EQ(Get(c, Ref(1)), "mine");
  CloseRecordCursor(&c);
}

// Without a found set the added record counts at once, from 4 to 5. The sort state falls back to
// semi-sorted, so the window no longer claims a complete order.
TEST_F(RecordChanges, AnAddedRecordMakesASortedWindowSemiSorted) {
  file.recordCount = 4;
  file.hasFoundSet = 0;
  file.sortState = kSorted;
  ApplyRecordAdded(U(Id(9)), &file);
  EXPECT_EQ(file.recordCount, 5);
  EXPECT_EQ(file.sortState, kSemiSorted);
  EXPECT_TRUE(file.recordChangeFlags & kRecordsChanged);
}

TEST_F(RecordChanges, DeletingTheCurrentRecordOfASortedFoundSetMovesToItsNeighbour) {
  // Entered out of order, so that the order of creation and the sorted order differ and the later
  // checks can tell them apart.
  for (const char* t : {"d", "b", "e", "a", "c"}) {
    RecordCursor* c = NewRecordCursor();
    ASSERT_EQ(Set(c, Ref(1), t), 0);
    EndRecordEdit(c);
    CloseRecordCursor(&c);
  }
  CopyRecordList(&file, &file, AllRecordsKey, FoundSetKey);
  file.hasFoundSet = 1;
  file.foundCount = 5;
  TemporaryNumber order;
  DbPutPtr(file.settingsWriteStore, SortOrderKey, order.n);
  // The sort entry has the direction in byte 1 and the three bytes of the field key from byte 2;
  // the rest stays zero.
  uint8_t entry[kSortEntrySize] = {};
  entry[1] = kSortAscending;
  std::memcpy(entry + 2, FieldKey(1).data(), 3);
  unsigned char key[] = {3, 2, 0, 1};
  DbPutData(order.n, key, entry, kSortEntrySize);
  RecordCursor* window = nullptr;
  ASSERT_TRUE(OpenCursorAtRecord(&file, 1, FoundSetKey, false, &window));
  // The window's cursor must be attached to the file before the change is processed, as the pass
  // reaches it only through the file.
  file.recordCursor = file.shownCursor = window;
  ASSERT_EQ(SortRecords(&file, FoundSetKey, SortOrderKey), 0);
  // Sorted, the texts are a, b, c, d, e, so position 3 is "c", the record about to be deleted.
  ASSERT_TRUE(GoToCursorRecord(window, 3));
  ASSERT_EQ(Get(window, Ref(1)), "c");
  unsigned char gone[16];
  GetCursorRecordId(window, gone);
  QueueRecordChange(gone, kRecordDeletedElsewhere, &file);
  fakes::Ticks() = 1000;
  ProcessRecordChangeQueue(&file);
  EXPECT_EQ(file.foundCount, 4);
  EXPECT_EQ(ListOf(FoundSetKey).size(), 4u);
  EXPECT_EQ(Get(window, Ref(1)), "d");  // the next in sorted order
  EXPECT_EQ(file.sortState, kSorted);
  std::vector<std::string> texts;
  // Walks the positions from 1 until the cursor refuses one, so a deleted record still holding a
  // place would show up in the list.
  for (int32_t i = 1; GoToCursorRecord(window, i); ++i) texts.push_back(Get(window, Ref(1)));
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "d", "e"}));
  // Detached before closing, so that the file is not left pointing at a cursor that is gone.
  file.recordCursor = file.shownCursor = nullptr;
  CloseRecordCursor(&window);
}

// Setting up with true drops notices queued earlier along with their pending mark. Calling it with
// false undoes the connection: the read hook and the entry for notices are both cleared.
TEST_F(RecordChanges, SettingUpTheLayerEmptiesTheQueue) {
  QueueRecordChange(U(Id(1)), kRecordAddedElsewhere, &file);
  SetUpFileRecordLayer(&file, true);
  EXPECT_EQ(QueueLength(), 0);
  EXPECT_FALSE(file.pendingWork & kPendingRecordChanges);
  EXPECT_EQ(file.cachedCopyCount, 0);
  EXPECT_NE(file.takesNotices, 0u);  // other users' notices reach the file from now on
  SetUpFileRecordLayer(&file, false);
  EXPECT_EQ(file.readHook, nullptr);
  EXPECT_EQ(file.takesNotices, 0u);
}

}  // namespace
