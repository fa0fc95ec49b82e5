/*
 * Moves a window from one layout to another and keeps the user store's copies in step with the
 * main store. SwitchToLayout closes the loaded layout, resolves the wanted key, has
 * FetchLayoutCopy bring a copy in if needed, and then loads objects, header and parts. An edit
 * starts in LockLayoutForEditing, which sets the changed flag under an update lock, and ends in
 * LeaveLayout, which saves, publishes and unlocks. All of them work on the file's one
 * LayoutWindowState, where a negative layoutSlot means nothing is loaded. LayoutChanged only marks
 * or drops what another user made out of date, so the next switch or fetch reads it again.
 */
#include "layout_switching.h"

#include <cstring>

#include "cursor_stack.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "field_index.h"
#include "file_record.h"
#include "layout_access.h"
#include "layout_design_checks.h"
#include "layout_mode_passes.h"
#include "layout_object_cache.h"
#include "layout_parts.h"
#include "layout_services.h"
#include "layout_storage.h"
#include "layout_window_state.h"
#include "layouts_menu.h"
#include "tb_menus.h"
#include "scoped_file_number.h"
#include "lock_requests.h"
#include "lock_table.h"
#include "stored_record_access.h"

namespace {

constexpr int16_t kSaveLayoutChangeQuestion = 3417;
constexpr uint8_t kLayoutAddedNotice = 8, kLayoutDeletedNotice = 10;

Boolean IsNoLayout(const unsigned char* key) {
  unsigned char none[4];
  NoLayoutKey(none);
  return key[0] == 0 || SameLayoutKey(key, none);
}

// The window loads and saves its layouts here; with a user store, PublishLayout carries them on to
// the main store.
FileNumber LayoutStore(const FileRecord* file) { return file->userStateStore; }

// Positions level on the layouts level of store (made when missing); false without a number.
Boolean OnLayoutsLevel(FileNumber store, FileNumber level) {
  if (level == kNoFileNumber) return false;
  unsigned char key[6];
  LayoutsLevelKey(key);
  DbGetOrPutPtr(store, key, level);
  return true;
}

// The window's own number on the layouts level of its layout store.
FileNumber WindowLayoutsLevel(FileRecord* file) {
  LayoutWindowState* state = LayoutStateOf(file);
  // The number is made once and stays positioned until CloseFileLayouts frees it. If none could be
  // had, the field still says kNoFileNumber and the next call tries again.
  if (state->layoutsLevel == kNoFileNumber) {
    NewFileNumber(&state->layoutsLevel);
    if (!OnLayoutsLevel(LayoutStore(file), state->layoutsLevel)) return kNoFileNumber;
  }
  return state->layoutsLevel;
}

// Looks up with DbFindPtr rather than through OnLayoutsLevel, so that a mere test does not create
// a missing layouts level.
Boolean LayoutLevelExists(FileNumber store, const unsigned char* key) {
  ScopedFileNumber layouts;
  unsigned char levelsKey[6];
  LayoutsLevelKey(levelsKey);
  return layouts.n != kNoFileNumber && DbFindPtr(store, levelsKey, layouts.n) &&
         DbExists(layouts.n, key);
}

// Runs after the key and position are settled and any user copy is in place. When the key names no
// stored layout it returns with layoutSlot still negative, so a later SwitchToLayout tries again.
void LoadCurrentLayout(FileRecord* file, Boolean fetched) {
  LayoutWindowState* state = LayoutStateOf(file);
  if (IsNoLayout(state->currentLayoutKey)) return;
  FileNumber layouts = WindowLayoutsLevel(file);
  if (layouts == kNoFileNumber || !DbExists(layouts, state->currentLayoutKey)) return;
  KindKey objects;
  MakeKindKey(objects, 4);
  state->layoutSlot = LoadLayoutObjects(layouts, state->currentLayoutKey, objects, false);
  ScopedFileNumber level;
  if (state->layoutSlot < 0 || level.n == kNoFileNumber ||
      !OpenCachedLayoutLevel(level.n, state->layoutSlot))
    return;
  state->selectedCount = CountSelectedObjects(file);
  state->editState = 0;
  KindKey headerKey;
  MakeKindKey(headerKey, 2);
  LayoutHeader header;
  if (DbGetLayoutHeader(level.n, headerKey, reinterpret_cast<unsigned char*>(&header)))
    state->header = header;
  else
    InitLayoutHeader(&state->header);
  LoadLayoutParts(file, level.n);
  // A selection stored with the objects survives loading only while the window holds the layout
  // changed; otherwise the count ends at 0.
  if (state->selectedCount > 0 && !state->changed) {
    SelectObjectsByType(file, -1, false, false, 0);
    state->selectedCount = 0;
  }
  CheckLayoutFieldIndex(file, fetched);
}

}  // namespace

