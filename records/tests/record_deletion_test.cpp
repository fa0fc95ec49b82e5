// Deleting records on real engine files: one record, a found set with a record another user
// holds, every record at once, and the cascade through relationships across three files
// whose relationships form a cycle, checked against a walk of the same graph done here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "edit_sessions.h"
#include "engine_record_layer.h"
#include "relationship_fixtures.h"
#include "fake_record_neighbours.h"
#include "fake_transports.h"
#include "fakes.h"
#include "field_values.h"
#include "file_record.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "local_store.h"
#include "lock_table.h"
#include "locked_items.h"
#include "record_changes.h"
#include "record_cursors.h"
#include "record_deletion.h"
#include "record_layer_services.h"
#include "record_storage.h"
#include "structure_catalog.h"
#include "tb_memory.h"

namespace {

const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
// The length 2 is part of the key, so FieldKey(1) is the three bytes 2, 1, 1. The explicit size in
// the constructor keeps the literal from being read as a C string.
std::string FieldKey(int n) { return std::string("\x02\x01", 2) + char(n); }
std::string Bytes3(int n) { return std::string{char(2), char(1), char(n)}; }
// Copies the key with its length byte, so the text outlives the buffer and can go back to the
// store through U.
std::string KeyText(const unsigned char* key) { return std::string(reinterpret_cast<const char*>(key), key[0] + 1u); }

// The two services these tests install: one registers a new record, the other removes a deleted
// one. The three in between stay null.
const LockedItemServices kServices = {RegisterNewRecordService, nullptr, nullptr, nullptr,
                                      RemoveRecordService};

constexpr int kFiles = 3;
constexpr int kMatch = 1, kLink = 2;

// Three local files in slots 1 to 3 of a file table of their own, each on a database store
// and a window store, with a text match field and a text link field.
class Deleting : public ::testing::Test {
 protected:
  // The engine comes before the stores, so it is constructed first and destroyed last. TearDown
  // still clears the stores itself, because the cursors and lock contexts have to go before them.
  EngineSession engine;
  FileRecord table[50];
  FileRecord* savedTable = nullptr;
  std::vector<std::unique_ptr<LocalStore>> stores;
  LockContext* otherUser = nullptr;

  void SetUp() override {
    InitKindKeys();
    fakes::ClearOpenFiles();
    fakes::ResetRelationships();
    savedTable = FileTable;
    // Marks all 50 slots free before FileTable points here, so that a search of the table meets
    // just the three files set up below.
    for (FileRecord& f : table) f.mainFile = kFreeFileSlot;
    FileTable = table;
    SetLockedItemServices(&kServices);
    for (int i = 0; i < kFiles; ++i) {
      std::string name = "delete_" + std::to_string(i);
      stores.push_back(std::make_unique<LocalStore>((name + "_main.db").c_str()));
      stores.push_back(std::make_unique<LocalStore>((name + "_temp.db").c_str()));
      FileRecord& f = table[i];
      f = FileRecord{};
      // File i owns stores 2i and 2i + 1: for file 1 these are stores 2 and 3. The main store
      // takes four roles, the other holds the temporary lists.
      f.mainFile = f.settingsStore = f.userStateStore = f.settingsWriteStore = stores[2 * i]->number();
      f.temporaryStore = stores[2 * i + 1]->number();
      f.fileLockLevel = kFileLockNotHeld;
      f.privilegeFlags = kMayCreateRecords | kMayEditRecords | kMayDeleteRecords;
      fakes::AddOpenFile(name, &f);
      // The context goes into the process-wide list LocalLockContexts and is also kept in the
      // file, where a test can check that no lock is left.
      LockContext* local = NewLockContext(&LocalLockContexts);
      InitLockContext(local, &f, nullptr, f.mainFile);
      f.localLockContext = local;
      for (int field : {kMatch, kLink}) {
        FieldDefinition d{};
        d.kind = kFieldKindStored;
        d.type = 1;
        d.access = 1;
        d.repetitions = 1;
        ASSERT_TRUE(StoreFieldDefinition(&f, U(FieldKey(field)), &d));
      }
    }
    InitRecordCursors();
  }
  void TearDown() override {
    // Cursors keep file numbers into the stores and lock contexts name them, so both go first. The
    // pending writes are flushed while the stores still exist. FileTable is put back at the end,
    // since table dies with the fixture.
    DisposeRecordCursors();
    DisposeLockContexts(&LocalLockContexts);
    DbFlushBuffers();
    stores.clear();
    SetLockedItemServices(nullptr);
    fakes::ResetRelationships();
    FileTable = savedTable;
  }

