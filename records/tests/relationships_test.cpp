// Relationships: the stored record's bytes, the table loaded from a file's definitions,
// resolution across open files through stored file references, the referring lists, and the
// name check.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "container_values.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "fakes.h"
#include "key_paths.h"
#include "file_references.h"
#include "local_store.h"
#include "lock_table.h"
#include "open_files.h"
#include "password_records.h"
#include "pstring.h"
#include "relationship_fixtures.h"
#include "relationships.h"
#include "stored_byte_order.h"
#include "sys_file_names.h"
#include "test_resources.h"

namespace {

std::string Str(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }
// Built byte by byte, so zero bytes inside a key are kept; a C string would end at the first one.
std::string Key(std::initializer_list<int> bytes) {
  std::string k;
  for (int b : bytes) k += char(b);
  return k;
}
// The pointer is into the string itself. A temporary, as in U(Key({2, 1, 4})), lasts until the end
// of the full expression, long enough for the call but not for keeping the pointer.
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
// Unlike Str, this keeps the length byte, so the result compares directly with a Key.
std::string Bytes(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s), s[0] + 1); }

TEST(RelationshipRecords, StoredFormIsBigEndianOptionsAndFixedKeyFields) {
  RelationshipRecord record;
  // The filler would show up in the stored bytes wherever MakeRelationshipRecord, called with
  // clear, failed to empty the rest of a field.
  std::memset(&record, 0x55, sizeof record);
  // The file reference is passed between the two match fields but stored after both of them, as
  // the expected bytes show.
  MakeRelationshipRecord(&record, U(Key({2, 1, 4})), U(Key({1, 7})), U(Key({2, 1, 9})), U(Key({0})),
                         kRelationshipDeletesRelated | kRelationshipCreatesRelated, true);
  unsigned char stored[kRelationshipRecordSize];
  RelationshipToStored(record, stored);
  // The options are the two flags together, 1 for deleting and 2 for creating. The key fields then
  // start at offsets 2, 8, 14 and 20, each a length byte, its bytes and zeros up to the field's
  // size.
  const unsigned char expected[kRelationshipRecordSize] = {
      0, 3,                      // options
      2, 1, 4, 0, 0, 0,          // match field here
      2, 1, 9, 0, 0, 0,          // match field there
      1, 7, 0, 0, 0, 0,          // file reference
      0, 0, 0, 0, 0, 0, 0, 0};  // always empty
  EXPECT_EQ(0, std::memcmp(stored, expected, sizeof expected));
  RelationshipRecord back;
  ASSERT_TRUE(RelationshipFromStored(stored, &back));
  EXPECT_EQ(back.options, 3);
  EXPECT_EQ(Bytes(back.matchHere), Key({2, 1, 4}));
  EXPECT_EQ(Bytes(back.matchThere), Key({2, 1, 9}));
  EXPECT_EQ(Bytes(back.fileReference), Key({1, 7}));

  // Without clear, the fields not given stay; a text longer than its field is cut to it.
  MakeRelationshipRecord(&back, nullptr, nullptr, U(Key({7, 'a', 'b', 'c', 'd', 'e', 'f', 'g'})),
                         nullptr, 1, false);
  EXPECT_EQ(back.options, 1);
  EXPECT_EQ(Bytes(back.matchHere), Key({2, 1, 4}));
  // The field has six bytes, one for the length and five for text. The seven letters are cut to
  // five and the length byte is rewritten from 7 to 5.
  EXPECT_EQ(Bytes(back.matchThere), Key({5, 'a', 'b', 'c', 'd', 'e'}));

  // A key claiming more than its field holds is not a record.
  const std::vector<std::pair<int, unsigned char>> damaged = {{2, 6}, {8, 9}, {14, 6}, {20, 8}};
  // The first three fields hold at most five bytes after the length, so 6 is the first bad length
  // there; the last holds seven, so 8 is.
  for (auto [offset, length] : damaged) {
    unsigned char bad[kRelationshipRecordSize];
    // A fresh copy each round leaves one damaged field at a time, so every field's check has to
    // fail by itself.
    std::memcpy(bad, expected, sizeof bad);
    bad[offset] = length;
    EXPECT_FALSE(RelationshipFromStored(bad, &back)) << offset;
  }
}

// A database file in the working folder, open in the open-file list.
struct OpenTestFile {
  std::string path;
  FileRecord file{};
  FileNumber number = kNoFileNumber;

