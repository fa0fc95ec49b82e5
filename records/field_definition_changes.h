// Changes of the structure catalog: name checks, renaming, and finding where a field is used
// before it is deleted or its type changes.
#pragma once

#include <cstdint>

#include "error_numbers.h"
#include "tb_types.h"

struct FileRecord;

// Reports a definition error to the user: fieldKey the field concerned (nil: none), name
// the other name the message shows. The callback may clear *error (the user proceeds).
typedef void (*DefinitionErrorProc)(int16_t* error, ConstStr255Param fieldKey,
                                    ConstStr255Param name);

// Errors of the name check.
constexpr int16_t kBadFieldName = 3053;        // empty or over 60 characters
constexpr int16_t kFieldNameNotUnique = 3054;  // another field has the folded name
constexpr int16_t kFieldNameNotSafe = 3201;    // not usable in a formula (a confirmation)

// 0, or the first error the callback left standing (nil callback: every error stands).
// existingKey: the field being renamed (its own name is not "not unique"); nil for a new one.
int16_t CheckNewFieldName(FileRecord* file, ConstStr255Param name, DefinitionErrorProc callback,
                          ConstStr255Param existingKey);
// Stores name as the field's name and in the name index, removing the old entry; with rename
// the field's change count rises. An empty name only removes the entries.
void SetFieldName(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param name,
                  Boolean rename);

// Flags of FindFieldUse.
constexpr int16_t kUseBySummaryType = 1;  // summaries the new kind and type would break
constexpr int16_t kUseByField = 2;        // any use by another field
constexpr int16_t kUseByScript = 4;
constexpr int16_t kUseByRelationship = 8;
// Results.
constexpr int16_t kFieldNotUsed = 0;
constexpr int16_t kFieldUsedByField = 1;
constexpr int16_t kFieldUsedByScript = 2;
constexpr int16_t kFieldUsedByRelationship = 3;
// The first use of the field: out is the using field's key or the relationship's id.
int16_t FindFieldUse(FileRecord* file, ConstStr255Param fieldKey, uint8_t newKind, uint8_t newType,
                     int16_t flags, StringPtr out);

// The new field's level, name and name-index entry, its value index and the field count;
// fieldKey receives its key. copiedKey nil: a new field; else the copied field's whole level
// (without its name) becomes the new one's. 0, or 2 when no key could be made.
int16_t CreateFieldRecords(FileRecord* file, ConstStr255Param name, ConstStr255Param copiedKey,
                           StringPtr fieldKey);
// A copy of the field under a free name made from its own ("Copy" added); newKey receives
// its key. Always 0.
int16_t DuplicateField(FileRecord* file, ConstStr255Param fieldKey, StringPtr newKey);

// Errors of deleting a field.
constexpr int16_t kFieldUsedByFieldError = 3050;
constexpr int16_t kFieldUsedByScriptError = 3051;
constexpr int16_t kFieldUsedByRelationshipError = 3052;
constexpr int16_t kConfirmDeleteField = 3200;
// Refused (3050-3052 with the user's name) while anything uses the field, then confirmed
// (3200); the callback may clear each. 0 when the field was deleted.
int16_t DeleteField(FileRecord* file, ConstStr255Param fieldKey, DefinitionErrorProc callback);
// A stored calculation becomes unstored (its values go when the change ends).
void MakeCalculationUnstored(FileRecord* file, ConstStr255Param fieldKey);
// Takes the field out of every stored find request, the sort order, the export orders and
// the import order (keep: only its include flag is cleared there), in the file and in every
// script.
void RemoveFieldFromLists(FileRecord* file, ConstStr255Param fieldKey, Boolean keep);
// Appends the field with its include flag set to the import order of the file and of every
// script that keeps one.
void AppendFieldToLists(FileRecord* file, ConstStr255Param fieldKey);

// False when the file cannot be had alone (guests refused to close it); nothing changed then.
Boolean BeginStructureChange(FileRecord* file);
// The data work of every change record, then the change level goes and sharing is restored.
void EndStructureChange(FileRecord* file);
// When a file's window is made: a change level left by an interrupted change is finished
// (values removed, converted and re-indexed as its records say) and deleted.
void RecoverStructureChange(FileRecord* file);
// Points in a structure change's data work where a test may stop the program.
constexpr int kStructureChangeRecordsWritten = 1;  // change records reconciled and flushed
constexpr int kStructureChangeRecordDone = 2;      // after each record of the pass
typedef void (*StructureChangeHook)(int point);
void SetStructureChangeHook(StructureChangeHook hook);
