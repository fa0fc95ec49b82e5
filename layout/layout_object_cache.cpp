/*
 * Keeps object lists and word arrays in a growable table of slots, and moves them between memory
 * and the stored records. Loading fills a slot, editing changes the array in its handle, and
 * storing writes it back; adding or deleting an object does not itself save the list. Work on
 * stored records goes through SelectCachedLayout, which puts the shared layout, style and text
 * file numbers on the slot's levels and remembers the slot as current. InitLayoutObjectCache has
 * to run first, since it takes those numbers.
 */
#include "layout_object_cache.h"

#include <cstring>
#include <initializer_list>

#include "damaged_file.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "layout_objects.h"
#include "object_records.h"
#include "pstring.h"
#include "stored_record_access.h"
#include "tb_memory.h"

namespace {

Handle gTable = nullptr;  // LayoutCacheEntry each
int16_t gEntryCount = 0;
int16_t gCurrentSlot = kNoCacheSlot;
FileNumber gLayoutLevel = kNoFileNumber;
FileNumber gStyleLevel = kNoFileNumber;
FileNumber gTextLevel = kNoFileNumber;

// The pointer leads into the table's relocatable block, so it is good only until memory may move.
// Callers fetch it again after calls that can allocate or resize.
LayoutCacheEntry* Entry(int16_t slot) {
  if (gTable == nullptr || slot < 0 || slot >= gEntryCount) return nullptr;
  return reinterpret_cast<LayoutCacheEntry*>(*gTable) + slot;
}

// The entry of a slot that holds an array; nil for a bad or free slot.
LayoutCacheEntry* UsedEntry(int16_t slot) {
  LayoutCacheEntry* e = Entry(slot);
  return e != nullptr && e->count >= 0 && e->objects != nullptr ? e : nullptr;
}

// Reads the array and checks a stored object list before anyone scans it.
Boolean ReadArray(FileNumber n, const unsigned char* key, Boolean wordArray, Handle* h) {
  *h = nullptr;
  // On success the caller owns the handle; on failure it is disposed and *h is nil.
  Boolean read = wordArray ? DbGetWordArray(n, key, h) : DbGetLayoutObjects(n, key, h);
  if (!read) {
    if (*h != nullptr) DisposeHandle(*h);
    *h = nullptr;
    return false;
  }
  if (!wordArray &&
      !LayoutObjectListIsSound(reinterpret_cast<unsigned char*>(**h), GetHandleSize(*h))) {
    DisposeHandle(*h);
    *h = nullptr;
    AlertIfFileDamaged(false, n);
    return false;
  }
  return true;
}

// The lowest free slot is reused before the table grows. The slot returned still counts as free
// until the caller sets its count and objects, so giving up in between needs no undoing.
int16_t FreeOrNewSlot() {
  for (int16_t i = 0; i < gEntryCount; ++i)
    if (Entry(i)->count < 0) return i;
  if (gEntryCount == INT16_MAX) return kNoCacheSlot;
  Size wanted = Size(gEntryCount + 1) * Size(sizeof(LayoutCacheEntry));
  if (gTable == nullptr) {
    gTable = NewHandle(wanted);
    if (gTable == nullptr) return kNoCacheSlot;
  } else if (SetHandleSize(gTable, wanted) != noErr || MemLastError() != noErr) {
    return kNoCacheSlot;
  }
  LayoutCacheEntry* e = reinterpret_cast<LayoutCacheEntry*>(*gTable) + gEntryCount;
  std::memset(e, 0, sizeof *e);
  // Zeroed memory would read as a used slot with 0 elements, hence the explicit -1.
  e->count = -1;
  return gEntryCount++;
}

void ShrinkTable(int16_t entries) {
  gEntryCount = entries;
  if (gTable != nullptr) SetHandleSize(gTable, Size(entries) * Size(sizeof(LayoutCacheEntry)));
}

}  // namespace

