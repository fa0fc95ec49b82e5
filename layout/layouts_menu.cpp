/*
 * Keeps the window's layouts menu matched to the stored order, so that item n is the layout at
 * position n. BuildLayoutsMenu refills the whole menu from the order and index levels, while
 * UpdateLayoutsMenuItem changes one item and falls back to a rebuild when the numbers disagree.
 * PrepareLayoutsMenu rebuilds a stale or missing menu and checks the current item. Names and
 * exclusions are afterwards read back from the items themselves, by LayoutMenuText and
 * LayoutInMenu.
 */
#include "layouts_menu.h"

#include <cstring>

#include "cursor_stack.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "layout_services.h"
#include "layout_storage.h"
#include "layout_switching.h"
#include "layout_window_state.h"
#include "lock_requests.h"
#include "lock_table.h"
#include "pstring.h"
#include "scoped_file_number.h"
#include "stored_record_access.h"
#include "tb_menus.h"
#include "ampersands.h"

namespace {

constexpr int16_t kLayoutNamesList = 4, kDefaultLayoutNameItem = 3;
constexpr uint8_t kNameKind = 1, kMarkerKind = 2;
constexpr int16_t kBusyCursor = 5;
constexpr int16_t kLeftOutMark = 1;

// Counts the main store only while the cached number is negative; LayoutChanged then moves that
// number up and down with other users' notices.
int32_t LayoutCount(FileRecord* file) {
  LayoutWindowState* state = LayoutStateOf(file);
  if (state->layoutCount < 0) state->layoutCount = CountStoredLayouts(file->mainFile);
  return state->layoutCount;
}

// The item's text and mark: the name (or "Layout #" when it has none) and whether the
// layout is left out of the menu.
void SetLayoutItem(MenuHandle menu, int16_t item, ConstStr255Param stored, Boolean leftOut) {
  Str255 name;
  if (stored[0] != 0)
    std::memcpy(name, stored, size_t(stored[0]) + 1);
  else
    GetStrListItem(name, kLayoutNamesList, kDefaultLayoutNameItem);
  DoubleAmpersands(name);  // a name's "&" is shown, not taken as a mnemonic
  SetItem(menu, item, name);
  // A layout left out of the menu still keeps its item, so that item numbers and positions agree.
  // The mark sits in the item's command character, where LayoutInMenu looks for it.
  SetItemCmd(menu, item, leftOut ? kLeftOutMark : 0);
}

// The current layout while the window holds it changed answers from its own header.
Boolean HeldChanged(const LayoutWindowState* state, const unsigned char* key) {
  // Until PublishLayout runs, the index entry still shows the name and marker from before the
  // edit.
  return state->changed && SameLayoutKey(key, state->currentLayoutKey);
}

// Name and exclusion of one layout as its index entry in store records them.
void ReadIndexEntry(FileNumber index, const unsigned char* key, Str255 name, Boolean* marked) {
  name[0] = 0;
  *marked = false;
  ScopedFileNumber entry;
  if (entry.n == kNoFileNumber || !DbFindPtr(index, key, entry.n)) return;
  KindKey nameKey, markerKey;
  MakeKindKey(nameKey, kNameKind);
  MakeKindKey(markerKey, kMarkerKind);
  if (!DbGet(entry.n, nameKey, name)) name[0] = 0;
  *marked = DbExists(entry.n, markerKey);
}

// An existing menu is handed back with its items, which WalkOrder overwrites in place. A newly
// made one is emptied first, from the end.
MenuHandle MenuOf(FileRecord* file, int16_t* items) {
  LayoutWindowState* state = LayoutStateOf(file);
  if (state->layoutsMenu != nullptr) {
    *items = CountMItems(state->layoutsMenu);
    return state->layoutsMenu;
  }
  MenuHandle menu = ML_GetMenu(kLayoutsMenuId);
  if (menu == nullptr) {
    const unsigned char noTitle[1] = {0};
    menu = ML_NewMenu(kLayoutsMenuId, noTitle);
  }
  while (menu != nullptr && CountMItems(menu) > 0) DelMenuItem(menu, CountMItems(menu));
  state->layoutsMenu = menu;
  *items = 0;
  return menu;
}

// Besides filling the menu, the walk sets the window's position again when it meets the current
// key, which corrects it after layouts were added or deleted.
void WalkOrder(FileRecord* file, FileNumber store, MenuHandle menu, int16_t* items,
               int32_t* position) {
  LayoutWindowState* state = LayoutStateOf(file);
  unsigned char orderKey[6], indexKey[6];
  LayoutOrderKey(orderKey);
  LayoutIndexKey(indexKey);
  ScopedFileNumber order, index;
  if (order.n == kNoFileNumber || index.n == kNoFileNumber) return;
  if (!DbFindPtr(store, orderKey, order.n)) return;
  const Boolean haveIndex = DbFindPtr(store, indexKey, index.n);
  unsigned char number[256], key[256];
  DbRewind(order.n);
  while (DbNextKey(order.n, number)) {
    // A record without a usable layout key takes up no position, so the items after it stay
    // consecutive.
    if (!DbGet(order.n, number, key) || key[0] == 0 || key[0] > kLayoutKeyMax) continue;
    ++*position;
    // Stops well below 32767, since item numbers are passed as int16_t.
    if (*position > 32000) break;
    if (SameLayoutKey(key, state->currentLayoutKey)) {
      state->position = *position;
      NoteCurrentLayout(file);
    }
    Str255 name = {0};
    Boolean marked = false;
    if (haveIndex) ReadIndexEntry(index.n, key, name, &marked);
    if (HeldChanged(state, key)) marked = (state->header.layoutFlags & kLayoutNotInMenu) != 0;
    // With 3 items and 5 layouts, the first three are rewritten and two are appended. The
    // placeholder is replaced at once by SetLayoutItem.
    if (*position > *items) {
      const unsigned char placeholder[2] = {1, ' '};
      M_AppendMenu(menu, placeholder);
      *items = CountMItems(menu);
    }
    SetLayoutItem(menu, int16_t(*position), name, marked);
  }
}

}  // namespace

