// DLG 6511, Define Scripts, and the check-out of the script catalogue around it.
#include "define_scripts_dialog.h"

#include <array>
#include <cstring>
#include <vector>

#include "cursor_stack.h"
#include "dialogs.h"
#include "edit_script_dialog.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "file_record.h"
#include "file_references.h"
#include "key_paths.h"
#include "list_control.h"
#include "lock_requests.h"
#include "lock_table.h"
#include "script_catalog.h"
#include "script_engine.h"
#include "script_index.h"
#include "script_paths.h"
#include "serial_key.h"
#include "stored_record_access.h"
#include "tb_memory.h"
#include "tb_resources.h"
#include "tb_system.h"
#include "text_utils.h"

namespace {

// Edits a file's scripts in a working copy and merges the result into the main file at the end.
// DefineScripts takes the update lock on the script catalogue, CheckOut sets up the per-user
// scripts, order and marks, and a modal loop sends each item hit to its command. The commands
// share one Catalogue through gCat: they change the working copy at once and mark scripts they
// alter or remove. CheckIn then carries the marked scripts and a changed order over and gives up
// the lock. DefineScriptsDialog performs the chosen script after all that is done.
constexpr uint8_t kScriptsKind = 17;
constexpr ErrorNumber kCatalogueLockedError = 302, kScriptMissingError = 104;
constexpr int16_t kDeleteScriptAction = 3700;
constexpr int16_t kCheckBitmaps = 550;
constexpr int16_t kListFontSize = 9;
constexpr uint8_t kBusyCursor = kWaitCursor;
// Store keys here are a length byte followed by that many bytes, so this one is the two bytes 1
// and 17.
const unsigned char kScriptsName[] = {2, 1, kScriptsKind};
const unsigned char kIndexKey[] = {2, 1, 1}, kMarksKey[] = {2, 1, 2}, kOrderKey[] = {2, 1, 3},
                    kScriptsKey[] = {2, 1, 5};
const unsigned char kNameKey[] = {2, 1, 1}, kOptionKey[] = {2, 1, 17};

using Key = std::array<unsigned char, 16>;

bool Same(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}
void Copy(unsigned char* to, const unsigned char* from) {
  std::memcpy(to, from, size_t(from[0]) + 1);
}

struct Catalogue {
  FileRecord* file = nullptr;
  DialogPtr dialog = nullptr;
  ListHandle list = nullptr;
  FileNumber scripts = kNoFileNumber, order = kNoFileNumber, marks = kNoFileNumber;
  std::vector<Key> keys;  // by row data: rows keep their key through moves
  Key current{};
  // The name last put into the name field by LoadName; UpdateButtons compares the field with it to
  // see whether the user has typed.
  Str255 loaded{};
  // CheckIn reads both: orderChanged lets the order be copied back, and either one makes it call
  // ScriptsChanged.
  Boolean orderChanged = 0, anyMarked = 0;
};

Catalogue* gCat = nullptr;

const unsigned char* RowKey(int32_t row) {
  // Row data is the key's position plus 1, so the first added row holds 1 and reads keys[0].
  // Missing data gives -1 and the empty key. Deleting a row must not erase from keys, or later
  // rows would point at the wrong entry.
  const int32_t index = ListGetRowFlag(gCat->list, row, kRowFlagData) - 1;
  static const unsigned char none[1] = {0};
  if (index < 0 || size_t(index) >= gCat->keys.size()) return none;
  // Points into the vector, so it holds only until the next AddRow, whose push_back may move the
  // storage.
  return gCat->keys[size_t(index)].data();
}

int32_t RowCount() { return ListPtr(gCat->list)->rowCount; }

int32_t RowOfKey(const unsigned char* key) {
  for (int32_t r = 0; r < RowCount(); ++r)
    if (Same(RowKey(r), key)) return r;
  return -1;
}

bool ScriptName(const unsigned char* key, Str255 name) {
  // Emptied first, so AddRow can show the name without checking the result.
  name[0] = 0;
  TemporaryNumber script;
  return DbFindPtr(gCat->scripts, key, script.n) && DbGet(script.n, kNameKey, name);
}

uint16_t StoredOptions(const unsigned char* key) {
  TemporaryNumber script;
  unsigned char value[256];
  if (!DbFindPtr(gCat->scripts, key, script.n) || !DbGet(script.n, kOptionKey, value) ||
      value[0] < 2)
    return 0;
  // The last two bytes form one number, high byte first: the value 3, 2, 0, 1 gives 1. Bit 0 means
  // the script is shown in the menu.
  return uint16_t(value[value[0] - 1] << 8 | value[value[0]]);
}

void WriteOptions(const unsigned char* key, bool inMenu) {
  TemporaryNumber script;
  if (!DbFindPtr(gCat->scripts, key, script.n)) return;
  // Replaces the whole option value, so any other bits stored in it are cleared.
  const unsigned char value[] = {3, 2, 0, uint8_t(inMenu ? 1 : 0)};
  DbPut(script.n, kOptionKey, value);
}

void Mark(const unsigned char* key) {
  // Records the key alone. CheckIn tells a change from a deletion by whether the script is still
  // in the working copy.
  DbPutKey(gCat->marks, key);
  gCat->anyMarked = 1;
}

bool Present(const unsigned char* key) {
  // A marked script already has its changes in the working copy, so the test comes first and no
  // fetch is made for it.
  if (DbExists(gCat->marks, key) || FetchScript(gCat->file, key, 0)) return true;
  ShowErrorAlert(kScriptMissingError);
  return false;
}

// A row showing the script's name with its check mark; its key kept by row data.
int32_t AddRow(const unsigned char* key, bool checked) {
  const int32_t row = RowCount();
  if (!ListAddRows(gCat->list, row, 1)) return -1;
  Key k{};
  Copy(k.data(), key);
  gCat->keys.push_back(k);
  // Taken after the push_back, so the size is the new key's index plus 1.
  ListSetRowFlag(gCat->list, row, kRowFlagData, int32_t(gCat->keys.size()));
  Str255 name;
  ScriptName(key, name);
  ListSetRowText(gCat->list, row, name);
  ListSetRowFlag(gCat->list, row, kRowFlagCheck, checked ? 1 : 0);
  return row;
}

// The per-user order made anew from the rows; changed check marks written.
void WriteOrderNow() {
  Catalogue& c = *gCat;
  // Also covers a list that could not be made, since CheckIn calls this in that case too.
  if (!c.orderChanged || c.list == nullptr) return;
  TemporaryNumber top;
  MakePathLevel(c.file->userStateStore, kScriptsName, top.n);
  DbPutPtr(top.n, kOrderKey, c.order);
  for (int32_t r = 0; r < RowCount(); ++r) {
    unsigned char key[8];
    // The order is keyed by row number, so the first row's script is stored under word key 0.
    MakeWordKeyOf(int16_t(r), key);
    DbPut(c.order, key, RowKey(r));
    const bool checked = ListGetRowFlag(c.list, r, kRowFlagCheck) != 0;
    // The option is written only where the check mark differs from the stored bit, leaving the
    // other scripts alone.
    if (checked != ((StoredOptions(RowKey(r)) & 1) != 0)) WriteOptions(RowKey(r), checked);
  }
}

void NameField(Str255 name) { GetDialogItemText(gCat->dialog, kScriptNameItem, name); }

void LoadName(const unsigned char* name) {
  SetDialogItemText(gCat->dialog, kScriptNameItem, name);
  // Keeping loaded equal to the field makes the name count as unedited.
  Copy(gCat->loaded, name);
  SelIText(gCat->dialog, kScriptNameItem, 0, 32767);
}

void SelectRow(int32_t row) {
  int32_t old = -1;
  if (ListGetSelection(gCat->list, &old)) ListSelectRow(gCat->list, old, false);
  if (row >= 0) {
    ListSelectRow(gCat->list, row, true);
    ListAutoScroll(gCat->list);
  }
  ListDraw(gCat->list);
}

void UpdateButtons() {
  Catalogue& c = *gCat;
  Str255 name;
  NameField(name);
  // An emptied name field gives up the selection, so the commands that need a script are disabled.
  if (name[0] == 0) {
    SelectRow(-1);
    c.current[0] = 0;
  }
  // With Print loaded and Print 2 typed, sel is true and same is false: Rename and Create are
  // enabled, Create is the default, and Edit, Delete, Duplicate and Perform wait.
  const bool same = Same(name, c.loaded), sel = c.current[0] != 0;
  EnableDItem(kCreateScriptItem, name[0] != 0);
  EnableDItem(kRenameScriptItem, sel && !same);
  EnableDItem(kDeleteScriptItem, sel && same);
  EnableDItem(kDuplicateScriptItem, sel && same);
  EnableDItem(kEditScriptItem, sel && same);
  EnableDItem(kPerformScriptItem, sel && same);
  SetDefaultButton(sel && same ? kEditScriptItem : (sel || name[0]) ? kCreateScriptItem : kDoneItem);
}

// A new key from the main store's counter, under the exclusive lock.
bool NewScriptKey(unsigned char* key) {
  FileRecord* f = gCat->file;
  // The lock is raised only while the counter is advanced and goes back to update mode whether or
  // not a key was made.
  ChangeLockModeWait(f->mainFile, kScriptsName, kLockExclusive);
  TemporaryNumber top;
  MakePathLevel(f->mainFile, kScriptsName, top.n);
  const Boolean made = NextSerialKey(top.n, key);
  ChangeLockModeWait(f->mainFile, kScriptsName, kLockUpdate);
  return made && IsScriptKey(key);
}

void SetCounter(const unsigned char* key, bool reset) {
  unsigned char path[32];
  // Create passes true to reset the script's change count, Rename passes false to advance it.
  if (ScriptPath(key, path)) BumpScriptChangeCount(reset, path, gCat->file->userStateStore);
}

void ListHit() {
  Catalogue& c = *gCat;
  // A click on a check mark or a row handle changes stored state, so the order is written before
  // the selection is looked at.
  if (ListClickPart == kListHitCheck || ListClickPart == kListHitHandle) {
    c.orderChanged = 1;
    WriteOrderNow();
  }
  int32_t row = -1;
  if (ListGetSelection(c.list, &row)) {
    // The key is copied rather than pointed to, as the row's entry can move when another row is
    // added.
    Copy(c.current.data(), RowKey(row));
    Str255 name;
    ListGetRowText(c.list, row, name);
    LoadName(name);
    SetItemChecked(kInMenuItem, ListGetRowFlag(c.list, row, kRowFlagCheck) != 0);
  } else {
    const unsigned char empty[] = {0};
    LoadName(empty);
    c.current[0] = 0;
    // With nothing selected the box returns to checked, which is what the next Create will use.
    SetItemChecked(kInMenuItem, true);
  }
}

void Create() {
  Catalogue& c = *gCat;
  Str255 name;
  NameField(name);
  unsigned char key[16] = {};
  if (name[0] == 0 || !NewScriptKey(key)) return;
  TemporaryNumber script;
  DbPutPtr(c.scripts, key, script.n);
  // The name is stored before AddRow, which reads it back from the script to label the row.
  DbPut(script.n, kNameKey, name);
  const bool inMenu = IsItemChecked(kInMenuItem);
  const int32_t row = AddRow(key, inMenu);
  SelectRow(row);
  // Must be set before WriteOrderNow, which otherwise returns without writing.
  c.orderChanged = 1;
  WriteOptions(key, inMenu);
  Mark(key);
  SetCounter(key, true);
  WriteOrderNow();
  Copy(c.current.data(), key);
  LoadName(name);
  // The editor opens on the new script right away. Its result is not needed, because the script is
  // already marked.
  EditScript(1, name, key, c.scripts, c.file);
}

void Rename() {
  Catalogue& c = *gCat;
  // The working copy may hold just a name and options for this script, so the whole of it is
  // fetched before it is changed and marked.
  if (!Present(c.current.data())) return;
  Str255 name;
  NameField(name);
  TemporaryNumber script;
  if (!DbFindPtr(c.scripts, c.current.data(), script.n)) return;
  DbPut(script.n, kNameKey, name);
  Mark(c.current.data());
  const int32_t row = RowOfKey(c.current.data());
  if (row >= 0) ListSetRowText(c.list, row, name);
  ListDraw(c.list);
  // Makes the new name the loaded one, so the next UpdateButtons enables Edit and the others
  // again.
  LoadName(name);
  SetCounter(c.current.data(), false);
}

void Edit() {
  Catalogue& c = *gCat;
  if (!Present(c.current.data())) return;
  Str255 name;
  NameField(name);
  // Marked only when the editor returns true, so an edit without a result to keep causes no copy
  // back.
  if (EditScript(0, name, c.current.data(), c.scripts, c.file)) Mark(c.current.data());
}

// Every file reference of the script's steps retained (a copy) or released (a delete).
void ChangeReferences(const unsigned char* key, bool retain) {
  TemporaryNumber script, steps;
  if (!DbFindPtr(gCat->scripts, key, script.n)) return;
  const unsigned char stepsKey[] = {2, 1, kScriptStepsLevel};
  if (!DbFindPtr(script.n, stepsKey, steps.n)) return;
  DbRewind(steps.n);
  unsigned char stepKey[8];
  ScriptStep s;
  while (DbNextScriptStep(steps.n, stepKey, &s, nullptr)) {
    // Skips steps without a stored file or with an empty reference. The count goes by step: two
    // steps using the same file retain or release it twice.
    if (!(s.options & kStepStoredFile) || s.secondArea[0] == 0) continue;
    if (retain) RetainFileReference(gCat->file, s.secondArea);
    else ReleaseFileReference(gCat->file, s.secondArea);
  }
}

void Duplicate() {
  Catalogue& c = *gCat;
  if (!Present(c.current.data())) return;
  unsigned char key[16] = {};
  if (!NewScriptKey(key)) return;
  DbMakeCopy(c.scripts, c.current.data(), c.scripts, key, 1);
  // The copy needs its own hold on the files, since Delete releases the references of each script
  // separately.
  ChangeReferences(key, true);
  Str255 name;
  NameField(name);
  MakeCopyName(name, kScriptNameLimit, nullptr);
  TemporaryNumber script;
  if (DbFindPtr(c.scripts, key, script.n)) DbPut(script.n, kNameKey, name);
  Mark(key);
  // Added after the new name is stored, because the row takes its name from the script; the check
  // mark comes from the copied options.
  const int32_t row = AddRow(key, (StoredOptions(key) & 1) != 0);
  SelectRow(row);
  c.orderChanged = 1;
  WriteOrderNow();
  Copy(c.current.data(), key);
  LoadName(name);
}

void Delete() {
  Catalogue& c = *gCat;
  KeyMap keys;
  GetKeys(keys);
  // A key held in this element of the key map skips the question.
  if (!keys[1] && !ConfirmAction(kDeleteScriptAction)) return;
  const unsigned char* key = c.current.data();
  // The steps must be at hand for their references to be released, so the script is fetched if
  // needed and this runs before DbDelete. A failed fetch does not stop the deletion.
  if (DbExists(c.marks, key) || FetchScript(c.file, key, 0)) ChangeReferences(key, false);
  const int32_t row = RowOfKey(key);
  if (row >= 0) ListDeleteRows(c.list, row, 1);
  DbDelete(c.scripts, key);
  // A marked key without a script is what makes CheckIn delete it from the main file. key points
  // at c.current, so this has to come before c.current is cleared.
  Mark(key);
  c.orderChanged = 1;
  const unsigned char empty[] = {0};
  LoadName(empty);
  c.current[0] = 0;
  WriteOrderNow();
  ListDraw(c.list);
}

void MenuBox() {
  Catalogue& c = *gCat;
  // With no script selected the box only holds the setting for the next Create.
  if (c.current[0] == 0) return;
  const int32_t row = RowOfKey(c.current.data());
  const bool checked = IsItemChecked(kInMenuItem);
  if (row >= 0) {
    ListSetRowFlag(c.list, row, kRowFlagCheck, checked ? 1 : 0);
    ListDraw(c.list);
  }
  if (DbExists(c.marks, c.current.data()) || Present(c.current.data()))
    WriteOptions(c.current.data(), checked);
}

// Check-out: the per-user copy of the scripts and the order, the change marks.
bool CheckOut() {
  Catalogue& c = *gCat;
  FileRecord* f = c.file;
  TemporaryNumber userTop, mainTop, writeTop;
  MakePathLevel(f->userStateStore, kScriptsName, userTop.n);
  DbGetOrPutPtr(userTop.n, kScriptsKey, c.scripts);
  MakePathLevel(f->mainFile, kScriptsName, mainTop.n);
  // With one store for both, the user's level is the main one and there is nothing to copy.
  if (f->userStateStore != f->mainFile) DbCopySubtree(mainTop.n, userTop.n, kOrderKey);
  DbGetOrPutPtr(userTop.n, kOrderKey, c.order);
  MakePathLevel(f->settingsWriteStore, kScriptsName, writeTop.n);
  DbPutPtr(writeTop.n, kMarksKey, c.marks);
  if (f->userStateStore != f->mainFile) {
    TemporaryNumber readTop, index;
    MakePathLevel(f->settingsStore, kScriptsName, readTop.n);
    DbCopySubtree(mainTop.n, readTop.n, kIndexKey);
    if (DbFindPtr(readTop.n, kIndexKey, index.n)) {
      DbRewind(index.n);
      unsigned char key[256], name[256];
      while (DbNext(index.n, key, name)) {
        // Only index keys of three bytes that begin with 2 are used. The other two bytes are a
        // number holding the row and the menu flag: 7 gives row 3 (7 / 2) and, being odd, in the
        // menu.
        if (key[0] != 3 || key[1] != 2) continue;
        const uint16_t number = uint16_t(key[2] << 8 | key[3]);
        unsigned char orderKey[8], scriptKey[256];
        MakeWordKeyOf(int16_t(number / 2), orderKey);
        // The index entry gives a name but no key; the key comes from the order at the same row,
        // and entries without one are passed over.
        if (!DbGet(c.order, orderKey, scriptKey) || !IsScriptKey(scriptKey)) continue;
        TemporaryNumber script;
        // Puts in just the name and menu option, enough to show the list. The rest of a script
        // comes through FetchScript when a command needs it.
        DbGetOrPutPtr(c.scripts, scriptKey, script.n);
        DbPut(script.n, kNameKey, name);
        if (number & 1) {
          const unsigned char value[] = {3, 2, 0, 1};
          DbPut(script.n, kOptionKey, value);
        }
      }
    }
  }
  f->scriptsCheckedOut = 1;
  return true;
}

void CheckIn() {
  Catalogue& c = *gCat;
  FileRecord* f = c.file;
  PushCursor(kWaitCursor);
  // Writes any outstanding order while the rows still exist.
  WriteOrderNow();
  // When both stores are the same, the edits were made in the main file itself and nothing needs
  // carrying over.
  if (f->userStateStore != f->mainFile) {
    PushCursor(kBusyCursor);
    // Other users must be kept out while several scripts and the order change together.
    ChangeLockModeWait(f->mainFile, kScriptsName, kLockExclusive);
    TemporaryNumber userTop, mainTop, mainScripts;
    MakePathLevel(f->userStateStore, kScriptsName, userTop.n);
    MakePathLevel(f->mainFile, kScriptsName, mainTop.n);
    if (c.orderChanged) DbCopySubtree(userTop.n, mainTop.n, kOrderKey);
    DbGetOrPutPtr(mainTop.n, kScriptsKey, mainScripts.n);
    DbRewind(c.marks);
    unsigned char key[256];
    while (DbNextKey(c.marks, key)) {
      // A marked key still in the working copy was added or changed and replaces the main script;
      // one that is gone was deleted.
      if (DbExists(c.scripts, key)) DbCopySubtree(c.scripts, mainScripts.n, key);
      else DbDelete(mainScripts.n, key);
    }
    if (f->mainFile == f->settingsStore) DbDelete(userTop.n, kOrderKey);
    PopCursor();
  }
  if (c.orderChanged || c.anyMarked) ScriptsChanged(1, 1, f);
  // Gives up the lock taken in DefineScripts, only after the last write to the main scripts.
  UnlockNameNotify(f->mainFile, kScriptsName);
  TemporaryNumber writeTop;
  MakePathLevel(f->settingsWriteStore, kScriptsName, writeTop.n);
  // The marks belong to one session, so they are removed once they have been carried over.
  DbDelete(writeTop.n, kMarksKey);
  f->scriptsCheckedOut = 0;
  PopCursor();
}

}  // namespace

