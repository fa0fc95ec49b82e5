// Printing in the order of a summary field: the groups of one sort level ordered by their
// summary value within each group of the levels above, through an index the engine keeps in
// key order in the window's write-settings store.
//
// Index {29}{8}: a record kind 0 + word key g per enclosing group g holding the sort level at
// which that group begins (group 1: the reorder level + 1), and below word key g + the sort
// key of a group's summary value one marker per group, keyed by the group's first record id.
// Work level {29}{5}: the reorder part's index as decimal text under kind 0.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;
struct PartList;
struct RecordCursor;

struct SummaryReorder {
  unsigned char summaryField[16];  // Str15: the summary field of the sort order's entry
  int16_t level;                   // the sort level whose groups are reordered
  int16_t partIndex;               // the sub-summary part at that level
  Boolean descending;
  uint8_t resultType;
};

// Whether the file's sort order reorders by a summary field for the layout's parts: a
// summary entry of the sort order naming a field of this file, a sub-summary part whose break
// field is in the sort order (the deepest such is the reorder level), and no sub-summary
// listed before that part breaking on the summary's own summarised field.
Boolean FindSummaryReorder(FileRecord* file, const PartList* parts, SummaryReorder* reorder);

// Builds the index walking the cursor's found set in sort order. False when the index could
// not be built or a group's summary is "?" (no order): nothing is left of it then.
Boolean BuildReorderIndex(FileRecord* file, RecordCursor* cursor, const SummaryReorder& reorder);
// The index removed from the store.
void DeleteReorderIndex(FileRecord* file);

// The groups in print order: the first record of each, with the level its group changes at
// (the reorder level inside an enclosing group, the stored level where one begins). False
// at the end, or when there is no index.
Boolean FirstReorderGroup(FileRecord* file, unsigned char* recordId, int16_t* breakLevel);
Boolean NextReorderGroup(unsigned char* recordId, int16_t* breakLevel);
// Stands on the group whose first record is recordId, as FirstReorderGroup and
// NextReorderGroup would have; false when the index is gone or holds no such group.
Boolean SeekReorderGroup(FileRecord* file, const unsigned char* recordId);
void CloseReorderGroups();