  explicit OpenTestFile(const std::string& name) : path(name) {
    // A file left by an interrupted run would otherwise be in the way of creating a new one.
    OSDelete(path.c_str());
    PathToFileSpec(path.c_str(), file.spec);
    NewFileNumber(&number);
    Str255 pathText;
    CStrToPStrMax(path.c_str(), 255, pathText);
    EXPECT_TRUE(DbCreateFile(number, pathText, 0)) << path;
    DbFlushBuffers();  // on the disk, where references look for it
    // One database plays all the roles, so settings, user state and temporary data are read and
    // written under the same number.
    file.mainFile = file.settingsStore = file.userStateStore = file.settingsWriteStore =
        file.temporaryStore = number;
    file.fileLockLevel = kFileLockNotHeld;
    // The context comes from the shared list of local contexts. The destructor doesn't free it;
    // the fixture's TearDown disposes of the list as a whole.
    LockContext* local = NewLockContext(&LocalLockContexts);
    InitLockContext(local, &file, nullptr, number);
    file.localLockContext = local;
    // Linked last, when the stores and the lock context are set, so the open-file list never shows
    // a half-filled record.
    LinkOpenFile(number, &file);
  }
  ~OpenTestFile() {
    ReleaseFileRelationships(&file);
    ForgetLocatedFileRecord(&file);
    DbFlushBuffers();
    DbCloseFile(number);
    FreeFileNumber(number);
    OSDelete(path.c_str());
  }
  // The open-file list holds the address of the file member, and the destructor closes the number
  // and deletes the file. A copy would be unknown to the list and would do the closing twice.
  OpenTestFile(const OpenTestFile&) = delete;
  OpenTestFile& operator=(const OpenTestFile&) = delete;
};

// Unlinks a file from the open-file list, as closing it does.
void Unlink(FileRecord* file) {
  // Walking the links and not the records makes the first file no special case. For a file that
  // isn't in the list the walk ends at null and nothing changes.
  FileRecord** link = &OpenFileList;
  while (*link != nullptr && *link != file) link = &(*link)->nextOpenFile;
  if (*link == file) *link = file->nextOpenFile;
  // Cleared so that the record carries no stale neighbour when a test links it again.
  file->nextOpenFile = nullptr;
}

class Relationships : public ::testing::Test {
 protected:
  // As a fixture member the session begins before SetUp and ends after TearDown, so it spans the
  // test files, which are locals of the test bodies.
  EngineSession engine;
  void SetUp() override {
    ASSERT_TRUE(UseTestStringLists());
    InitOpenFiles();
  }
  void TearDown() override {
    OpenFileList = nullptr;
    DisposeLockContexts(&LocalLockContexts);
  }

  // A relationship of file to target (nil: to itself), through a stored file reference.
  static void Relate(OpenTestFile& from, const std::string& name, const std::string& id,
                     OpenTestFile* to, const std::string& here, const std::string& there,
                     uint16_t options) {
    // Without a target the reference stays all zero, an empty key, which makes the relationship
    // one of the file to itself.
    unsigned char reference[8] = {0};
    if (to != nullptr) {
      // A failed ASSERT only leaves Relate; the calling test goes on without the relationship.
      ASSERT_TRUE(StoreFileReference(&from.file, to->file.spec, reference));
      // The native build has no drives to search: the referring file knows where it is, as
      // after the user located it.
      RememberLocatedFile(&from.file, &to->file, to->file.spec.name);
    }
    RelationshipRecord record;
    // The record is uninitialised, so clear must be true here; the last key, passed as null, comes
    // out empty.
    MakeRelationshipRecord(&record, U(here), reference, U(there), nullptr, options, true);
    fakes::StoreRelationship(&from.file, name, id, record);
  }
};

