// Order-tree walks and record cursors over real local stores. The tree is written the way
// the sort writes it; the expected order and group boundaries come from sorting the same
// tuples here and comparing neighbours, not from the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine_record_layer.h"
#include "file_record.h"
#include "kind_keys.h"
#include "local_store.h"
#include "order_tree.h"
#include "pstring.h"
#include "record_cursors.h"
#include "serial_key.h"
#include "tb_memory.h"
#include "test_strings.h"

namespace {

// A record id with its length byte, and its characters alone (what Str gives of a key).
std::string Id(uint64_t value) {
  // The length byte stays in the string, so the result can go to the store through U. Two such
  // strings compare by length first, then by characters taken as unsigned bytes.
  SerialKey key;
  SerialKeyFromValue(value, key);
  return std::string(reinterpret_cast<const char*>(key), size_t(key[0]) + 1);
}
std::string IdText(uint64_t value) { return Id(value).substr(1); }

std::string Key(const std::string& content) { return std::string(1, char(content.size())) + content; }
// The pointer reaches into s and is good while s lives. A temporary, as in U(Id(3)), lasts to the
// end of the full expression, which is enough for the call it is passed to; the pointer must not
// be kept.
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// A sort-key component of varied length, so that some sort before the {255} record of a
// level and some after it.
std::string Component(int value) {
  // Value 0 gives {1}A, 4 gives {2}EE and 5 gives {3}FFF. The length byte compares first, so the
  // values sort as 0, 3, 6, 1, 4, 2, 5, and a walk in numeric order would not pass for one in byte
  // order.
  std::string bytes(size_t(1 + value % 3), char('A' + value));
  return std::string(1, char(bytes.size())) + bytes;
}

struct Row {
  int a;
  int b;
  uint64_t id;
};

// The order the tree must walk: by the components' bytes, then by record id.
std::vector<Row> Sorted(std::vector<Row> rows) {
  std::sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) {
    // Compares a, then b, then the id, the same nesting WriteTree builds. The ids of RandomRows
    // are unique, so no two rows tie and the result is fully determined.
    return std::make_tuple(Component(x.a), Component(x.b), Id(x.id)) <
           std::make_tuple(Component(y.a), Component(y.b), Id(y.id));
  });
  return rows;
}

// Changed level of each step between neighbours: 1 when a changed, 2 when b, 3 inside.
std::vector<int> Boundaries(const std::vector<Row>& sorted) {
  // Entry i - 1 belongs to the step from row i - 1 to row i, so there is one level fewer than
  // rows. The test of a comes first: when both components change, the step counts as 1, the
  // outermost change.
  std::vector<int> levels;
  for (size_t i = 1; i < sorted.size(); i++) {
    if (Component(sorted[i].a) != Component(sorted[i - 1].a))
      levels.push_back(1);
    else if (Component(sorted[i].b) != Component(sorted[i - 1].b))
      levels.push_back(2);
    else
      levels.push_back(3);
  }
  return levels;
}

struct Numbers {
  // The destructor frees the numbers also when an ASSERT leaves the function early.
  FileNumber n[4];
  Numbers() {
    for (FileNumber& x : n) NewFileNumber(&x);
  }
  ~Numbers() {
    for (FileNumber x : n) FreeFileNumber(x);
  }
};

