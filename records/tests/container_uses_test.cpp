// The uses of stored containers that records hold: a duplicated record adds one to every
// item its container fields name (repetitions too), deleting records takes them away, and a
// deletion of every record leaves only the uses of the global values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "catalog_indexes.h"
#include "container_values.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "record_deletion.h"
#include "pstring.h"
#include "record_changes.h"
#include "record_file_fixture.h"
#include "tb_memory.h"

namespace {

using recordtest::FieldKey;
using recordtest::Records;
using recordtest::U;

constexpr int kPictureField = 5, kRepeatingPictures = 10, kGlobalPicture = 11, kPlainText = 1;

Handle Bytes(const std::string& s) {
  Handle h = nullptr;
  PtrToHand(s.data(), &h, Size(s.size()));
  return h;
}

class ContainerUses : public Records {
 protected:
  void SetUp() override {
    Records::SetUp();
    if (HasFatalFailure()) return;
    Define(kRepeatingPictures, kFieldKindStored, recordtest::kContainer, 3);
    Define(kGlobalPicture, kFieldKindGlobal, recordtest::kContainer);
    for (int n : {kPlainText, kPictureField, kRepeatingPictures, kGlobalPicture})
      UpdateFieldIndexes(true, U(FieldKey(n)), &file);
    UpdateStructureFlags(&file);
    ASSERT_TRUE(file.hasStoredContainerFields);
  }
  // A stored picture with one use, the one its first field takes.
  std::string StorePicture(const std::string& bytes) {
    ContainerValue v;
    ClearContainerValue(&v);
    EXPECT_TRUE(AddContainerPart(&v, "PICT", Bytes(bytes), false));
    FinishContainerHeader(&v);
    unsigned char key[8] = {};
    EXPECT_TRUE(StoreMultiPart(&file, kContainerFieldClass, key, &v, true, false, true));
    DisposeContainerParts(&v);
    return std::string(reinterpret_cast<char*>(key), size_t(key[0]) + 1);
  }
  // holder nil: the value is the item's first use; the file: one more use.
  int16_t Put(RecordCursor* c, int field, int16_t repetition, const std::string& item,
              FileRecord* holder) {
    std::string bytes = item.substr(1);
    Handle h = Bytes(bytes);
    FieldValue v;
    InitFieldValue(nullptr, h, int32_t(bytes.size()), &v);
    v.holder = holder;
    FieldRef ref = Ref(field, repetition);
    int16_t result = SetFieldValue(c, &ref, &v, false, nullptr);
    DisposeFieldValue(&v);
    DisposeHandle(h);
    return result;
  }
  // The use count in the database store (a guest's local copy may be behind).
  uint32_t Uses(const std::string& item) {
    FileRecord local = file;
    local.settingsStore = local.mainFile;
    ContainerValue h;
    if (!ReadMultiPartHeader(&local, kContainerFieldClass, U(item), &h, false, false)) return 0;
    return h.useCount;
  }
  // A committed record holding the picture in its container field and the other picture in
  // repetition 2 of the repeating one, both as their items' first uses.
  RecordCursor* RecordWith(const std::string& picture, const std::string& second) {
    RecordCursor* c = NewRecordCursor();
    EXPECT_EQ(Set(c, Ref(kPlainText), "the original"), 0);
    EXPECT_EQ(Put(c, kPictureField, 1, picture, nullptr), 0);
    EXPECT_EQ(Put(c, kRepeatingPictures, 2, second, nullptr), 0);
    EndRecordEdit(c);
    return c;
  }
  // The cursor moves to a new duplicate of its record, committed.
  void Duplicate(RecordCursor* c) { ASSERT_EQ(NewRecordOrRequest(c, true, true), 0); }
};

TEST_F(ContainerUses, ADuplicateAddsAUseAndEachDeletionTakesOneUntilTheItemGoes) {
  std::string picture = StorePicture("a picture"), second = StorePicture("a second picture");
  RecordCursor* original = RecordWith(picture, second);
  std::string originalId(reinterpret_cast<char*>(original->recordId), original->recordId[0] + 1);
  RecordCursor* copy = nullptr;
  ASSERT_TRUE(OpenFileCursor(&file, original->recordId, AllRecordsKey, false, &copy));
  Duplicate(copy);
  EXPECT_EQ(Get(copy, Ref(kPictureField)), picture.substr(1));
  EXPECT_EQ(Get(copy, Ref(kRepeatingPictures, 2)), second.substr(1));
  EXPECT_EQ(Get(copy, Ref(kPlainText)), "the original");
  EXPECT_EQ(Uses(picture), 2u);
  EXPECT_EQ(Uses(second), 2u);  // a repetition's value counts as well

  ASSERT_EQ(DeleteRecordOrRequest(copy), 0);
  EXPECT_EQ(Uses(picture), 1u);
  EXPECT_EQ(Uses(second), 1u);

  ASSERT_EQ(DeleteRecordOrRequest(original), 0);
  EXPECT_EQ(Uses(picture), 0u);  // the item is gone, not merely unused
  EXPECT_EQ(Uses(second), 0u);
  CloseRecordCursor(&copy);
  CloseRecordCursor(&original);
}

TEST_F(ContainerUses, DeletingEveryRecordLeavesTheUsesOfTheGlobalValues) {
  std::string picture = StorePicture("a picture"), second = StorePicture("a second picture");
  RecordCursor* original = RecordWith(picture, second);
  ASSERT_EQ(Put(original, kGlobalPicture, 1, second, &file), 0);  // the global's use
  EXPECT_EQ(Uses(second), 2u);
  Duplicate(original);
  Duplicate(original);
  EXPECT_EQ(Uses(picture), 3u);
  EXPECT_EQ(Uses(second), 4u);
  int32_t inUse = -1;
  ASSERT_EQ(DeleteRecordsOfList(&file, AllRecordsKey, &inUse), 0);
  EXPECT_EQ(Uses(picture), 0u);
  EXPECT_EQ(Uses(second), 1u);
  EXPECT_EQ(Get(original, Ref(kGlobalPicture)), second.substr(1));
  CloseRecordCursor(&original);
}

TEST_F(ContainerUses, ReplacingADuplicatesPictureTakesOnlyTheDuplicatesUse) {
  std::string picture = StorePicture("a picture"), second = StorePicture("a second picture");
  std::string third = StorePicture("a third picture");
  RecordCursor* c = RecordWith(picture, second);
  ASSERT_EQ(NewRecordOrRequest(c, true, false), 0);  // the duplicate's edit is still open
  EXPECT_EQ(Uses(picture), 2u);
  ASSERT_EQ(Put(c, kPictureField, 1, third, nullptr), 0);
  EndRecordEdit(c);
  EXPECT_EQ(Uses(picture), 1u);
  EXPECT_EQ(Uses(third), 1u);
  CloseRecordCursor(&c);
}

// A guest's global values live in its own store and hold uses of the host's containers
// while its window is up.
TEST_F(ContainerUses, AGuestsGlobalValuesHoldUsesWhileItsWindowIsUp) {
  std::string picture = StorePicture("the guest's logo");  // its one use: some record's
  {
    TemporaryNumber globals;
    unsigned char path[8];
    PStrConcat2(path, FieldDefinitionsClassKey, OrderTreeKey);
    MakePathLevel(tempStore, path, globals.n);
    ASSERT_TRUE(DbPut(globals.n, U(FieldKey(kGlobalPicture)), U(picture)));
  }
  // The guest reads its definitions and keeps its global values in a store of its own.
  file.settingsStore = file.settingsWriteStore = tempStore;
  ASSERT_TRUE(FileIsGuest(&file));
  CopyGlobalValues(&file, true);
  EXPECT_EQ(Uses(picture), 2u);
  CopyGlobalValues(&file, false);
  EXPECT_EQ(Uses(picture), 1u);
  file.settingsStore = file.settingsWriteStore = mainStore;
  CopyGlobalValues(&file, true);  // a local file: its global values are counted already
  EXPECT_EQ(Uses(picture), 1u);
}

TEST_F(ContainerUses, TheFilesContainerFieldsComeOneByOneInKeyOrder) {
  // Each field's level in the catalog, with its name.
  TemporaryNumber items, field;
  MakePathLevel(file.settingsStore, FieldDefinitionItemsKey, items.n);
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, kRepeatingPictures, kGlobalPicture}) {
    DbPutPtr(items.n, U(FieldKey(n)), field.n);
    std::string name = std::string(1, char(6)) + "Field" + char('A' + n);
    DbPut(field.n, ItemOneKey, U(name));
  }
  RecordCursor* c = NewRecordCursor();
  unsigned char key[16] = {0};
  Str255 name;
  std::vector<std::string> seen;
  Boolean restart = true;
  while (NextContainerField(c, key, name, restart)) {
    seen.emplace_back(reinterpret_cast<char*>(key), size_t(key[0]) + 1);
    restart = false;
    ASSERT_LT(seen.size(), 10u);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{FieldKey(kPictureField), FieldKey(kRepeatingPictures),
                                            FieldKey(kGlobalPicture)}));
  EXPECT_EQ(Str(name), "FieldL");  // the last one's name
  // Starting again gives the first once more.
  ASSERT_TRUE(NextContainerField(c, key, name, true));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(key), size_t(key[0]) + 1), FieldKey(kPictureField));
  CloseRecordCursor(&c);
}

}  // namespace