void SwitchToLayout(FileRecord* file, ConstStr255Param key) {
  if (key == nullptr || key[0] == 0 || key[0] > kLayoutKeyMax) return;
  LayoutWindowState* state = LayoutStateOf(file);
  Boolean differs = !SameLayoutKey(key, state->currentLayoutKey);
  // The same key still goes through the whole switch when the layout changed elsewhere, is not
  // loaded or is flagged for reload. Otherwise the loaded layout stays as it is.
  if (differs || (state->stateBits & kLayoutChangedElsewhere) || state->layoutSlot < 0 ||
      state->reload) {
    unsigned char wanted[kLayoutKeyMax + 1];
    std::memcpy(wanted, key, size_t(key[0]) + 1);  // key may be the current key itself
    // The bit speaks of the layout being left, so it goes when the key differs. For the same key
    // it must stay set, because FetchLayoutCopy below reads it to replace the old copy.
    if (differs) state->stateBits &= uint8_t(~kLayoutChangedElsewhere);
    // Must come before currentLayoutKey is overwritten: LeaveLayout publishes and unlocks under
    // the key held there.
    CloseCurrentLayout(file);
    // The lookup may replace wanted by a neighbouring layout's key, so the current key is taken
    // from wanted afterwards and not from the key parameter.
    state->position = FindLayoutByName(wanted, file);
    std::memcpy(state->currentLayoutKey, wanted, size_t(wanted[0]) + 1);
    state->reload = false;
  }
  NoteCurrentLayout(file);
  // A window holding the layout changed passes lock as false, since it has its own lock on that
  // layout's name.
  Boolean fetched = FetchLayoutCopy(file, state->currentLayoutKey, state->position,
                                    !state->changed, true);
  // FetchLayoutCopy may have closed the current layout itself, so the slot is tested here again
  // instead of relying on the branch above.
  if (state->layoutSlot < 0) LoadCurrentLayout(file, fetched);
}

void LeaveLayout(FileRecord* file, Boolean keep) {
  LayoutWindowState* state = LayoutStateOf(file);
  if (!state->changed) return;
  // In Layout mode the selection is cleared and the undo record emptied before the objects are
  // saved.
  if (file->mode == kLayoutMode) {
    ClearLayoutSelection(file, true, true);
    RecordUndoAction(file, nullptr, 0);
  }
  CheckLayoutFieldIndex(file, false);
  ScopedFileNumber level;
  if (level.n != kNoFileNumber && state->layoutSlot >= 0 &&
      OpenCachedLayoutLevel(level.n, state->layoutSlot)) {
    KindKey headerKey;
    MakeKindKey(headerKey, 2);
    DbPutLayoutHeader(level.n, headerKey, reinterpret_cast<const unsigned char*>(&state->header));
    SaveCachedLayoutObjects(state->layoutSlot);
    StoreLayoutParts(file, level.n);
  }
  // With keep the edits are in the layout store but unpublished: the edit lock and the changed
  // flag both remain, and a later call without keep finishes the job.
  if (keep) return;
  unsigned char lockName[kLayoutEditLockNameSize];
  LayoutEditLockName(state->currentLayoutKey, lockName);
  // The update lock is raised to exclusive before publishing, so a FetchLayoutCopy that takes the
  // shared lock on this name cannot copy a half-written layout.
  ChangeLockModeWait(file->mainFile, lockName, kLockExclusive);
  PublishLayout(file, state->currentLayoutKey);
  UnlockNameNotify(file->mainFile, lockName);
  state->changed = false;
}

