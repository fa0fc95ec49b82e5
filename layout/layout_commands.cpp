/*
 * Makes, duplicates and deletes layouts for a window, keeping the layout count, the Layouts menu,
 * the edit locks and the picture uses in step. New and duplicated layouts both go through
 * TakeNewLayout, which makes the key, settles its lock and raises the count. The layout is then
 * filled, published and shown with GoToLayout. Deleting and duplicating pass CanModifyLayout
 * first. Steps that take no layout key, such as building objects or counting picture uses, act on
 * the window's current layout, so their place before or after GoToLayout matters.
 */
#include "layout_commands.h"

#include <cstring>
#include <string>

#include "cursor_stack.h"
#include "document_windows.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "file_record.h"
#include "layout_design_checks.h"
#include "layout_mode_passes.h"
#include "layout_picture_uses.h"
#include "layout_services.h"
#include "layout_storage.h"
#include "layout_switching.h"
#include "layout_window_state.h"
#include "layouts_menu.h"
#include "lock_requests.h"
#include "lock_table.h"
#include "new_layout_dialog.h"
#include "new_layout_objects.h"
#include "pstring.h"
#include "scoped_file_number.h"
#include "stored_record_access.h"
#include "text_utils.h"
#include "pending_services.h"
#include "tb_text.h"

namespace {

constexpr int16_t kNotModifiableError = 3400, kLayoutInUseError = 3401,
                  kOnlyLayoutError = 3410, kConfirmDeleteLayout = 3414,
                  kLaterVersionError = 3418;
constexpr int16_t kLayoutNamesList = 4, kDefaultLayoutNameItem = 3;
constexpr int16_t kLayoutNameMax = 63;
constexpr uint8_t kLayoutNameKind = 1, kLayoutHeaderKind = 2;
constexpr uint8_t kLayoutsClassKind = 4;

// A negative count means not yet known: the stored layouts are counted once and the result is kept
// in the window's layout state.
int32_t LayoutCount(FileRecord* file) {
  LayoutWindowState* state = LayoutStateOf(file);
  if (state->layoutCount < 0) state->layoutCount = CountStoredLayouts(file->mainFile);
  return state->layoutCount;
}

// The count is held in two places, the layout state and the document window's state when there is
// one; setting it here keeps them equal.
void SetLayoutCount(FileRecord* file, int32_t count) {
  LayoutStateOf(file)->layoutCount = count;
  if (DocumentWindowState* w = WindowStateOf(file)) w->layoutCount = int16_t(count);
}

// Appends the count plus one to the list string: with 9 layouts the digits are "10" and the length
// byte grows by 2. Digits that would pass the 255 bytes of a Str255 are cut off.
void DefaultLayoutName(FileRecord* file, Str255 name) {
  GetStrListItem(name, kLayoutNamesList, kDefaultLayoutNameItem);
  const std::string number = std::to_string(LayoutCount(file) + 1);
  const size_t n = std::min<size_t>(number.size(), size_t(255 - name[0]));
  std::memcpy(name + 1 + name[0], number.data(), n);
  name[0] = uint8_t(name[0] + n);
}

// A new layout key with its records, named name. The host locks the key as it makes it under
// the layout's edit lock name; that lock is released at once, and with hold the window takes
// the edit lock again in update mode, the one leaving the layout gives back.
Boolean TakeNewLayout(FileRecord* file, ConstStr255Param name, unsigned char* key, Boolean hold) {
  KindKey layoutsClass;
  MakeKindKey(layoutsClass, kLayoutsClassKind);
  {
    // A file's first layout makes the level its keys are counted in.
    ScopedFileNumber level;
    DbGetOrPutPtr(file->mainFile, layoutsClass, level.n);
  }
  // Counted before the new layout is in the order, should the count not be known yet.
  const int32_t countBefore = LayoutCount(file);
  NewLockedId(file->mainFile, layoutsClass, key, name);
  // No usable key came back. The key is emptied so the caller can tell from it as well as from the
  // result, and the count stays as it was.
  if (key[0] == 0 || key[0] > kLayoutKeyMax) {
    key[0] = 0;
    return false;
  }
  unsigned char editLock[kLayoutEditLockNameSize];
  LayoutEditLockName(key, editLock);
  UnlockNameNotify(file->mainFile, editLock);
  if (hold) TryLockName(file->mainFile, editLock, kLockUpdate);
  SetLayoutCount(file, countBefore + 1);
  return true;
}

// The level of a layout in a store; false when it is not there.
Boolean OnLayoutLevel(FileNumber store, const unsigned char* key, FileNumber level) {
  ScopedFileNumber layouts;
  unsigned char levelsKey[6];
  LayoutsLevelKey(levelsKey);
  // The second lookup starts from where the first one left layouts.n, so it runs only when the
  // layouts level was found.
  return DbFindPtr(store, levelsKey, layouts.n) && DbFindPtr(layouts.n, key, level);
}

// The file whose names LayoutNameTaken searches. The callback given to MakeCopyName receives only
// a name, so DuplicateLayout sets this just before the call.
FileRecord* gNamingFile = nullptr;

// Compares without regard to case but with regard to accents, so "List copy" is taken when "List
// Copy" exists. A file without a layouts level has no names taken.
bool LayoutNameTaken(ConstStr255Param name) {
  ScopedFileNumber layouts, level;
  unsigned char levelsKey[6], key[256];
  LayoutsLevelKey(levelsKey);
  if (!DbFindPtr(gNamingFile->userStateStore, levelsKey, layouts.n)) return false;
  KindKey nameKey;
  MakeKindKey(nameKey, kLayoutNameKind);
  DbRewind(layouts.n);
  while (DbNextKey(layouts.n, key)) {
    Str255 stored;
    if (DbFindPtr(layouts.n, key, level.n) && DbGet(level.n, nameKey, stored) &&
        EqualString(stored, name, false, true))
      return true;
    // Puts the walker back on this layout's key after the lookups below it, so that DbNextKey goes
    // on to the following layout.
    DbExists(layouts.n, key);
  }
  return false;
}

}  // namespace