void InitLayoutObjectCache() {
  gTable = NewHandle(0);
  gEntryCount = 0;
  gCurrentSlot = kNoCacheSlot;
  NewFileNumber(&gLayoutLevel);
  NewFileNumber(&gStyleLevel);
  NewFileNumber(&gTextLevel);
}

void DisposeLayoutObjectCache() {
  if (gTable != nullptr) DisposeHandle(gTable);
  gTable = nullptr;
  gEntryCount = 0;
  gCurrentSlot = kNoCacheSlot;
  FreeFileNumber(gTextLevel);
  FreeFileNumber(gStyleLevel);
  FreeFileNumber(gLayoutLevel);
  gTextLevel = gStyleLevel = gLayoutLevel = kNoFileNumber;
}

int16_t LoadLayoutObjects(FileNumber store, const unsigned char* levelKey,
                          const unsigned char* recordKey, Boolean wordArray) {
  // The entry's levelKey has 16 bytes: one for the length and up to 15 for the characters.
  if (levelKey != nullptr && levelKey[0] > kCacheLevelKeyMax) return kNoCacheSlot;
  FileNumber level = kNoFileNumber;
  // A number of its own is used for the read, so the shared three keep standing on the current
  // slot's levels.
  NewFileNumber(&level);
  if (levelKey == nullptr)
    DbCopyPtr(store, level);
  else
    DbGetOrPutPtr(store, levelKey, level);
  Handle h = nullptr;
  Boolean read;
  if (!DbExists(level, recordKey)) {
    // A level without its list: the marker, and an empty array.
    Str255 marker;
    PStrCopyPlusZero(marker, recordKey);
    DbPutKey(level, marker);
    h = NewHandle(0);
    read = h != nullptr;
  } else {
    read = ReadArray(level, recordKey, wordArray, &h);
  }
  FreeFileNumber(level);
  if (!read) return kNoCacheSlot;
  int16_t slot = FreeOrNewSlot();
  if (slot < 0) {
    // No slot owns the array yet, so it would leak if it were not disposed here.
    DisposeHandle(h);
    return kNoCacheSlot;
  }
  LayoutCacheEntry* e = Entry(slot);
  // A reused slot still holds its former key. Length 0 is what OpenCachedLayoutLevel takes to mean
  // that the source itself stands on the level.
  std::memset(e->levelKey, 0, sizeof e->levelKey);
  int32_t unit = wordArray ? 2 : kLayoutObjectBytes;
  if (wordArray) {
    e->source = kWordArraySource;
  } else {
    e->source = uint8_t(store);
    if (levelKey != nullptr) std::memcpy(e->levelKey, levelKey, size_t(levelKey[0]) + 1);
  }
  int32_t count = GetHandleSize(h) / unit;
  // The count is held to what 16 bits can carry: an array of 40000 words gets count 32767, though
  // its handle keeps the full size.
  e->count = int16_t(count > INT16_MAX ? INT16_MAX : count);
  e->objects = h;
  return slot;
}

Boolean ReloadCachedLayoutObjects(int16_t slot, const unsigned char* recordKey,
                                  FileNumber fileNumber, int16_t* count) {
  LayoutCacheEntry* e = UsedEntry(slot);
  if (e == nullptr || e->source == kWordArraySource) return false;
  Handle fresh = nullptr;
  // The new list is read and checked in a separate handle, so a failure leaves the slot's own
  // array as it was.
  if (!ReadArray(fileNumber, recordKey, false, &fresh)) return false;
  Size size = GetHandleSize(fresh);
  // Reading may have moved the table, so the entry is looked up again.
  e = UsedEntry(slot);
  if (SetHandleSize(e->objects, size) != noErr) {
    DisposeHandle(fresh);
    return false;
  }
  // Copying into the existing handle, not swapping handles, keeps those already given out by
  // CachedLayoutObjects valid.
  std::memcpy(*e->objects, *fresh, size_t(size));
  DisposeHandle(fresh);
  e->count = int16_t(size / kLayoutObjectBytes);
  *count = e->count;
  return true;
}