// LeaveLayout goes first because it saves from the parts and the cache slot freed after it. The
// current key is left in place; CloseFileLayouts stores it afterwards.
void CloseCurrentLayout(FileRecord* file) {
  LayoutWindowState* state = LayoutStateOf(file);
  if (state->layoutSlot < 0) return;
  LeaveLayout(file, false);
  DisposeLayoutParts(file);
  FreeCachedLayout(state->layoutSlot);
  state->layoutSlot = kNoCacheSlot;
}

Boolean OpenFileLayouts(const unsigned char* openKey, FileRecord* file) {
  LayoutWindowState* state = LayoutStateOf(file);
  NoLayoutKey(state->currentLayoutKey);
  state->layoutSlot = kNoCacheSlot;
  state->selectedCount = 0;
  DisposeLayoutParts(file);
  state->changed = state->reload = false;
  state->stateBits = 0;
  state->acquisitions = 0;
  if (WindowLayoutsLevel(file) == kNoFileNumber) return false;
  // The layout current when the file was last closed: kind 1 + kind 2 of the main store.
  const unsigned char lastKeyPath[6] = {4, 1, 1, 1, 2, 0};
  // Sized for any length-prefixed value, since the stored one is checked against kLayoutKeyMax
  // only after it has been read.
  unsigned char key[256];
  if (openKey != nullptr && openKey[0] != 0 && openKey[0] <= kLayoutKeyMax)
    std::memcpy(key, openKey, size_t(openKey[0]) + 1);
  else if (!DbGet(file->mainFile, lastKeyPath, key) || key[0] == 0 || key[0] > kLayoutKeyMax)
    NoLayoutKey(key);  // the lookup replaces it by an existing layout
  // Even if key equals the kind-0 key just made current, layoutSlot is negative, so the switch
  // still runs its lookup.
  SwitchToLayout(file, key);
  if (state->layoutsMenu == nullptr) BuildLayoutsMenu(file);
  return true;
}

void CloseFileLayouts(FileRecord* file) {
  LayoutWindowState* state = LayoutStateOf(file);
  // Nothing of the file can be undone once it closes; objects kept for Undo go for good.
  RecordUndoAction(file, nullptr, 0);
  CloseCurrentLayout(file);
  // Written only after closing, and never for the kind-0 key, so a file that showed no layout
  // keeps the key stored earlier.
  if (FileIsLocal(file) && !file->readOnly && !IsNoLayout(state->currentLayoutKey)) {
    const unsigned char lastKeyPath[6] = {4, 1, 1, 1, 2, 0};
    DbPut(file->mainFile, lastKeyPath, state->currentLayoutKey);
  }
  if (state->layoutsLevel != kNoFileNumber) {
    FreeFileNumber(state->layoutsLevel);
    state->layoutsLevel = kNoFileNumber;
  }
  if (state->layoutsMenu != nullptr) {
    M_DisposeMenu(state->layoutsMenu);
    state->layoutsMenu = nullptr;
  }
}

// The state must be forgotten last: CloseFileLayouts reaches it through LayoutStateOf, which would
// make a fresh entry for a file already forgotten.
void ReleaseLayoutEditing(FileRecord* file) {
  CloseFileLayouts(file);
  ForgetLayoutState(file);
}

int16_t LockLayoutForEditing(FileRecord* file, Boolean alreadyConfirmed) {
  LayoutWindowState* state = LayoutStateOf(file);
  if (!LayoutDesignAllowed(file) || file->readOnly) return kLayoutNotPermitted;
  if (alreadyConfirmed && (state->header.layoutFlags & kLayoutFromLaterVersion))
    return kLayoutFromLaterVersionResult;
  // The changed flag stands for holding the lock, so a second request succeeds without asking the
  // lock table again.
  if (state->changed) return kLayoutLocked;
  Boolean confirmed = alreadyConfirmed;
  // Item 1 is "No", item 2 "Yes".
  if (!confirmed && FileHasUserStore(file)) confirmed = !ConfirmAction(kSaveLayoutChangeQuestion);
  if (!confirmed) return kLayoutInUse;
  unsigned char lockName[kLayoutEditLockNameSize];
  LayoutEditLockName(state->currentLayoutKey, lockName);
  // Does not wait: a lock that cannot be had at once is reported as kLayoutInUse.
  if (!TryLockName(file->mainFile, lockName, kLockUpdate)) return kLayoutInUse;
  // The main store is asked, not the user's copy, because a copy can outlive a layout that someone
  // else deleted. In that case the lock just taken is given back.
  if (LayoutLevelExists(file->mainFile, state->currentLayoutKey)) {
    state->changed = true;
    SwitchToLayout(file, state->currentLayoutKey);
    return kLayoutLocked;
  }
  UnlockNameNotify(file->mainFile, lockName);
  return kLayoutDeleted;
}

