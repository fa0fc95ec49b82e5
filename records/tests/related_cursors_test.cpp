// Related cursors over two real files: the records they walk against a match computed here
// from the values written (each line of a parent's value on its own), the errors of opening
// one, related field reads, the walk through a relationship, and a calculation that sums a
// related field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalog_paths.h"
#include "edit_sessions.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "fake_transports.h"
#include "fakes.h"
#include "field_dependencies.h"
#include "field_indexes.h"
#include "formula_evaluator.h"
#include "intl_formats.h"
#include "field_values.h"
#include "file_record.h"
#include "kind_keys.h"
#include "local_store.h"
#include "lock_table.h"
#include "locked_items.h"
#include "record_cursors.h"
#include "record_file_fixture.h"
#include "record_layer_services.h"
#include "record_storage.h"
#include "related_lists.h"
#include "relationship_fixtures.h"
#include "relationships.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "test_strings.h"

namespace {

using recordtest::FieldKey;
using recordtest::U;
// Keys carry their length in the first byte, so key[0] + 1 bytes are taken: 02 01 21 becomes a
// string of three characters. The length byte stays in the text, so the result can go back through
// U() as a key and two results can be compared directly.
std::string KeyText(const unsigned char* key) {
  return std::string(reinterpret_cast<const char*>(key), key[0] + 1u);
}

const LockedItemServices& kServices = recordtest::kNewRecords;

// Fields of both files: a text match field, a text link field, a number, a global text and
// (in the parent file) an unstored calculation.
constexpr int kMatch = 1, kLink = 2, kQty = 3, kGlobal = 4, kTotal = 5;
// Relationship ids are length-prefixed keys too: a 2, then two bytes. The size is given
// explicitly, so the constructor copies exactly three bytes.
const std::string kLines = std::string("\x02\x01\x21", 3);
const std::string kGone = std::string("\x02\x01\x22", 3);

// Orders (file 0) relate to Lines (file 1): the order's link field holds the lines' match
// values, one a line.
class RelatedCursors : public ::testing::Test {
 protected:
  EngineSession engine;
  FileRecord table[50];
  FileRecord* savedTable = nullptr;
  // Two stores a file, main at index 2 * i and temporary at 2 * i + 1. The file records hold just
  // the stores' numbers; this vector owns the stores themselves.
  std::vector<std::unique_ptr<LocalStore>> stores;

  void SetUp() override {
    InitKindKeys();
    fakes::ClearOpenFiles();
    fakes::ResetRelationships();
    savedTable = FileTable;
    // Each slot is marked free before the table goes live, so the 48 slots these tests leave alone
    // do not look like open files.
    for (FileRecord& f : table) f.mainFile = kFreeFileSlot;
    FileTable = table;
    SetLockedItemServices(&kServices);
    for (int i = 0; i < 2; ++i) {
      std::string name = "related_" + std::to_string(i);
      stores.push_back(std::make_unique<LocalStore>((name + "_main.db").c_str()));
      stores.push_back(std::make_unique<LocalStore>((name + "_temp.db").c_str()));
      FileRecord& f = table[i];
      f = FileRecord{};
      // Settings and user state share the main store with the records, so a file needs only one
      // further store for temporary data.
      f.mainFile = f.settingsStore = f.userStateStore = f.settingsWriteStore =
          stores[2 * i]->number();
      f.temporaryStore = stores[2 * i + 1]->number();
      f.fileLockLevel = kFileLockNotHeld;
      f.privilegeFlags = kMayCreateRecords | kMayEditRecords | kMayDeleteRecords;
      fakes::AddOpenFile(name, &f);
      // The context is made in the global LocalLockContexts list, and the file record merely
      // points at it. TearDown disposes of it through that list.
      LockContext* local = NewLockContext(&LocalLockContexts);
      InitLockContext(local, &f, nullptr, f.mainFile);
      f.localLockContext = local;
      Define(&f, kMatch, kFieldKindStored, 1);
      Define(&f, kLink, kFieldKindStored, 1);
      Define(&f, kQty, kFieldKindStored, 2);
      Define(&f, kGlobal, kFieldKindGlobal, 1);
    }
    Define(Orders(), kTotal, kFieldKindUnstoredCalculation, 2);
    // The relationship belongs to Orders and leads to Lines. Its match then pairs the order's link
    // field with the lines' match field, in that order: parent side first, related side second.
    fakes::AddRelationshipTo(Orders(), "lines", kLines, Lines());
    fakes::SetRelationshipMatch(Orders(), kLines, FieldKey(kLink), FieldKey(kMatch),
                                kRelationshipCreatesRelated);
    InitRecordCursors();
  }
  void TearDown() override {
    // The reverse of the set-up: cursors go first, then the lock contexts, then the buffers are
    // flushed while the stores still exist. Only after that are the stores destroyed. The saved
    // file table comes back last, since the steps before it may still look at this one.
    DisposeRecordCursors();
    DisposeLockContexts(&LocalLockContexts);
    DbFlushBuffers();
    stores.clear();
    SetLockedItemServices(nullptr);
    fakes::ResetRelationships();
    FileTable = savedTable;
  }

  FileRecord* Orders() { return &table[0]; }
  FileRecord* Lines() { return &table[1]; }