void BuildLayoutsMenu(FileRecord* file) {
  LayoutWindowState* state = LayoutStateOf(file);
  const Boolean busy = file->userStateStore != file->mainFile;
  if (busy) PushCursor(kBusyCursor);
  int16_t items = 0;
  MenuHandle menu = MenuOf(file, &items);
  if (menu == nullptr) {
    if (busy) PopCursor();
    return;
  }
  unsigned char indexKey[6], orderKey[6];
  LayoutIndexKey(indexKey);
  LayoutOrderKey(orderKey);
  // The shared lock keeps PublishLayout from changing the index of a shared file while it is being
  // read or copied.
  LockNameWait(file->mainFile, indexKey, kLockShared);
  // A shared file walks copies in its read-settings store, fetched from the host for a guest.
  const FileNumber store = file->settingsStore;
  const Boolean copied = store != kNoFileNumber && store != file->mainFile;
  if (copied) {
    DbCopySubtree(file->mainFile, store, indexKey);
    DbCopySubtree(file->mainFile, store, orderKey);
  }
  const Boolean guest = FileIsGuest(file);
  // A guest walks its copies, so it can release the lock before the walk; otherwise the lock is
  // held until the walk ends. Either way the stale bit is cleared before unlocking, so a change
  // published after that can set it again.
  if (guest) {
    state->stateBits &= uint8_t(~kLayoutsMenuStale);
    UnlockName(file->mainFile, indexKey);
  }
  int32_t position = 0;
  WalkOrder(file, copied ? store : file->mainFile, menu, &items, &position);
  // The guest's copies serve this one walk; the next build fetches new ones.
  if (guest) {
    DbDelete(store, indexKey);
    DbDelete(store, orderKey);
  } else {
    state->stateBits &= uint8_t(~kLayoutsMenuStale);
    UnlockName(file->mainFile, indexKey);
  }
  while (CountMItems(menu) > position) DelMenuItem(menu, CountMItems(menu));
  if (busy) PopCursor();
}

