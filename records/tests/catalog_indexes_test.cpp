// The catalog's order list, type index, field count, their repair and the presence flags.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalog_indexes.h"
#include "catalog_paths.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "local_store.h"
#include "stored_record_access.h"
#include "structure_catalog.h"

namespace {

// Copies a length-prefixed string with its length byte, so comparisons cover the length too.
std::string B(const unsigned char* key) {
  return std::string(reinterpret_cast<const char*>(key), key[0] + 1u);
}
// Points into the string's own buffer. With a temporary, as in U(FieldKey(n)), the pointer is good
// only until the end of the full expression, so it must not be kept.
const unsigned char* U(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}
// A length of 2, then one element of length 1 holding n: field 7 is 02 01 07. The number is
// therefore at index 2 of the key.
std::string FieldKey(uint8_t n) { return std::string("\x02\x01", 2) + char(n); }

class CatalogIndexes : public ::testing::Test {
 protected:
  // Declared before the store so that it is constructed first and destroyed last.
  EngineSession engine;
  LocalStore store{"catalog_indexes.db"};
  FileRecord file{};
  void SetUp() override {
    ASSERT_TRUE(store.created());
    file.mainFile = file.settingsStore = file.temporaryStore = file.settingsWriteStore =
        store.number();
  }
  FileNumber S() { return store.number(); }
  // Writes the definition alone, under 3/5. The order list, type index and count are left
  // untouched, which is the state the repair tests start from.
  void AddField(uint8_t n, uint8_t kind, uint8_t type) {
    catalog::ScopedNumber fields, level;
    catalog::GetOrMakeKindLevel(S(), 3, 5, fields.n);
    DbGetOrPutPtr(fields.n, U(FieldKey(n)), level.n);
    FieldDefinition definition{};
    definition.kind = kind;
    definition.type = type;
    definition.access = 1;
    definition.repetitions = 1;
    ASSERT_TRUE(StoreFieldDefinition(&file, U(FieldKey(n)), &definition));
  }
  // The order list as (number, field number) pairs.
  std::vector<std::pair<int, int>> Order() {
    std::vector<std::pair<int, int>> out;
    catalog::ScopedNumber order;
    if (!catalog::FindKindLevel(S(), 3, 3, order.n)) return out;
    unsigned char key[256], value[256];
    DbRewind(order.n);
    while (DbNext(order.n, key, value)) out.push_back({WordOfKey(key), value[2]});
    return out;
  }
  // Looks for the field under 3/outer, or in the sub-level inner below it; inner 0 means the
  // marker sits directly in the outer level. A missing level counts as not marked.
  bool Marked(uint8_t outer, uint8_t inner, uint8_t n, FileNumber store) {
    catalog::ScopedNumber level, sub;
    unsigned char key[4];
    if (!catalog::FindKindLevel(store, 3, outer, level.n)) return false;
    if (inner == 0) return DbExists(level.n, U(FieldKey(n)));
    MakeKindKey(key, inner);
    return DbFindPtr(level.n, key, sub.n) && DbExists(sub.n, U(FieldKey(n)));
  }
  int32_t Count() {
    catalog::ScopedNumber level;
    unsigned char key[4];
    MakeKindKey(key, 3);
    if (!DbFindPtr(S(), key, level.n)) return -1;
    MakeKindKey(key, 4);
    // The count is the long at 3/4. Starting from -1 keeps a missing count apart from a stored
    // zero.
    int32_t count = -1;
    DbGetLong(level.n, key, &count);
    return count;
  }
};

}  // namespace

TEST_F(CatalogIndexes, TheOrderListAppendsAfterTheLastEntryAndRemovesTheFirstMatch) {
  for (uint8_t n : {7, 8, 9}) UpdateFieldOrderList(S(), true, U(FieldKey(n)));
  EXPECT_EQ(Order(), (std::vector<std::pair<int, int>>{{1, 7}, {2, 8}, {3, 9}}));
  UpdateFieldOrderList(S(), false, U(FieldKey(8)));
  UpdateFieldOrderList(S(), false, U(FieldKey(5)));  // not listed: nothing happens
  // Position 2 is free again, but the new entry takes the last position plus one, 3 + 1 = 4. The
  // remaining entries are not renumbered.
  UpdateFieldOrderList(S(), true, U(FieldKey(8)));
  EXPECT_EQ(Order(), (std::vector<std::pair<int, int>>{{1, 7}, {3, 9}, {4, 8}}));
}