  // Types used here are 1 for text, 2 for a number and 3 for a date. Defining the same number
  // again stores a new definition under the same key. The ASSERT leaves only this helper when it
  // fails; the calling test goes on.
  void Define(FileRecord* f, int n, uint8_t kind, uint8_t type) {
    FieldDefinition d{};
    d.kind = kind;
    d.type = type;
    d.access = 1;
    d.repetitions = 1;
    ASSERT_TRUE(StoreFieldDefinition(f, U(FieldKey(n)), &d));
  }
  // With a relationship, f is the file that owns the relationship while the field number belongs
  // to the file at its other end: Ref(Orders(), kQty, kLines) is the quantity of a line. Without
  // one, a null key makes it a field of f itself.
  FieldRef Ref(FileRecord* f, int field, const std::string& relationship = "") {
    FieldRef ref;
    EXPECT_TRUE(FieldRefFromParts(f, relationship.empty() ? nullptr : U(relationship),
                                  U(FieldKey(field)), &ref));
    return ref;
  }
  void SetText(RecordCursor* c, FieldRef ref, const std::string& text) {
    EXPECT_EQ(recordtest::WriteFieldText(c, ref, text), 0);
  }
  std::string Get(RecordCursor* c, FieldRef ref, int16_t* error = nullptr) {
    return recordtest::ReadFieldText(c, ref, error);
  }
  // A committed record of f with the given values; its id.
  std::string NewRecord(FileRecord* f, const std::string& match, const std::string& link,
                        const std::string& qty = "") {
    RecordCursor* c = nullptr;
    // No record id is given, so the cursor opens on the file as a whole and the next call makes
    // the record it stands on.
    EXPECT_TRUE(OpenFileCursor(f, nullptr, AllRecordsKey, false, &c));
    EXPECT_EQ(NewRecordOrRequest(c, false, false), 0);
    // Empty arguments are not written at all, so such a field stays as the new record came. The
    // serial number test depends on this: it makes a line with an empty match argument and expects
    // the field to fill itself.
    if (!match.empty()) SetText(c, Ref(f, kMatch), match);
    if (!link.empty()) SetText(c, Ref(f, kLink), link);
    if (!qty.empty()) SetText(c, Ref(f, kQty), qty);
    // The edit ends before the id is read and the cursor closed, so the record is committed when a
    // test opens a cursor on it.
    EndRecordEdit(c);
    unsigned char id[16];
    GetCursorRecordId(c, id);
    CloseRecordCursor(&c);
    return KeyText(id);
  }
  RecordCursor* OrderCursor(const std::string& id) {
    RecordCursor* c = nullptr;
    EXPECT_TRUE(OpenFileCursor(Orders(), U(id), AllRecordsKey, false, &c));
    return c;
  }
  // The ids a related cursor walks from its first record on, in walk order.
  std::vector<std::string> Walk(RecordCursor* related) {
    std::vector<std::string> ids;
    unsigned char id[16];
    GetCursorRecordId(related, id);
    // A cursor without a current record reports NoRecordId, which is left out. Opened with number
    // 0, the walk therefore begins with the first move; opened with number 1, it begins with the
    // record the cursor already stands on. Opened with a higher number it would miss the records
    // before that one.
    if (KeyText(id) != KeyText(NoRecordId)) ids.push_back(KeyText(id));
    while (MoveCursorBy(related, 1)) {
      GetCursorRecordId(related, id);
      ids.push_back(KeyText(id));
    }
    return ids;
  }
};

TEST_F(RelatedCursors, TheyWalkExactlyTheRecordsWhoseMatchValueIsALineOfTheParents) {
  // A fixed seed makes each run draw the same records and links, so a failure can be repeated.
  std::mt19937 random(2026);
  std::vector<std::pair<std::string, std::string>> lines;  // id, match value
  for (int i = 0; i < 60; ++i) {
    // About one line in seven gets no match value, the others k0 to k8. The links below draw from
    // k0 to k11, so k9, k10 and k11 name values that no line has.
    std::string match = random() % 7 == 0 ? "" : "k" + std::to_string(random() % 9);
    lines.push_back({NewRecord(Lines(), match, ""), match});
  }
  for (int round = 0; round < 40; ++round) {
    // One to three lines, some naming no line record, some repeated, some empty (which
    // relate nothing, not even the records with an empty match value).
    std::vector<std::string> wanted;
    int count = 1 + int(random() % 3);
    for (int n = 0; n < count; ++n)
      wanted.push_back(random() % 6 == 0 ? "" : "k" + std::to_string(random() % 12));
    std::string link;
    // Lines are joined with a carriage return and no trailing one: k1, an empty line and k4 give
    // "k1\r\rk4". A single empty line gives an empty link, which NewRecord leaves unwritten.
    for (size_t n = 0; n < wanted.size(); ++n) link += (n ? "\r" : "") + wanted[n];
    std::string order = NewRecord(Orders(), "", link);
    // The set drops nothing but order and repeats: a link naming k3 twice still expects each k3
    // line once. The ids begin with their length byte, so sorting them as strings puts shorter
    // keys before longer ones, as in the key order the walk follows.
    std::set<std::string> expected;
    for (const auto& [id, match] : lines)
      if (!match.empty() && std::find(wanted.begin(), wanted.end(), match) != wanted.end())
        expected.insert(id);
    RecordCursor* parent = OrderCursor(order);
    RecordCursor* related = nullptr;
    // The cursor is expected even when the result is 101, because an empty relation is a valid
    // place to stand. That is why the pointer is asserted before the error is compared.
    int16_t error = OpenRelatedCursor(parent, U(kLines), 1, &related);
    ASSERT_NE(related, nullptr) << link;
    std::vector<std::string> walked = Walk(related);
    // Ids in walk order are in key (creation) order, each once.
    std::vector<std::string> inOrder(expected.begin(), expected.end());
    EXPECT_EQ(walked, inOrder) << link;
    EXPECT_EQ(error, expected.empty() ? 101 : 0) << link;
    EXPECT_EQ(GetCursorRecordCount(related), int32_t(expected.size()));
    // The related cursor remembers the cursor it was opened from, so the parent has to stay open
    // until the related one is closed.
    EXPECT_EQ(GetParentCursor(related), parent);
    EXPECT_EQ(GetCursorFile(related), Lines());
    EXPECT_EQ(GetCursorRelationshipOptions(related), int16_t(kRelationshipCreatesRelated));
    CloseRecordCursor(&related);
    // Record number n: the n-th of them; one beyond them: 101 with the cursor open.
    for (int32_t n = 2; n <= int32_t(inOrder.size()) + 1; ++n) {
      // Number 1 was covered above, so this starts at 2. With three related records n runs 2, 3,
      // 4, and 4 is the one that must give 101. With none the loop does not run at all.
      error = OpenRelatedCursor(parent, U(kLines), n, &related);
      ASSERT_NE(related, nullptr);
      unsigned char id[16];
      GetCursorRecordId(related, id);
      if (n <= int32_t(inOrder.size())) {
        EXPECT_EQ(error, 0);
        EXPECT_EQ(KeyText(id), inOrder[size_t(n - 1)]);
        EXPECT_EQ(GetCursorRecordNumber(related), n);
      } else {
        EXPECT_EQ(error, 101);
      }
      CloseRecordCursor(&related);
    }
    CloseRecordCursor(&parent);
  }
  // The pool count shows a cursor that any of the rounds left open, including those opened past
  // the last record.
  EXPECT_EQ(RecordCursorsInUse(), 0);
}

TEST_F(RelatedCursors, AParentWithoutRelatedRecordsGivesAnOpenCursorWithoutARecord) {
  NewRecord(Lines(), "a", "");
  RecordCursor* parent = OrderCursor(NewRecord(Orders(), "", "z"));
  // With nothing related, number 0 gives 101 just as number 1 does. The error reports the empty
  // relation, not the missing current record; below, 0 on a relation with records gives no error.
  for (int32_t number : {0, 1}) {
    RecordCursor* related = nullptr;
    EXPECT_EQ(OpenRelatedCursor(parent, U(kLines), number, &related), 101);
    ASSERT_NE(related, nullptr);
    unsigned char id[16];
    GetCursorRecordId(related, id);
    EXPECT_EQ(KeyText(id), KeyText(NoRecordId));
    CloseRecordCursor(&related);
  }
  // Number 0 on related records: open, no current record, and a walk starts at the first.
  std::string line = NewRecord(Lines(), "z", "");
  CloseRecordCursor(&parent);
  parent = OrderCursor(NewRecord(Orders(), "", "z"));
  RecordCursor* related = nullptr;
  EXPECT_EQ(OpenRelatedCursor(parent, U(kLines), 0, &related), 0);
  unsigned char id[16];
  GetCursorRecordId(related, id);
  EXPECT_EQ(KeyText(id), KeyText(NoRecordId));
  // From no current record a move by one lands on the first record, not the second.
  EXPECT_TRUE(MoveCursorBy(related, 1));
  GetCursorRecordId(related, id);
  EXPECT_EQ(KeyText(id), line);
  CloseRecordCursor(&related);
  CloseRecordCursor(&parent);
}

TEST_F(RelatedCursors, OpeningFailsWithTheErrorOfTheRelationshipOrThePool) {
  NewRecord(Lines(), "a", "");
  std::string order = NewRecord(Orders(), "", "a");
  // The entry exists but has no file behind it, which separates error 1 from error 103, where no
  // entry is found.
  fakes::AddRelationshipTo(Orders(), "gone", kGone, nullptr);
  fakes::SetRelationshipMatch(Orders(), kGone, FieldKey(kLink), FieldKey(kMatch), 0);
  RecordCursor* parent = OrderCursor(order);
  // A pointer that is not null, so that the null expected after a failed open must have been
  // written by OpenRelatedCursor.
  RecordCursor* related = reinterpret_cast<RecordCursor*>(&related);
  // The baseline counts the parent. Each failing open must come back to it, so a cursor taken from
  // the pool before the error has to be returned.
  int16_t inUse = RecordCursorsInUse();
  struct Case {
    std::string id;
    int16_t error;
  } cases[] = {
      {std::string("\x00", 1), 103},          // empty relationship id
      {std::string("\x02\x01\x77", 3), 103},  // no such relationship
      {kGone, 1},                             // the related file is not there
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpenRelatedCursor(parent, U(c.id), 1, &related), c.error);
    EXPECT_EQ(related, nullptr);
    EXPECT_EQ(RecordCursorsInUse(), inUse);
  }
  // The related file closes: its entry goes back to unresolved and cannot be resolved again.
  ReleaseFileRelationships(Lines());
  EXPECT_EQ(OpenRelatedCursor(parent, U(kLines), 1, &related), 1);
  EXPECT_EQ(RecordCursorsInUse(), inUse);
  CloseRecordCursor(&parent);
}

