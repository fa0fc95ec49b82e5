// The structure catalog's field services used by the calculation engine: finding a field by
// its typed name, building and splitting field reference keys, reading a field's definition
// and naming a field for display.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// A field's definition as the storage engine hands it over (12 bytes, machine order).
struct FieldDefinition {
  uint8_t kind;  // 1 stored data, 2 stored calculation, 3 summary, 4 unstored calculation, 5 global
  uint8_t type;  // data or result type: 1 text, 2 number, 3 date, 4 time, 5 container
  uint8_t indexState;
  uint8_t indexLanguage;
  uint8_t codeSet;
  uint8_t access;  // 0 none, 1 access, 2 read-only
  uint16_t entryOptions;
  uint16_t validation;
  int16_t repetitions;
};
static_assert(sizeof(FieldDefinition) == 12, "FieldDefinition is exchanged as 12 bytes");

constexpr uint8_t kFieldKindStored = 1;
constexpr uint8_t kFieldKindStoredCalculation = 2;
constexpr uint8_t kFieldKindSummary = 3;
constexpr uint8_t kFieldKindUnstoredCalculation = 4;
constexpr uint8_t kFieldKindGlobal = 5;

// Finds a field by the name the user typed (folded in place; "relationship::field" names a
// field of a related file). False when the name, the relationship or the related file is not
// found; relationshipId is empty for a plain name.
Boolean FindFieldByName(FileRecord* file, StringPtr name, FileRecord** relatedFile,
                        StringPtr relationshipId, StringPtr fieldKey);

// A field reference key: the field key (or, with a relationship, a zero marker, the
// relationship id and the field key) and a repetition suffix for repetitions above 1.
void MakeFieldRefKey(ConstStr255Param relationshipId, ConstStr255Param fieldKey, int16_t repetition,
                     StringPtr key);
// The parts of a field reference key; repetition 1 when the key has no suffix.
void SplitFieldRefKey(ConstStr255Param key, StringPtr relationshipId, StringPtr fieldKey,
                      int16_t* repetition);

// The field's definition; a missing field reads as zeroed with one repetition and gives false.
Boolean ReadFieldDefinition(FileRecord* file, ConstStr255Param fieldKey,
                            FieldDefinition* definition);

// The field's name, or for a related field the relationship name, "::" and the field name.
// False (with "<Field Missing>", "<File Missing>" or "<unknown>" in the text) when a part is
// missing.
Boolean FieldDisplayName(FileRecord* file, ConstStr255Param relationshipId,
                         ConstStr255Param fieldKey, StringPtr text);