TEST_F(Relationships, ResolveAcrossThreeOpenFilesAndKeepTheReferringLists) {
  OpenTestFile invoices("rel_invoices.db"), customers("rel_customers.db"), items("rel_items.db");
  const std::string toCustomers = Key({2, 1, 1}), toItems = Key({2, 1, 2}), self = Key({2, 1, 3});
  // The same bytes as toCustomers on purpose: ids are unique within one file only, and each lookup
  // has to go by the file it is given.
  const std::string back = Key({2, 1, 1});
  Relate(invoices, "Customers", toCustomers, &customers, Key({2, 1, 4}), Key({2, 1, 5}),
         kRelationshipDeletesRelated);
  Relate(invoices, "Line Items", toItems, &items, Key({2, 1, 6}), Key({2, 1, 7}),
         kRelationshipCreatesRelated);
  Relate(invoices, "Earlier Invoices", self, nullptr, Key({2, 1, 8}), Key({2, 1, 9}), 0);
  // The mirror of the invoices' relationship, with the two match fields exchanged, so the two
  // files refer to each other.
  Relate(customers, "Invoices", back, &invoices, Key({2, 1, 5}), Key({2, 1, 4}), 0);
  for (OpenTestFile* f : {&invoices, &customers, &items}) EXPECT_TRUE(LoadRelationships(&f->file));
  EXPECT_EQ(invoices.file.relationshipCount, 3);

  // Nothing is resolved until asked; asking without opening leaves it so.
  FileRecord* related = nullptr;
  // The third argument says whether the related file may be resolved now. With false only an
  // earlier resolution counts, and loading the table made none.
  EXPECT_FALSE(GetRelatedFile(&invoices.file, U(toCustomers), false, &related));
  EXPECT_EQ(related, nullptr);

  struct Case {
    OpenTestFile* from;
    std::string id;
    FileRecord* related;
    std::string here, there;
    int16_t options;
  } cases[] = {
      {&invoices, toCustomers, &customers.file, Key({2, 1, 4}), Key({2, 1, 5}), 1},
      {&invoices, toItems, &items.file, Key({2, 1, 6}), Key({2, 1, 7}), 2},
      {&invoices, self, &invoices.file, Key({2, 1, 8}), Key({2, 1, 9}), 0},
      {&customers, back, &invoices.file, Key({2, 1, 5}), Key({2, 1, 4}), 0},
  };
  // Each case resolves one relationship for the first time and thereby enters the referring file
  // in its target's list. The order of the cases matters for the invoices' list checked below.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from->path + " " + std::to_string(c.id.back()));
    Str255 here, there;
    // Starts at a value no case expects, so an options word of 0 must really have been written.
    int16_t options = -1;
    related = nullptr;
    EXPECT_EQ(ResolveRelationship(&c.from->file, U(c.id), &related, here, there, &options, 0), 0);
    EXPECT_EQ(related, c.related);
    EXPECT_EQ(Bytes(here), c.here);
    EXPECT_EQ(Bytes(there), c.there);
    EXPECT_EQ(options, c.options);
  }
  // An empty id is the file itself; an unknown one is missing.
  EXPECT_EQ(ResolveRelationship(&items.file, U(Key({0})), &related, nullptr, nullptr, nullptr, 0), 0);
  EXPECT_EQ(related, &items.file);
  // 103 is a missing relationship. The id is defined in the two other files, but not in items.
  EXPECT_EQ(ResolveRelationship(&items.file, U(toCustomers), &related, nullptr, nullptr, nullptr, 0), 103);
  EXPECT_EQ(related, nullptr);

  // Who relates to whom.
  auto referring = [](FileRecord* f) {
    // The array is copied by pointer and count into a vector, which later calls can't change under
    // the comparison.
    std::vector<FileRecord*> list(f->relatingFiles, f->relatingFiles + f->relatingFileCount);
    return list;
  };
  EXPECT_EQ(referring(&customers.file), std::vector<FileRecord*>{&invoices.file});
  EXPECT_EQ(referring(&items.file), std::vector<FileRecord*>{&invoices.file});
  // The order is that of resolving: the invoices' relationship to themselves was the third case,
  // the customers' way back the fourth.
  EXPECT_EQ(referring(&invoices.file), (std::vector<FileRecord*>{&invoices.file, &customers.file}));

  // Iteration gives every relationship in the order of the item list.
  int16_t index = -1;
  Str255 id;
  std::vector<std::string> ids;
  std::vector<FileRecord*> files;
  // The index starts at -1, before the first entry, and the call moves it on; the loop ends when
  // no entry is left.
  while (NextRelationship(&invoices.file, &index, &related, id)) {
    ids.push_back(Bytes(id));
    files.push_back(related);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{toCustomers, toItems, self}));
  EXPECT_EQ(files, (std::vector<FileRecord*>{&customers.file, &items.file, &invoices.file}));

  // The customers file closes: what led to it is unresolved again, it relates to nothing.
  Unlink(&customers.file);
  // The release works both ways: entries that led to customers lose their resolution, and
  // customers leaves the referring lists of the files it pointed to.
  ReleaseFileRelationships(&customers.file);
  ForgetLocatedFileRecord(&customers.file);
  EXPECT_FALSE(GetRelatedFile(&invoices.file, U(toCustomers), false, &related));
  EXPECT_EQ(referring(&invoices.file), std::vector<FileRecord*>{&invoices.file});
  // Not open any more: not available.
  EXPECT_EQ(ResolveRelationship(&invoices.file, U(toCustomers), &related, nullptr, nullptr, nullptr, 0), 1);
  // The result 1 differs from 103: the definition is there, but its file can't be had. In both
  // cases related is set to null.
  EXPECT_EQ(related, nullptr);
  // Open again: the next use resolves it once more.
  LinkOpenFile(customers.number, &customers.file);
  // The release dropped this file's own relationships, so they are loaded anew. They stay
  // unresolved, which is why customers isn't back in the invoices' referring list.
  LoadRelationships(&customers.file);
  // The location was forgotten with the close; without a new one the stored reference would find
  // no file.
  RememberLocatedFile(&invoices.file, &customers.file, customers.file.spec.name);
  EXPECT_TRUE(GetRelatedFile(&invoices.file, U(toCustomers), true, &related));
  EXPECT_EQ(related, &customers.file);
  EXPECT_EQ(referring(&customers.file), std::vector<FileRecord*>{&invoices.file});

  // A reload rebuilds every referring list from the resolved entries.
  ReloadRelationships(true, &invoices.file);
  // The reload left the invoices' own entries unresolved, so there is nothing to rebuild the lists
  // from. They fill again as relationships are used, as the next lines show for items.
  EXPECT_EQ(referring(&customers.file), std::vector<FileRecord*>{});
  EXPECT_EQ(referring(&invoices.file), std::vector<FileRecord*>{});
  EXPECT_TRUE(GetRelatedFile(&invoices.file, U(toItems), true, &related));
  EXPECT_EQ(referring(&items.file), std::vector<FileRecord*>{&invoices.file});
}

