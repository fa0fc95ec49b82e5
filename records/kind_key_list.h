// The constant kind keys of the program, one line each, in the order InitKindKeys builds
// them: KIND_KEY(name, kind) is a key of its own, KIND_KEY_ITEM(array, index, kind) one
// element of a key array. The same kind byte names different things at different levels of
// the tree: one key per use. Every list of the keys (declarations, definitions, the table
// and the test) is made from this one, by defining the two macros before including it.
// No include guard: it is included once per list.
#ifndef KIND_KEY_ITEM
#define KIND_KEY_ITEM(array, index, kind)
#endif

// any level: the level's serial counter record
KIND_KEY(SerialCounterKey, 0)
// item 1 of a class or level: index-update lock name, field lists, multi-part headers, definition
// copies
KIND_KEY(ItemOneKey, 1)
// store root: the settings class
KIND_KEY(SettingsClassKey, 2)
// settings: item used when a file is created and by layout setup
KIND_KEY(SettingsNewFileItemKey, 1)
// settings: the document page setup prefix
KIND_KEY(PageSetupPrefixKey, 2)
// below a page setup prefix: the print record
KIND_KEY(PrintRecordKey, 1)
// below a page setup prefix: the printer device settings
KIND_KEY(PrinterDeviceKey, 2)
// below a page setup prefix: the 24-byte page setup header
KIND_KEY(PageSetupHeaderKey, 3)
// record layer: lock commands and record creation
KIND_KEY(RecordLayerLockKey, 3)
// settings: the stored record count
KIND_KEY(StoredRecordCountKey, 4)
// settings: the version text record
KIND_KEY(VersionTextKey, 5)
// settings: the window settings record
KIND_KEY(WindowSettingsKey, 6)
// settings: version text written when a file is opened or converted
KIND_KEY(OpenedVersionTextKey, 8)
// settings: the file's creation date (text)
KIND_KEY(CreationDateKindKey, 10)
// settings: the spelling dictionaries record
KIND_KEY(SpellingDictionariesKey, 11)
// settings: the file's format block
KIND_KEY(FileFormatBlockKey, 13)
// settings: the import settings record
KIND_KEY(ImportSettingsKey, 14)
// settings: the export settings record
KIND_KEY(ExportSettingsKey, 15)
// settings: marker of a converted previous-version file
KIND_KEY(ConvertedFileMarkerKey, 77)
// store root: the field definitions class
KIND_KEY(FieldDefinitionsClassKey, 3)
// field definitions class: the definitions level
KIND_KEY(FieldDefinitionsLevelKey, 2)
// below a field definition: its stored parts, kinds 1 to 8
KIND_KEY_ITEM(FieldPartKeys, 0, 1)
KIND_KEY_ITEM(FieldPartKeys, 1, 2)
KIND_KEY_ITEM(FieldPartKeys, 2, 3)
KIND_KEY_ITEM(FieldPartKeys, 3, 4)
KIND_KEY_ITEM(FieldPartKeys, 4, 5)
KIND_KEY_ITEM(FieldPartKeys, 5, 6)
KIND_KEY_ITEM(FieldPartKeys, 6, 7)
KIND_KEY_ITEM(FieldPartKeys, 7, 8)
// below a class: the class's ordered item list
KIND_KEY(ItemListKey, 3)
// below an item list: its first sub-record
KIND_KEY(ItemListFirstKey, 1)
// below an item list: its second sub-record
KIND_KEY(ItemListSecondKey, 2)
// field option: summary options
KIND_KEY(SummaryOptionsKey, 5)
// field option: calculation formula
KIND_KEY(CalculationFormulaKey, 6)
// field option: entry options
KIND_KEY(EntryOptionsKey, 7)
// field option: lookup definition
KIND_KEY(LookupDefinitionKey, 8)
// field option: old-format option
KIND_KEY(OldFormatOptionKey, 9)
// field option: validation parameters
KIND_KEY(ValidationParametersKey, 10)
// field option: lookup no-match value
KIND_KEY(LookupNoMatchKey, 11)
// field option: next serial number value
KIND_KEY(NextSerialValueKey, 12)
// field option: auto-enter data
KIND_KEY(AutoEnterDataKey, 13)
// field option: validation message
KIND_KEY(ValidationMessageKey, 24)
// field option: validation calculation text
KIND_KEY(ValidationCalculationTextKey, 25)
// field option: compiled validation calculation
KIND_KEY(ValidationCalculationKey, 26)
// store root: the layouts class
KIND_KEY(LayoutsClassKey, 4)
// layouts: layout item 1 (layout name list)
KIND_KEY(LayoutNameListKey, 1)
// layout: stored texts and styles of text objects
KIND_KEY(LayoutTextsKey, 3)
// layout: the object list
KIND_KEY(LayoutObjectListKey, 4)
// layouts: built, not used
KIND_KEY(LayoutsUnused6Key, 6)
// layout: the part records
KIND_KEY(LayoutPartsKey, 10)
// layout: the layout's field index
KIND_KEY(LayoutFieldIndexKey, 15)
// settings: the international format record
KIND_KEY(IntlFormatRecordKey, 16)
// layout: tab order and paragraph scraps
KIND_KEY(LayoutTabOrderKey, 21)
// below a class: the class's items
KIND_KEY(ClassItemsKey, 5)
// store root: find requests
KIND_KEY(FindRequestsKey, 6)
// store root: the found set
KIND_KEY(FoundSetKey, 7)
// store root: the order tree of a sorted found set
KIND_KEY(OrderTreeKey, 8)
// order tree: end key of a page
KIND_KEY(OrderTreePageEndKey, 255)
// store root: summary cache
KIND_KEY(SummaryCacheKey, 9)
// store root: the current sort order
KIND_KEY(SortOrderKey, 10)
// store root: import field order
KIND_KEY(ImportFieldOrderKey, 11)
// import field order: sub-record read by conversion
KIND_KEY(ImportOrderOldKey, 1)
// import field order: built, not used
KIND_KEY(ImportOrderUnusedKey, 2)
// store root: export field order
KIND_KEY(ExportFieldOrderKey, 12)
// export field order: first sub-record
KIND_KEY(ExportOrderFirstKey, 1)
// export field order: second sub-record
KIND_KEY(ExportOrderSecondKey, 2)
// store root: the all-records list
KIND_KEY(AllRecordsKey, 13)
// store root: the field dependency table
KIND_KEY(DependencyTableKey, 14)
// record layer: queue of record notifications from other users
KIND_KEY(NotificationQueueKey, 200)
// record layer: records created in the current edit session
KIND_KEY(SessionCreatedRecordsKey, 201)
// dependencies: the set of changed fields
KIND_KEY(ChangedFieldsKey, 250)
// multi-part values and layout field references
KIND_KEY(MultiPartReferencesKey, 251)
// settings: usage statistics; below a record: its modification count
KIND_KEY(UsageStatisticsKey, 252)
// lookups and dependency bookkeeping
KIND_KEY(LookupBookkeepingKey, 253)
// dependency bookkeeping
KIND_KEY(DependencyBookkeepingKey, 254)
// store root: stored lists of related records
KIND_KEY(RelatedListsKey, 15)
// store root: the scripts class
KIND_KEY(ScriptsClassKey, 17)
// find: the scratch match list and a host's result list for a guest
KIND_KEY(MatchListKey, 18)
// store root: fields with record-level validation
KIND_KEY(RecordValidationFieldsKey, 22)
// store root: the passwords and groups class
KIND_KEY(PasswordsClassKey, 23)
// passwords class: its items
KIND_KEY(PasswordItemsKey, 5)
// passwords class: the privilege records covered by the check value
KIND_KEY(PrivilegeRecordsKey, 1)
// below (23): the groups class; below a field or layout item: its group access
KIND_KEY(GroupsClassKey, 14)
// settings: the document preferences record
KIND_KEY(DocumentPrefsKey, 24)
// store root: the font table
KIND_KEY(FontTableKey, 25)
// store root: copied by Save a Copy, deleted by Recover
KIND_KEY(CopiedKind26Key, 26)
// temporary store of a window: the Preview page index
KIND_KEY(PreviewPageIndexKey, 27)
// printing: sub-summaries of a summary sort
KIND_KEY(SubSummariesKey, 29)
// Clipboard and Undo: stored container data
KIND_KEY(ClipboardContainerKey, 62)
// Clipboard and Undo: stored container data
KIND_KEY(UndoContainerKey, 63)
// layout-object data flavour
KIND_KEY(LayoutObjectFlavourKey, 64)
// a class's name index
KIND_KEY(NameIndexKey, 31)
// multi-part values of a class
KIND_KEY(MultiPartValuesKey, 32)
// object-specifier data
KIND_KEY(ObjectSpecifier41Key, 41)
// object-specifier data
KIND_KEY(ObjectSpecifier30Key, 30)
// built, not used
KIND_KEY(Unused32Key, 32)
// multi-part class keys
KIND_KEY(MultiPartClassKey, 251)
// multi-part values of a class
KIND_KEY(MultiPartValues33Key, 33)
// store root: the file lock name
KIND_KEY(FileLockKey, 61)
// any level: the key before the first record
KIND_KEY(RewindKey, 0)
// any level: a key after the last record
KIND_KEY(AfterLast252Key, 252)
// any level: after the last record; the structure-change lock name
KIND_KEY(StructureChangeLockKey, 253)
// any level: a key after the last record
KIND_KEY(AfterLast254Key, 254)
// any level: the end key
KIND_KEY(EndKey, 255)

#undef KIND_KEY
#undef KIND_KEY_ITEM