void StoreCachedLayoutObjects(FileNumber fileNumber, const unsigned char* recordKey, int16_t slot,
                              Boolean wordArray) {
  LayoutCacheEntry* e = UsedEntry(slot);
  if (e == nullptr) return;
  if (wordArray)
    DbPutWordArray(fileNumber, recordKey, e->objects);
  else
    DbPutLayoutObjects(fileNumber, recordKey, e->objects);
}

void SaveCachedLayoutObjects(int16_t slot) {
  // gLayoutLevel may stand on another slot's layout; without this the list would be written there.
  if (!SelectCachedLayout(slot)) return;
  KindKey key;
  MakeKindKey(key, 4);
  StoreCachedLayoutObjects(gLayoutLevel, key, slot, false);
}

void FreeCachedLayout(int16_t slot) {
  LayoutCacheEntry* e = UsedEntry(slot);
  if (e == nullptr) return;
  // If the freed number stayed current, a layout later loaded into the same slot would pass for
  // selected, and its records would be sought on the old levels.
  ForgetCachedLayout(slot);
  e = Entry(slot);
  DisposeHandle(e->objects);
  e->objects = nullptr;
  e->count = -1;
  // Trim only when every entry from the slot on is free.
  int16_t end = slot;
  while (end < gEntryCount && Entry(end)->count < 0) ++end;
  if (end == gEntryCount) {
    // The trim also reaches back over free slots before this one. With slot 0 used, 1 free and 2
    // just freed, first ends at 1 and the table keeps one entry. A free slot with used ones after
    // it stays, so their numbers do not shift.
    int16_t first = slot;
    while (first > 0 && Entry(int16_t(first - 1))->count < 0) --first;
    ShrinkTable(first);
  }
}

Handle CachedLayoutObjects(int16_t slot, int16_t* count) {
  LayoutCacheEntry* e = Entry(slot);
  if (e == nullptr) {
    *count = 0;
    return nullptr;
  }
  *count = e->count;
  return e->count < 0 ? nullptr : e->objects;
}

Handle GetCachedLayoutObjects(int16_t slot, int16_t* count) {
  return CachedLayoutObjects(slot, count);
}

Boolean AddCachedLayoutObject(int16_t slot, const LayoutObject* object) {
  LayoutCacheEntry* e = UsedEntry(slot);
  if (e == nullptr || e->source == kWordArraySource || e->count >= kMaxLayoutObjects)
    return false;
  Handle h = e->objects;
  Size size = GetHandleSize(h);
  LayoutObject copy;
  std::memcpy(&copy, object, sizeof copy);  // object may lie inside the handle
  if (SetHandleSize(h, size + kLayoutObjectBytes) != noErr || MemLastError() != noErr)
    return false;
  std::memcpy(*h + size, &copy, sizeof copy);
  e = Entry(slot);
  e->count = int16_t(e->count + 1);
  return true;
}

// index picks the entry to remove, while object supplies the type and data key that decide which
// records go with it.
int16_t DeleteCachedLayoutObject(int16_t slot, int16_t index, const LayoutObject* object) {
  LayoutCacheEntry* e = UsedEntry(slot);
  if (e == nullptr) return 0;
  if (index < 0 || index >= e->count) return e->count;
  LayoutObject gone;
  // Copied before the record calls and the memmove, either of which could disturb what object
  // points to.
  std::memcpy(&gone, object, sizeof gone);
  bool ownsRecords = gone.objectType == kFieldObject || gone.objectType == kTextObject ||
                     gone.objectType == kPortalObject;
  // If the slot's level cannot be selected, the records stay but the entry is still removed below.
  if (ownsRecords && gone.dataKey[0] != 0 && gone.dataKey[0] <= kObjectKeyMax &&
      SelectCachedLayout(slot)) {
    DbDelete(gStyleLevel, gone.dataKey);
    DbDelete(gTextLevel, gone.dataKey);
  }
  e = Entry(slot);
  Handle h = e->objects;
  Size size = GetHandleSize(h);
  // Bytes behind the removed entry: with 5 objects and index 1 that is 3 objects, and entries 2 to
  // 4 slide down to 1 to 3. The ranges overlap, hence memmove.
  Size after = size - Size(index + 1) * kLayoutObjectBytes;
  std::memmove(*h + index * kLayoutObjectBytes, *h + (index + 1) * kLayoutObjectBytes,
               size_t(after));
  SetHandleSize(h, size - kLayoutObjectBytes);
  e->count = int16_t(e->count - 1);
  return e->count;
}

