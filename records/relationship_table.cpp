// Each open file's relationship table: loaded from the class-4 definitions, resolved to the
// related files on demand, and the lists of open files whose relationships lead to a file.
#include <cstdlib>
#include <cstring>

#include "container_values.h"
#include "content_drawing.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_references.h"
#include "file_record.h"
#include "key_paths.h"
#include "open_files.h"
#include "pstring.h"
#include "record_layer_services.h"
#include "related_lists.h"
#include "relationships.h"
#include "stored_byte_order.h"
#include "tb_memory.h"

namespace {

// Option bits of the shell's referenced-file opener and its hidden open mode.
constexpr uint16_t kRelatedOpenOptions = 5;
// This is the plain open value with bit 8 added (5 | 8 = 13), so a locating open keeps both bits
// of the ordinary one.
constexpr uint16_t kRelatedLocateOptions = 13;
constexpr uint16_t kRelatedOpenDuringImport = 16;
constexpr uint8_t kRelatedOpenMode = 1;

// The table lives in a relocatable block, so the returned pointer holds only until the table is
// resized, freed or moved. Fetch it again after an append or after opening a file. A null file or
// a table not yet created gives null, which the loops here treat as no entries.
RelationshipEntry* Entries(FileRecord* file) {
  return file == nullptr || file->relationshipTable == nullptr
             ? nullptr
             : reinterpret_cast<RelationshipEntry*>(*file->relationshipTable);
}

Boolean SameId(const unsigned char* a, ConstStr255Param b) {
  return a[0] == b[0] && EqualBytes(a + 1, b + 1, a[0]);
}

// An empty or overlong id finds nothing, and free slots are passed over even if their id bytes
// would match. The result points into the table block and goes stale under the same conditions as
// the pointer from Entries.
RelationshipEntry* FindEntry(FileRecord* file, ConstStr255Param id) {
  RelationshipEntry* entries = Entries(file);
  if (entries == nullptr || id == nullptr || id[0] == 0 || id[0] > kRelationshipIdMax)
    return nullptr;
  for (int16_t i = 0; i < file->relationshipCount; ++i)
    if (entries[i].state != kRelationshipFree && SameId(entries[i].id, id)) return &entries[i];
  return nullptr;
}

// Copies the length byte and the characters, so a 3-character key takes 4 bytes. The caller's
// buffer must have room for that; a null out means the key is not wanted.
void CopyKey(const unsigned char* key, StringPtr out) {
  if (out != nullptr) std::memcpy(out, key, size_t(key[0]) + 1);
}


// The item's relationship record; false when the part is missing or not a relationship.
Boolean ReadRelationshipPart(FileRecord* file, const unsigned char* itemKey,
                             RelationshipRecord* record) {
  Handle data = nullptr;
  int32_t size = 0;
  if (!ReadMultiPartData(file, kRelationshipClass, itemKey, "ZTRL", &data, &size, false))
    return false;
  // The size is tested first because the decoder reads a full 28 bytes from the block. Both
  // outcomes go on to dispose of the handle.
  Boolean ok = size == kRelationshipRecordSize &&
               RelationshipFromStored(reinterpret_cast<unsigned char*>(*data), record);
  DisposeHandle(data);
  return ok;
}

// Resets the count but does not release an existing block, so callers run FreeRelationshipTable
// first. Each entry starts unresolved: loading opens no related file.
void LoadRelationshipTable(FileRecord* file) {
  file->relationshipCount = 0;
  // Nothing between here and the unlock returns early; running out of memory only leaves the loop,
  // so the list number and the lock are both released.
  LockDefinitionClass(file, kRelationshipClass);
  if (FileIsGuest(file)) FetchDefinitionList(file, kRelationshipClass);
  FileNumber list = kNoFileNumber;
  if (OpenDefinitionList(file, kRelationshipClass, false, &list)) {
    DbRewind(list);
    unsigned char key[256];
    Str255 itemKey;
    while (DbNext(list, key, itemKey)) {
      RelationshipEntry entry{};
      if (itemKey[0] >= 1 && itemKey[0] <= kRelationshipIdMax &&
          ReadRelationshipPart(file, itemKey, &entry.record)) {
        entry.state = kRelationshipKnown;
        std::memcpy(entry.id, itemKey, size_t(itemKey[0]) + 1);
      } else {
        // The decoder fills the record before it checks the key lengths, so a rejected record may
        // have left data here. Clearing the whole entry removes it, and the slot can be reused by
        // PutRelationshipEntry.
        entry = RelationshipEntry{};  // a free slot: skipped by every search
      }
      if (!AppendRelationshipEntry(file, entry)) break;  // out of memory: keep what was read
    }
    FreeFileNumber(list);
  }
  UnlockDefinitionClass(file, kRelationshipClass);
}

// Clearing both the handle and the count makes a second call harmless and lets the next append
// start a new block.
void FreeRelationshipTable(FileRecord* file) {
  if (file->relationshipTable != nullptr) DisposeHandle(file->relationshipTable);
  file->relationshipTable = nullptr;
  file->relationshipCount = 0;
}

void FreeReferringList(FileRecord* file) {
  // The pointer must become null afterwards, since AddReferringFile passes it to realloc, which
  // then allocates a new block.
  std::free(file->relatingFiles);
  file->relatingFiles = nullptr;
  file->relatingFileCount = 0;
}

// A referring file is listed once, however many of its relationships lead to the related file.
void AddReferringFile(FileRecord* related, FileRecord* referring) {
  for (int16_t i = 0; i < related->relatingFileCount; ++i)
    if (related->relatingFiles[i] == referring) return;
  // A plain block: FileRecord is a plain record that the open-file table zeroes.
  void* grown = std::realloc(related->relatingFiles,
                             sizeof(FileRecord*) * size_t(related->relatingFileCount + 1));
  // A failed realloc leaves the old block valid, which is why its result is held apart. The list
  // stays usable, only without the new file.
  if (grown == nullptr) return;
  related->relatingFiles = static_cast<FileRecord**>(grown);
  related->relatingFiles[related->relatingFileCount++] = referring;
}

// Closes the gaps in place and keeps the order: removing B from A, B, C moves C to the second
// place and sets the count to 2. The block keeps its size until the next realloc.
void RemoveReferringFile(FileRecord* related, FileRecord* referring) {
  int16_t kept = 0;
  for (int16_t i = 0; i < related->relatingFileCount; ++i)
    if (related->relatingFiles[i] != referring) related->relatingFiles[kept++] = related->relatingFiles[i];
  related->relatingFileCount = kept;
}

// Opens the related file of an entry: the file itself for an empty reference.
FileRecord* OpenRelatedFile(FileRecord* file, const RelationshipEntry& entry, int16_t locateMode) {
  if (entry.record.fileReference[0] == 0) return file;
  FileSpec spec{};
  if (!ResolveFileReference(file, kFileReferenceClass, entry.record.fileReference, spec, true,
                            locateMode != 0))
    return nullptr;
  uint16_t options = locateMode != 0 ? kRelatedLocateOptions : kRelatedOpenOptions;
  // During an import the extra bit turns 5 into 21, or 13 into 29.
  if (ImportRunning) options |= kRelatedOpenDuringImport;
  Boolean wasOpen = 0;
  return OpenReferencedFile(file, &spec, kRelatedOpenMode, &wasOpen, options);
}

// Steps 2 and 3 of resolving: the entry (nil: none) and its related file opened when asked.
RelationshipEntry* ResolveEntry(FileRecord* file, ConstStr255Param id, Boolean open,
                                int16_t locateMode) {
  // An entry returned with no related file means that the relationship exists but its file is not
  // open. ResolveRelationship depends on this to tell result 1 from 103.
  RelationshipEntry* entry = FindEntry(file, id);
  if (entry == nullptr || entry->related != nullptr || !open) return entry;
  // Works from a copy because the entry sits in the relocatable table, which may move or be
  // replaced while the file is being opened.
  const RelationshipEntry opening = *entry;
  FileRecord* related = OpenRelatedFile(file, opening, locateMode);
  // Opening may have run anything (a locate dialog, a reload): find the entry again.
  entry = FindEntry(file, id);
  if (entry == nullptr) return nullptr;
  if (related != nullptr) {
    entry->related = related;
    entry->state = kRelationshipResolved;
    // Keeps the reverse list in step with the entry; UpdateRelatedViews walks that list to find
    // the files showing a changed record.
    AddReferringFile(related, file);
  }
  return entry;
}

void RelationshipMissingText(StringPtr text) { GetStrListItem(text, 4, 17); }

}  // namespace

