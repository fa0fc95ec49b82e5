// Sorting a window's list and dropping the sort, with the checks of the sort order first.
#include <cstring>

#include "engine_record_layer.h"
#include "file_record.h"
#include "found_sets.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "record_cursors.h"
#include "record_cursors_internal.h"
#include "record_layer_services.h"
#include "related_lists.h"
#include "relationships.h"
#include "sort_orders.h"
#include "structure_catalog.h"
#include "summaries.h"

namespace {

// A length-prefixed part of a sort entry, at most five bytes; an overlong length is cut.
void EntryKeyPart(const uint8_t* entry, int offset, unsigned char* part) {
  // A stored length of 9 becomes 5, so with the length byte at most six bytes are written, which
  // fits the callers' eight-byte buffers.
  uint8_t length = entry[offset] > 5 ? 5 : entry[offset];
  part[0] = length;
  std::memcpy(part + 1, entry + offset + 1, length);
}

// The sort-dependent results go, cursors on the list forget where they were, the window
// draws anew.
void ForgetSortedState(FileRecord* file, const unsigned char* listKey) {
  InvalidateSortedSummaries(file);
  AdjustCursorPositions(file, listKey, 0, 0, false, true);
  InvalidateRecordView(file, true, false);
}

}  // namespace

ErrorNumber CheckSortFields(FileRecord* file, const unsigned char* sortOrderKey) {
  TemporaryNumber order;
  if (!FindPathLevel(file->settingsWriteStore, sortOrderKey, order.n)) return kInvalidSortOrder;
  bool throughRelationship = false;
  ErrorNumber result = 0;
  unsigned char key[256];
  uint8_t entry[kMaxRecordData];
  DbRewind(order.n);
  while (result == 0 && DbNextMax(order.n, key, entry, kSortEntrySize)) {
    unsigned char fieldKey[8], relationshipId[8];
    // The field key starts at byte 2 and the relationship id at byte 8: a length byte and up to
    // five bytes each, so a full field key ends at byte 7.
    EntryKeyPart(entry, 2, fieldKey);
    EntryKeyPart(entry, 8, relationshipId);
    FileRecord* holder = file;
    if (relationshipId[0] != 0) {
      if (!GetRelatedFile(file, relationshipId, true, &holder) || holder == nullptr) {
        result = kInvalidSortOrder;
        break;
      }
      throughRelationship = throughRelationship || holder != file;
    }
    FieldDefinition definition;
    if (!ReadFieldDefinition(holder, fieldKey, &definition))
      result = kInvalidSortOrder;
    else if (definition.access == 0)
      result = kNoSortFieldAccess;
  }
  // Related lists go only once the whole order has passed; a failed check leaves them.
  if (result == 0 && throughRelationship) FlushRelatedLists(file);
  return result;
}

ErrorNumber SortRecords(FileRecord* file, const unsigned char* listKey, const unsigned char* sortOrderKey) {
  if (!IsStandardList(listKey)) return 0;
  int32_t count = SameKey(listKey, AllRecordsKey)   ? file->recordCount
                  : SameKey(listKey, FoundSetKey) ? file->foundCount
                                                  : file->requestCount;
  // An empty list returns before the order is checked, so even a bad order gives 0 and an earlier
  // sort stays.
  if (count == 0) return 0;
  ErrorNumber checked = CheckSortFields(file, sortOrderKey);
  if (checked != 0) return checked;
  // The old sort is dropped only after the check, so a refused order leaves it in place.
  Unsort(file, listKey);
  TemporaryNumber order;
  if (!FindPathLevel(file->settingsWriteStore, sortOrderKey, order.n)) return kInvalidSortOrder;
  ErrorNumber result = SortRecordList(file, listKey, kSortProgressDialog, true, order.n,
                                      file->settingsWriteStore, OrderTreeKey);
  if (result != 0) {
    Unsort(file, listKey);
    return result;
  }
  file->sortState = kSorted;
  bool bySummary = false;
  unsigned char key[256];
  uint8_t entry[kMaxRecordData];
  // The sort was given the same cursor, so the scan for summary entries rewinds it first.
  DbRewind(order.n);
  while (DbNextMax(order.n, key, entry, kSortEntrySize))
    if (entry[1] & kSortSummaryEntry) bySummary = true;
  file->summarySort = bySummary ? 1 : 0;
  // On a file that was unsorted before, Unsort skipped this step, so it is needed here for the new
  // order.
  ForgetSortedState(file, listKey);
  return 0;
}

void Unsort(FileRecord* file, const unsigned char* listKey) {
  if (file->sortState != kUnsorted) {
    file->sortState = kUnsorted;
    ForgetSortedState(file, listKey);
  }
  // Runs for an unsorted file too: SortRecords relies on it after a failed sort, when its first
  // Unsort has already set kUnsorted.
  DbDelete(file->settingsWriteStore, OrderTreeKey);
  file->summarySort = 0;
}