// The position only serves the menu update. EnsureLayoutCopy passes 0, which UpdateLayoutsMenuItem
// finds out of range and answers by rebuilding the whole menu, if there is one.
Boolean FetchLayoutCopy(FileRecord* file, const unsigned char* key, int32_t position,
                        Boolean lock, Boolean current) {
  if (!FileHasUserStore(file)) return true;
  LayoutWindowState* state = LayoutStateOf(file);
  Boolean refetch = current && (state->stateBits & kLayoutChangedElsewhere);
  if (!refetch && LayoutLevelExists(LayoutStore(file), key)) return false;
  if (IsNoLayout(key)) return false;
  // The loaded layout is closed before its level is overwritten, so its cache slot does not
  // outlive the copy it was read from.
  if (current) CloseCurrentLayout(file);
  PushCursor(5);
  ScopedFileNumber from, to;
  if (OnLayoutsLevel(file->mainFile, from.n) && OnLayoutsLevel(LayoutStore(file), to.n)) {
    unsigned char lockName[kLayoutEditLockNameSize];
    LayoutEditLockName(key, lockName);
    if (lock) LockNameWait(file->mainFile, lockName, kLockShared);
    DbCopySubtree(from.n, to.n, key);
    if (lock) UnlockName(file->mainFile, lockName);
  }
  PopCursor();
  UpdateLayoutsMenuItem(file, key, position, false);
  if (current) state->stateBits &= uint8_t(~kLayoutChangedElsewhere);
  return true;
}

Boolean EnsureLayoutCopy(FileRecord* file, const unsigned char* key) {
  if (FetchLayoutCopy(file, key, 0, true, false)) {
    ScopedFileNumber layouts;
    KindKey objects;
    MakeKindKey(objects, 4);
    if (OnLayoutsLevel(LayoutStore(file), layouts.n) && DbExists(layouts.n, key)) {
      // The slot is borrowed just long enough to refresh the access of the field objects and is
      // freed at once; the window's own layoutSlot is not touched.
      int16_t slot = LoadLayoutObjects(layouts.n, key, objects, false);
      if (slot >= 0) {
        SetFieldObjectAccess(slot, file);
        FreeCachedLayout(slot);
      }
    }
  }
  return LayoutLevelExists(LayoutStore(file), key);
}

int16_t LayoutChangeCounter(const unsigned char* key, FileRecord* file) {
  unsigned char indexKey[6];
  LayoutIndexKey(indexKey);
  Boolean shared = FileHasUserStore(file);
  if (shared) LockNameWait(file->mainFile, indexKey, kLockShared);
  int16_t counter = kNewLayoutChangeCounter;
  ScopedFileNumber index, entry;
  KindKey counterKey;
  MakeKindKey(counterKey, 0);
  // Each missing step on the path to the counter leaves the default of 16383. A failed read sets
  // it again, in case the call altered the variable.
  if (index.n != kNoFileNumber && entry.n != kNoFileNumber &&
      DbFindPtr(file->mainFile, indexKey, index.n) && DbFindPtr(index.n, key, entry.n) &&
      !DbGetWord(entry.n, counterKey, &counter))
    counter = kNewLayoutChangeCounter;
  if (shared) UnlockName(file->mainFile, indexKey);
  return counter;
}

