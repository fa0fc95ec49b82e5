// The constant kind keys of the program, built once at start-up by InitKindKeys.
// The same kind byte names different things at different levels of the tree: one key per use.
#pragma once

#include <cstdint>

#include "engine_keys.h"

extern KindKey SerialCounterKey;  // any level: the level's serial counter record
extern KindKey ItemOneKey;  // item 1 of a class or level: index-update lock name, field lists,
                            // multi-part headers, definition copies
extern KindKey SettingsClassKey;  // store root: the settings class
extern KindKey
    SettingsNewFileItemKey;  // settings: item used when a file is created and by layout setup
extern KindKey PageSetupPrefixKey;    // settings: the document page setup prefix
extern KindKey PrintRecordKey;        // below a page setup prefix: the print record
extern KindKey PrinterDeviceKey;      // below a page setup prefix: the printer device settings
extern KindKey PageSetupHeaderKey;    // below a page setup prefix: the 24-byte page setup header
extern KindKey RecordLayerLockKey;    // record layer: lock commands and record creation
extern KindKey StoredRecordCountKey;  // settings: the stored record count
extern KindKey VersionTextKey;        // settings: the version text record
extern KindKey WindowSettingsKey;     // settings: the window settings record
extern KindKey
    OpenedVersionTextKey;  // settings: version text written when a file is opened or converted
extern KindKey SettingsUnused10Key;       // settings: built, not used
extern KindKey SpellingDictionariesKey;   // settings: the spelling dictionaries record
extern KindKey FileFormatBlockKey;        // settings: the file's format block
extern KindKey ImportSettingsKey;         // settings: the import settings record
extern KindKey ExportSettingsKey;         // settings: the export settings record
extern KindKey ConvertedFileMarkerKey;    // settings: marker of a converted previous-version file
extern KindKey FieldDefinitionsClassKey;  // store root: the field definitions class
extern KindKey FieldDefinitionsLevelKey;  // field definitions class: the definitions level
extern KindKey FieldPartKeys[8];         // below a field definition: its stored parts, kinds 1 to 8
extern KindKey ItemListKey;              // below a class: the class's ordered item list
extern KindKey ItemListFirstKey;         // below an item list: its first sub-record
extern KindKey ItemListSecondKey;        // below an item list: its second sub-record
extern KindKey SummaryOptionsKey;        // field option: summary options
extern KindKey CalculationFormulaKey;    // field option: calculation formula
extern KindKey EntryOptionsKey;          // field option: entry options
extern KindKey LookupDefinitionKey;      // field option: lookup definition
extern KindKey OldFormatOptionKey;       // field option: old-format option
extern KindKey ValidationParametersKey;  // field option: validation parameters
extern KindKey LookupNoMatchKey;         // field option: lookup no-match value
extern KindKey NextSerialValueKey;       // field option: next serial number value
extern KindKey AutoEnterDataKey;         // field option: auto-enter data
extern KindKey ValidationMessageKey;     // field option: validation message
extern KindKey ValidationCalculationKey;      // field option: validation calculation
extern KindKey ValidationCalculationTextKey;  // field option: validation calculation text
extern KindKey LayoutsClassKey;               // store root: the layouts class
extern KindKey LayoutNameListKey;             // layouts: layout item 1 (layout name list)
extern KindKey LayoutTextsKey;                // layout: stored texts and styles of text objects
extern KindKey LayoutObjectListKey;           // layout: the object list
extern KindKey LayoutsUnused6Key;             // layouts: built, not used
extern KindKey LayoutPartsKey;                // layout: the part records
extern KindKey LayoutFieldIndexKey;           // layout: the layout's field index
extern KindKey IntlFormatRecordKey;           // settings: the international format record
extern KindKey LayoutTabOrderKey;             // layout: tab order and paragraph scraps
extern KindKey ClassItemsKey;                 // below a class: the class's items
extern KindKey FindRequestsKey;               // store root: find requests
extern KindKey FoundSetKey;                   // store root: the found set
extern KindKey OrderTreeKey;                  // store root: the order tree of a sorted found set
extern KindKey OrderTreePageEndKey;           // order tree: end key of a page
extern KindKey SummaryCacheKey;               // store root: summary cache
extern KindKey SortOrderKey;                  // store root: the current sort order
extern KindKey ImportFieldOrderKey;           // store root: import field order
extern KindKey ImportOrderOldKey;             // import field order: sub-record read by conversion
extern KindKey ImportOrderUnusedKey;          // import field order: built, not used
extern KindKey ExportFieldOrderKey;           // store root: export field order
extern KindKey ExportOrderFirstKey;           // export field order: first sub-record
extern KindKey ExportOrderSecondKey;          // export field order: second sub-record
extern KindKey AllRecordsKey;                 // store root: the all-records list
extern KindKey DependencyTableKey;            // store root: the field dependency table
extern KindKey
    NotificationQueueKey;  // record layer: queue of record notifications from other users