// Returns true only when the dialog is left through Perform, with the selected script's key in
// scriptKey, which needs room for 16 bytes. The early failures leave scriptKey as it was.
Boolean DefineScripts(unsigned char* scriptKey, FileRecord* file) {
  if (file == nullptr) return 0;
  HaltScript();
  Catalogue c;
  c.file = file;
  NewFileNumber(&c.scripts);
  NewFileNumber(&c.order);
  NewFileNumber(&c.marks);
  // Shared by each way out, so the three numbers are given back together.
  auto freeNumbers = [&] {
    FreeFileNumber(c.scripts);
    FreeFileNumber(c.order);
    FreeFileNumber(c.marks);
  };
  if (c.scripts == kNoFileNumber || c.order == kNoFileNumber || c.marks == kNoFileNumber) {
    freeNumbers();
    return 0;
  }
  c.dialog = GetNewDialog(kDefineScriptsDialog, 0);
  if (c.dialog == nullptr) {
    freeNumbers();
    return 0;
  }
  // Taken before CheckOut so that two users cannot edit the catalogue at once. On refusal the
  // holder's name is set as ^0 for the alert.
  if (!TryLockName(file->mainFile, kScriptsName, kLockUpdate)) {
    const unsigned char empty[] = {0};
    ParamText(LockHolderName, empty, empty, empty);
    DisposeDialog(&c.dialog);
    ShowErrorAlert(kCatalogueLockedError);
    freeNumbers();
    return 0;
  }
  Catalogue* outer = gCat;
  // Set before CheckOut and the row filling, since the functions they call find their state
  // through it.
  gCat = &c;
  CheckOut();
  Rect bounds{0, 0, 0, 0};
  c.list = ListNew(c.dialog, &bounds, kScriptListItem, 0, kListFontSize, 0, kListBarInside, false);
  // If the list cannot be made the loop is skipped, and this value makes the function return false
  // after the usual CheckIn.
  int16_t item = kDoneItem;
  if (c.list) {
    ListRecord* r = ListPtr(c.list);
    ListSetAdd(r->options, kListKeepsRows);
    ListSetAdd(r->options, kListRowData);
    ListSetAdd(r->options, kListCheckColumn);
    ListSetAdd(r->options, kListHandleColumn);
    ListSetCheckBitmaps(c.list, kCheckBitmaps, 2);
    // A double click in the list acts as Edit and a deletion there as Delete, through the same
    // switch as the buttons.
    r->doubleClickItem = kEditScriptItem;
    r->deleteItem = kDeleteScriptItem;
    InstallListItem(kScriptListItem, c.list);
    // The rows: the order, skipping keys that have no script.
    DbRewind(c.order);
    unsigned char key[256], value[256];
    while (DbNext(c.order, key, value)) {
      TemporaryNumber script;
      if (IsScriptKey(value) && DbFindPtr(c.scripts, value, script.n))
        AddRow(value, (StoredOptions(value) & 1) != 0);
    }
    LimitDialogItemText(c.dialog, kScriptNameItem, kScriptNameLimit);
    const unsigned char empty[] = {0};
    ParamText(file->spec.name, empty, empty, empty);
    SetItemChecked(kInMenuItem, true);
    SetDialogDefaultItems(kDoneItem, kDoneItem);
    ShowDialog(c.dialog);
    FocusDItem(kScriptNameItem);
    for (;;) {
      // Run before each wait, so the buttons reflect whatever the last command did to the name and
      // selection.
      UpdateButtons();
      ModalDialog(c.dialog, &item);
      switch (item) {
        case kScriptListItem: ListHit(); break;
        case kCreateScriptItem: Create(); FocusDItem(kScriptNameItem); break;
        case kRenameScriptItem: Rename(); FocusDItem(kScriptNameItem); break;
        case kEditScriptItem: Edit(); break;
        case kDuplicateScriptItem: Duplicate(); break;
        case kDeleteScriptItem: Delete(); FocusDItem(kScriptNameItem); break;
        case kInMenuItem: MenuBox(); break;
        default: break;
      }
      if (item == kPerformScriptItem || item == kDoneItem) break;
    }
  }
  // Empty when no script is selected.
  Copy(scriptKey, c.current.data());
  // Comes before ListDispose because WriteOrderNow still reads the rows, and before gCat is put
  // back because CheckIn works through it.
  CheckIn();
  ListDispose(&c.list);
  DisposeDialog(&c.dialog);
  freeNumbers();
  gCat = outer;
  return item == kPerformScriptItem;
}

void DefineScriptsDialog(FileRecord* file) {
  unsigned char key[16] = {0};
  if (!DefineScripts(key, file)) return;
  // Reached only after DefineScripts has checked the catalogue in and released its lock, so the
  // script does not run against a checked-out catalogue.
  const ErrorNumber error = PerformScript(file, key, 0, 0, 1, 1);
  if (error != 0) ShowErrorAlert(error);
}