// Writes a two-field order tree below {8} of store.
void WriteTree(FileNumber store, const std::vector<Row>& rows) {
  // Below OrderTreeKey lies a flat set of levels named by serial keys. The root level, key 1, maps
  // an a component to the key of its child level. That child has a sublevel for each b component,
  // whose keys are the record ids. Rows with equal a and b share a sublevel; a row with the same a
  // and another b adds one to the same child.
  Numbers numbers;
  FileNumber levels = numbers.n[0], top = numbers.n[1], cur = numbers.n[2], entries = numbers.n[3];
  DbPutPtr(store, OrderTreeKey, levels);
  std::string rootKey = Id(1);
  ASSERT_TRUE(DbPut(levels, SerialCounterKey, U(rootKey)));
  DbPutPtr(levels, U(rootKey), top);
  for (const Row& row : rows) {
    DbFindPtr(levels, U(rootKey), top);
    std::string a = Key(Component(row.a));
    Str255 child;
    // An entry with an empty value counts as having no child. Otherwise the row joins the child
    // level its a-group already has.
    if (DbGet(top, U(a), child) && child[0] != 0) {
      ASSERT_TRUE(DbFindPtr(levels, child, cur));
    } else {
      ASSERT_TRUE(NextSerialKey(levels, child));
      ASSERT_TRUE(DbPut(top, U(a), child));
      DbPutPtr(levels, child, cur);
      // The way back up: the root's key characters, then the component's bytes, so a child level
      // names both its parent and its own entry there. For a = 0 that is the characters of key 1
      // followed by {1}A. It is stored among the b components, so a walk has to step over it.
      std::string back = Key(rootKey.substr(1) + a.substr(1));
      ASSERT_TRUE(DbPut(cur, OrderTreePageEndKey, U(back)));
    }
    std::string b = Key(Component(row.b));
    // At most 35 different pairs of a and b come from RandomRows, so with 1000 rows the sublevel
    // often exists already and must be kept.
    DbGetOrPutPtr(cur, U(b), entries);
    DbPutKey(entries, U(Id(row.id)));
  }
}

std::vector<Row> RandomRows(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<Row> rows;
  for (int i = 0; i < count; i++)
    rows.push_back({int(random() % 7), int(random() % 5), uint64_t(i + 1)});
  return rows;
}

class OrderTreeWalk : public ::testing::Test {
 protected:
  // Members are constructed in this order and destroyed in reverse, so the engine outlives the
  // store.
  EngineSession engine;
  LocalStore store{"order_tree.db"};
  std::vector<Row> rows;
  std::vector<Row> sorted;
  void SetUp() override {
    InitKindKeys();
    OrderTreeInitCursors();
    ASSERT_TRUE(store.created());
    rows = RandomRows(1000, 7);
    sorted = Sorted(rows);
    WriteTree(store.number(), rows);
  }
};

TEST_F(OrderTreeWalk, StepsReportTheGroupBoundariesOfAnIndependentGrouping) {
  uint8_t slot = kNoOrderTreeSlot;
  OrderTreeOpenCursor(&slot);
  ASSERT_NE(slot, kNoOrderTreeSlot);
  Str255 key;
  ASSERT_TRUE(OrderTreeFirst(store.number(), slot, key));
  std::vector<std::string> ids{Str(key)};
  // The first entry has no step before it, so levels ends up one shorter than ids: 999 for 1000
  // rows, the length Boundaries gives.
  std::vector<int> levels;
  int16_t changed = 0;
  while (OrderTreeNext(slot, 0, &changed, key)) {
    ids.push_back(Str(key));
    levels.push_back(changed);
  }
  std::vector<std::string> expected;
  for (const Row& r : sorted) expected.push_back(IdText(r.id));
  EXPECT_EQ(ids, expected);
  EXPECT_EQ(levels, Boundaries(sorted));
  OrderTreeCloseCursor(slot);
}

TEST_F(OrderTreeWalk, BackwardWalkFromTheLastEntryIsTheReverseOrder) {
  uint8_t slot = kNoOrderTreeSlot;
  OrderTreeOpenCursor(&slot);
  Str255 key;
  ASSERT_TRUE(OrderTreeLast(store.number(), slot, key));
  std::vector<std::string> ids{Str(key)};
  std::vector<int> levels;
  int16_t changed = 0;
  while (OrderTreePrev(slot, 0, &changed, key)) {
    ids.push_back(Str(key));
    levels.push_back(changed);
  }
  std::vector<std::string> expected;
  for (auto r = sorted.rbegin(); r != sorted.rend(); ++r) expected.push_back(IdText(r->id));
  EXPECT_EQ(ids, expected);
  // The level of a step depends on the two neighbours and not on the direction, so the forward
  // boundaries read from the end must match the backward walk.
  std::vector<int> boundaries = Boundaries(sorted);
  std::reverse(boundaries.begin(), boundaries.end());
  EXPECT_EQ(levels, boundaries);
  OrderTreeCloseCursor(slot);
}

