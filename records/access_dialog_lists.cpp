/*
 * Builds and edits lists whose rows hold record keys. NewKeyedAccessList fills a list from a
 * stored level and binds it to that level; the row helpers then read the selected key or add and
 * drop rows, changing the list but not the store. The remaining functions decide whether the user
 * may edit at all and whether a deletion goes ahead.
 */
#include "access_dialog_lists.h"

#include <cstring>

#include "dialogs.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "file_record.h"
#include "password_records.h"
#include "tb_resources.h"
#include "tb_system.h"
#include "tb_text.h"

namespace {

constexpr int16_t kDialogFontSize = 9;
constexpr int16_t kWordsList = 11;
constexpr uint16_t kLastColumnWidth = 1500;

}  // namespace

Boolean ConfirmItemDeletion(int16_t wordItem, int16_t question) {
  KeyMap keys;
  GetKeys(keys);
  // Leaves before the parameter texts are touched, so this path has nothing to restore.
  if (keys[3] != 0) return true;
  Str255 p0, p1, p2, p3, what;
  const unsigned char empty[1] = {0};
  GetParamTexts(p0, p1, p2, p3);
  GetIndString(what, kWordsList, wordItem);
  ParamText(what, empty, empty, empty);
  const Boolean confirmed = ConfirmAction(question);
  ParamText(p0, p1, p2, p3);
  return confirmed;
}

Boolean MayEditAccess(const FileRecord* file) {
  return file != nullptr && FileIsLocal(file) &&
         (CurrentPrivilegeWord(file) & kPrivilegeEntireFile) != 0;
}

ListHandle NewKeyedAccessList(DialogPtr dialog, FileRecord* file, FileNumber level,
                              int16_t rowKind, int16_t item, FileNumber rowsFrom) {
  Rect bounds{0, 0, 0, 0};
  ListHandle list = ListNew(dialog, &bounds, item, 0, kDialogFontSize, 0, kListBarInside, false);
  if (list == nullptr) return nullptr;
  ListRecord* r = ListPtr(list);
  ListSetAdd(r->options, kListKeepsRows);
  ListSetAdd(r->options, kListKeysInRows);
  ListSetAdd(r->options, kListStoredSource);
  Str255 spec{};
  AppendListColumn(spec, false, 0, kLastColumnWidth);
  ListSetColumns(list, spec);
  ListSetAdd(ListPtr(list)->options, kListCells);
  bool ok = true;
  EngineKey key;
  Str255 held;
  auto add = [&](const unsigned char* rowKey) {
    const int32_t row = ListPtr(list)->rowCount;
    ok = ListAddRows(list, row, 1);
    if (ok) ListSetRowText(list, row, rowKey);
  };
  if (rowsFrom != kNoFileNumber) {
    DbRewind(rowsFrom);
    // The value of each rowsFrom record, not its own key, names the row.
    while (ok && DbNext(rowsFrom, key, held))
      if (held[0] != 0 && DbExists(level, held)) add(held);
  } else {
    DbRewind(level);
    while (ok && DbNextKey(level, key)) add(key);
  }
  // A failed row ends the loops above early and skips the binding.
  if (ok) ok = ListSetStoredSource(list, file, level, kNoFileNumber, rowKind);
  if (!ok) ListDispose(&list);
  return list;
}

Boolean SelectedRowKey(ListHandle list, int32_t* row, unsigned char* key) {
  // On false the key is empty, but row may still name a selected row that has no text.
  key[0] = 0;
  *row = -1;
  if (!ListGetSelection(list, row) || *row < 0) return false;
  Str255 text;
  if (!ListGetRowText(list, *row, text) || text[0] == 0) return false;
  // Copies the length byte too, so key needs room for 256 bytes.
  std::memcpy(key, text, size_t(text[0]) + 1);
  return true;
}

void AppendKeyedRow(ListHandle list, const unsigned char* key) {
  if (list == nullptr) return;
  int32_t selected = -1;
  // The old selection goes first, leaving the new row as the selected one.
  if (ListGetSelection(list, &selected)) ListSelectRow(list, selected, false);
  const int32_t row = ListPtr(list)->rowCount;
  if (!ListAddRows(list, row, 1)) return;
  ListSetRowText(list, row, key);
  ListSelectRow(list, row, true);
  ListAutoScroll(list);
  ListDraw(list);
}

void RemoveSelectedRow(ListHandle list) {
  int32_t row = -1;
  if (!ListGetSelection(list, &row) || row < 0) return;
  // Deselected while the index still names this row; after the deletion it would name the next
  // one.
  ListSelectRow(list, row, false);
  ListDeleteRows(list, row, 1);
  ListDraw(list);
}