TEST_F(Relationships, ASelfRelationshipOpensNothing) {
  OpenTestFile orders("rel_orders.db");
  Relate(orders, "Same Customer", Key({2, 1, 1}), nullptr, Key({2, 1, 2}), Key({2, 1, 2}), 0);
  LoadRelationships(&orders.file);
  FileRecord* related = nullptr;
  // The file is already open as the referring one, so resolving gives the same record back, and
  // the count below finds no second entry in the open-file list.
  EXPECT_EQ(ResolveRelationship(&orders.file, U(Key({2, 1, 1})), &related, nullptr, nullptr, nullptr, 1), 0);
  EXPECT_EQ(related, &orders.file);
  int files = 0;
  for (FileRecord* f = OpenFileList; f != nullptr; f = f->nextOpenFile) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(Relationships, UnreadableItemsAreFreeEntriesAndNamesComeFromTheClass) {
  OpenTestFile orders("rel_names.db");
  Relate(orders, "Line Items", Key({2, 1, 1}), nullptr, Key({2, 1, 2}), Key({2, 1, 3}), 0);
  // Listed and named, but no record part: a free entry.
  {
    // The path to the item list is the relationship class key followed by the key for kind 3, each
    // with its own length byte.
    unsigned char path[16], classKey[4], kindKey[4];
    MakeClassKey(kRelationshipClass, classKey);
    MakeKindKey(kindKey, 3);
    PStrConcat2(path, classKey, kindKey);
    TemporaryNumber list;
    ASSERT_TRUE(FindPathLevel(orders.file.settingsStore, path, list.n));
    unsigned char position[8];
    MakeLongKey(1, position);
    // The id goes straight into the item list at position 1, with neither a name nor a record
    // stored for it.
    DbPut(list.n, position, U(Key({2, 1, 9})));
  }
  Relate(orders, "Payments", Key({2, 1, 4}), nullptr, Key({2, 1, 5}), Key({2, 1, 6}), 0);
  LoadRelationships(&orders.file);
  // The count covers entries, free ones included: Line Items, the unreadable item and Payments.
  // Iteration gives only two, so the count must not be taken for the number of usable
  // relationships.
  EXPECT_EQ(orders.file.relationshipCount, 3);
  int16_t index = -1;
  Str255 id;
  std::vector<std::string> ids;
  while (NextRelationship(&orders.file, &index, nullptr, id)) ids.push_back(Bytes(id));
  EXPECT_EQ(ids, (std::vector<std::string>{Key({2, 1, 1}), Key({2, 1, 4})}));
  // A free entry answers like an unknown id. The output pointers may all be null when only the
  // result matters.
  EXPECT_EQ(ResolveRelationship(&orders.file, U(Key({2, 1, 9})), nullptr, nullptr, nullptr, nullptr, 0), 103);

  Str255 name;
  EXPECT_TRUE(GetRelationshipName(&orders.file, U(Key({2, 1, 4})), name));
  EXPECT_EQ(Str(name), "Payments");
  EXPECT_FALSE(GetRelationshipName(&orders.file, U(Key({2, 1, 7})), name));
  // The name is filled in even on failure, with a text fit for display, so the return value has to
  // be checked before using it as a real name.
  EXPECT_EQ(Str(name), "<Relationship Missing>");

  // By folded name: length + 1, length, folded characters.
  Str255 folded;
  // Case, the doubled space and the trailing space all disappear in folding, so this finds "Line
  // Items".
  CStrToPStrMax("line  ITEMS ", 255, folded);
  FoldNameForCompare(folded);
  Str255 nameKey;
  // The folded string, its length byte included, becomes the content of a longer key. Seven folded
  // characters give 8, 7 and then the characters.
  nameKey[0] = uint8_t(folded[0] + 1);
  std::memcpy(nameKey + 1, folded, size_t(folded[0]) + 1);
  EXPECT_TRUE(FindRelationshipIdByName(orders.file.settingsStore, nameKey, id));
  EXPECT_EQ(Bytes(id), Key({2, 1, 1}));
  CStrToPStrMax("Refunds", 255, folded);
  FoldNameForCompare(folded);
  nameKey[0] = uint8_t(folded[0] + 1);
  std::memcpy(nameKey + 1, folded, size_t(folded[0]) + 1);
  EXPECT_FALSE(FindRelationshipIdByName(orders.file.settingsStore, nameKey, id));
  // On failure id holds this text and not a key, so it must not be passed on as an id.
  EXPECT_EQ(Str(id), "<Relationship Missing>");

  Str255 here, there;
  EXPECT_TRUE(GetRelationshipMatchFields(&orders.file, U(Key({2, 1, 4})), here, there));
  EXPECT_EQ(Bytes(here), Key({2, 1, 5}));
  EXPECT_EQ(Bytes(there), Key({2, 1, 6}));
  int16_t options = -1;
  // For an unknown id the options call returns false, where the resolving call gives 103.
  EXPECT_FALSE(GetRelationshipOptions(&orders.file, U(Key({2, 1, 7})), &options));
}

TEST_F(Relationships, NamesAreCheckedForLengthColonsAndUniqueness) {
  OpenTestFile orders("rel_check.db");
  // The table is not loaded in this test, so the taken name has to be found in the stored
  // definitions.
  Relate(orders, "Line Items", Key({2, 1, 1}), nullptr, Key({2, 1, 2}), Key({2, 1, 3}), 0);
  struct Case {
    std::string name;
    std::string existing;  // empty: a new relationship
    bool accepted;
  } cases[] = {
      {"Payments", "", true},
      {std::string(60, 'P'), "", true},
      {std::string(61, 'P'), "", false},
      {"", "", false},
      {"Line:Items", "", false},
      {"line items", "", false},                   // folded, it is taken
      {"LINE  Items", Key({2, 1, 1}), true},       // its own name
      {"Line Items", Key({2, 1, 5}), false},
  };
  // Sixty characters are the limit and 61 are refused. An existing id excuses only its own name:
  // {2, 1, 1} may keep "Line Items" in other spelling, {2, 1, 5} may not take it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Str255 name;
    // The limit of 255 lets the overlong name through whole, so it is the check that refuses it
    // and not the conversion that shortens it.
    CStrToPStrMax(c.name.c_str(), 255, name);
    EXPECT_EQ(bool(CheckRelationshipName(&orders.file, name,
                                         c.existing.empty() ? nullptr : U(c.existing))),
              c.accepted);
  }
}