extern KindKey
    SessionCreatedRecordsKey;           // record layer: records created in the current edit session
extern KindKey ChangedFieldsKey;        // dependencies: the set of changed fields
extern KindKey MultiPartReferencesKey;  // multi-part values and layout field references
extern KindKey
    UsageStatisticsKey;  // settings: usage statistics; below a record: its modification count
extern KindKey LookupBookkeepingKey;      // lookups and dependency bookkeeping
extern KindKey DependencyBookkeepingKey;  // dependency bookkeeping
extern KindKey RelatedListsKey;           // store root: stored lists of related records
extern KindKey ScriptsClassKey;           // store root: the scripts class
extern KindKey MatchListKey;  // find: the scratch match list and a host's result list for a guest
extern KindKey RecordValidationFieldsKey;  // store root: fields with record-level validation
extern KindKey PasswordsClassKey;          // store root: the passwords and groups class
extern KindKey PasswordItemsKey;           // passwords class: its items
extern KindKey
    PrivilegeRecordsKey;  // passwords class: the privilege records covered by the check value
extern KindKey
    GroupsClassKey;  // below (23): the groups class; below a field or layout item: its group access
extern KindKey DocumentPrefsKey;        // settings: the document preferences record
extern KindKey FontTableKey;            // store root: the font table
extern KindKey CopiedKind26Key;         // store root: copied by Save a Copy, deleted by Recover
extern KindKey PreviewPageIndexKey;     // temporary store of a window: the Preview page index
extern KindKey SubSummariesKey;         // printing: sub-summaries of a summary sort
extern KindKey ClipboardContainerKey;   // Clipboard and Undo: stored container data
extern KindKey UndoContainerKey;        // Clipboard and Undo: stored container data
extern KindKey LayoutObjectFlavourKey;  // layout-object data flavour
extern KindKey NameIndexKey;            // a class's name index
extern KindKey MultiPartValuesKey;      // multi-part values of a class
extern KindKey ObjectSpecifier41Key;    // object-specifier data
extern KindKey ObjectSpecifier30Key;    // object-specifier data
extern KindKey Unused32Key;             // built, not used
extern KindKey MultiPartClassKey;       // multi-part class keys
extern KindKey MultiPartValues33Key;    // multi-part values of a class
extern KindKey FileLockKey;             // store root: the file lock name
extern KindKey RewindKey;               // any level: the key before the first record
extern KindKey AfterLast252Key;         // any level: a key after the last record
extern KindKey
    StructureChangeLockKey;      // any level: after the last record; the structure-change lock name
extern KindKey AfterLast254Key;  // any level: a key after the last record
extern KindKey EndKey;           // any level: the end key

// Derived keys built after the table.
extern WordKey DependencyRootKey;       // word key 0xFF00: the field-dependency root
extern WordKey ParagraphStyleStoreKey;  // word key 0xFF01: paragraph styles of layout objects
extern unsigned char FieldDefinitionItemsKey[6];  // {3}{5}
extern unsigned char LayoutItemsKey[6];           // {4}{5}
extern unsigned char FindRequestItemsKey[6];      // {6}{5}

struct KindKeyDefinition {
  const char* name;
  unsigned char* key;
  uint8_t kind;
};
// The table InitKindKeys builds, in its order.
const KindKeyDefinition* KindKeyTable(int* count);

void InitKindKeys();

// The run-time random generator (the minimal standard generator) that InitKindKeys seeds.
void RtSeedRandom(uint32_t seed);
// A number from 0 to bound - 1.
int32_t RtRandom(int32_t bound);
