// The index walker: a cursor over the distinct values of one field's index, in order, that
// returns for each the first (or, backwards, the last) entry of its kind: words, or whole
// values. A file that keeps its user state apart walks a copy of the index in its
// record-list store, one copy for every walker of the same field.
#pragma once

#include <cstdint>

#include "error_numbers.h"
#include "field_values.h"
#include "file_numbers.h"
#include "tb_types.h"

struct IndexWalkerRecord {
  IndexWalkerRecord* next;  // the next open walker, newest first
  FileNumber cursor;        // on the index values
  FileNumber entryCursor;   // on the entries of the current index value
  uint8_t wholeValues;      // 0 word entries, 1 whole-value entries (untagged: both)
  FileNumber mark;          // a saved position of cursor; kNoFileNumber when none
  Handle handle;            // the walker's own block
  Boolean separateCopy;     // the walk runs over a copy in the record-list store
  FileNumber store;         // the store holding the walked index
  unsigned char key[16];    // {1}{field key}
};
typedef IndexWalkerRecord* IndexWalker;

// The open walkers, newest first.
extern IndexWalker OpenIndexWalkers;
// Empties the list of walkers (at start-up).
void ForgetIndexWalkers();

// Builds the field's index when it has none; walker nil on failure (the error returned).
ErrorNumber OpenIndexWalker(const FieldRef* field, Boolean wholeValues, IndexWalker* walker);
void CloseIndexWalker(IndexWalker* walker);
void SetIndexWalkerMode(Boolean wholeValues, IndexWalker walker);
void RewindIndexWalker(IndexWalker walker);
void IndexWalkerToEnd(IndexWalker walker);
void MarkIndexWalker(IndexWalker walker);
void RestoreIndexWalker(IndexWalker walker);
// The next (previous) index value with an entry of the walker's kind: the value and the
// entry's text into the outputs that are not nil. False at either end.
Boolean NextIndexEntry(IndexWalker walker, StringPtr indexValue, StringPtr entryText);
Boolean PrevIndexEntry(IndexWalker walker, StringPtr indexValue, StringPtr entryText);
// The first record posted under the entry of the value the walker last stepped to; false
// (recordKey empty) when there is none or its key is longer than room - 1 bytes.
Boolean IndexEntryRecord(IndexWalker walker, const unsigned char* entryText, StringPtr recordKey,
                         int room);