TEST_F(OrderTreeWalk, LevelLimitOneStopsAtTheEndOfTheFirstGroup) {
  uint8_t slot = kNoOrderTreeSlot;
  OrderTreeOpenCursor(&slot);
  Str255 key;
  ASSERT_TRUE(OrderTreeFirst(store.number(), slot, key));
  // Starts at 1 for the entry OrderTreeFirst stands on. With limit 1, a step that would change the
  // first component is refused.
  size_t walked = 1;
  int16_t changed = 0;
  while (OrderTreeNext(slot, 1, &changed, key)) walked++;
  size_t firstGroup = size_t(std::count_if(sorted.begin(), sorted.end(), [&](const Row& r) {
    return Component(r.a) == Component(sorted[0].a);
  }));
  EXPECT_EQ(walked, firstGroup);
  OrderTreeCloseCursor(slot);
}

TEST_F(OrderTreeWalk, SavedPositionsRestoreAndSeekFindsAKey) {
  uint8_t slot = kNoOrderTreeSlot;
  OrderTreeOpenCursor(&slot);
  Str255 key;
  ASSERT_TRUE(OrderTreeFirst(store.number(), slot, key));
  std::string wanted = Id(sorted[500].id);
  ASSERT_TRUE(OrderTreeSeek(slot, key, U(wanted)));
  Handle block = nullptr;
  OrderTreeSavePosition(slot, &block);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GetHandleSize(block), kOrderTreePositionSize);
  uint8_t other = kNoOrderTreeSlot;
  OrderTreeOpenCursor(&other);
  // The block was saved from one slot and is restored into another. That the next step gives
  // sorted[501] shows that the restored place was 500.
  EXPECT_TRUE(OrderTreeRestorePosition(store.number(), other, block, U(wanted)));
  int16_t changed = 0;
  ASSERT_TRUE(OrderTreeNext(other, 0, &changed, key));
  EXPECT_EQ(Str(key), IdText(sorted[501].id));
  // The ids run from 1 to 1000, so 5000 is not in the tree. The block is the one that just worked;
  // the wanted key alone makes the restore fail.
  EXPECT_FALSE(OrderTreeRestorePosition(store.number(), other, block, U(Id(5000))));
  std::string missing = Id(99999);
  ASSERT_TRUE(OrderTreeFirst(store.number(), slot, key));
  EXPECT_FALSE(OrderTreeSeek(slot, key, U(missing)));
  DisposeHandle(block);
  OrderTreeCloseCursor(other);
  OrderTreeCloseCursor(slot);
}

TEST_F(OrderTreeWalk, RemovingAGroupsLastEntryRemovesItsEmptyLevels) {
  // Every record of the first a-group goes; its child level goes with the last of them.
  std::vector<Row> gone, kept;
  for (const Row& r : sorted) (Component(r.a) == Component(sorted[0].a) ? gone : kept).push_back(r);
  for (const Row& r : gone) EXPECT_TRUE(OrderTreeRemoveKey(store.number(), U(Id(r.id)), 0));
  EXPECT_FALSE(OrderTreeRemoveKey(store.number(), U(Id(gone[0].id)), 0));
  uint8_t slot = kNoOrderTreeSlot;
  OrderTreeOpenCursor(&slot);
  Str255 key;
  ASSERT_TRUE(OrderTreeFirst(store.number(), slot, key));
  std::vector<std::string> ids{Str(key)};
  int16_t changed = 0;
  while (OrderTreeNext(slot, 0, &changed, key)) ids.push_back(Str(key));
  std::vector<std::string> expected;
  for (const Row& r : kept) expected.push_back(IdText(r.id));
  EXPECT_EQ(ids, expected);
  // The top level no longer names the group.
  Numbers numbers;
  // Goes from the store to the levels and on to the root level, which WriteTree filled with the a
  // components. A walk could pass over an empty group left behind, so the entry itself is looked
  // up.
  ASSERT_TRUE(DbFindPtr(store.number(), OrderTreeKey, numbers.n[0]));
  ASSERT_TRUE(DbFindPtr(numbers.n[0], U(Id(1)), numbers.n[1]));
  EXPECT_FALSE(DbExists(numbers.n[1], U(Key(Component(sorted[0].a)))));
  OrderTreeCloseCursor(slot);
}

