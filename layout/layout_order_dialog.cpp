/*
 * Lets the user drag the layouts into a new order and check those that the layouts menu shows.
 * SetLayoutOrderDialog first gets the file to itself and opens the index and order levels, then
 * RunDialog builds the list from them and follows the clicks until OK or Cancel. The new order
 * lives only in the list until OK, when ReadRows turns it into rows for StoreLayoutOrder; Cancel
 * drops it. The sharing state read at the start is given back on both ways out.
 */
#include <cstring>
#include <vector>

#include "access_dialog_lists.h"
#include "dialogs.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "layout_order.h"
#include "layout_window_state.h"
#include "layouts_menu.h"
#include "list_control.h"
#include "open_files.h"
#include "scoped_file_number.h"

namespace {

constexpr int16_t kSetLayoutOrderDialog = 5020;
constexpr int16_t kOK = 1, kCancel = 2, kLayoutsItem = 3, kInMenuItem = 4;
constexpr int16_t kCheckBitmap = 550, kCheckStates = 2;
constexpr int16_t kLayoutNameRows = 12;  // rows keyed by layout, drawn by the name below each
constexpr uint8_t kLeftOutKind = 2;

// Each row's check: shown in the layouts menu while its entry has no left-out marker.
void MarkRows(ListHandle list, FileNumber index) {
  KindKey marker;
  MakeKindKey(marker, kLeftOutKind);
  for (int32_t row = 0; row < ListPtr(list)->rowCount; ++row) {
    Str255 key;
    if (!ListGetRowText(list, row, key)) continue;
    ScopedFileNumber entry;
    const bool leftOut = DbFindPtr(index, key, entry.n) && DbExists(entry.n, marker);
    ListSetRowFlag(list, row, kRowFlagCheck, leftOut ? 0 : 1);
  }
}

// Array order is list order, so the top row gets position 1 when stored. Rows whose key is
// missing, empty or too long are left out, and the length test also keeps the copy within r.key.
std::vector<LayoutOrderRow> ReadRows(ListHandle list) {
  std::vector<LayoutOrderRow> rows;
  for (int32_t row = 0; row < ListPtr(list)->rowCount; ++row) {
    Str255 key;
    if (!ListGetRowText(list, row, key) || key[0] == 0 || key[0] > kLayoutKeyMax) continue;
    LayoutOrderRow r{};
    std::memcpy(r.key, key, size_t(key[0]) + 1);
    r.inMenu = ListGetRowFlag(list, row, kRowFlagCheck) != 0;
    rows.push_back(r);
  }
  return rows;
}

void RunDialog(FileRecord* file, FileNumber index, FileNumber order) {
  LayoutWindowState* state = LayoutStateOf(file);
  Str255 shown;
  // The current layout's entry is brought up to date before the list is built, so that MarkRows
  // reads the window's latest menu bit.
  LayoutMenuText(file, state->currentLayoutKey, state->position, shown);
  NoteCurrentLayoutEntry(file, shown);
  DialogPtr dialog = GetNewDialog(kSetLayoutOrderDialog, 0);
  if (dialog == nullptr || DialogSetUpFailed(dialog)) {
    if (dialog != nullptr) DisposeDialog(&dialog);
    return;
  }
  ListHandle list = NewKeyedAccessList(dialog, file, index, kLayoutNameRows, kLayoutsItem, order);
  if (list == nullptr) {
    DisposeDialog(&dialog);
    return;
  }
  ListRecord* r = ListPtr(list);
  ListSetAdd(r->options, kListHandleColumn);  // rows are dragged to new places
  ListSetAdd(r->options, kListCheckColumn);
  ListSetCheckBitmaps(list, kCheckBitmap, kCheckStates);
  MarkRows(list, index);
  InstallListItem(kLayoutsItem, list);
  const int32_t current = ListFindRow(list, state->currentLayoutKey);
  if (current >= 0) ListSelectRow(list, current, true);
  ShowDialog(dialog);
  bool changed = false;
  int16_t item = kCancel;
  for (;;) {
    int32_t row = -1;
    // Read again before each event so that the check box follows the selected row; with no row it
    // is disabled and unchecked.
    const bool selected = ListGetSelection(list, &row) && row >= 0;
    EnableDItem(kInMenuItem, selected);
    SetItemChecked(kInMenuItem, selected && ListGetRowFlag(list, row, kRowFlagCheck) != 0);
    ModalDialog(dialog, &item);
    if (item == kOK || item == kCancel) break;
    // A click that merely selects a row is no change by itself, so OK after it stores nothing.
    if (item == kLayoutsItem && (ListClickPart == kListHitCheck || ListClickPart == kListHitHandle))
      changed = true;
    if (item == kInMenuItem && selected) {
      // The check box has already turned over.
      ListSetRowFlag(list, row, kRowFlagCheck, IsItemChecked(kInMenuItem) ? 1 : 0);
      ListDrawRow(list, row);
      changed = true;
    }
  }
  // Rows moved by the keys leave the list's own mark even without an item hit.
  if (item == kOK && (changed || ListPtr(list)->changed)) {
    const std::vector<LayoutOrderRow> rows = ReadRows(list);
    StoreLayoutOrder(file, rows.data(), int32_t(rows.size()));
  }
  ListDispose(&list);
  DisposeDialog(&dialog);
}

}  // namespace

void SetLayoutOrderDialog(FileRecord* file) {
  // Structural changes need the file to themselves.
  const Boolean singleUser = IsSingleUserFile(file);
  if (!WaitForGuestsToClose(file)) {
    SetFileSharing(singleUser, file);
    return;
  }
  {
    // The inner block ends the life of both file numbers before the sharing state is put back.
    ScopedFileNumber index, order;
    unsigned char indexKey[6], orderKey[6];
    LayoutIndexKey(indexKey);
    LayoutOrderKey(orderKey);
    if (index.n != kNoFileNumber && order.n != kNoFileNumber &&
        DbFindPtr(file->mainFile, indexKey, index.n) && DbFindPtr(file->mainFile, orderKey, order.n))
      RunDialog(file, index.n, order.n);
  }
  SetFileSharing(singleUser, file);
}