void UpdateLayoutsMenuItem(FileRecord* file, const unsigned char* key, int32_t position,
                           Boolean deleted) {
  LayoutWindowState* state = LayoutStateOf(file);
  MenuHandle menu = state->layoutsMenu;
  const int32_t count = LayoutCount(file);
  if (menu == nullptr || count == 0) return;
  // One item too few means a layout was just added. For position 3 the placeholder goes in after
  // item 2, and its name is set below.
  if (CountMItems(menu) == count - 1) {
    const unsigned char placeholder[2] = {1, ' '};
    InsMenuItem(menu, placeholder, int16_t(position - 1));
  }
  const int16_t items = CountMItems(menu);
  if (items != count || position < 1 || position > items) {
    BuildLayoutsMenu(file);
    return;
  }
  // Reached only while the count still includes the deleted layout. Had it been lowered already,
  // the menu would hold one item too many and the test above would have rebuilt it.
  if (deleted) {
    DelMenuItem(menu, int16_t(position));
    return;
  }
  Str255 name = {0};
  Boolean marked = false;
  // A layout held changed takes its name from its own level and its exclusion from the window's
  // header; others are read from the index under a shared lock.
  if (HeldChanged(state, key)) {
    unsigned char levelsKey[6];
    LayoutsLevelKey(levelsKey);
    ScopedFileNumber layouts, level;
    KindKey nameKey;
    MakeKindKey(nameKey, kNameKind);
    if (layouts.n != kNoFileNumber && level.n != kNoFileNumber &&
        DbFindPtr(file->userStateStore, levelsKey, layouts.n) && DbFindPtr(layouts.n, key, level.n) &&
        !DbGet(level.n, nameKey, name))
      name[0] = 0;
    marked = (state->header.layoutFlags & kLayoutNotInMenu) != 0;
  } else {
    unsigned char indexKey[6];
    LayoutIndexKey(indexKey);
    LockNameWait(file->mainFile, indexKey, kLockShared);
    ScopedFileNumber index;
    if (index.n != kNoFileNumber && DbFindPtr(file->mainFile, indexKey, index.n))
      ReadIndexEntry(index.n, key, name, &marked);
    UnlockName(file->mainFile, indexKey);
  }
  SetLayoutItem(menu, int16_t(position), name, marked);
  if (position == state->position) DrawStatusLayoutPopup(file);
}

TbMenu* PrepareLayoutsMenu(FileRecord* file) {
  LayoutWindowState* state = LayoutStateOf(file);
  const Boolean flagged = (file->pendingWork & kPendingRebuildLayoutsMenu) != 0 ||
                          (state->stateBits & kLayoutsMenuStale) != 0 ||
                          state->layoutsMenu == nullptr;
  if (flagged) {
    file->pendingWork &= uint16_t(~kPendingRebuildLayoutsMenu);
    BuildLayoutsMenu(file);
  }
  MenuHandle menu = state->layoutsMenu;
  // Each item is set or cleared, so the previous check mark goes away; a position of 0 leaves them
  // all unchecked.
  for (int16_t item = 1; menu != nullptr && item <= CountMItems(menu); ++item)
    CheckItem(menu, item, item == state->position);
  return menu;
}

// A key takes precedence over the position passed in. The text stays empty when the layout or its
// menu item cannot be found.
void LayoutMenuText(FileRecord* file, const unsigned char* key, int32_t position, Str255 text) {
  text[0] = 0;
  LayoutWindowState* state = LayoutStateOf(file);
  if (key != nullptr && SameLayoutKey(key, state->currentLayoutKey)) {
    position = state->position;
  } else if (key != nullptr) {
    EngineKey found;
    std::memcpy(found, key, size_t(key[0]) + 1);
    position = FindLayoutByName(found, file);
    // The lookup answers an unknown key with a neighbour's, so a different key coming back means
    // there is no such layout.
    if (!SameLayoutKey(found, key)) position = 0;
  }
  MenuHandle menu = state->layoutsMenu;
  if (menu == nullptr || position < 1 || position > LayoutCount(file) ||
      position > CountMItems(menu))
    return;
  GetItem(menu, int16_t(position), text);
  StripAmpersands(text, true);  // the item doubles a name's "&"
}

// Also false when there is no menu yet or the position lies outside it, not only for a layout
// marked as left out.
Boolean LayoutInMenu(int32_t position, FileRecord* file) {
  MenuHandle menu = LayoutStateOf(file)->layoutsMenu;
  if (menu == nullptr || position < 1 || position > LayoutCount(file) ||
      position > CountMItems(menu))
    return false;
  int16_t mark = 0;
  GetItemCmd(menu, int16_t(position), &mark);
  return mark != kLeftOutMark;
}