TEST_F(OrderTreeWalk, StepOffMovesToTheNextEntryElseThePrevious) {
  uint8_t slot = kNoOrderTreeSlot;
  OrderTreeOpenCursor(&slot);
  Str255 key;
  ASSERT_TRUE(OrderTreeFirst(store.number(), slot, key));
  int32_t count = 1000;
  OrderTreeStepOff(store.number(), slot, &count, key);
  EXPECT_EQ(Str(key), IdText(sorted[1].id));
  EXPECT_EQ(count, 999);
  ASSERT_TRUE(OrderTreeLast(store.number(), slot, key));
  // Nothing follows sorted[999], so this step goes back to sorted[998]. The OrderTreeNext below
  // then finds no entry, so the one stepped off is no longer reached from there.
  OrderTreeStepOff(store.number(), slot, &count, key);
  EXPECT_EQ(Str(key), IdText(sorted[998].id));
  int16_t changed = 0;
  EXPECT_FALSE(OrderTreeNext(slot, 0, &changed, key));
  OrderTreeCloseCursor(slot);
}

TEST(OrderTreeSlots, AllFiveInUseLeaveTheArgumentUnchangedAndAnEmptyTreeHasNoFirst) {
  EngineSession engine;
  OrderTreeInitCursors();
  uint8_t slots[kOrderTreeSlotCount];
  for (uint8_t& s : slots) {
    s = kNoOrderTreeSlot;
    OrderTreeOpenCursor(&s);
    EXPECT_NE(s, kNoOrderTreeSlot);
  }
  // A refused open writes nothing, so a caller has to preset the slot to notice the refusal. The
  // 77 put in here comes back as it was.
  uint8_t extra = 77;
  OrderTreeOpenCursor(&extra);
  EXPECT_EQ(extra, 77);
  LocalStore store("order_tree_empty.db");
  Str255 key;
  EXPECT_FALSE(OrderTreeFirst(store.number(), slots[0], key));
  FileNumber levels = kNoFileNumber;
  NewFileNumber(&levels);
  // The second kind of empty: before this line the store has no order tree at all, after it a
  // levels node with neither counter nor root.
  DbPutPtr(store.number(), OrderTreeKey, levels);
  EXPECT_FALSE(OrderTreeFirst(store.number(), slots[0], key));
  EXPECT_FALSE(OrderTreeLast(store.number(), slots[0], key));
  FreeFileNumber(levels);
  for (uint8_t s : slots) OrderTreeCloseCursor(s);
}

// A local file whose record lists are in one store, with a separate temporary store.
class Cursors : public ::testing::Test {
 protected:
  EngineSession engine;
  LocalStore store{"cursors_main.db"};
  LocalStore temporary{"cursors_temp.db"};
  FileRecord file{};
  std::vector<Row> rows;

  void SetUp() override {
    InitKindKeys();
    ASSERT_TRUE(store.created() && temporary.created());
    // One store plays four parts, so a list lands either in it or in the temporary store.
    // ListStoreFor decides which, and the tests ask it rather than assume.
    file.mainFile = file.settingsStore = file.userStateStore = file.settingsWriteStore =
        store.number();
    file.temporaryStore = temporary.number();
    InitRecordCursors();
  }
  void TearDown() override { DisposeRecordCursors(); }