TEST_F(RelatedCursors, AFullPoolGivesTwoAndChangesNothing) {
  NewRecord(Lines(), "a", "");
  RecordCursor* parent = OrderCursor(NewRecord(Orders(), "", "a"));
  std::vector<RecordCursor*> others;
  RecordCursor* c = nullptr;
  while (OpenFileCursor(Lines(), nullptr, AllRecordsKey, false, &c)) others.push_back(c);
  // The parent takes a place in the pool as well, so the others number one less than the pool
  // size.
  EXPECT_EQ(RecordCursorsInUse(), kRecordCursorPoolSize);
  RecordCursor* related = nullptr;
  EXPECT_EQ(OpenRelatedCursor(parent, U(kLines), 1, &related), 2);
  EXPECT_EQ(related, nullptr);
  EXPECT_EQ(RecordCursorsInUse(), kRecordCursorPoolSize);
  // Freeing a single place is enough for the same call to succeed. The closed entry is popped so
  // that the closing loop below does not meet it again.
  CloseRecordCursor(&others.back());
  others.pop_back();
  EXPECT_EQ(OpenRelatedCursor(parent, U(kLines), 1, &related), 0);
  CloseRecordCursor(&related);
  for (RecordCursor*& o : others) CloseRecordCursor(&o);
  CloseRecordCursor(&parent);
}