// What the dialogs change in the table: a stored relationship replaces its own entry, takes
// the first free one or is appended; a deleted one becomes free and is skipped.
TEST_F(Relationships, StoredAndDeletedRelationshipsKeepTheTableInStep) {
  OpenTestFile orders("rel_edits.db");
  Relate(orders, "Line Items", Key({2, 1, 1}), nullptr, Key({2, 1, 2}), Key({2, 1, 3}), 0);
  Relate(orders, "Payments", Key({2, 1, 4}), nullptr, Key({2, 1, 5}), Key({2, 1, 6}), 0);
  LoadRelationships(&orders.file);
  ASSERT_EQ(orders.file.relationshipCount, 2);
  // Iterates from the start at each call, so it shows the table's usable entries, in order, at
  // that moment.
  auto ids = [&] {
    std::vector<std::string> out;
    int16_t index = -1;
    Str255 id;
    while (NextRelationship(&orders.file, &index, nullptr, id)) out.push_back(Bytes(id));
    return out;
  };
  RelationshipRecord record;
  MakeRelationshipRecord(&record, U(Key({2, 1, 7})), U(Key({0})), U(Key({2, 1, 8})), nullptr,
                         kRelationshipCreatesRelated, true);
  // Stored again: the same entry, the new record, unresolved.
  FileRecord* related = nullptr;
  // Resolved first on purpose: only then does the failed lookup after the store prove that storing
  // dropped the resolution.
  ASSERT_TRUE(GetRelatedFile(&orders.file, U(Key({2, 1, 4})), true, &related));
  ASSERT_TRUE(PutRelationshipEntry(&orders.file, U(Key({2, 1, 4})), record));
  EXPECT_EQ(orders.file.relationshipCount, 2);
  EXPECT_FALSE(GetRelatedFile(&orders.file, U(Key({2, 1, 4})), false, &related));
  Str255 here, there;
  ASSERT_TRUE(GetRelationshipMatchFields(&orders.file, U(Key({2, 1, 4})), here, there));
  EXPECT_EQ(Bytes(here), Key({2, 1, 7}));
  EXPECT_EQ(Bytes(there), Key({2, 1, 8}));
  // Deleted: free and skipped; the next new one takes that slot; then one is appended.
  FreeRelationshipEntry(&orders.file, U(Key({2, 1, 1})));
  // The entry is skipped but not removed, so Payments keeps its place in the table.
  EXPECT_EQ(ids(), std::vector<std::string>{Key({2, 1, 4})});
  EXPECT_EQ(ResolveRelationship(&orders.file, U(Key({2, 1, 1})), nullptr, nullptr, nullptr, nullptr, 0), 103);
  ASSERT_TRUE(PutRelationshipEntry(&orders.file, U(Key({2, 1, 9})), record));
  EXPECT_EQ(orders.file.relationshipCount, 2);
  // The new id stands first because it took the slot freed by {2, 1, 1}; the count therefore
  // stayed at 2.
  EXPECT_EQ(ids(), (std::vector<std::string>{Key({2, 1, 9}), Key({2, 1, 4})}));
  ASSERT_TRUE(PutRelationshipEntry(&orders.file, U(Key({2, 1, 10})), record));
  // No free slot was left, so this one went to the end and the table grew.
  EXPECT_EQ(orders.file.relationshipCount, 3);
  EXPECT_EQ(ids(), (std::vector<std::string>{Key({2, 1, 9}), Key({2, 1, 4}), Key({2, 1, 10})}));
  int16_t options = 0;
  ASSERT_TRUE(GetRelationshipOptions(&orders.file, U(Key({2, 1, 10})), &options));
  EXPECT_EQ(options, kRelationshipCreatesRelated);
  // An id that is no key changes nothing.
  EXPECT_FALSE(PutRelationshipEntry(&orders.file, U(Key({0})), record));
  // Refused as too long, as the empty key was for having no bytes; neither takes a slot, so the
  // count stays 3.
  EXPECT_FALSE(PutRelationshipEntry(&orders.file, U(Key({6, 1, 1, 1, 1, 1, 1})), record));
  EXPECT_EQ(orders.file.relationshipCount, 3);
}

