// Define Passwords (dialog 24457): the file's password items with their privileges. The
// passwords class is held in update mode for the whole run and raised to exclusive around
// each write. The check value is written again after every change, so that a run that never
// ends (the program killed) leaves a file that still opens.
#include <cstring>

#include "access_dialog_lists.h"
#include "access_dialogs.h"
#include "damaged_file.h"
#include "dialogs.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "file_paths.h"
#include "file_record.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "lock_requests.h"
#include "lock_table.h"
#include "password_items.h"
#include "password_prompt.h"
#include "tb_menus.h"
#include "tb_resources.h"
#include "tb_system.h"
#include "tb_text.h"

namespace {

// Runs the modal dialog that adds, changes and deletes passwords and their privilege words. Work
// remembers the selected item as it was last read or saved, while the text field and the boxes
// show what the user has now. UpdateButtons compares the two after an event to decide between
// creating, changing and deleting. Writes pass through Exclusively, which relies on the update
// lock that DefinePasswordsDialog takes at the start and gives up at the end.
enum : int16_t {
  kCreateItem = 1, kDoneItem = 2, kChangeItem = 3, kDeleteItem = 4, kAccessItem = 5,
  kGroupsItem = 6, kListItem = 7, kTextItem = 8, kEntireBox = 9, kBrowseBox = 10,
  kLastBox = 19, kMenusPopup = 36,
};
constexpr int16_t kMenusMenu = 10013;  // "Normal", "Editing Only", "None"
constexpr int16_t kPasswordWord = 17;  // in string list 11
constexpr ErrorNumber kPasswordsInUse = 304;
constexpr int16_t kConfirmPasswordDelete = 3451;

// The boxes 11 to 19 and their bits.
struct Box {
  int16_t item;
  PrivilegeWord bit;
};
constexpr Box kBoxes[] = {
    {11, kPrivilegePrint},          {12, kPrivilegeEditRecords},
    {13, kPrivilegeCreateRecords},  {14, kPrivilegeDeleteRecords},
    {15, kPrivilegeExport},         {16, kPrivilegeOverrideWarnings},
    {17, kPrivilegeDesignLayouts},  {18, kPrivilegeEditScripts},
    {19, kPrivilegeDefineValueLists},
};

const unsigned char kEmpty[1] = {0};

struct Work {
  FileRecord* file;
  ListHandle list = nullptr;
  unsigned char selectedKey[256] = {0};
  Str255 selectedText = {0};  // the selected item's password: wiped on leaving
  PrivilegeWord selectedWord = 0;
  // Set by a create, change or delete and never cleared: Done then validates the password set
  // before it closes the dialog.
  bool changed = false;
  bool groupsExist = false;
  ~Work() { WipePasswordBytes(selectedText, sizeof selectedText); }
};

void ReadTyped(Str255 text) {
  GetIText(kTextItem, text);
  if (text[0] > kMaxPasswordLength) text[0] = kMaxPasswordLength;
}

// Turns the boxes into a word. The entire-file box overrides the rest; otherwise browsing is put
// in without a look at its box. Print and Export checked with menu choice 2 give browse, print,
// export and editing-only menus; choice 1 adds no bit.
PrivilegeWord WordFromBoxes() {
  if (IsItemChecked(kEntireBox)) return kFullAccess;
  PrivilegeWord word = kPrivilegeBrowse;
  for (const Box& b : kBoxes)
    if (IsItemChecked(b.item)) word |= b.bit;
  const int16_t menus = GetPopupItemValue(kMenusPopup);
  if (menus == 2) word |= kPrivilegeMenusEditingOnly;
  if (menus == 3) word |= kPrivilegeMenusNone;
  return word;
}

// The counterpart of WordFromBoxes: a selected item's word must come back unchanged from the
// boxes, or UpdateButtons would see an edit nobody made. Entire file checks every box and sets the
// menus to 1; if both menu bits are set without it, the later test wins and gives 3.
void BoxesFromWord(PrivilegeWord word) {
  const bool entire = (word & kPrivilegeEntireFile) != 0;
  SetItemChecked(kEntireBox, entire);
  SetItemChecked(kBrowseBox, true);
  for (const Box& b : kBoxes) SetItemChecked(b.item, entire || (word & b.bit) != 0);
  int16_t menus = 1;
  if (!entire && (word & kPrivilegeMenusEditingOnly)) menus = 2;
  if (!entire && (word & kPrivilegeMenusNone)) menus = 3;
  SetPopupItemValue(kMenusPopup, menus);
}

bool Same(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// Buttons after every event: Create for a text no item holds; Change and Delete for the
// selected item (a changed text must stay apart from every other item's).
void UpdateButtons(Work& w) {
  Str255 typed;
  ReadTyped(typed);
  // A nonempty key means an item is selected. Clearing one of its boxes leaves the text alone, so
  // boxesDiffer turns Delete off until the change is saved or undone.
  const bool selected = w.selectedKey[0] != 0;
  const bool create = PasswordTextUnique(w.file, typed, nullptr);
  const bool boxesDiffer = selected && WordFromBoxes() != w.selectedWord;
  const bool textDiffers = selected && !Same(typed, w.selectedText);
  const bool change = selected && (boxesDiffer || textDiffers) &&
                      PasswordTextUnique(w.file, typed, w.selectedKey);
  const bool remove = selected && !boxesDiffer && !textDiffers;
  WipePasswordBytes(typed, sizeof typed);
  EnableDItem(kCreateItem, create);
  EnableDItem(kChangeItem, change);
  EnableDItem(kDeleteItem, remove);
  int16_t defaultItem = kDoneItem;
  if (create)
    defaultItem = kCreateItem;
  else if (change)
    defaultItem = kChangeItem;
  else if (remove)
    defaultItem = w.groupsExist ? kAccessItem : kGroupsItem;
  SetDialogDefaultItems(defaultItem, 0);
}

void ClearSelection(Work& w) {
  w.selectedKey[0] = 0;
  // Wipes the whole buffer, since a zero length alone would leave the characters in memory.
  WipePasswordBytes(w.selectedText, sizeof w.selectedText);
  w.selectedWord = 0;
}

// The selected row's item shown: its text in item 8 and its word in the boxes.
void ShowSelected(Work& w) {
  int32_t row = -1;
  unsigned char key[256];
  if (!SelectedRowKey(w.list, &row, key)) {
    // Only a lost selection empties the field; with none before, text typed for a new password
    // survives the click.
    if (w.selectedKey[0] != 0) SetIText(kTextItem, kEmpty);
    ClearSelection(w);
    return;
  }
  // A second click on the same row must not overwrite edits in the field and the boxes.
  if (Same(key, w.selectedKey)) return;
  TemporaryNumber passwords, item;
  bool read = FindPathLevel(w.file->mainFile, PasswordItemsPath(), passwords.n) &&
              DbFindPtr(passwords.n, key, item.n);
  PrivilegeWord word = 0;
  // Reads straight into selectedText, which may then no longer belong to selectedKey; a failure
  // therefore clears the whole selection, and the key is stored only after success.
  read = read && ReadPasswordItemText(w.file, item.n, w.selectedText, &word);
  if (!read) {
    AlertIfFileDamaged(false, w.file->mainFile);
    ClearSelection(w);
    return;
  }
  std::memcpy(w.selectedKey, key, size_t(key[0]) + 1);
  w.selectedWord = word;
  SetIText(kTextItem, w.selectedText);
  SelectItemText(kTextItem, 0, -1);
  BoxesFromWord(word);
}

// Makes the saved values the new baseline, so the next UpdateButtons finds no difference and
// offers Delete instead of Change.
void Select(Work& w, const unsigned char* key, ConstStr255Param text, PrivilegeWord word) {
  std::memcpy(w.selectedKey, key, size_t(key[0]) + 1);
  std::memcpy(w.selectedText, text, size_t(text[0]) + 1);
  w.selectedWord = word;
}

// Writes under the exclusive lock; the class stays held in update mode between writes.
template <typename Write>
void Exclusively(FileRecord* file, Write write) {
  ChangeLockModeWait(file->mainFile, PasswordsClassKey, kLockExclusive);
  write();
  ChangeLockModeWait(file->mainFile, PasswordsClassKey, kLockUpdate);
}

void Create(Work& w) {
  Str255 typed;
  ReadTyped(typed);
  const PrivilegeWord word = WordFromBoxes();
  unsigned char key[256] = {0};
  Boolean added = false;
  // The check runs under the update lock; only the write itself takes the exclusive one. If the
  // text is refused, added stays false and the list and selection are left alone.
  if (PasswordTextUnique(w.file, typed, nullptr))
    Exclusively(w.file, [&] { added = AddPasswordItem(w.file, typed, word, key); });
  if (added) {
    AppendKeyedRow(w.list, key);
    Select(w, key, typed, word);
    w.changed = true;
  }
  WipePasswordBytes(typed, sizeof typed);
  FocusDItem(kTextItem);
}

void Change(Work& w) {
  Str255 typed;
  ReadTyped(typed);
  const PrivilegeWord word = WordFromBoxes();
  Boolean replaced = false;
  if (w.selectedKey[0] != 0 && PasswordTextUnique(w.file, typed, w.selectedKey))
    Exclusively(w.file, [&] { replaced = ReplacePasswordItem(w.file, w.selectedKey, typed, word); });
  if (replaced) {
    Select(w, w.selectedKey, typed, word);
    ListDraw(w.list);
    w.changed = true;
  }
  WipePasswordBytes(typed, sizeof typed);
  FocusDItem(kTextItem);
}

void Delete(Work& w) {
  if (w.selectedKey[0] == 0) return;
  if (!ConfirmItemDeletion(kPasswordWord, kConfirmPasswordDelete)) return;
  // The write needs selectedKey, so ClearSelection has to come after it.
  Exclusively(w.file, [&] { DeletePasswordItem(w.file, w.selectedKey); });
  RemoveSelectedRow(w.list);
  ClearSelection(w);
  SetIText(kTextItem, kEmpty);
  w.changed = true;
  FocusDItem(kTextItem);
}

// A click on a box: the entire file stands for every box; browsing cannot be cleared;
// creating needs editing.
void BoxClicked(int16_t item) {
  if (item == kEntireBox) {
    // Checking the box marks all the others and resets the menus. Clearing it leaves them as they
    // are, so the user starts from the full set and takes privileges away one by one.
    if (IsItemChecked(kEntireBox)) {
      for (const Box& b : kBoxes) SetItemChecked(b.item, true);
      SetPopupItemValue(kMenusPopup, 1);
    }
    return;
  }
  if (item == kBrowseBox) {
    SetItemChecked(kBrowseBox, true);
    return;
  }
  // Reached for boxes 11 to 19 only. Clearing Export while the entire file is checked leaves the
  // other boxes on, and WordFromBoxes then builds the word box by box.
  SetItemChecked(kEntireBox, false);
  if (item == 13 && IsItemChecked(13)) SetItemChecked(12, true);
}

}  // namespace

int16_t DefinePasswordsDialog(FileRecord* file) {
  if (!MayEditAccess(file)) return 0;
  if (!TryLockName(file->mainFile, PasswordsClassKey, kLockUpdate)) {
    ShowErrorAlert(kPasswordsInUse);
    return 0;
  }
  int16_t next = 0;
  {
    // The inner block ends before the unlock, so Work's destructor wipes the selected password
    // while the class is still held.
    Work w;
    w.file = file;
    TemporaryNumber passwords;
    MakePathLevel(file->mainFile, PasswordItemsPath(), passwords.n);
    w.groupsExist = GroupsExist(file->mainFile);
    Str255 title;
    GetFileSpecTitle(&file->spec, title);
    ParamText(title, kEmpty, kEmpty, kEmpty);
    DialogPtr dialog = GetNewDialog(kDefinePasswordsDialog, 0);
    MenuHandle menus = ML_GetMenu(kMenusMenu);
    if (dialog) w.list = NewKeyedAccessList(dialog, file, passwords.n, kPasswordRows, kListItem);
    if (dialog && w.list) {
      InstallListItem(kListItem, w.list);
      if (menus) InstallPopupMenuItem(kMenusPopup, 0, 1, menus, 0, false, true);
      LimitDialogItemText(dialog, kTextItem, kMaxPasswordLength);
      BoxesFromWord(kFullAccess);
      UpdateButtons(w);
      ShowDialog(dialog);
      FocusDItem(kTextItem);
      for (bool done = false; !done;) {
        int16_t hit = 0;
        ModalDialog(dialog, &hit);
        switch (hit) {
          case kCreateItem:
            Create(w);
            break;
          case kChangeItem:
            Change(w);
            break;
          case kDeleteItem:
            Delete(w);
            break;
          case kListItem:
            ShowSelected(w);
            break;
          case kAccessItem:
            AccessPrivilegesDialog(file, kAnchorPassword, w.selectedKey, true);
            w.groupsExist = GroupsExist(file->mainFile);
            break;
          case kGroupsItem:
            // Unlike Done, this validates even when nothing has changed; a refusal keeps the
            // dialog open.
            if (ValidatePasswordSet(file)) {
              next = kDefineGroupsMode;
              done = true;
            }
            break;
          case kDoneItem:
            done = !w.changed || ValidatePasswordSet(file);
            break;
          default:
            // Takes items 9 to 19 and the pop-up. A menu choice has to clear the entire-file box,
            // because WordFromBoxes ignores the pop-up while that box is checked.
            if ((hit >= kEntireBox && hit <= kLastBox) || hit == kMenusPopup) {
              if (hit == kMenusPopup)
                SetItemChecked(kEntireBox, false);
              else
                BoxClicked(hit);
            }
            break;
        }
        if (!done) UpdateButtons(w);
      }
    }
    ListDispose(&w.list);
    if (dialog) DisposeDialog(&dialog);
    if (menus) M_DisposeMenu(menus);
    // Written while the class is still locked, and also when the dialog could not be opened.
    StorePrivilegeRecordsCheckValue(file->mainFile);
  }
  UnlockNameNotify(file->mainFile, PasswordsClassKey);
  return next;
}