  void FillList(const unsigned char* listKey, int count) {
    FileNumber list = kNoFileNumber;
    NewFileNumber(&list);
    // The list gets ids 1 to count, so in key order record number n is the record with id n, and
    // the tests compare positions with ids on that ground. The counts in the file record are not
    // touched; tests that need them set them.
    DbGetOrPutPtr(ListStoreFor(&file, listKey), listKey, list);
    for (int i = 1; i <= count; i++) DbPutKey(list, U(Id(uint64_t(i))));
    FreeFileNumber(list);
  }
  std::string Current(RecordCursor* c) {
    Str255 id;
    GetCursorRecordId(c, id);
    return Str(id);
  }
};

TEST_F(Cursors, The162ndCursorIsRefusedAndClosingOneMakesRoom) {
  std::vector<RecordCursor*> open;
  for (int i = 0; i < kRecordCursorPoolSize; i++) {
    RecordCursor* c = nullptr;
    ASSERT_TRUE(OpenFileCursor(&file, nullptr, AllRecordsKey, false, &c)) << i;
    open.push_back(c);
  }
  EXPECT_EQ(RecordCursorsInUse(), kRecordCursorPoolSize);
  // A marker address the test does not dereference: the refused open must leave the caller's
  // variable as it was.
  RecordCursor* extra = reinterpret_cast<RecordCursor*>(1);
  EXPECT_FALSE(OpenFileCursor(&file, nullptr, AllRecordsKey, false, &extra));
  EXPECT_EQ(extra, reinterpret_cast<RecordCursor*>(1));
  for (RecordCursor* c : open) EXPECT_EQ(GetCursorFile(c), &file);
  CloseRecordCursor(&open[40]);
  EXPECT_EQ(open[40], nullptr);
  RecordCursor* again = nullptr;
  EXPECT_TRUE(OpenFileCursor(&file, nullptr, AllRecordsKey, false, &again));
  open[40] = again;
  for (RecordCursor*& c : open) CloseRecordCursor(&c);
  EXPECT_EQ(RecordCursorsInUse(), 0);
  EXPECT_EQ(file.cursorList, nullptr);
}

TEST_F(Cursors, GoingToRecordsPicksTheRightRecordFromEveryStart) {
  FillList(AllRecordsKey, 1000);
  file.recordCount = 1000;
  RecordCursor* c = nullptr;
  ASSERT_TRUE(OpenCursorAtRecord(&file, 10, AllRecordsKey, false, &c));
  EXPECT_EQ(Current(c), IdText(10));
  // The order of the cases matters, since a move starts where the one before ended: 10 to 990 is a
  // long way forward, 100 to 99 a single step back, and 50 to 1000 to 1 visits both ends.
  struct Case {
    int32_t to;
    bool ok;
  } cases[] = {{990, true}, {100, true}, {99, true}, {50, true}, {1000, true}, {1, true},
               {0, false},  {1001, false}};
  for (const Case& k : cases) {
    // A known start before a number out of range, so that having no record afterwards is the
    // effect of the failed move itself.
    if (!k.ok) ASSERT_TRUE(GoToCursorRecord(c, 500));
    EXPECT_EQ(bool(GoToCursorRecord(c, k.to)), k.ok) << k.to;
    if (k.ok) {
      EXPECT_EQ(Current(c), IdText(uint64_t(k.to))) << k.to;
      EXPECT_EQ(GetCursorRecordNumber(c), k.to);
    } else {
      EXPECT_EQ(Current(c), Str(NoRecordId)) << k.to;
      EXPECT_EQ(GetCursorRecordNumber(c), 0);
    }
  }
  CloseRecordCursor(&c);
}