TEST_F(RelatedCursors, ARelatedFieldReadsTheFirstRelatedRecord) {
  std::string first = NewRecord(Lines(), "a", "one");
  NewRecord(Lines(), "a", "two");
  RecordCursor* parent = OrderCursor(NewRecord(Orders(), "", "a"));
  // A value the read does not give by itself, so the 0 expected next shows that error was really
  // set.
  int16_t error = -5;
  EXPECT_EQ(Get(parent, Ref(Orders(), kLink, kLines), &error), "one");
  EXPECT_EQ(error, 0);
  // A global field of the related file needs no related record.
  RecordCursor* lines = nullptr;
  ASSERT_TRUE(OpenFileCursor(Lines(), nullptr, AllRecordsKey, false, &lines));
  // The global is written through a cursor on Lines itself, before the order that reads it exists
  // and without any line related to that order.
  SetText(lines, Ref(Lines(), kGlobal), "everywhere");
  CloseRecordCursor(&lines);
  RecordCursor* lonely = OrderCursor(NewRecord(Orders(), "", "nothing"));
  // The ordinary field and the global are read through the same relationship from the same order:
  // the first fails with 101, the second succeeds. The error must also go back to 0 after the
  // failure.
  EXPECT_EQ(Get(lonely, Ref(Orders(), kLink, kLines), &error), "");
  EXPECT_EQ(error, 101);
  EXPECT_EQ(Get(lonely, Ref(Orders(), kGlobal, kLines), &error), "everywhere");
  EXPECT_EQ(error, 0);
  // On the related cursor itself the field is its own.
  RecordCursor* related = nullptr;
  // The second row is chosen on purpose. Following the relationship again from here would give the
  // first row's "one"; reading the row itself gives "two", whichever way the field is named.
  ASSERT_EQ(OpenRelatedCursor(parent, U(kLines), 2, &related), 0);
  EXPECT_EQ(Get(related, Ref(Orders(), kLink, kLines)), "two");
  EXPECT_EQ(Get(related, Ref(Lines(), kLink)), "two");
  CloseRecordCursor(&related);
  CloseRecordCursor(&lonely);
  CloseRecordCursor(&parent);
  EXPECT_EQ(RecordCursorsInUse(), 0);
}

int16_t NoteRecord(void* data, RecordCursor* cursor) {
  unsigned char id[16];
  GetCursorRecordId(cursor, id);
  // The visitor's data is the vector of ids. An id is marked with "?" when the cursor's file is
  // also its parent's file, so a walk that passed cursors on the wrong file would fail the
  // comparison.
  static_cast<std::vector<std::string>*>(data)->push_back(
      (GetCursorFile(cursor) == GetCursorFile(GetParentCursor(cursor)) ? "?" : "") + KeyText(id));
  return 0;
}

TEST_F(RelatedCursors, AWalkThroughARelationshipVisitsTheRelatedRecordsOfEachRecord) {
  // The creation order a1, b, a2 puts the b line between the two a lines, so walk order and link
  // order can be told apart.
  std::string a1 = NewRecord(Lines(), "a", ""), b = NewRecord(Lines(), "b", "");
  std::string a2 = NewRecord(Lines(), "a", "");
  NewRecord(Orders(), "", "a");
  NewRecord(Orders(), "", "none");
  NewRecord(Orders(), "", "b\ra");
  std::vector<std::string> seen;
  int32_t count = -1;
  EXPECT_EQ(ForEachRecord(Orders(), AllRecordsKey, U(kLines), 0, 0, NoteRecord, &seen, &count), 0);
  // The first order gives a1 and a2, the second nothing, and the third a1, b, a2: creation order,
  // although its link names b first. Lines shared by two orders are visited once for each order.
  EXPECT_EQ(seen, (std::vector<std::string>{a1, a2, a1, b, a2}));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(RecordCursorsInUse(), 0);
}