TEST_F(CatalogIndexes, EachKindAndTypeIsFiledInItsTypeSubLevel) {
  // For kind 1 the slot is the type itself; kinds 2 and 4 share slot 6, kind 3 has 7 and kind 5
  // has 8, whatever the type. Type 5 makes a container, but only with kind 1 does it count as a
  // stored one.
  const struct {
    uint8_t kind, type, slot;
    bool container, stored;
  } cases[] = {{1, 1, 1, false, false}, {1, 3, 3, false, false}, {1, 5, 5, true, true},
               {2, 2, 6, false, false}, {4, 1, 6, false, false}, {3, 2, 7, false, false},
               {5, 4, 8, false, false}, {5, 5, 8, true, false}};
  uint8_t n = 1;
  for (const auto& c : cases) {
    // The record is shared by all the cases. Without this reset, the flags set by the 1/5 case
    // would still be set when 2/2 is checked.
    file.hasContainerFields = file.hasStoredContainerFields = 0;
    AddField(n, c.kind, c.type);
    catalog::ScopedNumber typeIndex;
    catalog::GetOrMakeKindLevel(S(), 3, 2, typeIndex.n);
    UpdateFieldTypeIndex(true, U(FieldKey(n)), typeIndex.n, &file);
    // Goes through all eight slots, so a marker filed in a second slot fails as well.
    for (uint8_t t = 1; t <= 8; t++)
      EXPECT_EQ(Marked(2, t, n, S()), t == c.slot) << int(c.kind) << "/" << int(c.type);
    EXPECT_EQ(Marked(15, 0, n, S()), c.container);
    EXPECT_EQ(file.hasContainerFields, c.container);
    EXPECT_EQ(file.hasStoredContainerFields, c.stored);
    UpdateFieldTypeIndex(false, U(FieldKey(n)), typeIndex.n, &file);
    EXPECT_FALSE(Marked(2, c.slot, n, S()));
    EXPECT_FALSE(Marked(15, 0, n, S()));
    n++;
  }
}

TEST_F(CatalogIndexes, RepairRebuildsMissingIndexesAndKeepsTheUsersOrder) {
  AddField(1, 1, 1);
  AddField(2, 1, 5);
  AddField(3, 3, 2);
  UpdateFieldOrderList(S(), true, U(FieldKey(9)));  // a field that is gone
  UpdateFieldOrderList(S(), true, U(FieldKey(3)));
  ASSERT_TRUE(RepairFieldIndexes(&file));
  // Field 9 has no definition and loses position 1. Field 3 keeps position 2, ahead of the lower
  // field numbers, and the unlisted fields 1 and 2 are appended as 3 and 4.
  EXPECT_EQ(Order(), (std::vector<std::pair<int, int>>{{2, 3}, {3, 1}, {4, 2}}));
  EXPECT_EQ(Count(), 3);
  EXPECT_TRUE(Marked(2, 1, 1, S()));
  EXPECT_TRUE(Marked(2, 5, 2, S()));
  EXPECT_TRUE(Marked(2, 7, 3, S()));
  EXPECT_TRUE(Marked(15, 0, 2, S()));
  // Whole indexes are left alone.
  UpdateFieldOrderList(S(), false, U(FieldKey(1)));
  ASSERT_TRUE(RepairFieldIndexes(&file));
  // Field 1 still has its definition, yet the second repair does not list it again.
  EXPECT_EQ(Order(), (std::vector<std::pair<int, int>>{{2, 3}, {4, 2}}));
  // Moves the stored number only; the three definitions are still there.
  AdjustFieldCount(S(), -1);
  EXPECT_EQ(Count(), 2);
}