TEST_F(Cursors, RecordNumbersAndCountsAreComputedOnDemand) {
  // A list that is neither all records nor the found set. The test sets no count for it, so the 37
  // below has to come from the list.
  std::string list = Key(std::string("\x01\xCC", 2));
  FillList(U(list), 37);
  RecordCursor* c = nullptr;
  ASSERT_TRUE(OpenFileCursor(&file, U(Id(20)), U(list), false, &c));
  EXPECT_EQ(GetCursorRecordNumber(c), 20);
  EXPECT_EQ(GetCursorRecordCount(c), 37);
  EXPECT_TRUE(SetCursorRecord(c, U(Id(3))));
  EXPECT_EQ(GetCursorRecordNumber(c), 3);
  EXPECT_FALSE(SetCursorRecord(c, U(Id(300))));
  EXPECT_EQ(GetCursorRecordNumber(c), 0);
  EXPECT_FALSE(SetCursorRecord(c, nullptr));
  EXPECT_TRUE(MoveCursorBy(c, 5));  // from no record: the fifth
  EXPECT_EQ(Current(c), IdText(5));
  EXPECT_TRUE(MoveCursorBy(c, -2));
  EXPECT_EQ(Current(c), IdText(3));
  EXPECT_FALSE(MoveCursorBy(c, 100));
  EXPECT_EQ(Current(c), IdText(3));  // a failed move changes nothing
  CloseRecordCursor(&c);
}

TEST_F(Cursors, TheWindowsSortedListWalksTheOrderTree) {
  rows = RandomRows(300, 11);
  std::vector<Row> sorted = Sorted(rows);
  FillList(FoundSetKey, 300);
  file.foundCount = 300;
  file.hasFoundSet = 1;
  WriteTree(store.number(), rows);
  RecordCursor* window = nullptr;
  ASSERT_TRUE(OpenFileCursor(&file, nullptr, FoundSetKey, false, &window));
  // For this cursor to follow the order tree, the test makes it the file's own cursor and marks
  // the file sorted.
  file.recordCursor = window;
  file.sortState = kSorted;
  std::vector<int> boundaries = Boundaries(sorted);
  for (int32_t n : {1, 2, 150, 149, 299, 300, 7}) {
    ASSERT_TRUE(GoToCursorRecord(window, n)) << n;
    EXPECT_EQ(Current(window), IdText(sorted[size_t(n - 1)].id)) << n;
  }
  // From record 7 step by step: the break levels are the group boundaries.
  ASSERT_TRUE(GoToCursorRecord(window, 1));
  // Step i goes from sorted[i - 1] to sorted[i], so its break level is entry i - 1 of boundaries.
  for (size_t i = 1; i < 40; i++) {
    ASSERT_TRUE(MoveCursorBy(window, 1));
    EXPECT_EQ(Current(window), IdText(sorted[i].id));
    EXPECT_EQ(GetCursorBreakLevel(window), boundaries[i - 1]) << i;
  }
  // The record number of a record set by id comes from the tree order.
  SetCursorRecordId(window, U(Id(sorted[123].id)));
  EXPECT_EQ(GetCursorRecordNumber(window), 124);
  // The same list walked in key order by another cursor.
  RecordCursor* plain = nullptr;
  ASSERT_TRUE(OpenFileCursor(&file, nullptr, FoundSetKey, true, &plain));
  ASSERT_TRUE(GoToCursorRecord(plain, 124));
  // The ids are 1 to 300 without gaps, so in key order record 124 is id 124. The file's sort does
  // not reach this cursor.
  EXPECT_EQ(Current(plain), IdText(124));
  CloseRecordCursor(&plain);
  file.recordCursor = nullptr;
  CloseRecordCursor(&window);
}

