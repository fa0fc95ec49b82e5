// The definition-list dialog driver: opening under the class lock on a per-user copy, the
// list and the buttons, storing and deleting definitions as multi-part values, the list
// order, the write-back; and the names of a class's definitions in a menu.
#include "definition_list_dialog.h"

#include <cstring>

#include "cursor_stack.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "file_record.h"
#include "host_guest_protocol.h"
#include "lock_requests.h"
#include "lock_table.h"
#include "pstring.h"
#include "stored_record_access.h"
#include "tb_text.h"
#include "text_utils.h"

namespace {

constexpr uint8_t kItemListKind = 3;
constexpr uint8_t kDefinitionsChangedNotice = 12;
const unsigned char kEmpty[1] = {0};

// What one run of the dialog needs: the state shared with the callback, and beside it the fields
// the callback does not see. classKey names the class both in the lock calls and as the top key of
// its stored data.
struct Driver {
  DefinitionDialogState s;
  DefinitionCallback callback;
  int32_t countShown;
  unsigned char classKey[4];
};

// MakeCopyName gives its name test nothing but the name, so DuplicateStep leaves the file and
// class here for NameTaken.
FileRecord* gNamingFile = nullptr;
int16_t gNamingClass = 0;

bool NameTaken(ConstStr255Param name) {
  unsigned char key[8];
  // An empty name counts as taken, so it is never accepted for a copy.
  return name[0] == 0 || FindDefinitionByName(gNamingFile, gNamingClass, name, key);
}

// Cuts the key to 5 bytes, because currentKey has room for a length byte and 5 more. Each target
// buffer, including the caller's selectedKey, must hold at least 6 bytes.
void CopyKey(unsigned char* to, const unsigned char* from) {
  int n = from[0] <= 5 ? from[0] : 5;
  to[0] = uint8_t(n);
  std::memcpy(to + 1, from + 1, size_t(n));
}
bool SameKey(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

Boolean Send(Driver& d, int16_t message) { return d.callback(message, &d.s); }

FileNumber UserStore(FileRecord* file) {
  return FileHasUserStore(file) ? file->userStateStore : file->settingsStore;
}

// Leaves the list's selection alone; CreateStep relies on that to find its way back after a
// refusal.
void ClearCurrent(Driver& d) {
  DisposeContainerParts(&d.s.currentValue);
  ClearContainerValue(&d.s.currentValue);
  d.s.currentKey[0] = 0;
  d.s.currentName[0] = 0;
  d.s.currentRow = -1;
}

// The selected row's definition made current: header, data and name from the per-user copy.
void LoadCurrent(Driver& d, int32_t row, ConstStr255Param key) {
  DisposeContainerParts(&d.s.currentValue);
  ClearContainerValue(&d.s.currentValue);
  CopyKey(d.s.currentKey, key);
  if (ReadMultiPartHeader(d.s.file, d.s.definitionClass, key, &d.s.currentValue, false, true))
    LoadMultiPartData(UserStore(d.s.file), d.s.definitionClass, key, &d.s.currentValue);
  FileNumber names = kNoFileNumber;
  // Cleared before the lookup, so that the previous definition's name does not stay if the index
  // cannot be opened.
  d.s.currentName[0] = 0;
  if (OpenDefinitionNameIndex(d.s.file, d.s.definitionClass, true, &names))
    LookupDefinitionName(names, d.s.definitionClass, key, d.s.currentName);
  FreeFileNumber(names);
  d.s.currentRow = row;
}

// Takes the old selection away before setting the new one, so one row at most is left selected by
// this call. A row of -1 only deselects.
void SelectRow(Driver& d, int32_t row) {
  int32_t selected = ListPtr(d.s.list)->selectedRow;
  if (selected >= 0 && selected != row) ListSelectRow(d.s.list, selected, false);
  if (row >= 0) ListSelectRow(d.s.list, row, true);
}

void SelectCurrentAgain(Driver& d) {
  SelectRow(d, d.s.currentKey[0] ? ListFindRow(d.s.list, d.s.currentKey) : -1);
}

void UpdateButtons(Driver& d) {
  int32_t count = ListPtr(d.s.list)->rowCount;
  // The count text is redrawn only when the number differs or a refresh was asked for. countShown
  // starts at -1, which no row count equals, so the first call draws.
  if (d.s.countRefresh || count != d.countShown) {
    Str255 number;
    NumToString(count, number);
    ParamTextRedraw(number, d.s.texts[0] ? d.s.texts[0] : kEmpty,
                    d.s.texts[1] ? d.s.texts[1] : kEmpty, d.s.texts[2] ? d.s.texts[2] : kEmpty);
    d.countShown = count;
    d.s.countRefresh = 0;
  }
  bool current = d.s.currentRow != -1;
  EnableDItem(kDefinitionStoreItem, current);
  EnableDItem(kDefinitionDuplicateItem, current);
  EnableDItem(kDefinitionDeleteItem, current);
  // Sent after the driver's own enabling, so the callback has the last word on the items.
  Send(d, kDefinitionEnable);
}

// Makes the list agree with the current key and then lets the callback show the definition. An
// empty key takes the selection away.
void ShowSelection(Driver& d, bool redraw) {
  if (d.s.currentKey[0] != 0) {
    ListAutoScroll(d.s.list);
    d.s.selectionCleared = 0;
  } else {
    SelectRow(d, -1);
    d.s.selectionCleared = 1;
  }
  if (redraw) ListDraw(d.s.list);
  Send(d, kDefinitionShow);
}

// Stores the current definition: a new item or the current one again. A new item is never
// shared with an equal stored one: each definition has a name of its own under its key, so
// a copy that shared its original's key would rename the original and be deleted with it.
bool StoreCurrent(Driver& d, bool asNew) {
  if (d.s.currentValue.partCount == 0) return false;
  FinishContainerHeader(&d.s.currentValue);
  unsigned char key[8];
  // A new definition starts with an empty key. The key is copied back after the store, so
  // currentKey names the stored item from then on.
  CopyKey(key, asNew ? kEmpty : d.s.currentKey);
  if (!StoreMultiPartBody(d.s.file, d.s.definitionClass, key, &d.s.currentValue, asNew, true,
                          false, true))
    return false;
  CopyKey(d.s.currentKey, key);
  FileNumber names = kNoFileNumber;
  if (OpenDefinitionNameIndex(d.s.file, d.s.definitionClass, true, &names)) {
    // An unnamed definition gets no index entry, and an older entry under its key is removed.
    if (d.s.currentName[0] > 0)
      DbPut(names, key, d.s.currentName);
    else
      DbDelete(names, key);
  }
  FreeFileNumber(names);
  return true;
}

// The order level made afresh: record n (its 32-bit position) holds row n's item key.
void StoreListOrder(Driver& d) {
  FileNumber classLevel = kNoFileNumber, order = kNoFileNumber;
  NewFileNumber(&classLevel);
  NewFileNumber(&order);
  // Builds the path from class key to item-list kind to order level, so that the rows below are
  // written under this class.
  DbGetOrPutPtr(UserStore(d.s.file), d.classKey, classLevel);
  unsigned char kindKey[4];
  MakeKindKey(kindKey, kItemListKind);
  DbPutPtr(classLevel, kindKey, order);
  for (int32_t row = 0; row < ListPtr(d.s.list)->rowCount; ++row) {
    Str255 key;
    ListGetRowText(d.s.list, row, key);
    DbPutLongKeyed(order, row, key);
  }
  FreeFileNumber(order);
  FreeFileNumber(classLevel);
}

void AppendNewRow(Driver& d) {
  // Drawing is off while the row is added and filled, so an empty row does not flash up. The list
  // record is fetched again afterwards, since adding rows may have moved it.
  ListRecord* r = ListPtr(d.s.list);
  r->drawingOn = 0;
  int32_t row = r->rowCount;
  if (ListAddRows(d.s.list, row, 1)) {
    ListSetRowText(d.s.list, row, d.s.currentKey);
    SelectRow(d, row);
    d.s.currentRow = row;
  }
  ListPtr(d.s.list)->drawingOn = 1;
  d.s.changed = 1;
  StoreListOrder(d);
}

// Lets the callback refuse, stores the current definition if it was edited, and writes the order
// in any case. Before a switch the display is left out, because the caller is about to show
// another definition.
bool SaveStep(Driver& d, bool beforeSwitching) {
  if (!Send(d, kDefinitionSaveItem)) return false;
  if (d.s.dirty && StoreCurrent(d, false)) {
    Send(d, kDefinitionStoredAgain);
    d.s.dirty = 0;
    d.s.changed = 1;
  }
  StoreListOrder(d);
  if (!beforeSwitching) ShowSelection(d, true);
  d.s.saveBeforeSwitching = 0;
  return true;
}

// Leaving the current definition: the callback's consent and a pending save.
bool MayLeave(Driver& d) {
  // Consent comes before the save, so a refused move stores nothing.
  if (!Send(d, kDefinitionLeave)) return false;
  if (d.s.saveBeforeSwitching && !SaveStep(d, true)) return false;
  return true;
}

void ListClickStep(Driver& d) {
  // Dragging a row only marks the change here. The new order reaches the store with the next
  // StoreListOrder, at the latest on an accepted close.
  if (ListClickPart == kListHitHandle || ListPtr(d.s.list)->changed) {
    d.s.changed = 1;
    ListPtr(d.s.list)->changed = 0;
  }
  int32_t row = -1;
  Str255 key;
  bool selected = ListGetSelectedText(d.s.list, &row, key) && key[0] > 0;
  // A click on the definition that is already current, or on nothing while none is current, needs
  // no leaving or saving.
  if (selected ? SameKey(key, d.s.currentKey) : d.s.currentKey[0] == 0) {
    SelectRow(d, row);
    return;
  }
  d.s.lastItem = -5;
  // Read before MayLeave, because SaveStep resets the flag. It decides whether the list is redrawn
  // at the end.
  bool saved = d.s.saveBeforeSwitching;
  if (!MayLeave(d)) {
    // The click has already moved the selection in the list, so a refusal has to move it back.
    SelectCurrentAgain(d);
    return;
  }
  if (selected)
    LoadCurrent(d, row, key);
  else
    ClearCurrent(d);
  d.s.lastItem = kDefinitionListItem;
  ShowSelection(d, saved);
}

// After a new definition was stored (Create, Duplicate).
void AfterNewStored(Driver& d) {
  Send(d, kDefinitionCreated);
  AppendNewRow(d);
}

void CreateStep(Driver& d) {
  if (!MayLeave(d)) return;
  ClearCurrent(d);
  if (!Send(d, kDefinitionCreateItem)) {
    // Back to the definition the list still shows.
    ListClickStep(d);
    return;
  }
  if (StoreCurrent(d, true)) AfterNewStored(d);
  ShowSelection(d, true);
  d.s.dirty = 0;
}

// The copy is the current value kept in memory under a new name. Storing it as new gives it its
// own key, and the original in the store is not touched.
void DuplicateStep(Driver& d) {
  if (!MayLeave(d)) return;
  if (Send(d, kDefinitionDuplicateItem)) {
    gNamingFile = d.s.file;
    gNamingClass = d.s.definitionClass;
    MakeCopyName(d.s.currentName, kDefinitionNameLimit, NameTaken);
    gNamingFile = nullptr;
    if (StoreCurrent(d, true)) AfterNewStored(d);
  }
  ShowSelection(d, true);
  d.s.dirty = 0;
}

void DeleteStep(Driver& d) {
  int16_t code = kConfirmDefinitionDelete;
  ShowDefinitionError(&code, kEmpty, d.s.currentName, d.s.file);
  // The alert hands back its answer in code, and 0 means the user agreed to delete.
  if (code != 0) return;
  PushCursor(kWaitCursor);
  if (Send(d, kDefinitionDeleteItem)) {
    unsigned char key[8];
    // ClearCurrent empties currentKey, but the key is still needed for the stored parts, the name
    // and the row.
    CopyKey(key, d.s.currentKey);
    ContainerValue header{};
    ClearContainerValue(&header);
    // The header is read from the store into a separate value, because the current one may carry
    // edits and is disposed before the release.
    ReadMultiPartHeader(d.s.file, d.s.definitionClass, key, &header, false, true);
    ClearCurrent(d);
    ReleaseMultiPartUse(d.s.file, d.s.definitionClass, key, &header, true, true);
    FileNumber names = kNoFileNumber;
    if (OpenDefinitionNameIndex(d.s.file, d.s.definitionClass, true, &names)) DbDelete(names, key);
    FreeFileNumber(names);
    Send(d, kDefinitionDeleted);
    int32_t row = ListFindRow(d.s.list, key);
    if (row >= 0) ListDeleteRows(d.s.list, row, 1);
    int32_t count = ListPtr(d.s.list)->rowCount;
    // The row that moves up into the gap is selected, or the new last row if the end was deleted.
    // Of 5 rows, deleting row 1 selects row 1 again, deleting row 4 selects row 3, and deleting a
    // sole row gives -1.
    int32_t next = row < 0 ? -1 : row < count ? row : count - 1;
    SelectRow(d, next);
    Str255 nextKey;
    if (next >= 0 && ListGetRowText(d.s.list, next, nextKey) && nextKey[0] > 0)
      LoadCurrent(d, next, nextKey);
    d.s.changed = 1;
    StoreListOrder(d);
    // The focus stays on Delete while a definition is left to delete, otherwise it goes to Create.
    FocusDItem(d.s.currentRow >= 0 ? kDefinitionDeleteItem : kDefinitionCreateItem);
    ShowSelection(d, true);
    d.s.dirty = 0;
  }
  PopCursor();
}

bool DoneStep(Driver& d, unsigned char* selectedKey) {
  if (!MayLeave(d)) return false;
  // The callback's answer decides only whether the caller's key is written. Once leaving was
  // allowed, the dialog ends either way.
  if (Send(d, kDefinitionDoneItem) && selectedKey) {
    int32_t row = -1;
    Str255 key;
    if (ListGetSelectedText(d.s.list, &row, key))
      CopyKey(selectedKey, key);
    else
      selectedKey[0] = 0;
  }
  return true;
}

void ReleaseAndDispose(Driver& d, bool commit) {
  FileRecord* file = d.s.file;
  if (commit) {
    DisposeContainerParts(&d.s.currentValue);
    ClearContainerValue(&d.s.currentValue);
    if (d.s.list) StoreListOrder(d);
  }
  // True when the edits live in a store apart from the main file, so that they must be copied back
  // or thrown away.
  bool apart = FileHasUserStore(file) && file->userStateStore != file->mainFile;
  if (commit && d.s.changed && apart) {
    // The update lock taken at the opening is raised to exclusive before the main file's subtree
    // is replaced.
    ChangeLockModeWait(file->mainFile, d.classKey, kLockExclusive);
    DbCopySubtree(file->userStateStore, file->mainFile, d.classKey);
  }
  // The per-user copy goes on both paths; on a refused close this is what drops its edits.
  if (apart) DbDelete(file->userStateStore, d.classKey);
  UnlockNameNotify(file->mainFile, d.classKey);
  // Sent after the copy is complete and the lock is released, so users who react to it find the
  // new definitions.
  if (commit && d.s.changed && apart)
    NotifyOtherUsers(file->mainFile, kDefinitionsChangedNotice, d.classKey);
  // The accepted path has already disposed the parts above, so they are released once on either
  // path.
  if (!commit) DisposeContainerParts(&d.s.currentValue);
  ListDispose(&d.s.list);
  if (d.s.dialog) DisposeDialog(&d.s.dialog);
}

}  // namespace

Boolean RunDefinitionListDialog(FileRecord* file, int16_t dialogId, DefinitionCallback callback,
                                int16_t definitionClass, unsigned char* selectedKey,
                                void* context) {
  if (file == nullptr || callback == nullptr) return false;
  Driver d{};
  d.callback = callback;
  d.countShown = -1;
  d.s.file = file;
  d.s.currentRow = -1;
  d.s.lastItem = -1;
  d.s.countRefresh = 1;
  d.s.context = context;
  d.s.definitionClass = definitionClass;
  ClearContainerValue(&d.s.currentValue);
  MakeClassKey(definitionClass, d.classKey);
  // Held for as long as the dialog is open, so a second user gets the alert instead of editing the
  // same class.
  if (!TryLockName(file->mainFile, d.classKey, kLockUpdate)) {
    ShowErrorAlert(kDefinitionClassInUse);
    return false;
  }
  // The copy is made under the lock and before the callback builds its list, so both start from
  // the class as it stands in the main file.
  if (FileHasUserStore(file) && file->userStateStore != file->mainFile)
    DbCopySubtree(file->mainFile, file->userStateStore, d.classKey);
  d.s.dialog = GetNewDialog(dialogId, 1024);
  if (d.s.dialog == nullptr) {
    UnlockNameNotify(file->mainFile, d.classKey);
    return false;
  }
  // The callback creates the list in reply to this message, so it must come before
  // kDefinitionOpened, which may already use the list.
  if (Send(d, kDefinitionMakeList) && d.s.list) {
    ListPtr(d.s.list)->deleteItem = kDefinitionDeleteItem;
    InstallListItem(kDefinitionListItem, d.s.list);
  }
  // A refused opening still closes the dialog and gives the lock back: other users wait
  // on it.
  if (!Send(d, kDefinitionOpened) || d.s.list == nullptr) {
    ReleaseAndDispose(d, false);
    return false;
  }
  // A key that is not in the list gives no row, and the dialog then opens without a current
  // definition.
  int32_t first = selectedKey && selectedKey[0] ? ListFindRow(d.s.list, selectedKey) : -1;
  SelectRow(d, first);
  Str255 key;
  if (first >= 0 && ListGetRowText(d.s.list, first, key) && key[0] > 0) LoadCurrent(d, first, key);
  d.s.lastItem = -1;
  ShowSelection(d, true);
  UpdateButtons(d);
  // Shown after selection, texts and buttons are set, so the user does not see them change.
  ShowDialog(d.s.dialog);
  for (bool done = false; !done;) {
    int16_t item = 0;
    ModalDialog(d.s.dialog, &item);
    if (item == 0) continue;
    d.s.lastItem = item;
    d.s.selectionCleared = 0;
    switch (item) {
      case kDefinitionDoneItem:
        done = DoneStep(d, selectedKey);
        break;
      case kDefinitionCreateItem:
        CreateStep(d);
        break;
      case kDefinitionStoreItem:
        if (Send(d, kDefinitionStoreItem) && d.s.dirty && StoreCurrent(d, false)) {
          Send(d, kDefinitionStoredAgain);
          d.s.changed = 1;
        }
        ShowSelection(d, true);
        d.s.dirty = 0;
        break;
      case kDefinitionSaveItem:
        SaveStep(d, false);
        break;
      case kDefinitionDuplicateItem:
        DuplicateStep(d);
        break;
      case kDefinitionDeleteItem:
        // Without a current row there is nothing to delete, and no question is asked.
        if (d.s.currentRow >= 0) DeleteStep(d);
        break;
      case kDefinitionListItem:
        ListClickStep(d);
        break;
      default:
        // Item numbers the driver does not know belong to the class's own part of the dialog.
        Send(d, item);
        break;
    }
    if (!done) UpdateButtons(d);
  }
  // Only an accepted close writes back; a refused one still closes and unlocks.
  bool commit = Send(d, kDefinitionClosing);
  // Read before the disposal. The result is true only for an accepted close with a change.
  Boolean changed = d.s.changed;
  ReleaseAndDispose(d, commit);
  return commit && changed;
}

void AppendDefinitionNamesToMenu(FileRecord* file, int16_t definitionClass, MenuHandle menu,
                                 ConstStr255Param name, int16_t* item) {
  *item = 0;
  if (file == nullptr || menu == nullptr) return;
  // A guest fetches the names and the list first, so that the opens below find them.
  if (FileIsGuest(file)) {
    FetchDefinitionNames(file, definitionClass);
    FetchDefinitionList(file, definitionClass);
  }
  FileNumber items = kNoFileNumber, names = kNoFileNumber;
  // If the list cannot be opened, names keeps its empty value, and both numbers can still be freed
  // at the end.
  if (OpenDefinitionList(file, definitionClass, false, &items) &&
      OpenDefinitionNameIndex(file, definitionClass, false, &names)) {
    int32_t number = 0;
    unsigned char itemKey[256];
    DbRewind(items);
    // The order level is keyed by row number, so the names arrive in list order. A key without a
    // name is skipped and gets no menu item.
    while (DbNextLongKeyed(items, &number, itemKey)) {
      Str255 shown;
      if (!LookupDefinitionName(names, definitionClass, itemKey, shown)) continue;
      // Appended as a plain "x" and then renamed, because AppendMenu reads characters such as ; (
      // and / as commands, while SetItem takes the name literally.
      M_AppendMenu(menu, reinterpret_cast<const unsigned char*>("\x01x"));
      int16_t at = CountMItems(menu);
      SetItem(menu, at, shown);
      // The first equal name wins; later duplicates are added to the menu but do not change the
      // result.
      if (name && *item == 0 && EqualString(shown, name, true, true)) *item = at;
    }
  }
  FreeFileNumber(items);
  FreeFileNumber(names);
}
