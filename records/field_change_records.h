// The change records of a structure change: for each field changed since the change began,
// what its stored data needs when the change ends (or when an interrupted change is finished
// at the next opening). They live in the level {253} of the file's database store, keyed by
// field key; the record under the kind-0 key is the file-level one, and the empty-key marker
// says that a change is in progress. The level is kept in the file itself, not in the
// window's scratch store, so that it outlives a crash.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;

// Byte offsets of a change record (a length-prefixed string of 18 bytes). Flags are 0 or 1.
constexpr int kChangeRecordLength = 18;
constexpr int kChangeOldKind = 1;
constexpr int kChangeOldType = 2;
constexpr int kChangeOldIndexState = 3;
constexpr int kChangeOldIndexLanguage = 4;
constexpr int kChangeRemoveValues = 5;
constexpr int kChangeRemoveCalculatedValues = 6;
constexpr int kChangeReindex = 7;
constexpr int kChangeFlattenText = 8;
constexpr int kChangeSummaries = 9;
constexpr int kChangeSummaryTypes = 10;
constexpr int kChangeFormula = 11;  // file-level record: rebuild the dependency table
constexpr int kChangeDependents = 12;
constexpr int kChangeRebuildObjects = 13;
constexpr int kChangeRefreshObjects = 14;
constexpr int kChangeLists = 15;
constexpr int kChangeEmptyIndex = 16;
constexpr int kChangeIndexLanguage = 17;
constexpr int kChangeDeleted = 18;

struct FieldChangeRecord {
  unsigned char bytes[kChangeRecordLength + 1];
};

// Whether the file's change level exists (a change is in progress, or was interrupted).
Boolean StructureChangeLevelExists(FileRecord* file);
// Makes the level with its in-progress marker.
void WriteStructureChangeMarker(FileRecord* file);
void DeleteStructureChangeLevel(FileRecord* file);
// The field's record; a missing or damaged one is made from the stored definition (bytes 1
// to 4) with every flag 0, and the result is false.
Boolean ReadFieldChange(FileRecord* file, ConstStr255Param fieldKey, FieldChangeRecord* record);
void WriteFieldChange(FileRecord* file, ConstStr255Param fieldKey, const FieldChangeRecord* record);
void DeleteFieldChange(FileRecord* file, ConstStr255Param fieldKey);
// Reads, sets one flag and writes back.
void SetFieldChangeFlag(FileRecord* file, ConstStr255Param fieldKey, int flag);
// The record after fieldKey in key order (an empty key: the first), the file-level record
// and the marker left out. False at the end.
Boolean NextFieldChange(FileRecord* file, StringPtr fieldKey, FieldChangeRecord* record);
// The file-level record gets its rebuild-dependencies flag.
void MarkStructureChanged(FileRecord* file);
// Whether any flag of the record is set.
Boolean FieldChangeHasFlags(const FieldChangeRecord* record);