TEST_F(RelatedCursors, ACalculationSumsARelatedField) {
  // Sum(lines::Qty): the field given as a field, then Sum.
  unsigned char key[256];
  MakeFieldRefKey(U(kLines), U(FieldKey(kQty)), 1, key);
  // Formulas are stored with the operand first: a marker byte, the length-prefixed field key, and
  // the function's byte at the end.
  std::string code = std::string(1, '\x08') + KeyText(key) + std::string(1, '\x5b');
  Handle compiled = nullptr;
  // PtrToHand copies the bytes into a new handle. The test owns that handle and disposes of it
  // once the formula has been stored.
  ASSERT_EQ(PtrToHand(code.data(), &compiled, Size(code.size())), noErr);
  std::string total = FieldKey(kTotal);
  {  // the field's level, which defining a field makes
    catalog::ScopedNumber fields, level;
    catalog::GetOrMakeKindLevel(Orders()->settingsStore, 3, 5, fields.n);
    DbGetOrPutPtr(fields.n, U(total), level.n);
  }
  ASSERT_TRUE(
      PutFieldFormula(Orders(), U(total), nullptr, CalculationFormulaKey, nullptr, compiled));
  DisposeHandle(compiled);
  std::mt19937 random(7);
  std::vector<std::pair<std::string, int>> quantities;  // match value, quantity
  for (int i = 0; i < 40; ++i) {
    std::string match = "g" + std::to_string(random() % 5);
    // Quantities run from -20 to 79, so sums with negative parts are covered as well.
    int qty = int(random() % 100) - 20;
    NewRecord(Lines(), match, "", std::to_string(qty));
    quantities.push_back({match, qty});
  }
  NewRecord(Lines(), "g1", "", "");  // an empty quantity counts for nothing
  for (const std::string link : {"g0", "g1\rg3", "g4\rg2\rg0", "none"}) {
    long expected = 0;
    // A sum of 0 and no related line at all are different results: "0" for the first, an empty
    // text for the second. The sum alone could not tell them apart, so a match is noted
    // separately.
    bool any = false;
    std::string line;
    std::set<std::string> wanted;
    // getline splits at newlines, so the carriage returns are changed first: "g1\rg3" yields g1
    // and g3. The stream keeps its own copy of the text, which lets the loop below reuse the same
    // variable for each piece.
    for (char ch : link) line += ch == '\r' ? '\n' : ch;
    std::istringstream split(line);
    while (std::getline(split, line)) wanted.insert(line);
    for (const auto& [match, qty] : quantities)
      if (wanted.count(match)) {
        expected += qty;
        any = true;
      }
    RecordCursor* order = OrderCursor(NewRecord(Orders(), "", link));
    EXPECT_EQ(Get(order, Ref(Orders(), kTotal)), any ? std::to_string(expected) : "") << link;
    CloseRecordCursor(&order);
  }
  EXPECT_EQ(RecordCursorsInUse(), 0);
}

TEST_F(RelatedCursors, AnEmptyRowBecomesARelatedRecordWithTheParentsMatchValue) {
  std::string order = NewRecord(Orders(), "", "k7");
  RecordCursor* parent = OrderCursor(order);
  RecordCursor* related = nullptr;
  // Error 101 is the starting point here: the open cursor without a record is what
  // CreateRelatedRecord turns into a real one.
  ASSERT_EQ(OpenRelatedCursor(parent, U(kLines), 1, &related), 101);
  ASSERT_NE(related, nullptr);
  // The new record takes its match value from the parent, so only the quantity is written by hand.
  // The match value k7 is checked further down through a fresh cursor.
  EXPECT_EQ(CreateRelatedRecord(related), 0);
  SetText(related, Ref(Lines(), kQty), "12");
  EndRecordEdit(related);
  unsigned char id[16];
  GetCursorRecordId(related, id);
  std::string made = KeyText(id);
  CloseRecordCursor(&related);
  EXPECT_EQ(Lines()->recordCount, 1);
  // Opening again from the same parent must now give 0. The empty result found earlier may not be
  // kept once the new line is committed.
  ASSERT_EQ(OpenRelatedCursor(parent, U(kLines), 1, &related), 0);
  EXPECT_EQ(Walk(related), std::vector<std::string>{made});
  EXPECT_EQ(Get(related, Ref(Lines(), kMatch)), "k7");
  EXPECT_EQ(Get(related, Ref(Lines(), kQty)), "12");
  CloseRecordCursor(&related);
  CloseRecordCursor(&parent);
  EXPECT_EQ(OpenEditSessions, 0);
}

