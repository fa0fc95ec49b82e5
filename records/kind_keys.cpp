#include "kind_keys.h"

#include <cstdlib>

#include "pstring.h"
#include "tb_text.h"
#include "tb_time.h"

KindKey SerialCounterKey;
KindKey ItemOneKey;
KindKey SettingsClassKey;
KindKey SettingsNewFileItemKey;
KindKey PageSetupPrefixKey;
KindKey PrintRecordKey;
KindKey PrinterDeviceKey;
KindKey PageSetupHeaderKey;
KindKey RecordLayerLockKey;
KindKey StoredRecordCountKey;
KindKey VersionTextKey;
KindKey WindowSettingsKey;
KindKey OpenedVersionTextKey;
KindKey SettingsUnused10Key;
KindKey SpellingDictionariesKey;
KindKey FileFormatBlockKey;
KindKey ImportSettingsKey;
KindKey ExportSettingsKey;
KindKey ConvertedFileMarkerKey;
KindKey FieldDefinitionsClassKey;
KindKey FieldDefinitionsLevelKey;
KindKey ItemListKey;
KindKey ItemListFirstKey;
KindKey ItemListSecondKey;
KindKey SummaryOptionsKey;
KindKey CalculationFormulaKey;
KindKey EntryOptionsKey;
KindKey LookupDefinitionKey;
KindKey OldFormatOptionKey;
KindKey ValidationParametersKey;
KindKey LookupNoMatchKey;
KindKey NextSerialValueKey;
KindKey AutoEnterDataKey;
KindKey ValidationMessageKey;
KindKey ValidationCalculationKey;
KindKey ValidationCalculationTextKey;
KindKey LayoutsClassKey;
KindKey LayoutNameListKey;
KindKey LayoutTextsKey;
KindKey LayoutObjectListKey;
KindKey LayoutsUnused6Key;
KindKey LayoutPartsKey;
KindKey LayoutFieldIndexKey;
KindKey IntlFormatRecordKey;
KindKey LayoutTabOrderKey;
KindKey ClassItemsKey;
KindKey FindRequestsKey;
KindKey FoundSetKey;
KindKey OrderTreeKey;
KindKey OrderTreePageEndKey;
KindKey SummaryCacheKey;
KindKey SortOrderKey;
KindKey ImportFieldOrderKey;
KindKey ImportOrderOldKey;
KindKey ImportOrderUnusedKey;
KindKey ExportFieldOrderKey;
KindKey ExportOrderFirstKey;
KindKey ExportOrderSecondKey;
KindKey AllRecordsKey;
KindKey DependencyTableKey;
KindKey NotificationQueueKey;
KindKey SessionCreatedRecordsKey;
KindKey ChangedFieldsKey;
KindKey MultiPartReferencesKey;
KindKey UsageStatisticsKey;
KindKey LookupBookkeepingKey;
KindKey DependencyBookkeepingKey;
KindKey RelatedListsKey;
KindKey ScriptsClassKey;
KindKey MatchListKey;
KindKey RecordValidationFieldsKey;
KindKey PasswordsClassKey;
KindKey PasswordItemsKey;
KindKey PrivilegeRecordsKey;
KindKey GroupsClassKey;
KindKey DocumentPrefsKey;
KindKey FontTableKey;
KindKey CopiedKind26Key;
KindKey PreviewPageIndexKey;
KindKey SubSummariesKey;
KindKey ClipboardContainerKey;
KindKey UndoContainerKey;
KindKey LayoutObjectFlavourKey;
KindKey NameIndexKey;
KindKey MultiPartValuesKey;
KindKey ObjectSpecifier41Key;
KindKey ObjectSpecifier30Key;
KindKey Unused32Key;
KindKey MultiPartClassKey;
KindKey MultiPartValues33Key;
KindKey FileLockKey;
KindKey RewindKey;
KindKey AfterLast252Key;
KindKey StructureChangeLockKey;
KindKey AfterLast254Key;
KindKey EndKey;
KindKey FieldPartKeys[8];
WordKey DependencyRootKey;
WordKey ParagraphStyleStoreKey;
unsigned char FieldDefinitionItemsKey[6];
unsigned char LayoutItemsKey[6];
unsigned char FindRequestItemsKey[6];

