/*
 * Orders the groups of a sorted file by the value of a summary field. FindSummaryReorder takes the
 * field from the sort order and the level from the layout's sub-summary parts; BuildReorderIndex
 * then walks the sorted records and files the first record of each group under its enclosing group
 * and summary sort key. FirstReorderGroup and NextReorderGroup read those records back in key
 * order with the break level of each. The reading position is shared in Groups, so one walk runs
 * at a time, and CloseReorderGroups must release it.
 */
#include "summary_reorder.h"

#include <algorithm>
#include <cstring>

#include "catalog_paths.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "kind_keys.h"
#include "layout_parts.h"
#include "record_cursors.h"
#include "sort_orders.h"
#include "stored_record_access.h"
#include "structure_catalog.h"
#include "summaries.h"
#include "tb_text.h"

namespace {

constexpr uint8_t kReorderKind = 29, kIndexKind = 8, kWorkKind = 5;
constexpr int kMaxSubSummaryLevel = 50;
constexpr uint8_t kEscapeByte = 0xFE;

using catalog::ScopedNumber;


// {29}{8} (and {29}{5}) of the write-settings store; made anew when asked.
bool ReorderLevels(FileRecord* file, bool make, FileNumber index, FileNumber work) {
  if (file == nullptr) return false;
  ScopedNumber root;
  unsigned char key[4];
  MakeKindKey(key, kReorderKind);
  if (make) {
    DbGetOrPutPtr(file->settingsWriteStore, key, root.n);
    MakeKindKey(key, kIndexKind);
    DbPutPtr(root.n, key, index);
    MakeKindKey(key, kWorkKind);
    DbPutPtr(root.n, key, work);
    return true;
  }
  if (!DbFindPtr(file->settingsWriteStore, key, root.n)) return false;
  // Reading fetches the index alone; the work number is left unfilled.
  MakeKindKey(key, kIndexKind);
  return DbFindPtr(root.n, key, index);
}

// Kind 0 + word key g: the level at which enclosing group g begins.
void HeaderKey(int16_t g, unsigned char* key) {
  unsigned char word[4];
  MakeWordKeyOf(g, word);
  // For g = 1 the bytes are 5, 1, 0, 2, 0, 1. The leading 1 sorts before the 2 that opens a group
  // key, so these records come ahead of the groups.
  key[0] = 5;
  key[1] = 1;
  key[2] = 0;
  std::memcpy(key + 3, word + 1, 3);
}

// Word key g followed by the group's sort key: the engine's byte order of the keys is the
// order of the values, as in the sort's own tree.
void GroupKey(int16_t g, const unsigned char* sortKey, unsigned char* key) {
  unsigned char word[4];
  MakeWordKeyOf(g, word);
  std::memcpy(key, word, 4);
  int n = 0;
  const bool escape = sortKey[0] > 0 && sortKey[1] >= kEscapeByte;
  unsigned char* out = key + 4;
  if (escape) out[n++] = kEscapeByte;
  // The length byte allows 255 in all, 3 of them the word key: a sort key is cut at 252 bytes, or
  // 251 after the escape byte. A 3-byte key without escape gives length 6.
  const int room = 255 - 3 - n;
  const int length = std::min<int>(sortKey[0], room);
  std::memcpy(out + n, sortKey + 1, size_t(length));
  key[0] = uint8_t(3 + n + length);
}

bool IsQuestionMark(const unsigned char* value) { return value[0] == 1 && value[1] == '?'; }

const LayoutPart* Part(const PartList* parts, int16_t i) {
  return reinterpret_cast<const LayoutPart*>(*parts->parts) + i;
}

bool SameKey(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// The summarised field's Str15 holds its key, or (as the summaries read it) the key with its
// own length byte: a break field naming it either way counts.
bool NamesSummarised(const unsigned char* breakField, const unsigned char* stored) {
  // A break field {2,'F','1'} matches a stored {2,'F','1'} and also {3,2,'F','1'}, whose second
  // byte starts the inner key.
  return SameKey(breakField, stored) || (stored[0] > 1 && SameKey(breakField, stored + 1));
}

// The groups' walk over the index.
struct GroupWalk {
  FileNumber index = kNoFileNumber;
  FileNumber group = kNoFileNumber;
  bool inGroup = false;
  // Enclosing groups count from 1, so 0 makes the first group read count as a new one.
  int16_t g = 0;
  int16_t level = 0;    // the reorder level
  int16_t pending = 0;  // the break level of the next marker
};
GroupWalk Groups;

}  // namespace

Boolean FindSummaryReorder(FileRecord* file, const PartList* parts, SummaryReorder* reorder) {
  *reorder = SummaryReorder{};
  if (file == nullptr || file->sortState != kSorted || parts == nullptr || parts->parts == nullptr)
    return false;
  ScopedNumber order;
  if (!DbFindPtr(file->settingsWriteStore, SortOrderKey, order.n)) return false;
  unsigned char key[256];
  uint8_t entry[kSortEntrySize];
  bool found = false;
  DbRewind(order.n);
  while (!found && DbNextMax(order.n, key, entry, kSortEntrySize)) {
    if (!(entry[1] & kSortSummaryEntry)) continue;
    // Only the first summary entry counts, and only for a field of this file.
    if (entry[8] != 0 || entry[2] == 0 || entry[2] > 5) return false;
    std::memcpy(reorder->summaryField, entry + 2, size_t(entry[2]) + 1);
    reorder->descending = (entry[1] & kSortDescending) != 0;
    found = true;
  }
  if (!found) return false;
  int16_t level = 0, partIndex = -1;
  for (int16_t i = 0; i < parts->count; ++i) {
    const LayoutPart* part = Part(parts, i);
    if (part->partType != kPartLeadingSubSummary && part->partType != kPartTrailingSubSummary)
      continue;
    int16_t position = 0;
    SortOrderPosition(file, part->breakField, &position);
    // The deepest sort position wins, and the strict comparison keeps the earlier part on a tie:
    // positions 1, 3, 3 give level 3 and the first of the two parts at 3.
    if (position > level && position <= kMaxSubSummaryLevel) {
      level = position;
      partIndex = i;
    }
  }
  if (partIndex < 0) return false;
  SummaryOptions options;
  GetSummaryOptions(file, reorder->summaryField, false, &options);
  // No reordering when a sub-summary part ahead of the chosen one breaks on the very field being
  // summarised.
  for (int16_t i = 0; i < partIndex; ++i) {
    const LayoutPart* part = Part(parts, i);
    if ((part->partType == kPartLeadingSubSummary || part->partType == kPartTrailingSubSummary) &&
        part->breakField[0] > 0 && NamesSummarised(part->breakField, options.summarisedField))
      return false;
  }
  FieldDefinition definition;
  ReadFieldDefinition(file, reorder->summaryField, &definition);
  reorder->level = level;
  reorder->partIndex = partIndex;
  reorder->resultType = definition.type;
  return true;
}

void DeleteReorderIndex(FileRecord* file) {
  if (file == nullptr) return;
  // The walk holds numbers that point into the index, so it is closed before the index is deleted.
  CloseReorderGroups();
  ScopedNumber root;
  unsigned char key[4];
  MakeKindKey(key, kReorderKind);
  if (DbFindPtr(file->settingsWriteStore, key, root.n)) DbDelete(file->settingsWriteStore, key);
}

Boolean BuildReorderIndex(FileRecord* file, RecordCursor* cursor, const SummaryReorder& reorder) {
  if (file == nullptr || cursor == nullptr || reorder.level < 1) return false;
  CloseReorderGroups();
  ScopedNumber index, work, group;
  if (!ReorderLevels(file, true, index.n, work.n)) return false;
  unsigned char key[256];
  Str255 text;
  NumToString(reorder.partIndex, text);
  MakeKindKey(key, 0);
  // The work level records, as text, which layout part the index was built for.
  DbPut(work.n, key, text);

  unsigned char saved[16];
  // The walk moves the cursor, so its record is kept here and put back on the way out, after
  // failure too.
  std::memcpy(saved, cursor->recordId, size_t(std::min<int>(cursor->recordId[0], 15)) + 1);
  SetCursorRecordId(cursor, NoRecordId);
  RecordWalk walk;
  bool ok = BeginRecordWalk(cursor, false, &walk) && walk.sorted;
  int16_t g = 1;
  HeaderKey(g, key);
  // The first header holds the reorder level plus one, so level 3 is stored as 4.
  // FirstReorderGroup subtracts one to recover the level, and the first marker delivers the stored
  // value.
  ok = ok && DbPutWord(index.n, key, int16_t(reorder.level + 1));
  bool first = true;
  int32_t step = 1;
  // The first step stands on the first record (it counts no move).
  while (ok && WalkRecords(cursor, &step, false) && (first || step == 1)) {
    const int16_t breakLevel = first ? 0 : GetCursorBreakLevel(cursor);
    // At reorder level 3, a break at 2 opens a new enclosing group and also files its record; a
    // break at 3 files a record in the current group; a break at 4 does neither.
    if (!first && breakLevel < reorder.level) {
      HeaderKey(++g, key);
      DbPutWord(index.n, key, breakLevel);
    }
    if (first || breakLevel <= reorder.level) {
      Str255 value;
      value[0] = 0;
      // True is the user's cancel: the index is given up with the rest.
      if (ComputeSummary(file, cursor->recordId, reorder.summaryField, reorder.level, value,
                         kSummaryAtLevel, reorder.resultType, walk.treeCursor) ||
          IsQuestionMark(value)) {
        ok = false;
        break;
      }
      Str255 sortKey;
      TextSortKey(file->settingsStore, reorder.summaryField, value, sortKey);
      // The index is read forwards in both cases, so a descending order has to be put into the key
      // itself.
      if (reorder.descending) InvertSortKey(sortKey, reorder.resultType);
      GroupKey(g, sortKey, key);
      // Groups with equal values share one entry and their record ids lie side by side beneath it,
      // so a tie loses no group.
      DbGetOrPutPtr(index.n, key, group.n);
      const unsigned char none[1] = {0};
      ok = DbPut(group.n, cursor->recordId, none);
    }
    first = false;
    // The step is passed by address and may come back changed; another value than 1 after the
    // first record ends the loop.
    step = 1;
  }
  if (walk.sorted || walk.listPointer != kNoFileNumber) EndRecordWalk(cursor);
  SetCursorRecordId(cursor, saved);
  // If first is still true, no record was filed; an empty index is removed just like a half-built
  // one.
  if (!ok || first) {
    DeleteReorderIndex(file);
    return false;
  }
  return true;
}

Boolean FirstReorderGroup(FileRecord* file, unsigned char* recordId, int16_t* breakLevel) {
  CloseReorderGroups();
  recordId[0] = 0;
  NewFileNumber(&Groups.index);
  NewFileNumber(&Groups.group);
  ScopedNumber work;
  if (Groups.index == kNoFileNumber || Groups.group == kNoFileNumber ||
      !ReorderLevels(file, false, Groups.index, work.n)) {
    CloseReorderGroups();
    return false;
  }
  unsigned char key[8];
  HeaderKey(1, key);
  int16_t first = 0;
  // A built index has at least 2 here, because the reorder level is at least 1.
  if (!DbGetWord(Groups.index, key, &first) || first < 2) {
    CloseReorderGroups();
    return false;
  }
  Groups.level = int16_t(first - 1);
  DbRewind(Groups.index);
  return NextReorderGroup(recordId, breakLevel);
}

Boolean NextReorderGroup(unsigned char* recordId, int16_t* breakLevel) {
  recordId[0] = 0;
  if (Groups.index == kNoFileNumber) return false;
  unsigned char key[256];
  for (;;) {
    if (Groups.inGroup) {
      if (DbNextKey(Groups.group, key) && key[0] > 0 && key[0] <= 15) {
        std::memcpy(recordId, key, size_t(key[0]) + 1);
        *breakLevel = Groups.pending;
        // The enclosing group's level goes out once, then the reorder level follows. At level 3
        // with headers 4 and 2, records A and B in the first group and C in the second give 4, 3,
        // 2.
        Groups.pending = Groups.level;
        return true;
      }
      Groups.inGroup = false;
    }
    // The end of the index leaves the file numbers held; CloseReorderGroups or a new
    // FirstReorderGroup frees them.
    if (!DbNextKey(Groups.index, key)) return false;
    // The enclosing groups' levels are records of their own (kind 0 first).
    if (key[0] < 3 || key[1] != 2) continue;
    const int16_t g = int16_t(key[2] << 8 | key[3]);
    if (g != Groups.g) {
      unsigned char header[8];
      HeaderKey(g, header);
      // The reorder level stands in if the header cannot be read.
      int16_t level = Groups.level;
      DbGetWord(Groups.index, header, &level);
      Groups.pending = level;
      Groups.g = g;
      DbFindPtr(Groups.index, key, Groups.group);
    } else {
      Groups.pending = Groups.level;
      DbFindPtr(Groups.index, key, Groups.group);
    }
    // The group number now points at another entry, so its reading starts over from the first
    // record id.
    DbRewind(Groups.group);
    Groups.inGroup = true;
  }
}

Boolean SeekReorderGroup(FileRecord* file, const unsigned char* recordId) {
  unsigned char id[256];
  int16_t level = 0;
  // A plain search from the first group. On a match the walk stays open, so NextReorderGroup goes
  // on with the record after it; without one it is closed.
  for (bool more = FirstReorderGroup(file, id, &level); more; more = NextReorderGroup(id, &level))
    if (SameKey(id, recordId)) return true;
  CloseReorderGroups();
  return false;
}

void CloseReorderGroups() {
  if (Groups.index != kNoFileNumber) FreeFileNumber(Groups.index);
  if (Groups.group != kNoFileNumber) FreeFileNumber(Groups.group);
  // Resetting to the empty values keeps a second call from freeing the same numbers again, so
  // callers may close without knowing whether a walk is open.
  Groups = GroupWalk{};
}