// The entry is passed by reference and read after the resize, so it must not itself lie in this
// file's table, whose block may move.
Boolean AppendRelationshipEntry(FileRecord* file, const RelationshipEntry& entry) {
  // The count is a signed 16-bit number, so a table of 32767 entries takes no more.
  if (file->relationshipCount == INT16_MAX) return false;
  const Size size = Size(sizeof(RelationshipEntry)) * (file->relationshipCount + 1);
  if (file->relationshipTable == nullptr) {
    file->relationshipTable = NewHandle(size);
    if (file->relationshipTable == nullptr) return false;
  } else if (MemSetHandleSize(file->relationshipTable, size) != 0) {
    return false;
  }
  // Entries is called only now because the resize may have moved the block. The count rises last,
  // so a failed allocation leaves the table as it was.
  Entries(file)[file->relationshipCount++] = entry;
  return true;
}

Boolean LoadRelationships(FileRecord* file) {
  FreeReferringList(file);
  FreeRelationshipTable(file);
  LoadRelationshipTable(file);
  return true;
}

void UpdateReferringLists(Boolean rebuild, Boolean add, FileRecord* file) {
  // All lists are emptied before any is refilled, because a file's entries add it to the lists of
  // other files, which may come later in the chain. Emptying and filling in one pass would wipe
  // those additions. Only the counts are reset; the blocks are kept for reuse.
  if (rebuild)
    for (FileRecord* f = OpenFileList; f != nullptr; f = f->nextOpenFile) f->relatingFileCount = 0;
  for (FileRecord* f = OpenFileList; f != nullptr; f = f->nextOpenFile) {
    if (!add) RemoveReferringFile(f, file);
    RelationshipEntry* entries = Entries(f);
    for (int16_t i = 0; entries != nullptr && i < f->relationshipCount; ++i) {
      RelationshipEntry& entry = entries[i];
      if (entry.related == nullptr) continue;
      if (add) {
        // A rebuild takes every resolved entry and ignores file, which may then be null.
        if (rebuild || entry.related == file) AddReferringFile(entry.related, f);
      } else if (entry.related == file) {
        // Without this the entry would keep a pointer to a file that is going away. Back in the
        // known state, it is opened again by ResolveEntry on its next use.
        entry.related = nullptr;
        entry.state = kRelationshipKnown;
      }
    }
  }
}