TEST_F(CatalogIndexes, ARepairThatCannotWriteIsRefused) {
  AddField(1, 1, 1);
  // Set after AddField, which has to write the definition first.
  file.readOnly = 1;
  EXPECT_FALSE(RepairFieldIndexes(&file));
  EXPECT_EQ(Order().size(), 0u);
}

TEST_F(CatalogIndexes, PresenceFlagsFollowTheLevelsThatHoldKeys) {
  UpdateStructureFlags(&file);
  EXPECT_EQ(file.hasFields + file.hasContainerFields + file.hasStoredContainerFields +
                file.hasCreationDependencies + file.hasModificationDependencies +
                file.hasDependencyBranchFF00,
            0);
  AddField(1, 1, 1);
  ASSERT_TRUE(RepairFieldIndexes(&file));
  UpdateStructureFlags(&file);
  EXPECT_EQ(file.hasFields, 1);
  EXPECT_EQ(file.hasContainerFields, 0);
  EXPECT_EQ(file.hasStoredContainerFields, 0);  // only the sub-level's marker

  AddField(2, 5, 5);  // a global container
  catalog::ScopedNumber typeIndex, table, branch;
  catalog::GetOrMakeKindLevel(S(), 3, 2, typeIndex.n);
  // This field is filed in slot 8 and marked in level 15, not in slot 5. That is why the container
  // flag comes on below while the stored one stays off.
  UpdateFieldTypeIndex(true, U(FieldKey(2)), typeIndex.n, &file);
  UpdateStructureFlags(&file);
  EXPECT_EQ(file.hasContainerFields, 1);
  EXPECT_EQ(file.hasStoredContainerFields, 0);

  // Puts one field key under 14/252, the branch for modification; the other two dependency flags
  // must not react to it.
  const unsigned char tableKey[4] = {2, 1, 14}, modified[4] = {2, 1, 252}, value[2] = {1, 0};
  DbGetOrPutPtr(S(), tableKey, table.n);
  DbGetOrPutPtr(table.n, modified, branch.n);
  ASSERT_TRUE(DbPut(branch.n, U(FieldKey(1)), value));
  UpdateStructureFlags(&file);
  EXPECT_EQ(file.hasModificationDependencies, 1);
  EXPECT_EQ(file.hasCreationDependencies, 0);
  EXPECT_EQ(file.hasDependencyBranchFF00, 0);
}

TEST_F(CatalogIndexes, ChangeCountsStartAtZeroAndMinusOneAndAreStoredBigEndian) {
  AddField(1, 1, 1);
  // Starting at 9 shows that the read sets both results even when no counts are stored yet.
  int16_t structural = 9, count = 9;
  ReadChangeCounts(&file, U(FieldKey(1)), &structural, &count);
  EXPECT_EQ(structural, 0);
  EXPECT_EQ(count, -1);
  const struct {
    bool structural;
    int16_t structuralCount, count;
  } steps[] = {{false, 0, 0}, {true, 1, 1}, {false, 1, 2}, {true, 2, 3}};
  // Every bump raises the count, and a structural one raises both numbers. From 0 and -1 the four
  // steps end at 2 and 3.
  for (const auto& s : steps) {
    ASSERT_TRUE(BumpChangeCounts(&file, U(FieldKey(1)), s.structural));
    ReadChangeCounts(&file, U(FieldKey(1)), &structural, &count);
    EXPECT_EQ(structural, s.structuralCount);
    EXPECT_EQ(count, s.count);
  }
  catalog::ScopedNumber level;
  ASSERT_TRUE(catalog::FindFieldLevel(S(), U(FieldKey(1)), level.n));
  const unsigned char key[4] = {2, 1, 252};
  Str255 value;
  ASSERT_TRUE(DbGet(level.n, key, value));
  // After the length byte 7 and one zero byte come 00 02 for the structural count and 00 03 for
  // the count, high byte first, then two zero bytes.
  EXPECT_EQ(B(value), std::string("\x07\x00\x00\x02\x00\x03\x00\x00", 8));
  EXPECT_FALSE(BumpChangeCounts(&file, U(FieldKey(5)), true));  // no such field
}
