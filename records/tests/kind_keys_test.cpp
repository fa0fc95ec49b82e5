#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kind_keys.h"
#include "test_strings.h"

// The kinds in the order the table lists them, one key per use.
const int kExpectedKinds[] = {
    0,  1,  2,  1,  2,  1,   2,   3,   3,   4,   5,   6,   8,   10, 11, 13,  14,  15,  77,  3,  2,
    1,  2,  3,  4,  5,  6,   7,   8,   3,   1,   2,   5,   6,   7,  8,  9,   10,  11,  12,  13, 24,
    25, 26, 4,  1,  3,  4,   6,   10,  15,  16,  21,  5,   6,   7,  8,  255, 9,   10,  11,  1,  2,
    12, 1,  2,  13, 14, 200, 201, 250, 251, 252, 253, 254, 15,  17, 18, 22,  23,  5,   1,   14, 24,
    25, 26, 27, 29, 62, 63,  64,  31,  32,  41,  30,  32,  251, 33, 61, 0,   252, 253, 254, 255};

const char* const kExpectedNames[] = {"SerialCounterKey",
                                      "ItemOneKey",
                                      "SettingsClassKey",
                                      "SettingsNewFileItemKey",
                                      "PageSetupPrefixKey",
                                      "PrintRecordKey",
                                      "PrinterDeviceKey",
                                      "PageSetupHeaderKey",
                                      "RecordLayerLockKey",
                                      "StoredRecordCountKey",
                                      "VersionTextKey",
                                      "WindowSettingsKey",
                                      "OpenedVersionTextKey",
                                      "SettingsUnused10Key",
                                      "SpellingDictionariesKey",
                                      "FileFormatBlockKey",
                                      "ImportSettingsKey",
                                      "ExportSettingsKey",
                                      "ConvertedFileMarkerKey",
                                      "FieldDefinitionsClassKey",
                                      "FieldDefinitionsLevelKey",
                                      "FieldPartKeys[0]",
                                      "FieldPartKeys[1]",
                                      "FieldPartKeys[2]",
                                      "FieldPartKeys[3]",
                                      "FieldPartKeys[4]",
                                      "FieldPartKeys[5]",
                                      "FieldPartKeys[6]",
                                      "FieldPartKeys[7]",
                                      "ItemListKey",
                                      "ItemListFirstKey",
                                      "ItemListSecondKey",
                                      "SummaryOptionsKey",
                                      "CalculationFormulaKey",
                                      "EntryOptionsKey",
                                      "LookupDefinitionKey",
                                      "OldFormatOptionKey",
                                      "ValidationParametersKey",
                                      "LookupNoMatchKey",
                                      "NextSerialValueKey",
                                      "AutoEnterDataKey",
                                      "ValidationMessageKey",
                                      "ValidationCalculationKey",
                                      "ValidationCalculationTextKey",
                                      "LayoutsClassKey",
                                      "LayoutNameListKey",
                                      "LayoutTextsKey",
                                      "LayoutObjectListKey",
                                      "LayoutsUnused6Key",
                                      "LayoutPartsKey",
                                      "LayoutFieldIndexKey",
                                      "IntlFormatRecordKey",
                                      "LayoutTabOrderKey",
                                      "ClassItemsKey",
                                      "FindRequestsKey",
                                      "FoundSetKey",
                                      "OrderTreeKey",
                                      "OrderTreePageEndKey",
                                      "SummaryCacheKey",
                                      "SortOrderKey",
                                      "ImportFieldOrderKey",
                                      "ImportOrderOldKey",
                                      "ImportOrderUnusedKey",
                                      "ExportFieldOrderKey",
                                      "ExportOrderFirstKey",
                                      "ExportOrderSecondKey",
                                      "AllRecordsKey",
                                      "DependencyTableKey",
                                      "NotificationQueueKey",
                                      "SessionCreatedRecordsKey",
                                      "ChangedFieldsKey",
                                      "MultiPartReferencesKey",
                                      "UsageStatisticsKey",
                                      "LookupBookkeepingKey",
                                      "DependencyBookkeepingKey",
                                      "RelatedListsKey",
                                      "ScriptsClassKey",
                                      "MatchListKey",
                                      "RecordValidationFieldsKey",
                                      "PasswordsClassKey",
                                      "PasswordItemsKey",
                                      "PrivilegeRecordsKey",
                                      "GroupsClassKey",
                                      "DocumentPrefsKey",
                                      "FontTableKey",
                                      "CopiedKind26Key",
                                      "PreviewPageIndexKey",
                                      "SubSummariesKey",
                                      "ClipboardContainerKey",
                                      "UndoContainerKey",
                                      "LayoutObjectFlavourKey",
                                      "NameIndexKey",
                                      "MultiPartValuesKey",
                                      "ObjectSpecifier41Key",
                                      "ObjectSpecifier30Key",
                                      "Unused32Key",
                                      "MultiPartClassKey",
                                      "MultiPartValues33Key",
                                      "FileLockKey",
                                      "RewindKey",
                                      "AfterLast252Key",
                                      "StructureChangeLockKey",
                                      "AfterLast254Key",
                                      "EndKey"};

TEST(KindKeys, BuildsEveryKeyInOrder) {
  InitKindKeys();
  int count = 0;
  const KindKeyDefinition* table = KindKeyTable(&count);
  ASSERT_EQ(count, int(sizeof kExpectedKinds / sizeof kExpectedKinds[0]));
  ASSERT_EQ(count, 104);
  for (int i = 0; i < count; ++i) {
    EXPECT_STREQ(table[i].name, kExpectedNames[i]) << i;
    EXPECT_EQ(table[i].kind, kExpectedKinds[i]) << table[i].name;
    EXPECT_EQ(Str(table[i].key), Bytes({1, kExpectedKinds[i]})) << table[i].name;
  }
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Str(FieldPartKeys[i]), Bytes({1, i + 1}));
  // Every use has a key of its own.
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j) EXPECT_NE(table[i].key, table[j].key);
}

TEST(KindKeys, NamedKeys) {
  InitKindKeys();
  struct Case {
    const unsigned char* key;
    std::string content;
  } cases[] = {
      {SerialCounterKey, Bytes({1, 0})},
      {SettingsClassKey, Bytes({1, 2})},
      {ClassItemsKey, Bytes({1, 5})},
      {AllRecordsKey, Bytes({1, 13})},
      {FileLockKey, Bytes({1, 61})},
      {StructureChangeLockKey, Bytes({1, 253})},
      {EndKey, Bytes({1, 255})},
      {DependencyRootKey, Bytes({2, 0xFF, 0x00})},
      {ParagraphStyleStoreKey, Bytes({2, 0xFF, 0x01})},
      {FieldDefinitionItemsKey, Bytes({1, 3, 1, 5})},
      {LayoutItemsKey, Bytes({1, 4, 1, 5})},
      {FindRequestItemsKey, Bytes({1, 6, 1, 5})},
  };
  for (const Case& c : cases) EXPECT_EQ(Str(c.key), c.content);
}

TEST(KindKeys, SeedsTheRandomGenerator) {
  RtSeedRandom(1);
  EXPECT_EQ(RtRandom(2147483647), 16807);  // the minimal standard generator
  EXPECT_EQ(RtRandom(2147483647), 282475249);
  RtSeedRandom(0);
  EXPECT_NE(RtRandom(2147483647), 0);  // a zero seed would stay zero for ever
  for (int i = 0; i < 100; ++i) {
    int32_t r = RtRandom(256);
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 256);
  }
}
