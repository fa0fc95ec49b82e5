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

// Creating a field's records and the structure change round every definition change: declared
// for an import's new fields until the rest of the definition changes is built (their tests
// fake them).
// The new field's level, name and name-index entry, its value index and the field count;
// fieldKey receives its key. copiedKey nil: a new field.
int16_t CreateFieldRecords(FileRecord* file, ConstStr255Param name, ConstStr255Param copiedKey,
                           StringPtr fieldKey);
// False when the file cannot be had alone (guests refused to close it).
Boolean BeginStructureChange(FileRecord* file);
void EndStructureChange(FileRecord* file);
