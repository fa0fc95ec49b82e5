// Sort orders and sort keys: the stored sort order {10} of the found-set store, the sort key
// of a value (byte order = wanted order), and the order tree {8} a sort builds.
//
// Entry data (at most 20 bytes): 0 index language of the override; 1 flags (below); 2 field
// key (length-prefixed, at most 5 bytes); 8 relationship id (likewise, empty for the file
// itself); 14 value list key (likewise) for a custom order.
#pragma once

#include <cstdint>

#include "error_numbers.h"
#include "field_values.h"
#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;

constexpr uint8_t kSortAscending = 0x01;
constexpr uint8_t kSortDescending = 0x02;
constexpr uint8_t kSortCustomOrder = 0x04;
constexpr uint8_t kSortSummaryEntry = 0x08;
constexpr uint8_t kSortLanguageOverride = 0x10;
constexpr int kSortEntrySize = 20;
constexpr int kSortKeyMax = 60;      // key bytes of one sort key component
constexpr int kCustomKeyMax = 57;    // key bytes behind a custom order's position
constexpr ErrorNumber kInvalidSortOrder = 404;
constexpr ErrorNumber kTwoSummarySortFields = 4050;
constexpr ErrorNumber kOnlySummarySortFields = 4053;
constexpr int16_t kNotInSortOrder = -2;

struct SortSpec {
  SortSpec* next;
  unsigned char entryKey[4];
  uint8_t entry[kSortEntrySize];
  FieldRef field;
  Boolean directRead;
};

// The engine's sort key of a text for a field of the store fileNumber (key: a Str255).
void TextSortKey(FileNumber fileNumber, const unsigned char* fieldKey, ConstStr255Param text, StringPtr key);
Boolean HasSortKey(FileRecord* file, const unsigned char* fieldKey, ConstStr255Param text);
void InvertSortKey(StringPtr key, uint8_t type);
// The sort key component of one value (length byte and at most 60 bytes) by one entry.
void SortKeyForValue(FileRecord* file, const FieldRef* field, const FieldValue* value,
                     const unsigned char* entryKey, const uint8_t* entryData, StringPtr key);
// The usable entries (their count) with their custom order tables built; specs: the chain.
int16_t LoadSortSpecs(FileRecord* file, FileNumber sortOrder, SortSpec** specs);
void DisposeSortSpecs(SortSpec** specs);
// 0, 404 when no entry is usable, or the result of the record walk.
ErrorNumber SortRecordList(FileRecord* file, const unsigned char* listKey, int16_t progressDialog,
                           Boolean withProgress, FileNumber sortOrder, FileNumber treeStore,
                           const unsigned char* treeKey);
void SortOrderPosition(FileRecord* file, const unsigned char* fieldRefKey, int16_t* position);
Boolean FindSortOrderField(FileNumber store, const unsigned char* relationshipId,
                           const unsigned char* fieldKey, Boolean remove);
Boolean ValidateSortOrder(FileRecord* file, FileNumber sortOrder, Boolean showAlerts);