void PublishLayout(FileRecord* file, const unsigned char* key) {
  unsigned char indexKey[6];
  LayoutIndexKey(indexKey);
  Boolean shared = FileHasUserStore(file);
  // The counter is read, raised and written back under one exclusive lock, so two users publishing
  // at the same time cannot lose a step. LayoutChangeCounter takes the matching shared lock.
  if (shared) LockNameWait(file->mainFile, indexKey, kLockExclusive);
  {
    ScopedFileNumber index, entry, layouts, level;
    if (index.n != kNoFileNumber && entry.n != kNoFileNumber) {
      DbGetOrPutPtr(file->mainFile, indexKey, index.n);
      DbGetOrPutPtr(index.n, key, entry.n);
      // Index entry: counter (kind 0), name (kind 1), menu marker (kind 2); the layout level
      // holds the name under kind 1 and the header under kind 2.
      KindKey counterKey, nameKey, markerKey, headerKey;
      MakeKindKey(counterKey, 0);
      MakeKindKey(nameKey, 1);
      MakeKindKey(markerKey, 2);
      MakeKindKey(headerKey, 2);
      // An entry without a counter starts from the default, so its first publication stores 16384.
      // A counter of 32767 goes on to -32768, so a larger value does not prove a later change.
      int16_t counter = kNewLayoutChangeCounter;
      DbGetWord(entry.n, counterKey, &counter);
      DbPutWord(entry.n, counterKey, int16_t(counter + 1));
      // The name "?" stands in the index when the layout level has none or cannot be reached.
      unsigned char name[256] = {1, '?'};
      LayoutHeader header;
      InitLayoutHeader(&header);
      unsigned char levelsKey[6];
      LayoutsLevelKey(levelsKey);
      if (layouts.n != kNoFileNumber && level.n != kNoFileNumber &&
          DbFindPtr(LayoutStore(file), levelsKey, layouts.n) &&
          DbFindPtr(layouts.n, key, level.n)) {
        unsigned char stored[256];
        if (DbGet(level.n, nameKey, stored) && stored[0] != 0) std::memcpy(name, stored, 256);
        DbGetLayoutHeader(level.n, headerKey, reinterpret_cast<unsigned char*>(&header));
      }
      DbPut(entry.n, nameKey, name);
      // The marker counts by being there, not by its value: ReadIndexEntry only tests whether the
      // key exists. That is why the other branch has to delete it.
      if (header.layoutFlags & kLayoutNotInMenu) {
        const unsigned char empty[1] = {0};
        DbPut(entry.n, markerKey, empty);
      } else {
        DbDelete(entry.n, markerKey);
      }
    }
  }
  if (shared) UnlockName(file->mainFile, indexKey);
  if (!shared) return;
  // The index lock is already released here; what covers this copy is the exclusive edit lock that
  // LeaveLayout holds around the call.
  ScopedFileNumber from, to;
  if (OnLayoutsLevel(LayoutStore(file), from.n) && OnLayoutsLevel(file->mainFile, to.n))
    DbCopySubtree(from.n, to.n, key);
}

void LayoutChanged(FileRecord* file, uint8_t kind, const unsigned char* key) {
  LayoutWindowState* state = LayoutStateOf(file);
  if (kind == kLayoutAddedNotice) {
    // An unknown count (-1) stays unknown, so that the menu code counts the store when it next
    // needs the number.
    if (state->layoutCount >= 0) ++state->layoutCount;
    if (file->mode == kLayoutMode) InvalidateStatusArea(file);
    state->stateBits |= kLayoutsMenuStale;
    return;
  }
  // A peer's notice names a layout by its key; anything longer names none.
  if (key == nullptr || key[0] > kLayoutKeyMax) return;
  if (kind == kLayoutDeletedNotice) {
    if (state->layoutCount > 0) --state->layoutCount;
    // With the last of 5 layouts current, a deletion lowers the count to 4 and the position to 4.
    // A position still in range is left alone until the stale menu is rebuilt and WalkOrder finds
    // the current key again.
    if (state->position > state->layoutCount && state->layoutCount >= 0)
      state->position = state->layoutCount;
    NoteCurrentLayout(file);
    state->stateBits |= kLayoutsMenuStale;
  }
  // The current layout may be in use, so its copy is only marked, and the next SwitchToLayout
  // fetches it again.
  if (SameLayoutKey(key, state->currentLayoutKey)) {
    state->stateBits |= kLayoutChangedElsewhere;
    return;
  }
  if (file->mode == kLayoutMode) InvalidateStatusArea(file);
  if (!FileHasUserStore(file)) return;
  ScopedFileNumber layouts;
  // Another layout's copy is simply deleted; FetchLayoutCopy then finds none and copies the new
  // state when it is wanted.
  if (OnLayoutsLevel(LayoutStore(file), layouts.n)) DbDelete(layouts.n, key);
}