void ReleaseFileRelationships(FileRecord* file) {
  UpdateReferringLists(false, false, file);
  // A file that is not in the open-file list has its own entries to forget too.
  for (int16_t i = 0; Entries(file) != nullptr && i < file->relationshipCount; ++i)
    if (Entries(file)[i].related != nullptr) RemoveReferringFile(Entries(file)[i].related, file);
  // The table goes last, since the loop above reads its entries to learn which lists still name
  // this file.
  FreeReferringList(file);
  FreeRelationshipTable(file);
}

void ReloadRelationships(Boolean reload, FileRecord* file) {
  if (reload) {
    // Freshly loaded entries are all unresolved, so the rebuild below leaves this file out of
    // every referring list until its relationships are resolved again. The table must therefore be
    // replaced before the lists are rebuilt.
    FreeRelationshipTable(file);
    LoadRelationshipTable(file);
  }
  UpdateReferringLists(true, true, nullptr);
  FlushRelatedList(file, nullptr, nullptr, true);
  InvalidateRecordView(file, false, true);
}

Boolean GetRelatedFile(FileRecord* file, ConstStr255Param relationshipId, Boolean openFile,
                       FileRecord** related) {
  *related = nullptr;
  if (relationshipId == nullptr || relationshipId[0] == 0) {
    *related = file;
    return true;
  }
  // With openFile clear, only an already resolved entry yields a file. Locate mode 0 is passed in
  // either case.
  RelationshipEntry* entry = ResolveEntry(file, relationshipId, openFile, 0);
  if (entry != nullptr) *related = entry->related;
  return *related != nullptr;
}

int16_t ResolveRelationship(FileRecord* file, ConstStr255Param relationshipId, FileRecord** related,
                            StringPtr matchHere, StringPtr matchThere, int16_t* options,
                            int16_t locateMode) {
  if (relationshipId == nullptr || relationshipId[0] == 0) {
    if (related != nullptr) *related = file;
    if (matchHere != nullptr) matchHere[0] = 0;
    if (matchThere != nullptr) matchThere[0] = 0;
    if (options != nullptr) *options = 0;
    return 0;
  }
  RelationshipEntry* entry = ResolveEntry(file, relationshipId, true, locateMode);
  if (entry == nullptr) {
    if (related != nullptr) *related = nullptr;
    // The match fields and options are left untouched here, so a caller that reads them regardless
    // of the result must preset them, as UpdateRelatedViews does with matchThere.
    return 103;
  }
  // The outputs are filled even when the related file could not be opened, so with result 1 the
  // match fields and options are still valid.
  if (related != nullptr) *related = entry->related;
  CopyKey(entry->record.matchHere, matchHere);
  CopyKey(entry->record.matchThere, matchThere);
  if (options != nullptr) *options = int16_t(entry->record.options);
  return entry->related == nullptr ? 1 : 0;
}