TEST_F(Cursors, StepOffAfterADeletionLandsOnTheNeighbour) {
  std::string list = Key(std::string("\x01\xCD", 2));
  FillList(U(list), 5);
  RecordCursor* c = nullptr;
  ASSERT_TRUE(OpenCursorAtRecord(&file, 3, U(list), false, &c));
  FileNumber level = kNoFileNumber;
  NewFileNumber(&level);
  ASSERT_TRUE(DbFindPtr(ListStoreFor(&file, U(list)), U(list), level));
  DbDelete(level, U(Id(3)));
  StepOffCurrentRecord(c, false);
  EXPECT_EQ(Current(c), IdText(4));
  // With 3 gone the list is 1, 2, 4, 5, so record number 4 is id 5, the one deleted next.
  ASSERT_TRUE(GoToCursorRecord(c, 4));
  DbDelete(level, U(Id(5)));
  SetCursorRecordId(c, U(Id(5)));
  StepOffCurrentRecord(c, false);
  EXPECT_EQ(Current(c), IdText(4));  // the last went: the one before it
  for (int i : {1, 2, 4}) DbDelete(level, U(Id(uint64_t(i))));
  StepOffCurrentRecord(c, false);
  EXPECT_EQ(Current(c), Str(NoRecordId));
  FreeFileNumber(level);
  CloseRecordCursor(&c);
}

TEST_F(Cursors, AdjustingPositionsMovesKnownNumbersAndForgetsOnDeltaZero) {
  RecordCursor* c[3] = {};
  for (RecordCursor*& x : c) ASSERT_TRUE(OpenFileCursor(&file, nullptr, FoundSetKey, false, &x));
  // One number before position 10, one after it, and 0 for a number that is not known. A record
  // added at 10 leaves 5, moves 20 to 21 and must not turn the unknown 0 into 1.
  c[0]->recordNumber = 5;
  c[1]->recordNumber = 20;
  c[2]->recordNumber = 0;
  for (RecordCursor* x : c) x->recordCount = 30;
  AdjustCursorPositions(&file, FoundSetKey, 10, 1, false, false);
  EXPECT_EQ(c[0]->recordNumber, 5);
  EXPECT_EQ(c[1]->recordNumber, 21);
  EXPECT_EQ(c[2]->recordNumber, 0);
  EXPECT_EQ(c[1]->recordCount, 31);
  AdjustCursorPositions(&file, AllRecordsKey, 1, -1, false, false);  // another list
  EXPECT_EQ(c[1]->recordNumber, 21);
  // A null list key reaches cursors whatever their list: the count goes from 31 to 6.
  AdjustCursorPositions(&file, nullptr, 1, -25, false, false);
  EXPECT_EQ(c[1]->recordCount, 6);
  EXPECT_EQ(c[1]->recordNumber, 0);  // 21 - 25 is no position: unknown
  AdjustCursorPositions(&file, nullptr, 0, 0, false, true);
  for (RecordCursor* x : c) {
    EXPECT_EQ(x->recordNumber, 0);
    EXPECT_EQ(x->recordCount, 0);
  }
  for (RecordCursor*& x : c) CloseRecordCursor(&x);
}

TEST_F(Cursors, ACloneOfACursorInAnEditSessionIsNotInOne) {
  FillList(AllRecordsKey, 3);
  file.recordCount = 3;
  RecordCursor* c = nullptr;
  ASSERT_TRUE(OpenCursorAtRecord(&file, 2, AllRecordsKey, false, &c));
  c->editNesting = 1;
  c->modified = c->workingCopy = c->isNew = c->mayModify = 1;
  c->interactive = 0;
  RecordCursor* clone = nullptr;
  // The clone keeps the place in the list and drops the session. It is interactive although its
  // source is not.
  ASSERT_TRUE(CloneRecordCursor(c, &clone));
  EXPECT_EQ(clone->editNesting, 0);
  EXPECT_EQ(clone->modified + clone->workingCopy + clone->isNew + clone->mayModify, 0);
  EXPECT_EQ(clone->interactive, 1);
  EXPECT_TRUE(CursorsOnSameRecord(c, clone));
  EXPECT_EQ(GetCursorRecordNumber(clone), 2);
  RecordCursor* full = nullptr;
  ASSERT_TRUE(CloneRecordCursorFull(c, &full));
  EXPECT_EQ(full->editNesting, 1);
  EXPECT_EQ(full->walks, nullptr);
  // The nesting was written in by hand and no session was begun, so it is taken back before the
  // cursor is closed.
  c->editNesting = 0;
  CloseRecordCursor(&full);
  CloseRecordCursor(&clone);
  CloseRecordCursor(&c);
}