namespace {

const KindKeyDefinition kTable[] = {
    {"SerialCounterKey", SerialCounterKey, 0},
    {"ItemOneKey", ItemOneKey, 1},
    {"SettingsClassKey", SettingsClassKey, 2},
    {"SettingsNewFileItemKey", SettingsNewFileItemKey, 1},
    {"PageSetupPrefixKey", PageSetupPrefixKey, 2},
    {"PrintRecordKey", PrintRecordKey, 1},
    {"PrinterDeviceKey", PrinterDeviceKey, 2},
    {"PageSetupHeaderKey", PageSetupHeaderKey, 3},
    {"RecordLayerLockKey", RecordLayerLockKey, 3},
    {"StoredRecordCountKey", StoredRecordCountKey, 4},
    {"VersionTextKey", VersionTextKey, 5},
    {"WindowSettingsKey", WindowSettingsKey, 6},
    {"OpenedVersionTextKey", OpenedVersionTextKey, 8},
    {"SettingsUnused10Key", SettingsUnused10Key, 10},
    {"SpellingDictionariesKey", SpellingDictionariesKey, 11},
    {"FileFormatBlockKey", FileFormatBlockKey, 13},
    {"ImportSettingsKey", ImportSettingsKey, 14},
    {"ExportSettingsKey", ExportSettingsKey, 15},
    {"ConvertedFileMarkerKey", ConvertedFileMarkerKey, 77},
    {"FieldDefinitionsClassKey", FieldDefinitionsClassKey, 3},
    {"FieldDefinitionsLevelKey", FieldDefinitionsLevelKey, 2},
    {"FieldPartKeys[0]", FieldPartKeys[0], 1},
    {"FieldPartKeys[1]", FieldPartKeys[1], 2},
    {"FieldPartKeys[2]", FieldPartKeys[2], 3},
    {"FieldPartKeys[3]", FieldPartKeys[3], 4},
    {"FieldPartKeys[4]", FieldPartKeys[4], 5},
    {"FieldPartKeys[5]", FieldPartKeys[5], 6},
    {"FieldPartKeys[6]", FieldPartKeys[6], 7},
    {"FieldPartKeys[7]", FieldPartKeys[7], 8},
    {"ItemListKey", ItemListKey, 3},
    {"ItemListFirstKey", ItemListFirstKey, 1},
    {"ItemListSecondKey", ItemListSecondKey, 2},
    {"SummaryOptionsKey", SummaryOptionsKey, 5},
    {"CalculationFormulaKey", CalculationFormulaKey, 6},
    {"EntryOptionsKey", EntryOptionsKey, 7},
    {"LookupDefinitionKey", LookupDefinitionKey, 8},
    {"OldFormatOptionKey", OldFormatOptionKey, 9},
    {"ValidationParametersKey", ValidationParametersKey, 10},
    {"LookupNoMatchKey", LookupNoMatchKey, 11},
    {"NextSerialValueKey", NextSerialValueKey, 12},
    {"AutoEnterDataKey", AutoEnterDataKey, 13},
    {"ValidationMessageKey", ValidationMessageKey, 24},
    {"ValidationCalculationKey", ValidationCalculationKey, 25},
    {"ValidationCalculationTextKey", ValidationCalculationTextKey, 26},
    {"LayoutsClassKey", LayoutsClassKey, 4},
    {"LayoutNameListKey", LayoutNameListKey, 1},
    {"LayoutTextsKey", LayoutTextsKey, 3},
    {"LayoutObjectListKey", LayoutObjectListKey, 4},
    {"LayoutsUnused6Key", LayoutsUnused6Key, 6},
    {"LayoutPartsKey", LayoutPartsKey, 10},
    {"LayoutFieldIndexKey", LayoutFieldIndexKey, 15},
    {"IntlFormatRecordKey", IntlFormatRecordKey, 16},
    {"LayoutTabOrderKey", LayoutTabOrderKey, 21},
    {"ClassItemsKey", ClassItemsKey, 5},
    {"FindRequestsKey", FindRequestsKey, 6},
    {"FoundSetKey", FoundSetKey, 7},
    {"OrderTreeKey", OrderTreeKey, 8},
    {"OrderTreePageEndKey", OrderTreePageEndKey, 255},
    {"SummaryCacheKey", SummaryCacheKey, 9},
    {"SortOrderKey", SortOrderKey, 10},
    {"ImportFieldOrderKey", ImportFieldOrderKey, 11},
    {"ImportOrderOldKey", ImportOrderOldKey, 1},
    {"ImportOrderUnusedKey", ImportOrderUnusedKey, 2},
    {"ExportFieldOrderKey", ExportFieldOrderKey, 12},
    {"ExportOrderFirstKey", ExportOrderFirstKey, 1},
    {"ExportOrderSecondKey", ExportOrderSecondKey, 2},
    {"AllRecordsKey", AllRecordsKey, 13},
    {"DependencyTableKey", DependencyTableKey, 14},
    {"NotificationQueueKey", NotificationQueueKey, 200},
    {"SessionCreatedRecordsKey", SessionCreatedRecordsKey, 201},
    {"ChangedFieldsKey", ChangedFieldsKey, 250},
    {"MultiPartReferencesKey", MultiPartReferencesKey, 251},
    {"UsageStatisticsKey", UsageStatisticsKey, 252},
    {"LookupBookkeepingKey", LookupBookkeepingKey, 253},
    {"DependencyBookkeepingKey", DependencyBookkeepingKey, 254},
    {"RelatedListsKey", RelatedListsKey, 15},
    {"ScriptsClassKey", ScriptsClassKey, 17},
    {"MatchListKey", MatchListKey, 18},
    {"RecordValidationFieldsKey", RecordValidationFieldsKey, 22},
    {"PasswordsClassKey", PasswordsClassKey, 23},
    {"PasswordItemsKey", PasswordItemsKey, 5},
    {"PrivilegeRecordsKey", PrivilegeRecordsKey, 1},
    {"GroupsClassKey", GroupsClassKey, 14},
    {"DocumentPrefsKey", DocumentPrefsKey, 24},
    {"FontTableKey", FontTableKey, 25},
    {"CopiedKind26Key", CopiedKind26Key, 26},
    {"PreviewPageIndexKey", PreviewPageIndexKey, 27},
    {"SubSummariesKey", SubSummariesKey, 29},
    {"ClipboardContainerKey", ClipboardContainerKey, 62},
    {"UndoContainerKey", UndoContainerKey, 63},
    {"LayoutObjectFlavourKey", LayoutObjectFlavourKey, 64},
    {"NameIndexKey", NameIndexKey, 31},
    {"MultiPartValuesKey", MultiPartValuesKey, 32},
    {"ObjectSpecifier41Key", ObjectSpecifier41Key, 41},
    {"ObjectSpecifier30Key", ObjectSpecifier30Key, 30},
    {"Unused32Key", Unused32Key, 32},
    {"MultiPartClassKey", MultiPartClassKey, 251},
    {"MultiPartValues33Key", MultiPartValues33Key, 33},
    {"FileLockKey", FileLockKey, 61},
    {"RewindKey", RewindKey, 0},
    {"AfterLast252Key", AfterLast252Key, 252},
    {"StructureChangeLockKey", StructureChangeLockKey, 253},
    {"AfterLast254Key", AfterLast254Key, 254},
    {"EndKey", EndKey, 255},
};

uint32_t gRandomSeed = 1;

void HexKey(unsigned char* key, const char* hexText) {
  Str255 text;
  CStrToPStrMax(hexText, 255, text);
  StuffHex(key, text);
}

void TwoComponentKey(unsigned char* key, const unsigned char* classKey) {
  PStrConcat2(key, classKey, ClassItemsKey);
}

}  // namespace