// Callers simply return on false: the refusals that need a message have shown it here, and any
// other result is refused silently.
Boolean CanModifyLayout(FileRecord* file) {
  switch (LockLayoutForEditing(file, true)) {
    case kLayoutLocked:
      return true;
    case kLayoutNotPermitted:
      ShowErrorAlert(kNotModifiableError);
      return false;
    case kLayoutInUse:
      ShowErrorAlert(kLayoutInUseError);
      return false;
    case kLayoutFromLaterVersionResult:
      ShowErrorAlert(kLaterVersionError);
      return false;
    default:
      return false;
  }
}

Boolean NewLayout(FileRecord* file, Boolean quiet, unsigned char* key, uint8_t* kind) {
  *kind = kBlankLayout;
  key[0] = 0;
  Str255 name;
  DefaultLayoutName(file, name);
  // The quiet way ends here: the current layout stays open, nothing is fetched or published, and
  // the caller gets only the key.
  if (quiet) return TakeNewLayout(file, name, key, false);
  LayoutHeader header;
  if (!NewLayoutDialog(file, name, kind, &header)) return false;
  // Closed only after the dialog was accepted, so Cancel leaves the current layout as it was.
  CloseCurrentLayout(file);
  if (!TakeNewLayout(file, name, key, true)) return false;
  LayoutWindowState* state = LayoutStateOf(file);
  state->changed = true;
  // TakeNewLayout has already raised the count, so the count is also the new layout's position at
  // the end: after 5 layouts it is 6.
  FetchLayoutCopy(file, key, LayoutCount(file), false, true);
  ScopedFileNumber level;
  KindKey headerKey;
  MakeKindKey(headerKey, kLayoutHeaderKind);
  // The header chosen in the dialog is written before PublishLayout, so that it is part of what
  // gets published.
  if (OnLayoutLevel(file->userStateStore, key, level.n))
    DbPutLayoutHeader(level.n, headerKey, reinterpret_cast<unsigned char*>(&header));
  PublishLayout(file, key);
  UpdateLayoutsMenuItem(file, key, LayoutCount(file), false);
  return true;
}

void NewLayoutCommand(FileRecord* file) {
  unsigned char key[kLayoutKeyMax + 1];
  uint8_t kind = 0;
  if (!NewLayout(file, false, key, &kind)) return;
  GoToLayout(file, key);
  const unsigned char kindZero[3] = {2, 1, 0};
  // Needs GoToLayout first: it is given no layout key and builds in the window's current layout.
  BuildNewLayoutObjects(file, kind, kindZero);
  ResetScrollPositions(file);
  InvalidateStatusArea(file);
}