TEST_F(Cursors, CachedPointersAreReusedPerCursorAndLevel) {
  RecordCursor* c = nullptr;
  ASSERT_TRUE(OpenFileCursor(&file, nullptr, AllRecordsKey, false, &c));
  FileNumber p = kNoFileNumber;
  EXPECT_FALSE(AcquireCursorPtr(c, kRecordLevelPtr, &p));  // no current record
  EXPECT_EQ(CursorPointersHandedOut(), 0);
  ASSERT_TRUE(AcquireCursorPtr(c, kGlobalValuesPtr, &p));
  EXPECT_EQ(CursorPointersHandedOut(), 1);
  ASSERT_TRUE(DbPut(p, U(Key("g")), U(Key("value"))));
  FileNumber first = p;
  // A release clears the caller's number and lowers the count but keeps the number cached, as the
  // next request for the same level shows by getting the same one.
  ReleaseCursorPtr(c, &p);
  EXPECT_EQ(p, kNoFileNumber);
  EXPECT_EQ(CursorPointersHandedOut(), 0);
  ASSERT_TRUE(AcquireCursorPtr(c, kGlobalValuesPtr, &p));
  EXPECT_EQ(p, first);
  // Four pointers at once: the fourth is a fresh number freed on release.
  SetCursorRecordId(c, U(Id(1)));
  FileNumber more[3];
  for (FileNumber& m : more) ASSERT_TRUE(AcquireEditBufferPtr(c, &m));
  EXPECT_EQ(CursorPointersHandedOut(), 4);
  for (FileNumber& m : more) ReleaseCursorPtr(c, &m);
  ReleaseCursorPtr(c, &p);
  EXPECT_EQ(CursorPointersHandedOut(), 0);
  CloseRecordCursor(&c);
}

}  // namespace

namespace {

struct Seen {
  std::vector<std::string> ids;
  // A stopAt of 0 never matches in Collect, because an id has been added before the comparison and
  // the size is at least 1.
  int stopAt = 0;
};

int16_t Collect(void* data, RecordCursor* cursor) {
  Seen* seen = static_cast<Seen*>(data);
  Str255 id;
  GetCursorRecordId(cursor, id);
  seen->ids.push_back(Str(id));
  // The answer 1 ends the walk. 7 stands for some other answer than 0, given for records 3, 6 and
  // 9 of ten, and lets it go on.
  if (int(seen->ids.size()) == seen->stopAt) return 1;
  return seen->ids.size() % 3 == 0 ? 7 : 0;
}

TEST_F(Cursors, ForEachRecordVisitsEveryRecordOnceInListOrder) {
  FillList(AllRecordsKey, 10);
  file.recordCount = 10;
  Seen seen;
  int32_t count = -1;
  // The callback for record 10 answers 0, yet the result is 7: a later 0 does not overwrite an
  // earlier answer.
  EXPECT_EQ(ForEachRecord(&file, AllRecordsKey, nullptr, 0, kWalkKeyOrder, Collect, &seen, &count), 7);
  std::vector<std::string> expected;
  for (int i = 1; i <= 10; i++) expected.push_back(IdText(uint64_t(i)));
  EXPECT_EQ(seen.ids, expected);
  EXPECT_EQ(count, 3);  // the callbacks that answered something other than 0
  EXPECT_EQ(RecordCursorsInUse(), 0);
  Seen cancelled;
  cancelled.stopAt = 4;
  // Record 3 answered 7 before record 4 ended the walk, but the count comes back as 0: a cancelled
  // walk does not report the answers given before.
  EXPECT_EQ(ForEachRecord(&file, AllRecordsKey, nullptr, 0, 0, Collect, &cancelled, &count), 1);
  EXPECT_EQ(cancelled.ids.size(), 4u);
  EXPECT_EQ(count, 0);
}

}  // namespace