const KindKeyDefinition* KindKeyTable(int* count) {
  *count = int(sizeof kTable / sizeof kTable[0]);
  return kTable;
}

void InitKindKeys() {
  for (const KindKeyDefinition& entry : kTable) MakeKindKey(entry.key, entry.kind);
  HexKey(DependencyRootKey, "0302FF00");
  HexKey(ParagraphStyleStoreKey, "0302FF01");
  // Two-component keys of a class key followed by the kind-5 key, in 6-byte fields.
  Str255 joined;
  TwoComponentKey(joined, FieldDefinitionsClassKey);
  PStrCopyMax(joined, FieldDefinitionItemsKey, 6);
  TwoComponentKey(joined, LayoutsClassKey);
  PStrCopyMax(joined, LayoutItemsKey, 6);
  TwoComponentKey(joined, FindRequestsKey);
  PStrCopyMax(joined, FindRequestItemsKey, 6);

  DateTimeRec now;
  GetTime(&now);
  int32_t ticks = int32_t(TickCount());
  uint32_t seconds = uint32_t((now.hour * 60 + now.minute) * 60 + now.second);
  RtSeedRandom(seconds + uint32_t(ticks < 0 ? -int64_t(ticks) : int64_t(ticks)));
}

void RtSeedRandom(uint32_t seed) {
  seed %= 2147483647u;
  gRandomSeed = seed == 0 ? 1 : seed;  // 0 would stay 0 for ever
}

int32_t RtRandom(int32_t bound) {
  gRandomSeed = uint32_t(uint64_t(gRandomSeed) * 16807u % 2147483647u);
  if (bound <= 0) return 0;
  return int32_t(gRandomSeed % uint32_t(bound));
}
