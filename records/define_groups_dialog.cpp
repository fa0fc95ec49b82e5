// Define Groups (dialog 7629), and the alternation of the two definition dialogs. Groups are
// written without the passwords lock: the file is used by this user alone while the dialog
// runs.
#include <cstring>

#include "access_dialog_lists.h"
#include "access_dialogs.h"
#include "dialogs.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "file_paths.h"
#include "file_record.h"
#include "key_paths.h"
#include "open_files.h"
#include "password_items.h"
#include "tb_resources.h"
#include "tb_system.h"
#include "tb_text.h"

namespace {

// Runs the modal dialog that creates, renames and deletes groups, and the loop that switches
// between it and the passwords dialog. Work carries the selected group's key and name; an empty
// key means that none is selected. A hit runs its handler, which may change the store and Work,
// and UpdateButtons then compares the typed name with Work to set the buttons. The dialog returns
// the mode to open next, or 0 to stop.
enum : int16_t {
  kCreateItem = 1, kDoneItem = 2, kRenameItem = 3, kDeleteItem = 4, kAccessItem = 5,
  kListItem = 6, kNameItem = 8, kPasswordsItem = 9,
};
constexpr int16_t kGroupWord = 16;  // in string list 11
constexpr int16_t kConfirmGroupDelete = 3452;
constexpr int kMaxGroupName = 31;

const unsigned char kEmpty[1] = {0};

struct Work {
  FileNumber store;
  ListHandle list = nullptr;
  unsigned char selectedKey[256] = {0};
  Str255 selectedName = {0};
};

bool Same(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

void ReadName(Str255 name) {
  GetIText(kNameItem, name);
  if (name[0] > kMaxGroupName) name[0] = kMaxGroupName;
}

void Deselect(Work& w) {
  int32_t row = -1;
  if (ListGetSelection(w.list, &row)) ListSelectRow(w.list, row, false);
  w.selectedKey[0] = 0;
  w.selectedName[0] = 0;
}

// Works from the typed name and the selection. With "Sales" selected, the unchanged name enables
// Delete; typing an unused "Staff" enables both Create and Rename, and Create is the default.
void UpdateButtons(Work& w) {
  Str255 name;
  ReadName(name);
  // An empty name lets go of the selected group.
  if (name[0] == 0 && w.selectedKey[0] != 0) Deselect(w);
  // Read only after a possible Deselect, or the buttons would still count the old group as
  // selected.
  const bool selected = w.selectedKey[0] != 0;
  const bool unique = GroupNameUnique(w.store, name, nullptr);
  const bool create = name[0] != 0 && unique;
  const bool rename = selected && name[0] != 0 && !Same(name, w.selectedName) &&
                      GroupNameUnique(w.store, name, w.selectedKey);
  const bool remove = selected && Same(name, w.selectedName);
  EnableDItem(kCreateItem, create);
  EnableDItem(kRenameItem, rename);
  EnableDItem(kDeleteItem, remove);
  // Delete is never the default: when it is enabled, Access is. A nonempty name that fits no
  // button still moves the default from Done to Create.
  int16_t defaultItem = kDoneItem;
  if (create)
    defaultItem = kCreateItem;
  else if (rename)
    defaultItem = kRenameItem;
  else if (remove)
    defaultItem = kAccessItem;
  else if (name[0] != 0)
    defaultItem = kCreateItem;
  SetDialogDefaultItems(defaultItem, 0);
}

void ShowSelected(Work& w) {
  int32_t row = -1;
  unsigned char key[256];
  if (!SelectedRowKey(w.list, &row, key)) {
    w.selectedKey[0] = 0;
    w.selectedName[0] = 0;
    return;
  }
  TemporaryNumber groups;
  // Stays empty if the groups level is not found; the empty field then makes UpdateButtons
  // deselect the row.
  Str255 name{};
  if (FindPathLevel(w.store, GroupItemsPath(), groups.n)) DbGet(groups.n, key, name);
  std::memcpy(w.selectedKey, key, size_t(key[0]) + 1);
  std::memcpy(w.selectedName, name, size_t(name[0]) + 1);
  SetIText(kNameItem, name);
  SelectItemText(kNameItem, 0, -1);
}

void Create(Work& w) {
  Str255 name;
  ReadName(name);
  unsigned char key[256];
  if (name[0] == 0 || !GroupNameUnique(w.store, name, nullptr) || !AddGroup(w.store, name, key))
    return;
  // Reached only when AddGroup has succeeded. The typed name and selectedName now match, so the
  // next UpdateButtons offers Delete and no longer Rename.
  AppendKeyedRow(w.list, key);
  std::memcpy(w.selectedKey, key, size_t(key[0]) + 1);
  std::memcpy(w.selectedName, name, size_t(name[0]) + 1);
}

void Rename(Work& w) {
  Str255 name;
  ReadName(name);
  if (w.selectedKey[0] == 0 || name[0] == 0 || !GroupNameUnique(w.store, name, w.selectedKey) ||
      !RenameGroup(w.store, w.selectedKey, name))
    return;
  std::memcpy(w.selectedName, name, size_t(name[0]) + 1);
  // The group keeps its key, so its row stays and only needs drawing again.
  ListDraw(w.list);
}

void Delete(Work& w) {
  if (w.selectedKey[0] == 0) return;
  if (!ConfirmItemDeletion(kGroupWord, kConfirmGroupDelete)) return;
  DeleteGroup(w.store, w.selectedKey);
  RemoveSelectedRow(w.list);
  w.selectedKey[0] = 0;
  w.selectedName[0] = 0;
  SetIText(kNameItem, kEmpty);
}

}  // namespace

int16_t DefineGroupsDialog(FileRecord* file) {
  if (!MayEditAccess(file)) return 0;
  // Taken before WaitForGuestsToClose, so that both later exits can set the file's sharing from
  // the earlier state.
  const Boolean singleUser = IsSingleUserFile(file);
  if (!WaitForGuestsToClose(file)) {
    SetFileSharing(singleUser, file);
    return 0;
  }
  int16_t next = 0;
  Work w;
  w.store = file->mainFile;
  TemporaryNumber groups;
  // The list is built on this number, so it is declared at function level and outlives
  // ListDispose.
  MakePathLevel(file->mainFile, GroupItemsPath(), groups.n);
  Str255 title;
  GetFileSpecTitle(&file->spec, title);
  ParamText(title, kEmpty, kEmpty, kEmpty);
  DialogPtr dialog = GetNewDialog(kDefineGroupsDialog, 0);
  if (dialog) w.list = NewKeyedAccessList(dialog, file, groups.n, kGroupRows, kListItem);
  if (dialog && w.list) {
    InstallListItem(kListItem, w.list);
    LimitDialogItemText(dialog, kNameItem, kMaxGroupName);
    UpdateButtons(w);
    ShowDialog(dialog);
    FocusDItem(kNameItem);
    for (bool done = false; !done;) {
      int16_t hit = 0;
      ModalDialog(dialog, &hit);
      switch (hit) {
        case kCreateItem:
          Create(w);
          break;
        case kRenameItem:
          Rename(w);
          break;
        case kDeleteItem:
          Delete(w);
          break;
        case kListItem:
          ShowSelected(w);
          break;
        case kAccessItem:
          AccessPrivilegesDialog(file, kAnchorGroup, w.selectedKey, true);
          break;
        case kPasswordsItem:
          next = kDefinePasswordsMode;
          done = true;
          break;
        case kDoneItem:
          done = true;
          break;
        default:
          break;
      }
      if (!done) UpdateButtons(w);
    }
  }
  ListDispose(&w.list);
  if (dialog) DisposeDialog(&dialog);
  SetFileSharing(singleUser, file);
  return next;
}

// One dialog has closed before the other opens, so switching back and forth does not nest calls.
// Groups, then its Passwords button, then Done takes mode through kDefineGroupsMode,
// kDefinePasswordsMode and 0.
void DefineAccessDialogs(FileRecord* file, int16_t mode) {
  while (mode != 0)
    mode = mode == kDefineGroupsMode ? DefineGroupsDialog(file) : DefinePasswordsDialog(file);
}