TEST_F(RelatedCursors, ARelatedRecordNeedsAMatchValueAndAStoredMatchField) {
  // No parent value, and the lines' match field hands out no serial numbers: 510.
  RecordCursor* parent = OrderCursor(NewRecord(Orders(), "", ""));
  RecordCursor* related = nullptr;
  ASSERT_EQ(OpenRelatedCursor(parent, U(kLines), 1, &related), 101);
  // The link is empty, so there is no value to hand to a new line, and without serial numbers the
  // line cannot supply one either.
  EXPECT_EQ(CreateRelatedRecord(related), 510);
  CloseRecordCursor(&related);
  // A relationship whose related match field is a calculation: 407.
  const std::string toTotal = std::string("\x02\x01\x23", 3);
  Define(Lines(), kTotal, kFieldKindUnstoredCalculation, 1);
  fakes::AddRelationshipTo(Orders(), "totals", toTotal, Lines());
  fakes::SetRelationshipMatch(Orders(), toTotal, FieldKey(kLink), FieldKey(kTotal),
                              kRelationshipCreatesRelated);
  CloseRecordCursor(&parent);
  // This order has a link value, so the refusal cannot come from a missing one. Only the
  // calculated match field is left as a reason.
  parent = OrderCursor(NewRecord(Orders(), "", "x"));
  ASSERT_EQ(OpenRelatedCursor(parent, U(toTotal), 1, &related), 101);
  EXPECT_EQ(CreateRelatedRecord(related), 407);
  CloseRecordCursor(&related);
  CloseRecordCursor(&parent);
  // Neither refusal may leave a half-made line or an open edit session behind.
  EXPECT_EQ(Lines()->recordCount, 0);
  EXPECT_EQ(OpenEditSessions, 0);
}

// The alert of a refused related record names the parent's match field (510) or the
// relationship (407).
TEST_F(RelatedCursors, ARefusedRelatedRecordsAlertNamesTheFieldOrTheRelationship) {
  {  // the parent's match field is called "Order Code"
    catalog::ScopedNumber fields, level;
    catalog::GetOrMakeKindLevel(Orders()->settingsStore, 3, 5, fields.n);
    DbGetOrPutPtr(fields.n, U(FieldKey(kLink)), level.n);
    unsigned char nameRecord[4];
    // The name is a value stored under the field's own level, with a small key built from the
    // number 1.
    MakeKindKey(nameRecord, 1);
    // The first byte is the length, 10 for "Order Code". The escape ends before the O because that
    // is not a hexadecimal digit; a name starting with A to F would be swallowed by it.
    ASSERT_TRUE(DbPut(level.n, nameRecord, U(std::string("\x0aOrder Code"))));
  }
  RecordCursor* parent = OrderCursor(NewRecord(Orders(), "", ""));
  RecordCursor* related = nullptr;
  ASSERT_EQ(OpenRelatedCursor(parent, U(kLines), 1, &related), 101);
  ASSERT_EQ(CreateRelatedRecord(related), 510);
  CloseRecordCursor(&related);
  CloseRecordCursor(&parent);
  // The recorded alert text is cleared after the refusal. ShowErrorAlert receives just the number,
  // so the name it shows must have been kept since then, although both cursors are already closed.
  fakes::Reset();
  ShowErrorAlert(510);
  EXPECT_EQ(fakes::ParamText0(), "Order Code");

  const std::string toTotal = std::string("\x02\x01\x23", 3);
  Define(Lines(), kTotal, kFieldKindUnstoredCalculation, 1);
  fakes::AddRelationshipTo(Orders(), "Order Totals", toTotal, Lines());
  fakes::SetRelationshipMatch(Orders(), toTotal, FieldKey(kLink), FieldKey(kTotal),
                              kRelationshipCreatesRelated);
  parent = OrderCursor(NewRecord(Orders(), "", "x"));
  ASSERT_EQ(OpenRelatedCursor(parent, U(toTotal), 1, &related), 101);
  ASSERT_EQ(CreateRelatedRecord(related), 407);
  CloseRecordCursor(&related);
  CloseRecordCursor(&parent);
  fakes::Reset();
  ShowErrorAlert(407);
  EXPECT_EQ(fakes::ParamText0(), "Order Totals");
  // The field's name stays what the last refusal named.
  fakes::Reset();
  // The field name and the relationship name are remembered separately: the 407 in between did not
  // replace what 510 shows.
  ShowErrorAlert(510);
  EXPECT_EQ(fakes::ParamText0(), "Order Code");
  EXPECT_EQ(OpenEditSessions, 0);
}

TEST_F(RelatedCursors, ThroughTheParentTheRowsOwnRelatedFieldsAreReadOnTheRow) {
  NewRecord(Lines(), "a", "", "5");
  NewRecord(Lines(), "a", "", "8");
  RecordCursor* parent = OrderCursor(NewRecord(Orders(), "", "a"));
  // lines::Qty & Link
  unsigned char qty[256], link[256];
  MakeFieldRefKey(U(kLines), U(FieldKey(kQty)), 1, qty);
  MakeFieldRefKey(nullptr, U(FieldKey(kLink)), 1, link);
  // Both operands come before the operator byte, each as a marker and its key. The first key
  // carries the relationship; the second has none and so means the order's own link field.
  std::string code = "\x07" + KeyText(qty) + "\x07" + KeyText(link) + "\x1c";
  Handle compiled = nullptr;
  ASSERT_EQ(PtrToHand(code.data(), &compiled, Size(code.size())), noErr);
  FieldRef field = Ref(Orders(), kTotal);
  // Joining gives text, while the field is defined as a number. Only this local copy of the
  // definition is changed; the stored one stays as it was.
  field.definition.type = 1;
  auto evaluate = [&](RecordCursor* cursor, bool throughParent) {
    Str255 text;
    FieldValue result;
    // The result is written into the local text buffer, length byte first. The buffer belongs to
    // the lambda, so it can still be read after the value has been disposed of.
    InitFieldValue(text, nullptr, 0, &result);
    Boolean more = false;
    EvaluateFormula(cursor, &field, &result, compiled, &more, false, throughParent, true, false);
    DisposeFieldValue(&result);
    return std::string(reinterpret_cast<char*>(text + 1), text[0]);
  };
  EXPECT_EQ(evaluate(parent, false), "5a");
  RecordCursor* row = nullptr;
  ASSERT_EQ(OpenRelatedCursor(parent, U(kLines), 2, &row), 0);
  // The quantity comes from the row, 8 and not the first row's 5, while the link comes from the
  // parent. The line's own link field was never filled, so reading both from the row would lose
  // the "a".
  EXPECT_EQ(evaluate(row, true), "8a");
  // Without a parent to go through, the row is its own file's record.
  EXPECT_EQ(evaluate(parent, true), "5a");
  CloseRecordCursor(&row);
  DisposeHandle(compiled);
  CloseRecordCursor(&parent);
  EXPECT_EQ(RecordCursorsInUse(), 0);
}