  FileRecord* File(int i) { return &table[i]; }

  void SetText(RecordCursor* c, int field, const std::string& text) {
    FieldRef ref;
    ASSERT_TRUE(FieldRefFromParts(GetCursorFile(c), nullptr, U(FieldKey(field)), &ref));
    // The handle belongs to this function: it is disposed after the value built on it, and
    // SetFieldValue has to be finished with it by then.
    Handle h = nullptr;
    PtrToHand(text.data(), &h, Size(text.size()));
    FieldValue v;
    InitFieldValue(nullptr, h, int32_t(text.size()), &v);
    EXPECT_EQ(SetFieldValue(c, &ref, &v, false, nullptr), 0);
    DisposeFieldValue(&v);
    DisposeHandle(h);
  }
  // A committed record; its id.
  std::string NewRecord(FileRecord* f, const std::string& match, const std::string& link) {
    // The cursor opens without a record; NewRecordOrRequest makes one and starts its edit session,
    // and EndRecordEdit commits it. An empty match or link leaves the field unset, so such a
    // record relates to nothing in the cascade tests.
    RecordCursor* c = nullptr;
    EXPECT_TRUE(OpenFileCursor(f, nullptr, AllRecordsKey, false, &c));
    EXPECT_EQ(NewRecordOrRequest(c, false, false), 0);
    if (!match.empty()) SetText(c, kMatch, match);
    if (!link.empty()) SetText(c, kLink, link);
    EndRecordEdit(c);
    unsigned char id[16];
    GetCursorRecordId(c, id);
    CloseRecordCursor(&c);
    return KeyText(id);
  }
  bool RecordExists(FileRecord* f, const std::string& id) {
    TemporaryNumber records;
    // Looks at the stored record itself and not at the list of all records. The tests compare the
    // two through ListOf, since a deletion has to clear both.
    return DbFindPtr(f->mainFile, ClassItemsKey, records.n) && DbExists(records.n, U(id));
  }
  std::set<std::string> ListOf(FileRecord* f, const unsigned char* listKey) {
    TemporaryNumber level;
    std::set<std::string> out;
    // A list that does not exist reads as an empty set, so a test cannot tell the two apart here;
    // ExpectNoTemporaryLists checks for existence.
    if (!FindPathLevel(ListStoreFor(f, listKey), listKey, level.n)) return out;
    unsigned char key[256];
    DbRewind(level.n);
    while (DbNextKey(level.n, key)) out.insert(KeyText(key));
    return out;
  }
  void PutList(FileRecord* f, const unsigned char* listKey, const std::vector<std::string>& ids) {
    TemporaryNumber level;
    // Writes just the keys. The found count and the flag for a found set are separate fields,
    // which the tests set to agree with the list. An id given twice ends up as one key.
    DbPutPtr(ListStoreFor(f, listKey), listKey, level.n);
    for (const std::string& id : ids) DbPutKey(level.n, U(id));
  }
  // No temporary list of a delete command is left in any file.
  void ExpectNoTemporaryLists() {
    unsigned char collections[3];
    MakeKindKey(collections, 202);
    for (int i = 0; i < kFiles; ++i) {
      EXPECT_FALSE(DbExists(File(i)->temporaryStore, ToDeleteListKey())) << i;
      EXPECT_FALSE(DbExists(File(i)->temporaryStore, collections)) << i;
      EXPECT_FALSE(File(i)->allRecordsDeleted) << i;
    }
  }
  // Another user of file f holding the record in update mode.
  void HoldElsewhere(FileRecord* f, const std::string& id) {
    // The new context arrives at the head of the list, so its next is the list as it was before.
    // The code below relies on that list having at least one context, which SetUp provides.
    otherUser = NewLockContext(&LocalLockContexts);
    InitLockContext(otherUser, f, nullptr, f->mainFile);
    // Last in the list, so that the local user's own context stays the one found first.
    LocalLockContexts = otherUser->next;
    LockContext* tail = LocalLockContexts;
    while (tail->next != nullptr) tail = tail->next;
    tail->next = otherUser;
    otherUser->next = nullptr;
    // The lock name is the path of the record: the characters of ClassItemsKey, then those of the
    // id without its length byte. The first byte is then set to the new total length, which is one
    // less than the size of the string.
    std::string name = std::string(reinterpret_cast<const char*>(ClassItemsKey), ClassItemsKey[0] + 1u);
    name += id.substr(1);
    name[0] = char(name.size() - 1);
    // Entry 0 is filled in directly, without a request to the lock table, so the lock exists
    // whatever the rules for granting one are.
    otherUser->entries[0].mode = kLockUpdate;
    std::memcpy(otherUser->entries[0].name, name.data(), name.size());
  }
};

TEST_F(Deleting, OneRecord) {
  FileRecord* f = File(0);
  std::string a = NewRecord(f, "a", ""), b = NewRecord(f, "b", ""), c = NewRecord(f, "c", "");
  ASSERT_EQ(f->recordCount, 3);
  PutList(f, FoundSetKey, {a, b, c});
  f->hasFoundSet = 1;
  f->foundCount = 3;
  PutList(f, ToDeleteListKey(), {b});
  int32_t inUse = -1;
  // Making the three records may have logged messages too, so the log is emptied to leave those of
  // the deletion.
  fakes::Log().clear();
  EXPECT_EQ(DeleteRecordList(f, ToDeleteListKey(), true, &inUse), 0);
  // The other users hear of the deletion, and then of the pass their queues should make.
  const std::string pending = "NotifyOtherUsers " + std::to_string(f->mainFile) + " 6 ";
  EXPECT_NE(std::find(fakes::Log().begin(), fakes::Log().end(), pending), fakes::Log().end());
  EXPECT_EQ(inUse, 0);
  EXPECT_FALSE(RecordExists(f, b));
  EXPECT_TRUE(RecordExists(f, a));
  EXPECT_TRUE(RecordExists(f, c));
  EXPECT_EQ(f->recordCount, 2);
  EXPECT_EQ(f->foundCount, 2);
  EXPECT_EQ(ListOf(f, AllRecordsKey), (std::set<std::string>{a, c}));
  EXPECT_EQ(ListOf(f, FoundSetKey), (std::set<std::string>{a, c}));
  ExpectNoTemporaryLists();
}

TEST_F(Deleting, TheHostDropsItsCachedPointersOfARecordItRemoves) {
  FileRecord* f = File(0);
  std::string gone = NewRecord(f, "a", ""), kept = NewRecord(f, "b", "");
  RecordCursor *onGone = nullptr, *onKept = nullptr;
  ASSERT_TRUE(OpenFileCursor(f, U(gone), AllRecordsKey, false, &onGone));
  ASSERT_TRUE(OpenFileCursor(f, U(kept), AllRecordsKey, false, &onKept));
  for (RecordCursor* c : {onGone, onKept}) {  // each leaves its record's level in the cache
    FileNumber p = kNoFileNumber;
    // Acquiring and releasing leaves the pointer cached in the cursor, which is the state the
    // removal has to deal with.
    ASSERT_TRUE(AcquireCursorPtr(c, 0, &p));
    ReleaseCursorPtr(c, &p);
  }
  EXPECT_TRUE(RemoveRecordService(f->mainFile, U(gone)));
  EXPECT_FALSE(RecordExists(f, gone));
  // No pointer onto the removed record's level is handed out again; the other stays usable.
  FileNumber p = kNoFileNumber;
  // Must fail although this cursor had the same level a moment ago: a number taken from the cache
  // would point at a level that is gone.
  EXPECT_FALSE(AcquireCursorPtr(onGone, 0, &p));
  ReleaseCursorPtr(onGone, &p);
  ASSERT_TRUE(AcquireCursorPtr(onKept, 0, &p));
  unsigned char value[256];
  EXPECT_TRUE(DbGet(p, U(FieldKey(kMatch)), value));
  ReleaseCursorPtr(onKept, &p);
  EXPECT_FALSE(RemoveRecordService(f->mainFile, U(gone)));  // a second time: nothing there
  CloseRecordCursor(&onGone);
  CloseRecordCursor(&onKept);
}

TEST_F(Deleting, AFoundSetSkipsTheRecordAnotherUserHolds) {
  FileRecord* f = File(0);
  std::vector<std::string> ids;
  for (int i = 0; i < 6; ++i) ids.push_back(NewRecord(f, "r" + std::to_string(i), ""));
  PutList(f, FoundSetKey, {ids[1], ids[2], ids[3], ids[4]});
  f->hasFoundSet = 1;
  f->foundCount = 4;
  HoldElsewhere(f, ids[3]);
  int32_t inUse = 0;
  // A record in use is no error: the result is 0 and inUse counts what was skipped. Of the found
  // records 1 to 4, number 3 stays, so the record count goes from 6 to 3 and the found count from
  // 4 to 1.
  EXPECT_EQ(DeleteRecordsOfList(f, FoundSetKey, &inUse), 0);
  EXPECT_EQ(inUse, 1);
  for (int i : {0, 3, 5}) EXPECT_TRUE(RecordExists(f, ids[size_t(i)])) << i;
  for (int i : {1, 2, 4}) EXPECT_FALSE(RecordExists(f, ids[size_t(i)])) << i;
  EXPECT_EQ(f->recordCount, 3);
  EXPECT_EQ(f->foundCount, 1);
  EXPECT_EQ(ListOf(f, FoundSetKey), (std::set<std::string>{ids[3]}));
  // Nothing of the local user's stays locked.
  for (const LockEntry& e : f->localLockContext->entries) EXPECT_EQ(e.name[0], 0);
  ExpectNoTemporaryLists();
}

TEST_F(Deleting, ARecordMadeWithoutTheEditPrivilegeTakesItsMarkerAlong) {
  FileRecord* f = File(0);
  f->privilegeFlags = kMayCreateRecords | kMayDeleteRecords;
  std::string a = NewRecord(f, "", "");
  // The marker's key is the record id followed by the characters of SessionCreatedRecordsKey, with
  // the length byte set again below. A record made by a user who may not edit gets one in the
  // temporary store.
  std::string marker = a + std::string(reinterpret_cast<const char*>(SessionCreatedRecordsKey) + 1,
                                       SessionCreatedRecordsKey[0]);
  marker[0] = char(marker.size() - 1);
  ASSERT_TRUE(DbExists(f->temporaryStore, U(marker)));
  auto markerOf = [](const std::string& id) {
    std::string m = id + std::string(reinterpret_cast<const char*>(SessionCreatedRecordsKey) + 1,
                                     SessionCreatedRecordsKey[0]);
    m[0] = char(m.size() - 1);
    return m;
  };
  std::string b = NewRecord(f, "", "");
  // One of two records, deleted on its own.
  PutList(f, ToDeleteListKey(), {a});
  int32_t inUse = 0;
  EXPECT_EQ(DeleteRecordList(f, ToDeleteListKey(), true, &inUse), 0);
  EXPECT_FALSE(RecordExists(f, a));
  EXPECT_FALSE(DbExists(f->temporaryStore, U(marker)));
  // The last one: every record at once, and ids start again.
  ASSERT_TRUE(DbExists(f->temporaryStore, U(markerOf(b))));
  // Only b is left, so this takes the way that drops the records together. Ids are given out anew
  // afterwards, and a marker left behind would then belong to a new record with the same id.
  EXPECT_EQ(DeleteRecordsOfList(f, AllRecordsKey, &inUse), 0);
  EXPECT_FALSE(RecordExists(f, b));
  EXPECT_FALSE(DbExists(f->temporaryStore, U(markerOf(b))));
}

TEST_F(Deleting, WithoutTheDeletePrivilegeNothingGoes) {
  FileRecord* f = File(0);
  std::string a = NewRecord(f, "a", "");
  f->privilegeFlags = kMayEditRecords;
  int32_t inUse = 0;
  EXPECT_EQ(DeleteRecordsOfList(f, AllRecordsKey, &inUse), 200);
  // The privilege comes back before the file is made read-only, so the second 200 can be put down
  // to readOnly alone.
  f->privilegeFlags = kMayDeleteRecords;
  f->readOnly = 1;
  EXPECT_EQ(DeleteRecordsOfList(f, AllRecordsKey, &inUse), 200);
  EXPECT_TRUE(RecordExists(f, a));
  EXPECT_EQ(f->recordCount, 1);
}

TEST_F(Deleting, AllRecordsAtOnceRestartTheIds) {
  FileRecord* f = File(0);
  std::string first = NewRecord(f, "a", "");
  for (int i = 0; i < 4; ++i) NewRecord(f, "x", "");
  PutList(f, FoundSetKey, {first});
  f->hasFoundSet = 1;
  f->foundCount = 1;
  // Set by hand so that the reset to kUnsorted below is a change the deletion made.
  f->sortState = kSorted;
  int32_t inUse = 0;
  EXPECT_EQ(DeleteRecordsOfList(f, AllRecordsKey, &inUse), 0);
  EXPECT_EQ(f->recordCount, 0);
  EXPECT_EQ(f->foundCount, 0);
  EXPECT_FALSE(f->hasFoundSet);
  EXPECT_EQ(f->sortState, kUnsorted);
  EXPECT_TRUE(ListOf(f, AllRecordsKey).empty());
  EXPECT_FALSE(RecordExists(f, first));
  ExpectNoTemporaryLists();
  // The first id comes round again, so an id kept from before such a deletion may now name another
  // record.
  EXPECT_EQ(NewRecord(f, "again", ""), first);
  EXPECT_EQ(f->recordCount, 1);
}

TEST_F(Deleting, StopWhilePreparingDeletesNothing) {
  FileRecord* f = File(0);
  std::vector<std::string> ids;
  for (int i = 0; i < 5; ++i) ids.push_back(NewRecord(f, "r", ""));
  PutList(f, FoundSetKey, ids);
  f->hasFoundSet = 1;
  f->foundCount = 5;
  // The stop falls on the second of five records, while the delete is still collecting them.
  // Result 1 reports the stop.
  fakes::StopProgressAfter(2);
  int32_t inUse = 0;
  EXPECT_EQ(DeleteRecordsOfList(f, FoundSetKey, &inUse), 1);
  for (const std::string& id : ids) EXPECT_TRUE(RecordExists(f, id));
  EXPECT_EQ(f->recordCount, 5);
  EXPECT_EQ(f->foundCount, 5);
  ExpectNoTemporaryLists();
}

TEST_F(Deleting, StopWhileDeletingKeepsWhatWentAndWhatStays) {
  FileRecord* f = File(0);
  std::vector<std::string> ids;
  for (int i = 0; i < 5; ++i) ids.push_back(NewRecord(f, "r", ""));
  NewRecord(f, "not found", "");  // not every record: they go one by one
  PutList(f, FoundSetKey, ids);
  f->hasFoundSet = 1;
  f->foundCount = 5;
  fakes::StopProgressAfter(5 + 2);  // five while collecting, two records deleted
  int32_t inUse = 0;
  // Which two went is not fixed by the test, just how many: 6 records become 4, and 5 found become
  // 3.
  EXPECT_EQ(DeleteRecordsOfList(f, FoundSetKey, &inUse), 1);
  int gone = 0;
  for (const std::string& id : ids) gone += RecordExists(f, id) ? 0 : 1;
  EXPECT_EQ(gone, 2);
  EXPECT_EQ(f->recordCount, 4);
  EXPECT_EQ(f->foundCount, 3);
  EXPECT_EQ(ListOf(f, AllRecordsKey).size(), 4u);
  ExpectNoTemporaryLists();
}

// The cascade A -> B -> C -> A: each file's link field matches the next file's match field,
// every relationship deletes related records. Several records share a match value, so one
// record relates to several, and the cycle leads back to records already collected.
TEST_F(Deleting, TheCascadeFollowsACycleAndDeletesEachRecordOnce) {
  const std::string rel[kFiles] = {Bytes3(0x21), Bytes3(0x22), Bytes3(0x23)};
  for (int i = 0; i < kFiles; ++i) {
    // The remainder closes the ring: file 0 leads to 1, 1 to 2 and 2 back to 0.
    FileRecord* next = File((i + 1) % kFiles);
    fakes::AddRelationshipTo(File(i), "next", rel[i], next);
    fakes::SetRelationshipMatch(File(i), rel[i], FieldKey(kLink), FieldKey(kMatch), kDeleteRelatedRecords);
  }
  std::mt19937 random(1227);
  struct Rec {
    std::string id, match, link;
  };
  std::vector<Rec> records[kFiles];
  for (int round = 0; round < 6; ++round) {
    // Each round adds records to what the rounds before left (ids of deleted records may be
    // made again once a file was emptied).
    for (int i = 0; i < kFiles; ++i)
      std::erase_if(records[i], [&](const Rec& r) { return !RecordExists(File(i), r.id); });
    for (int i = 0; i < kFiles; ++i) {
      for (int n = 0; n < 8; ++n) {
        // Match values are k0 to k3 and links k0 to k4 or empty. Several records of a file can
        // share a value, a link of k4 finds no record, and one link in five on average is empty,
        // so chains end as well as branch.
        std::string match = "k" + std::to_string(random() % 4);
        std::string link = random() % 5 == 0 ? "" : "k" + std::to_string(random() % 5);
        records[i].push_back({NewRecord(File(i), match, link), match, link});
      }
    }
    // The starting records: two of A that are still there.
    std::vector<const Rec*> alive;
    for (const Rec& r : records[0])
      if (RecordExists(File(0), r.id)) alive.push_back(&r);
    if (alive.size() < 2) continue;
    // The two picks may be the same record. The expected set and the list to delete both take it
    // once.
    std::vector<std::string> start = {alive[random() % alive.size()]->id, alive[0]->id};
    // The walk here: from each collected record to the next file's records whose match value
    // is its link value.
    std::set<std::string> expected[kFiles];
    // The records still to be followed. One is added just when its insert into expected is new, so
    // the walk ends although the files form a ring.
    std::vector<std::pair<int, std::string>> work;
    for (const std::string& id : start)
      if (expected[0].insert(id).second) work.push_back({0, id});
    while (!work.empty()) {
      auto [file, id] = work.back();
      work.pop_back();
      std::string link;
      for (const Rec& r : records[file])
        if (r.id == id) link = r.link;
      // An empty link relates to nothing, not to records with an empty match.
      if (link.empty()) continue;
      int next = (file + 1) % kFiles;
      for (const Rec& r : records[next])
        if (r.match == link && RecordExists(File(next), r.id) && expected[next].insert(r.id).second)
          work.push_back({next, r.id});
    }
    // Counts and ids are taken before the deletion, as the check below subtracts expected from
    // them: 8 records with 3 expected to go must leave a count of 5.
    int32_t before[kFiles];
    std::set<std::string> existing[kFiles];
    for (int i = 0; i < kFiles; ++i) {
      before[i] = File(i)->recordCount;
      for (const Rec& r : records[i])
        if (RecordExists(File(i), r.id)) existing[i].insert(r.id);
    }
    PutList(File(0), ToDeleteListKey(), start);
    int32_t inUse = 0;
    ASSERT_EQ(DeleteRecordList(File(0), ToDeleteListKey(), true, &inUse), 0) << round;
    EXPECT_EQ(inUse, 0);
    for (int i = 0; i < kFiles; ++i) {
      std::set<std::string> left;
      for (const std::string& id : existing[i])
        if (!expected[i].count(id)) left.insert(id);
      std::set<std::string> now;
      for (const Rec& r : records[i])
        if (RecordExists(File(i), r.id)) now.insert(r.id);
      EXPECT_EQ(now, left) << "file " << i << " round " << round;
      // The count has to fall by exactly the number of different records; one deleted twice
      // through the cycle would lower it too far.
      EXPECT_EQ(File(i)->recordCount, before[i] - int32_t(expected[i].size())) << "file " << i;
      EXPECT_EQ(ListOf(File(i), AllRecordsKey), left) << "file " << i;
    }
    ExpectNoTemporaryLists();
  }
}

TEST_F(Deleting, ACascadeIntoAFileWithoutTheDeletePrivilegeDeletesNothing) {
  const std::string rel = Bytes3(0x31);
  fakes::AddRelationshipTo(File(0), "lines", rel, File(1));
  fakes::SetRelationshipMatch(File(0), rel, FieldKey(kLink), FieldKey(kMatch), kDeleteRelatedRecords);
  std::string order = NewRecord(File(0), "o", "k");
  std::string line = NewRecord(File(1), "k", "");
  // The privilege goes after the line record is made, since making it needs the right to create.
  // The refusal comes from the related file, and the order in file 0 has to stay as well.
  File(1)->privilegeFlags = kMayEditRecords;
  PutList(File(0), ToDeleteListKey(), {order});
  int32_t inUse = 0;
  EXPECT_EQ(DeleteRecordList(File(0), ToDeleteListKey(), true, &inUse), 200);
  EXPECT_TRUE(RecordExists(File(0), order));
  EXPECT_TRUE(RecordExists(File(1), line));
  ExpectNoTemporaryLists();
}

TEST_F(Deleting, ACascadeToAFileThatIsNotThereDeletesNothing) {
  const std::string rel = Bytes3(0x32);
  // The relationship is there but its target file is not. The link has a value, so the cascade has
  // something to look for and cannot just end.
  fakes::AddRelationshipTo(File(0), "gone", rel, nullptr);
  fakes::SetRelationshipMatch(File(0), rel, FieldKey(kLink), FieldKey(kMatch), kDeleteRelatedRecords);
  std::string order = NewRecord(File(0), "o", "k");
  PutList(File(0), ToDeleteListKey(), {order});
  int32_t inUse = 0;
  EXPECT_EQ(DeleteRecordList(File(0), ToDeleteListKey(), true, &inUse), kRelatedFileMissing);
  EXPECT_TRUE(RecordExists(File(0), order));
  ExpectNoTemporaryLists();
}

TEST_F(Deleting, TheCursorsRecordOrRequest) {
  FileRecord* f = File(0);
  std::string a = NewRecord(f, "a", ""), b = NewRecord(f, "b", ""), c = NewRecord(f, "c", "");
  RecordCursor* cursor = nullptr;
  ASSERT_TRUE(OpenFileCursor(f, U(b), AllRecordsKey, false, &cursor));
  // The answers told apart in this test: 0 for deleted, 301 for a record held by another user, 200
  // for a missing privilege and 101 for a cursor without a record.
  EXPECT_EQ(DeleteRecordOrRequest(cursor), 0);
  EXPECT_FALSE(RecordExists(f, b));
  EXPECT_EQ(f->recordCount, 2);
  // Held by another user: it stays, and the caller hears so.
  SetCursorRecordId(cursor, U(c));
  HoldElsewhere(f, c);
  EXPECT_EQ(DeleteRecordOrRequest(cursor), 301);
  EXPECT_TRUE(RecordExists(f, c));
  // Moves to a record nobody holds, so the 200 below comes from the privilege and not from a lock.
  SetCursorRecordId(cursor, U(a));
  f->privilegeFlags = kMayEditRecords;
  EXPECT_EQ(DeleteRecordOrRequest(cursor), 200);
  EXPECT_TRUE(RecordExists(f, a));
  SetCursorRecordId(cursor, NoRecordId);
  EXPECT_EQ(DeleteRecordOrRequest(cursor), 101);
  CloseRecordCursor(&cursor);
  ExpectNoTemporaryLists();
  // A find request: its entry and criteria go, the cursor moves on to the next.
  TemporaryNumber requests, request;
  MakePathLevel(f->settingsWriteStore, FindRequestItemsKey, requests.n);
  std::vector<std::string> keys;
  for (uint32_t n = 1; n <= 3; ++n) {
    unsigned char key[8];
    MakeLongKey(n, key);
    // Each request is a level of its own below the request list, with the criterion stored under
    // the field's key.
    DbPutPtr(requests.n, key, request.n);
    DbPut(request.n, U(FieldKey(kMatch)), reinterpret_cast<const unsigned char*>("\x01x"));
    keys.push_back(KeyText(key));
  }
  f->requestCount = 3;
  ASSERT_TRUE(OpenFileCursor(f, U(keys[1]), FindRequestItemsKey, true, &cursor));
  // The file still has just the edit privilege set above, so deleting a find request does not ask
  // for the right to delete records.
  EXPECT_EQ(DeleteRecordOrRequest(cursor), 0);
  EXPECT_EQ(f->requestCount, 2);
  EXPECT_EQ(ListOf(f, FindRequestItemsKey), (std::set<std::string>{keys[0], keys[2]}));
  unsigned char now[16];
  GetCursorRecordId(cursor, now);
  EXPECT_EQ(KeyText(now), keys[2]);
  CloseRecordCursor(&cursor);
}

// One record gone redraws the list from its row down and refreshes the found set's view; more
// than one redraws the whole view. A new record redraws the list from its own row, a request
// too; a cursor that is not interactive redraws nothing.
TEST_F(Deleting, TheListIsRedrawnFromTheRowOfARecordMadeOrDeleted) {
  FileRecord* f = File(0);
  fakes::ResetRecordNeighbours();
  std::string a = NewRecord(f, "a", ""), b = NewRecord(f, "b", ""), c = NewRecord(f, "c", "");
  // The neighbours were reset before the three records were made, so the redraws counted here are
  // theirs, one for each.
  ASSERT_EQ(fakes::ListRedraws().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const fakes::ListRedraw& r = fakes::ListRedraws()[size_t(i)];
    EXPECT_EQ(r.recordId, std::vector<std::string>({a, b, c})[size_t(i)].substr(1)) << i;
    EXPECT_FALSE(r.isRequest) << i;
    EXPECT_TRUE(r.atEnd) << i;  // unsorted: after the last row
    EXPECT_TRUE(r.listChanged) << i;
  }
  RecordCursor* quiet = nullptr;
  ASSERT_TRUE(OpenFileCursor(f, nullptr, AllRecordsKey, false, &quiet));
  // Has to come before the new record is made, since the redraw belongs to making it.
  SetCursorInteractive(quiet, false);
  ASSERT_EQ(NewRecordOrRequest(quiet, false, true), 0);
  CloseRecordCursor(&quiet);
  EXPECT_EQ(fakes::ListRedraws().size(), 3u);
  RecordCursor* request = nullptr;
  ASSERT_TRUE(OpenFileCursor(f, nullptr, FindRequestItemsKey, true, &request));
  ASSERT_EQ(NewRecordOrRequest(request, false, false), 0);
  ASSERT_EQ(fakes::ListRedraws().size(), 4u);
  EXPECT_TRUE(fakes::ListRedraws()[3].isRequest);
  unsigned char requestId[16];
  GetCursorRecordId(request, requestId);
  EXPECT_EQ(fakes::ListRedraws()[3].recordId, KeyText(requestId).substr(1));
  while (CursorIsEditing(request)) EndRecordEdit(request);
  CloseRecordCursor(&request);

  // Starts the counts again, so the single redraw below is that of the deletion.
  fakes::ResetRecordNeighbours();
  PutList(f, ToDeleteListKey(), {b});
  // The caller may pass null when it does not want the number of records in use.
  ASSERT_EQ(DeleteRecordList(f, ToDeleteListKey(), true, nullptr), 0);
  ASSERT_EQ(fakes::ListRedraws().size(), 1u);
  EXPECT_EQ(fakes::ListRedraws()[0].recordId, b.substr(1));
  EXPECT_FALSE(fakes::ListRedraws()[0].isRequest);
  // The row of b lies between others, so the redraw starts at a row and not after the last one as
  // for a new record.
  EXPECT_FALSE(fakes::ListRedraws()[0].atEnd);
  EXPECT_TRUE(fakes::ListRedraws()[0].listChanged);
  EXPECT_EQ(fakes::NeighbourCalls("refreshFoundSet"), 1);
  EXPECT_EQ(fakes::NeighbourCalls("invalidateView"), 0);

  fakes::ResetRecordNeighbours();
  PutList(f, ToDeleteListKey(), {a, c});
  ASSERT_EQ(DeleteRecordList(f, ToDeleteListKey(), true, nullptr), 0);
  EXPECT_TRUE(fakes::ListRedraws().empty());
  EXPECT_EQ(fakes::NeighbourCalls("refreshFoundSet"), 0);
  EXPECT_EQ(fakes::NeighbourCalls("invalidateView"), 1);
  ExpectNoTemporaryLists();
}

}  // namespace