TEST(RelationshipDialogRules, TheProposedNameDropsTheDatabaseExtensionAndIsCut) {
  // The extension is compared without regard to case and only at the very end. Names are cut to 60
  // characters: 58 letters and ".ZT" make 61, so the T is lost.
  const struct {
    std::string title, extension, name;
  } cases[] = {
      {"Lines.KPL", ".KPL", "Lines"},
      {"lines.kpl", ".KPL", "lines"},
      {"Lines.KPLX", ".KPL", "Lines.KPLX"},
      {"Lines.DB", ".KPL", "Lines.DB"},
      {"Lines", ".KPL", "Lines"},
      {".KPL", ".KPL", ".KPL"},  // nothing would be left
      {"Lines.KPL", "", "Lines.KPL"},
      {std::string(70, 'L') + ".KPL", ".KPL", std::string(60, 'L')},
      {std::string(58, 'L') + ".ZT", ".KPL", std::string(58, 'L') + ".Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    Str255 title, extension, name;
    CStrToPStrMax(c.title.c_str(), 255, title);
    CStrToPStrMax(c.extension.c_str(), 255, extension);
    ProposedRelationshipName(title, extension, name);
    EXPECT_EQ(Str(name), c.name);
  }
}

TEST(RelationshipDialogRules, DefiningNeedsAccessToTheEntireFileAndAWritableFile) {
  // The entire-file privilege decides alone: by itself it is enough, and full access without it is
  // not. A read-only file refuses even full access.
  const struct {
    PrivilegeWord word;
    uint8_t readOnly;
    bool may;
  } cases[] = {
      {kFullAccess, 0, true},
      {kFullAccess, 1, false},
      {kPrivilegeEntireFile, 0, true},
      {uint16_t(kFullAccess & ~kPrivilegeEntireFile), 0, false},
      {kPrivilegeBrowse, 0, false},
  };
  for (const auto& c : cases) {
    FileRecord file{};
    SetCurrentPrivilegeWord(&file, c.word);
    file.readOnly = c.readOnly;
    EXPECT_EQ(bool(MayDefineRelationships(&file)), c.may) << c.word << " " << int(c.readOnly);
  }
  // Without a file the answer is no, so callers may ask before one is open.
  EXPECT_FALSE(MayDefineRelationships(nullptr));
}

// The pop-up's items: the relationships in item-list order, below the current-file item
// and its separator when it has one.
TEST_F(Relationships, PopupItemsFollowTheItemList) {
  OpenTestFile orders("rel_popup.db");
  Relate(orders, "Line Items", Key({2, 1, 1}), nullptr, Key({2, 1, 2}), Key({2, 1, 3}), 0);
  Relate(orders, "Payments", Key({2, 1, 4}), nullptr, Key({2, 1, 5}), Key({2, 1, 6}), 0);
  // Items count from 1, and 0 means not in the menu. With the current file as item 1 and the
  // separator as item 2, relationships start at 3, so {2, 1, 4}, the second one, is item 4 there
  // and item 2 without them.
  const struct {
    std::string id;
    bool withCurrent;
    int16_t item;
  } cases[] = {
      {Key({0}), true, 1},           {Key({0}), false, 0},
      {Key({2, 1, 1}), false, 1},    {Key({2, 1, 4}), false, 2},
      {Key({2, 1, 1}), true, 3},     {Key({2, 1, 4}), true, 4},
      {Key({2, 1, 7}), true, 0},     {Key({6, 1, 1, 1, 1, 1, 1}), false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.id.size()) + " " + std::to_string(c.withCurrent));
    EXPECT_EQ(RelationshipPopupItem(&orders.file, U(c.id), c.withCurrent), c.item);
    // Item 0 has no id to map back to; the remaining cases must return to the id they came from,
    // under the same withCurrent.
    if (c.item == 0) continue;
    Str255 id;
    EXPECT_TRUE(RelationshipIdAtPopupItem(&orders.file, c.item, c.withCurrent, id));
    EXPECT_EQ(Bytes(id), c.id);
  }
  Str255 id;
  EXPECT_FALSE(RelationshipIdAtPopupItem(&orders.file, 2, true, id)) << "the separator";
  EXPECT_FALSE(RelationshipIdAtPopupItem(&orders.file, 3, false, id)) << "past the last";
  EXPECT_FALSE(RelationshipIdAtPopupItem(&orders.file, 0, false, id));
  // A refused item leaves an empty id. Since an empty id also stands for the current file, the
  // return value is what tells the two apart.
  EXPECT_EQ(id[0], 0);
}

}  // namespace