void DeleteLayout(Boolean confirm, FileRecord* file) {
  if (!CanModifyLayout(file)) return;
  if (confirm && !ConfirmAction(kConfirmDeleteLayout)) return;
  LayoutWindowState* state = LayoutStateOf(file);
  unsigned char key[kLayoutKeyMax + 1], lockName[kLayoutEditLockNameSize];
  // Copies the length byte and the key, 3 bytes for a key of length 2, so the key outlives changes
  // to the window's state.
  std::memcpy(key, state->currentLayoutKey, size_t(state->currentLayoutKey[0]) + 1);
  LayoutEditLockName(key, lockName);
  // The edit lock taken by CanModifyLayout is raised to exclusive before anything is deleted.
  ChangeLockModeWait(file->mainFile, lockName, kLockExclusive);
  const int32_t countBefore = LayoutCount(file);
  if (!DeleteLayoutUnderLock(file->mainFile, lockName)) {
    ShowErrorAlert(kOnlyLayoutError);
    return;
  }
  // The deleted layout's pictures give up their uses (its objects are still the current ones).
  RetainLayoutPictures(file, false);
  // Cleared before CloseCurrentLayout, as edits to a deleted layout must not count as changes
  // still to be stored.
  state->changed = false;
  int32_t position = state->position;
  UpdateLayoutsMenuItem(file, key, position, true);
  SetLayoutCount(file, countBefore - 1);
  // The position stays unless the last layout went: deleting 2 of 5 shows the former third,
  // deleting 5 of 5 gives position 4.
  if (position > LayoutCount(file)) position = LayoutCount(file);
  CloseCurrentLayout(file);
  unsigned char next[kLayoutKeyMax + 1] = {0};
  // Fills next with the key, not the name, of the layout at that position.
  LayoutNameByNumber(next, &position, file);
  GoToLayout(file, next);
}

void DuplicateLayout(FileRecord* file) {
  if (!CanModifyLayout(file)) return;
  PushCursor(kAbortableBusyCursor);
  LayoutWindowState* state = LayoutStateOf(file);
  unsigned char oldKey[kLayoutKeyMax + 1];
  // Kept because the original is still needed, for its name and its records, after
  // CloseCurrentLayout.
  std::memcpy(oldKey, state->currentLayoutKey, size_t(state->currentLayoutKey[0]) + 1);
  CloseCurrentLayout(file);
  Str255 name = {0};
  KindKey nameKey;
  MakeKindKey(nameKey, kLayoutNameKind);
  {
    ScopedFileNumber level;
    if (OnLayoutLevel(file->userStateStore, oldKey, level.n)) DbGet(level.n, nameKey, name);
  }
  gNamingFile = file;
  MakeCopyName(name, kLayoutNameMax, LayoutNameTaken);
  unsigned char key[kLayoutKeyMax + 1];
  if (!TakeNewLayout(file, name, key, true)) {
    PopCursor();
    return;
  }
  state->changed = true;
  if (FileHasUserStore(file))
    FetchLayoutCopy(file, key, LayoutCount(file), false, false);
  else
    UpdateLayoutsMenuItem(file, key, LayoutCount(file), false);
  {
    // The copy is made at the two layouts' records in the layouts level: the old layout's
    // record with everything below it becomes the new one's, then takes the new name.
    ScopedFileNumber from, to, named;
    // Two file numbers stand on the same level because each holds one position: DbExists puts from
    // on the old key and to on the new one, and DbCopyNode works between those positions.
    unsigned char levelsKey[6];
    LayoutsLevelKey(levelsKey);
    if (DbFindPtr(file->userStateStore, levelsKey, from.n) &&
        DbFindPtr(file->userStateStore, levelsKey, to.n) && DbExists(from.n, oldKey) &&
        DbExists(to.n, key))
      DbCopyNode(from.n, to.n);
    // Has to follow the copy, which brings the original's name along with the other records.
    if (OnLayoutLevel(file->userStateStore, key, named.n)) DbPut(named.n, nameKey, name);
  }
  LayoutHeader header;
  KindKey headerKey;
  MakeKindKey(headerKey, kLayoutHeaderKind);
  {
    ScopedFileNumber level;
    // The copied header carries the original's flags. A copy that is not to appear in the menu
    // makes the menu stale, as its item was added above without looking at that flag.
    if (OnLayoutLevel(file->userStateStore, key, level.n) &&
        DbGetLayoutHeader(level.n, headerKey, reinterpret_cast<unsigned char*>(&header)) &&
        (header.layoutFlags & kLayoutNotInMenu))
      state->stateBits |= kLayoutsMenuStale;
  }
  PublishLayout(file, key);
  // Comes before RetainLayoutPictures, which counts the pictures of the current layout, by now the
  // copy.
  GoToLayout(file, key);
  RetainLayoutPictures(file, true);  // the copy's pictures are the original's, one use more
  PopCursor();
}