// Reads the table only and never opens the related file, unlike ResolveRelationship. On false,
// neither output is changed.
Boolean GetRelationshipMatchFields(FileRecord* file, ConstStr255Param relationshipId, StringPtr here,
                                   StringPtr there) {
  const RelationshipEntry* entry = FindEntry(file, relationshipId);
  if (entry == nullptr) return false;
  CopyKey(entry->record.matchHere, here);
  CopyKey(entry->record.matchThere, there);
  return true;
}

// Needs a non-null options pointer, which is written only on success.
Boolean GetRelationshipOptions(FileRecord* file, ConstStr255Param relationshipId, int16_t* options) {
  const RelationshipEntry* entry = FindEntry(file, relationshipId);
  if (entry == nullptr) return false;
  *options = int16_t(entry->record.options);
  return true;
}

Boolean GetRelationshipName(FileRecord* file, ConstStr255Param relationshipId, StringPtr name) {
  if (file != nullptr && relationshipId != nullptr && relationshipId[0] >= 1 && relationshipId[0] <= kRelationshipIdMax &&
      LookupDefinitionNameLocked(file, kRelationshipClass, relationshipId, name, true))
    return true;
  // The caller gets text to show even on failure, so the result, not the name, tells whether the
  // relationship exists.
  RelationshipMissingText(name);
  return false;
}

Boolean FindRelationshipIdByName(FileNumber store, ConstStr255Param nameKey, StringPtr id) {
  Boolean found = false;
  // The outer length counts the inner length byte too: for "cat" the key is 4, 3, c, a, t, and 3
  // <= 4 - 1 holds. The test keeps the copy below from running past the key.
  if (nameKey != nullptr && nameKey[0] >= 1 && nameKey[1] <= nameKey[0] - 1) {
    Str255 wanted;
    wanted[0] = nameKey[1];
    std::memcpy(wanted + 1, nameKey + 2, wanted[0]);
    unsigned char path[16], classKey[4], kindKey[4];
    MakeClassKey(kRelationshipClass, classKey);
    MakeKindKey(kindKey, 31);  // the item names
    PStrConcat2(path, classKey, kindKey);
    TemporaryNumber names;
    if (FindPathLevel(store, path, names.n)) {
      DbRewind(names.n);
      unsigned char key[256];
      Str255 name;
      // The names are stored under their ids, so finding one by name means scanning them; the
      // first match ends the scan.
      while (!found && DbNext(names.n, key, name)) {
        if (key[0] < 1 || key[0] > kRelationshipIdMax) continue;
        // The wanted name arrives already folded, so each stored name must be folded the same way
        // before the bytes are compared.
        FoldNameForCompare(name);
        if (name[0] == wanted[0] && EqualBytes(name + 1, wanted + 1, name[0])) {
          std::memcpy(id, key, size_t(key[0]) + 1);
          found = true;
        }
      }
    }
  }
  // The placeholder text is longer than any id, so the id buffer must be larger than the 6 bytes
  // an id needs.
  if (!found) RelationshipMissingText(id);
  return found;
}

Boolean NextRelationship(FileRecord* file, int16_t* index, FileRecord** related, StringPtr id,
                         RelationshipRecord* record) {
  const RelationshipEntry* entries = Entries(file);
  // The table is fetched anew on each call and the position is kept as an index, so the table may
  // move between calls. After the last entry the index is set to the count: with 3 entries it ends
  // at 3, and a further call starts at 4 and again returns false.
  for (int16_t i = int16_t(*index + 1); entries != nullptr && i < file->relationshipCount; ++i) {
    if (entries[i].state == kRelationshipFree) continue;
    *index = i;
    // This is null for a relationship that is not resolved; iterating never opens a file.
    if (related != nullptr) *related = entries[i].related;
    CopyKey(entries[i].id, id);
    if (record != nullptr) *record = entries[i].record;
    return true;
  }
  *index = file != nullptr ? file->relationshipCount : 0;
  return false;
}
