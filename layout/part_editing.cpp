/*
 * Takes sub-summaries that break on one field out of a stored part level, working on the records
 * and not on a window's part list. The keys are gathered first, then each record is read into
 * memory, and one forward walk passes the band of a matching part to the entry after it. The walk
 * tests the copies in memory, so height handed to a neighbour moves on again when that neighbour
 * matches too. A level without a match is not written to, and the result is false.
 */
#include "part_editing.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine_keys.h"
#include "engine_record_layer.h"
#include "layout_parts.h"
#include "scoped_file_number.h"
#include "stored_record_access.h"

namespace {

// One part entry of the level, its record read in memory order.
struct StoredPart {
  std::string key;  // length byte and bytes
  LayoutPart part;
  bool sound;
};

// False covers an entry that can't be reached as well as a damaged record. In the damaged case
// part has already been filled, so the result must be checked before its fields are used.
bool ReadPart(FileNumber partLevel, const std::string& key, LayoutPart* part) {
  ScopedFileNumber entry;
  if (entry.n == kNoFileNumber) return false;
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  if (!DbFindPtr(partLevel, k, entry.n)) return false;
  KindKey recordKey;
  MakeKindKey(recordKey, kPartRecordKind);
  unsigned char record[256] = {};
  if (!DbGetPartRecord(entry.n, recordKey, record)) return false;
  std::memcpy(part, record, kPartStoredSize);
  // A record of another length, or a break field key that does not fit, is damaged.
  return part->length == kPartStoredSize - 1 && part->breakField[0] <= kBreakFieldKeyMax;
}

bool WritePart(FileNumber partLevel, const std::string& key, const LayoutPart& part) {
  ScopedFileNumber entry;
  if (entry.n == kNoFileNumber) return false;
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  if (!DbFindPtr(partLevel, k, entry.n)) return false;
  KindKey recordKey;
  MakeKindKey(recordKey, kPartRecordKind);
  unsigned char record[kPartStoredSize];
  std::memcpy(record, &part, kPartStoredSize);
  // The first byte counts the bytes after itself, which is the length ReadPart insists on.
  record[0] = kPartStoredSize - 1;
  return DbPutPartRecord(entry.n, recordKey, record);
}

// Lengths are compared before bytes, so a key that is only the beginning of a longer one does not
// match.
bool BreaksOn(const LayoutPart& part, const unsigned char* fieldKey) {
  return (part.partType == kPartLeadingSubSummary || part.partType == kPartTrailingSubSummary) &&
         part.breakField[0] == fieldKey[0] &&
         std::memcmp(part.breakField + 1, fieldKey + 1, fieldKey[0]) == 0;
}

}  // namespace

Boolean RemoveSubSummariesOnField(FileRecord*, FileNumber layoutLevel, const unsigned char* fieldKey) {
  // An empty key is refused because it would match any sub-summary whose break field is empty:
  // equal lengths of 0 and no bytes to compare.
  if (fieldKey == nullptr || fieldKey[0] == 0 || fieldKey[0] > kBreakFieldKeyMax) return false;
  ScopedFileNumber parts;
  if (parts.n == kNoFileNumber) return false;
  KindKey partsKey;
  MakeKindKey(partsKey, kPartLevelKind);
  if (!DbFindPtr(layoutLevel, partsKey, parts.n)) return false;
  std::vector<StoredPart> entries;
  unsigned char key[256];
  DbRewind(parts.n);
  // The level is walked to its end before anything is written or deleted, so the changes below
  // cannot disturb the iteration.
  while (DbNextKey(parts.n, key)) {
    StoredPart p{std::string(reinterpret_cast<const char*>(key), size_t(key[0]) + 1), {}, false};
    entries.push_back(p);
  }
  for (StoredPart& p : entries) p.sound = ReadPart(parts.n, p.key, &p.part);
  Boolean changed = false;
  for (size_t i = 0; i < entries.size(); ++i) {
    StoredPart& p = entries[i];
    if (!p.sound || !BreaksOn(p.part, fieldKey)) continue;
    if (i + 1 < entries.size()) {
      // The next part takes the band over, whatever it is (a sub-summary on the same field
      // that follows passes it on in turn).
      StoredPart& next = entries[i + 1];
      if (!next.sound) continue;
      // The bottom edge stays put: a removed part at top 100 with height 30, followed by one at
      // 130 with height 50, leaves a part at 100 with height 80, still ending at 180.
      next.part.partTop = int16_t(next.part.partTop - p.part.partHeight);
      next.part.partHeight = int16_t(next.part.partHeight + p.part.partHeight);
      // The grown neighbour is stored before the matching entry is deleted; if the write fails,
      // that entry stays in the level.
      if (!WritePart(parts.n, next.key, next.part)) continue;
      DbDelete(parts.n, reinterpret_cast<const unsigned char*>(p.key.data()));
    } else {
      // With no part below to take the band, the last part keeps its top and height and loses only
      // its type, flags and break field.
      p.part.partType = kPartTrailingGrandSummary;
      p.part.partFlags = 0;
      std::memset(p.part.breakField, 0, sizeof p.part.breakField);
      if (!WritePart(parts.n, p.key, p.part)) continue;
    }
    changed = true;
  }
  return changed;
}
