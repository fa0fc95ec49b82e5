/*
 * Keeps layout undo as two copies in the file's temporary store, one per slot, and swaps between
 * them. SaveLayoutUndoCopy writes the object list under the current slot and copies the stored
 * data of marked objects to that slot's level. RestoreLayoutUndoCopy swaps the slot, saves the
 * present state there and loads the copy from the slot it left, so a second restore can go back.
 * The current slot is one variable for the whole program, not one per file. Without a temporary
 * store, saving only purges and marks, and restoring does nothing.
 */
#include "layout_undo.h"

#include <cstring>

#include "container_values.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_numbers.h"
#include "file_record.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "layout_window_state.h"
#include "object_geometry.h"
#include "object_records.h"
#include "tb_memory.h"
#include "undo.h"

namespace {

uint8_t gSlot = kUndoSlotA;

constexpr uint8_t kObjectListKind = 4;

bool Marked(const LayoutObject* o) { return (o->stateFlags & (kObjectSelected | kObjectChanged)) != 0; }

bool HasStore(const FileRecord* file) {
  return file->temporaryStore != kNoFileNumber && GetFileNumberEntry(file->temporaryStore) != nullptr &&
         GetFileNumberEntry(file->temporaryStore)->Kind != kFileNumberFree;
}

void InvalidateMarked(FileRecord* file, int16_t slot) {
  int16_t count = 0;
  Handle h = CachedLayoutObjects(slot, &count);
  for (int16_t i = 0; h != nullptr && i < count; ++i) {
    const LayoutObject* o = LayoutObjectAt(i, h);
    if (Marked(o)) InvalidateObject(o, file);
  }
}

}  // namespace

void UndoSlotLevelKey(uint8_t slot, unsigned char* key) { MakeKindKey(key, slot); }

void UndoSlotListKey(uint8_t slot, unsigned char* key) {
  KindKey list;
  MakeKindKey(key, slot);
  MakeKindKey(list, kObjectListKind);
  // Appends the second key's bytes and adds the lengths: after a slot key of length 2 they go to
  // key + 3. The sum and its length byte must fit the callers' 8 bytes.
  std::memcpy(key + 1 + key[0], list + 1, list[0]);
  key[0] = uint8_t(key[0] + list[0]);
}

uint8_t UndoSlotKey() { return gSlot; }
void SetUndoSlot(uint8_t slot) { gSlot = slot; }
uint8_t SwapUndoSlot() {
  const uint8_t previous = gSlot;
  gSlot = previous == kUndoSlotA ? kUndoSlotB : kUndoSlotA;
  return previous;
}

void SaveLayoutUndoCopy(FileRecord* file, Boolean purge, uint8_t options) {
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return;
  LayoutWindowState* state = LayoutStateOf(file);
  const int16_t slot = state->layoutSlot;
  const uint8_t kind = state->undoKind;
  const bool store = HasStore(file);
  bool removed = false;
  {
    // The slot's level is made anew when records are kept: what an older copy kept there
    // goes.
    TemporaryNumber level;
    unsigned char levelKey[8];
    UndoSlotLevelKey(gSlot, levelKey);
    const bool atLevel = store && (options & kKeepObjectRecords) && level.n != kNoFileNumber;
    if (atLevel) DbPutPtr(file->temporaryStore, levelKey, level.n);
    // Runs from the end, because a deletion shifts only the objects after i, which have been
    // handled already.
    for (int16_t i = int16_t(count - 1); i >= 0; --i) {
      int16_t n = 0;
      Handle h = CachedLayoutObjects(slot, &n);
      if (h == nullptr || i >= n) continue;
      LayoutObject* o = LayoutObjectAt(i, h);
      if (purge) {
        // Clears the mark of an earlier action, so after a purge only selected objects count as
        // marked.
        o->stateFlags &= uint8_t(~kObjectChanged);
        if (o->stateFlags & kObjectDeleted) {
          const LayoutObject gone = *o;
          if (gone.objectType == kPictureObject && gone.dataKey[0] != 0)
            ReleaseMultiPart(file, kLayoutPictureClass, gone.dataKey);
          DeleteCachedLayoutObject(slot, i, &gone);
          removed = true;
          continue;
        }
      }
      if (!Marked(o)) continue;
      if (atLevel) {
        const LayoutObject copy = *o;
        CopyObjectStoredData(true, level.n, &copy, slot);
        // The copying may move the array, so o is fetched again before its flags are written.
        h = CachedLayoutObjects(slot, &n);
        o = LayoutObjectAt(i, h);
      }
      // RestoreLayoutUndoCopy copies data back only for objects with this mark; these three kinds
      // leave it as it is.
      if (kind != kUndoDuplicateKind && kind != kUndoDeleteKind && kind != kUndoPasteKind)
        o->stateFlags |= kObjectChanged;
    }
  }
  if (removed) SaveCachedLayoutObjects(slot);
  // Comes after the loop so that the stored list has the marks and deletions made there, and after
  // the level was put, since the list key begins with the level key.
  if ((options & kKeepObjectList) && store) {
    unsigned char listKey[8];
    UndoSlotListKey(gSlot, listKey);
    StoreCachedLayoutObjects(file->temporaryStore, listKey, slot, false);
  }
  ReleaseLayoutObjects(file, &objects);
}

void RestoreLayoutUndoCopy(FileRecord* file, uint8_t options) {
  LayoutWindowState* state = LayoutStateOf(file);
  const int16_t slot = state->layoutSlot;
  if (!HasStore(file)) return;
  InvalidateMarked(file, slot);
  const uint8_t previous = SwapUndoSlot();
  // No purge, so objects flagged as deleted stay in this copy for a later restore.
  SaveLayoutUndoCopy(file, false, options);
  unsigned char listKey[8];
  UndoSlotListKey(previous, listKey);
  int16_t count = 0;
  if (ReloadCachedLayoutObjects(slot, listKey, file->temporaryStore, &count)) {
    TemporaryNumber level;
    unsigned char levelKey[8];
    UndoSlotLevelKey(previous, levelKey);
    const bool atLevel = (options & kKeepObjectRecords) && level.n != kNoFileNumber &&
                         DbFindPtr(file->temporaryStore, levelKey, level.n);
    int16_t selected = 0;
    for (int16_t i = 0; i < count; ++i) {
      int16_t n = 0;
      Handle h = CachedLayoutObjects(slot, &n);
      if (h == nullptr || i >= n) break;
      const LayoutObject o = *LayoutObjectAt(i, h);
      if (atLevel && (o.stateFlags & kObjectChanged)) CopyObjectStoredData(false, level.n, &o, slot);
      if (o.stateFlags & kObjectSelected) ++selected;
    }
    state->selectedCount = selected;
    InvalidateMarked(file, slot);
  } else {
    // A failed reload puts back the list just saved under the new slot, if options asked for one.
    UndoSlotListKey(gSlot, listKey);
    ReloadCachedLayoutObjects(slot, listKey, file->temporaryStore, &count);
  }
}