Boolean EmptyCachedWordArray(int16_t slot) {
  LayoutCacheEntry* e = UsedEntry(slot);
  if (e == nullptr || e->source != kWordArraySource) return false;
  SetHandleSize(e->objects, 0);
  e->count = 0;
  return true;
}

Boolean AppendCachedWord(int16_t slot, int16_t word) {
  LayoutCacheEntry* e = UsedEntry(slot);
  if (e == nullptr || e->source != kWordArraySource || e->count >= kMaxLayoutObjects) return false;
  Handle h = e->objects;
  // The count sets both the new size and the place to write: with 3 words the handle becomes 8
  // bytes and the word goes in at offset 6.
  if (MemSetHandleSize(h, Size(e->count + 1) * 2) != noErr) return false;
  std::memcpy(*h + 2 * e->count, &word, 2);
  ++e->count;
  return true;
}

Boolean SelectCachedLayout(int16_t slot) {
  // When no slot is current gCurrentSlot is -1, so without the second test a bad slot of -1 would
  // count as selected.
  if (slot == gCurrentSlot && slot >= 0) return true;
  if (!OpenCachedLayoutLevel(gLayoutLevel, slot)) {
    // The failed attempt may have left the numbers on mixed levels, so they are all unbound.
    ResetCachedLayoutLevels();
    return false;
  }
  KindKey styles, texts;
  MakeKindKey(styles, 3);
  MakeKindKey(texts, 5);
  DbGetOrPutPtr(gLayoutLevel, styles, gStyleLevel);
  DbGetOrPutPtr(gLayoutLevel, texts, gTextLevel);
  gCurrentSlot = slot;
  return true;
}

void ForgetCachedLayout(int16_t slot) {
  if (slot == gCurrentSlot) ResetCachedLayoutLevels();
}

void ResetCachedLayoutLevels() {
  gCurrentSlot = kNoCacheSlot;
  // Before start-up and after shut-down there are no numbers to unbind.
  for (FileNumber n : {gLayoutLevel, gStyleLevel, gTextLevel})
    if (n != kNoFileNumber) DbUnbind(n);
}

Boolean OpenCachedLayoutLevel(FileNumber fileNumber, int16_t slot) {
  LayoutCacheEntry* e = UsedEntry(slot);
  if (e == nullptr || e->source == kWordArraySource) return false;
  // The cast through int8_t restores the sign lost in storing: -3 is kept as 253 and comes back as
  // -3.
  FileNumber source = FileNumber(int8_t(e->source));
  if (e->levelKey[0] == 0) {
    DbCopyPtr(source, fileNumber);
    return true;
  }
  // The key is copied out because the entry lies in a block that may move during the lookup.
  unsigned char key[16];
  std::memcpy(key, e->levelKey, sizeof key);
  // Only finds the level; one that has since been deleted gives false and is not made again.
  return DbFindPtr(source, key, fileNumber);
}

int16_t CurrentCachedLayout() { return gCurrentSlot; }
FileNumber LayoutLevelNumber() { return gLayoutLevel; }
FileNumber StyleLevelNumber() { return gStyleLevel; }
FileNumber TextLevelNumber() { return gTextLevel; }
int16_t LayoutCacheEntryCount() { return gEntryCount; }

const LayoutCacheEntry* LayoutCacheEntryAt(int16_t slot) { return Entry(slot); }
