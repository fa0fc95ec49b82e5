// The stored sort order's entries: where a field stands in it, finding or deleting a field's
// entry, and checking that every entry can still be sorted by.
#include <cstring>

#include "engine_record_layer.h"
#include "error_alerts.h"
#include "file_record.h"
#include "kind_keys.h"
#include "relationships.h"
#include "sort_orders.h"
#include "structure_catalog.h"

namespace {

// The length is held to 5, so out needs at most 6 bytes, and the field key at 2 ends before the
// relationship id at 8.
void EntryPart(const uint8_t* entry, int offset, unsigned char* out) {
  int n = entry[offset] > 5 ? 5 : entry[offset];
  out[0] = uint8_t(n);
  std::memcpy(out + 1, entry + offset + 1, size_t(n));
}
// Two empty parts are equal, which is how an entry for the file itself matches an empty
// relationship id.
bool Same(const unsigned char* a, const unsigned char* b) { return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0; }

}  // namespace

// position is read as well as written, so set it before the call: -4 stays -4 when the field isn't
// found, other values become kNotInSortOrder. An unsorted file counts as not found, whatever its
// stored order holds.
void SortOrderPosition(FileRecord* file, const unsigned char* fieldRefKey, int16_t* position) {
  bool keep = *position == -4;
  if (!keep) *position = kNotInSortOrder;
  if (file->sortState == kUnsorted) return;
  unsigned char relationshipId[256], fieldKey[256];
  int16_t repetition = 1;
  SplitFieldRefKey(fieldRefKey, relationshipId, fieldKey, &repetition);
  FileNumber order = kNoFileNumber;
  NewFileNumber(&order);
  if (DbFindPtr(file->settingsWriteStore, SortOrderKey, order)) {
    unsigned char key[256];
    uint8_t entry[kMaxRecordData];
    int16_t n = 0;
    while (DbNextMax(order, key, entry, kSortEntrySize)) {
      // Summary entries take no place in the count: with field A, a summary and field B, B is at
      // 2.
      if (entry[1] & kSortSummaryEntry) continue;
      n++;
      unsigned char f[8], r[8];
      EntryPart(entry, 2, f);
      EntryPart(entry, 8, r);
      if (Same(f, fieldKey) && Same(r, relationshipId)) {
        *position = n;
        break;
      }
    }
  }
  FreeFileNumber(order);
}

// Matches summary entries too, whether or not the file is sorted. The result is also true after a
// removal, and only the first match is deleted.
Boolean FindSortOrderField(FileNumber store, const unsigned char* relationshipId,
                           const unsigned char* fieldKey, Boolean remove) {
  FileNumber order = kNoFileNumber;
  NewFileNumber(&order);
  bool found = false;
  if (DbFindPtr(store, SortOrderKey, order)) {
    unsigned char key[256];
    uint8_t entry[kMaxRecordData];
    const unsigned char none[] = {0};
    while (DbNextMax(order, key, entry, kSortEntrySize)) {
      unsigned char f[8], r[8];
      EntryPart(entry, 2, f);
      EntryPart(entry, 8, r);
      if (Same(f, fieldKey) && Same(r, relationshipId != nullptr ? relationshipId : none)) {
        found = true;
        if (remove) DbDelete(order, key);
        break;
      }
    }
  }
  FreeFileNumber(order);
  return found;
}

Boolean ValidateSortOrder(FileRecord* file, FileNumber sortOrder, Boolean showAlerts) {
  bool invalid = false;
  int entries = 0, summaries = 0;
  DbRewind(sortOrder);
  unsigned char key[256];
  uint8_t entry[kMaxRecordData];
  while (DbNextMax(sortOrder, key, entry, kSortEntrySize)) {
    unsigned char f[8], r[8];
    EntryPart(entry, 2, f);
    EntryPart(entry, 8, r);
    FileRecord* holder = file;
    if (r[0] != 0 && (!GetRelatedFile(file, r, true, &holder) || holder == nullptr)) {
      // The walk goes on after a bad entry, so later ones still get their summary flag corrected.
      invalid = true;
      continue;
    }
    FieldDefinition d;
    bool exists = ReadFieldDefinition(holder, f, &d);
    if (!exists || d.type == 0 || d.type == 5 || d.kind == kFieldKindGlobal) {
      invalid = true;
      continue;
    }
    // The summary bit follows the field's present kind, not the stored flag: 0x01 becomes 0x09
    // once the field is a summary.
    uint8_t flags = uint8_t(d.kind == kFieldKindSummary ? entry[1] | kSortSummaryEntry
                                                        : entry[1] & ~kSortSummaryEntry);
    if (flags != entry[1]) {
      entry[1] = flags;
      DbPutData(sortOrder, key, entry, kSortEntrySize);
    }
    entries++;
    if (flags & kSortSummaryEntry) summaries++;
  }
  // An unusable entry outranks the summary errors. After the second test at most one summary is
  // left, so the third catches a lone summary entry. An empty order passes.
  ErrorNumber error = 0;
  if (invalid)
    error = kInvalidSortOrder;
  else if (summaries > 1)
    error = kTwoSummarySortFields;
  else if (entries > 0 && summaries == entries)
    error = kOnlySummarySortFields;
  if (error != 0 && showAlerts) ShowErrorAlert(error);
  return error == 0;
}