TEST_F(RelatedCursors, AListDroppedUnderAWalkingCursorIsBuiltAgainOnItsNextMove) {
  std::string first = NewRecord(Lines(), "a", "");
  RecordCursor* parent = OrderCursor(NewRecord(Orders(), "", "a"));
  RecordCursor* related = nullptr;
  ASSERT_EQ(OpenRelatedCursor(parent, U(kLines), 1, &related), 0);
  // The related cursor is already open on a list of one when this second line is made. Dropping
  // the list leaves the cursor on its first record, and the next move has to find the new line
  // through the rebuilt list.
  std::string later = NewRecord(Lines(), "a", "");
  FlushRelatedList(Orders(), U(kLines), parent, false);
  EXPECT_EQ(Walk(related), (std::vector<std::string>{first, later}));
  CloseRecordCursor(&related);
  CloseRecordCursor(&parent);
}

TEST_F(RelatedCursors, WithoutAParentValueTheParentTakesTheNewRecordsSerialNumber) {
  {  // the lines' match field hands out serial numbers from 1
    catalog::ScopedNumber fields, level;
    catalog::GetOrMakeKindLevel(Lines()->settingsStore, 3, 5, fields.n);
    DbGetOrPutPtr(fields.n, U(FieldKey(kMatch)), level.n);
  }
  FieldDefinition d;
  ASSERT_TRUE(ReadFieldDefinition(Lines(), U(FieldKey(kMatch)), &d));
  // The option bit is added to those already set. The definition was read from the file first, so
  // its other settings survive the store.
  d.entryOptions = uint16_t(d.entryOptions | 0x0002);
  ASSERT_TRUE(StoreFieldDefinition(Lines(), U(FieldKey(kMatch)), &d));
  EntryOptions options{};
  options.serialIncrement = 1;
  ASSERT_TRUE(PutFieldEntryOptions(Lines(), U(FieldKey(kMatch)), &options));
  // The definition and its options were changed directly in the store, so the file's dependencies
  // are worked out again before records are made.
  RebuildDependencies(Lines());
  NewRecord(Lines(), "", "");  // takes serial 1
  RecordCursor* parent = OrderCursor(NewRecord(Orders(), "", ""));
  RecordCursor* related = nullptr;
  ASSERT_EQ(OpenRelatedCursor(parent, U(kLines), 1, &related), 101);
  ASSERT_EQ(CreateRelatedRecord(related), 0);
  // The number is there as soon as the record is created, before its edit ends. It is 2 because
  // the line above used 1.
  EXPECT_EQ(Get(related, Ref(Lines(), kMatch)), "2");
  unsigned char id[16];
  GetCursorRecordId(related, id);
  std::string made = KeyText(id);
  EndRecordEdit(related);
  CloseRecordCursor(&related);
  // The value travels backwards here: the parent had no link, so it takes the new line's serial.
  // Without that the line would exist but not be related, and the open below would give 101.
  EXPECT_EQ(Get(parent, Ref(Orders(), kLink)), "2");
  ASSERT_EQ(OpenRelatedCursor(parent, U(kLines), 1, &related), 0);
  EXPECT_EQ(Walk(related), std::vector<std::string>{made});
  CloseRecordCursor(&related);
  CloseRecordCursor(&parent);
  EXPECT_EQ(OpenEditSessions, 0);
}

// Formats of a file's own: the date order and separator, the decimal and thousands
// separators; no leading zeros, four-digit years.
void OwnFormats(FileRecord* f, uint8_t order, char dateSeparator, char decimal, char thousands) {
  LoadSystemFormats();
  // The whole system block is copied first, so settings not named here still hold usable values.
  std::memcpy(f->formatBlock, SystemFormatBlock(), kFileFormatBlockSize);
  f->formatBlock[kFormatDateOrder] = order;
  f->formatBlock[kFormatDateSeparator] = uint8_t(dateSeparator);
  f->formatBlock[kFormatDecimalSeparator] = uint8_t(decimal);
  f->formatBlock[kFormatThousandsSeparator] = uint8_t(thousands);
  f->formatBlock[kFormatMonthLeadingZero] = f->formatBlock[kFormatDayLeadingZero] = 0;
  f->formatBlock[kFormatFourDigitYears] = 1;
  f->formatsLoaded = 1;
  // The pointer leads into the same file record. A copy of that record would go on using the
  // original's block.
  f->formatsInUse = f->formatBlock;
}

// A value read in from's conventions, written through ref on cursor c.
// Without a file the text is typed in the cursor's file.
int16_t WriteFrom(RecordCursor* c, FieldRef ref, FileRecord* from, const std::string& text) {
  Str255 t;
  // The length goes into one byte, so text may be at most 255 characters long.
  t[0] = uint8_t(text.size());
  std::memcpy(t + 1, text.data(), text.size());
  FieldValue v;
  InitFieldValue(t, nullptr, int32_t(text.size()), &v);
  // The holder is the file whose conventions the text follows. When it is null, the fourth
  // argument of SetFieldValue says instead that the text was typed.
  v.holder = from;
  int16_t result = SetFieldValue(c, &ref, &v, from == nullptr, nullptr);
  DisposeFieldValue(&v);
  return result;
}

TEST_F(RelatedCursors, ANumberMatchesAcrossFilesThatWriteDecimalsDifferently) {
  const std::string byQty = std::string("\x02\x01\x23", 3);
  fakes::AddRelationshipTo(Orders(), "by qty", byQty, Lines());
  fakes::SetRelationshipMatch(Orders(), byQty, FieldKey(kQty), FieldKey(kQty), 0);
  OwnFormats(Orders(), 0, '/', '.', ',');
  // The two files swap the roles of point and comma: 1,234.5 in Orders is 1.234,5 in Lines.
  // NewRecord writes each text in the conventions of its own file.
  OwnFormats(Lines(), 1, '.', ',', '.');
  LocalIndexContext.fileIdentity = 0;  // formats cached by an earlier test's file
  std::string oneAndAHalf = NewRecord(Lines(), "", "", "1,5");
  // If the order's "1.5" were taken over as text, Lines would see its point as a thousands
  // separator and could read 15. This line makes such a mix-up visible.
  std::string fifteen = NewRecord(Lines(), "", "", "15");
  std::string big = NewRecord(Lines(), "", "", "1.234,5");
  // The order with quantity 2 must find nothing, so a match on the leading digit alone would show
  // up through this 2,5.
  NewRecord(Lines(), "", "", "2,5");
  struct Case {
    const char* qty;
    std::vector<std::string> related;
  } cases[] = {{"1.5", {oneAndAHalf}}, {"15", {fifteen}}, {"1,234.5", {big}}, {"2", {}}};
  for (const Case& c : cases) {
    RecordCursor* parent = OrderCursor(NewRecord(Orders(), "", "", c.qty));
    RecordCursor* related = nullptr;
    int16_t error = OpenRelatedCursor(parent, U(byQty), 1, &related);
    ASSERT_NE(related, nullptr) << c.qty;
    EXPECT_EQ(error, c.related.empty() ? 101 : 0) << c.qty;
    EXPECT_EQ(Walk(related), c.related) << c.qty;
    CloseRecordCursor(&related);
    CloseRecordCursor(&parent);
  }
}

TEST_F(RelatedCursors, ADateWrittenThroughARelationshipTakesTheRelatedFilesOrder) {
  constexpr int kWhen = 6;
  Define(Orders(), kWhen, kFieldKindStored, 3);
  Define(Lines(), kWhen, kFieldKindStored, 3);
  OwnFormats(Orders(), 1, '.', ',', '.');  // day, month, year
  OwnFormats(Lines(), 0, '/', '.', ',');   // month, day, year
  std::string line = NewRecord(Lines(), "a", "");
  RecordCursor* parent = OrderCursor(NewRecord(Orders(), "", "a"));
  // The day 28 cannot be a month, so the text has to be read in the order's day-first form and
  // turned into the month-first form that Lines uses.
  EXPECT_EQ(WriteFrom(parent, Ref(Orders(), kWhen, kLines), Orders(), "28.12.2026"), 0);
  EXPECT_EQ(WriteFrom(parent, Ref(Orders(), kGlobal, kLines), Orders(), "28.12.2026"), 0);
  // The edit is ended on the parent although the changed fields belong to the line. The separate
  // cursor opened next must see both values.
  EndRecordEdit(parent);
  RecordCursor* lines = nullptr;
  ASSERT_TRUE(OpenFileCursor(Lines(), U(line), AllRecordsKey, false, &lines));
  EXPECT_EQ(Get(lines, Ref(Lines(), kWhen)), "12/28/2026");
  EXPECT_EQ(Get(lines, Ref(Lines(), kGlobal)), "28.12.2026");  // text as it was
  // Typed in the order's window, the same.
  EXPECT_EQ(WriteFrom(parent, Ref(Orders(), kWhen, kLines), nullptr, "1.2.2027"), 0);
  EndRecordEdit(parent);
  // 1.2.2027 is valid in either order, so a wrong reading would give no error. Read as the first
  // of February it becomes 2/1/2027; read month first it would have come out as 1/2/2027.
  EXPECT_EQ(Get(lines, Ref(Lines(), kWhen)), "2/1/2027");
  // The same file's own date is stored as it came.
  EXPECT_EQ(WriteFrom(parent, Ref(Orders(), kWhen), Orders(), "28.12.2026"), 0);
  EndRecordEdit(parent);
  EXPECT_EQ(Get(parent, Ref(Orders(), kWhen)), "28.12.2026");
  CloseRecordCursor(&lines);
  CloseRecordCursor(&parent);
  EXPECT_EQ(OpenEditSessions, 0);
}

}  // namespace
