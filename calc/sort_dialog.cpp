// The Sort Records dialog: the field list (item 6) and the sort order list (item 7) of the
// stored order {10} of the found-set store, the order of the selected entry, the
// relationship, value-list and language pop-ups, and renumbering after a reorder.
#include "sort_dialog.h"

#include <cstring>
#include <vector>

#include "access_privileges.h"
#include "container_values.h"
#include "dialogs.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "error_numbers.h"
#include "field_list_builders.h"
#include "file_record.h"
#include "intl_formats.h"
#include "key_paths.h"
#include "list_control.h"
#include "relationships.h"
#include "script_engine.h"
#include "script_setups.h"
#include "sort_orders.h"
#include "stored_record_access.h"
#include "structure_catalog.h"
#include "tb_menus.h"
#include "tb_resources.h"
#include "value_list_dialogs.h"

namespace {

// Runs the dialog in which a user puts together a sort order, and tells the caller whether to
// sort, unsort or do nothing. SetUp binds d.order to the stored order and builds the lists and
// menus; DoSortDialog then handles one item at a time and calls UpdateSortDialog after each to
// bring the controls into line. Changes go straight into the store as they are made, so leaving
// with Done keeps them too. Each row of the order list holds the key of its stored entry, which
// links a selected row to its data. Rows the user has moved are renumbered in the store once the
// loop has ended, and Dispose runs whether or not SetUp succeeded.
enum : int16_t {
  kSortItem = 1, kDoneItem = 2, kMoveItem = 3, kUnsortItem = 4, kClearAllItem = 5,
  kFieldListItem = 6, kOrderListItem = 7, kAscendingItem = 8, kDescendingItem = 9,
  kCustomItem = 10, kRelationshipItem = 11, kSummaryItem = 14, kValueListItem = 15,
  kLanguageCheckItem = 16, kLanguageItem = 17,
};
constexpr int16_t kSortStep = 39, kUnsortStep = 21;
// Two independent bits of a script step's options: a step with 0x60 restores its order and also
// skips the dialog.
constexpr uint32_t kRestoreStoredOrder = 0x40, kWithoutDialog = 0x20;
constexpr int16_t kButtonTexts = 12;
constexpr int16_t kRelationshipMenu = 13001;
constexpr int16_t kOrderIconItem = 20, kOrderIcons = 560;  // items 20-22: pictures 0-2
constexpr ErrorNumber kNoSuchField = 102, kNoFieldAccess = 200, kCannotSortField = 4051,
                      kAlreadyInOrder = 4052;
// The three orders exclude one another, so a change clears all of these bits before setting one.
// The bit is computed from the radio's distance to item 8: item 8 gives 1, item 9 gives 2, item 10
// gives 4.
constexpr uint8_t kOrderBits = kSortAscending | kSortDescending | kSortCustomOrder;
constexpr int kEntryFixedBytes = 14;
constexpr uint8_t kTypeText = 1, kTypeContainer = 5;
constexpr int16_t kRelationshipClass4 = 4, kValueListClass5 = 5;

// State of one run of the dialog. The summary entries form the tail of the entries list and
// summaryCount is their number. fieldKind and fieldType describe the field selected in either list
// and are 0 when there is none; UpdateSortDialog decides from them what may be enabled.
// relationshipIds runs parallel to the relationship menu, so item n belongs to index n - 1.
struct SortDialog {
  FileRecord* file = nullptr;
  DialogPtr dialog = nullptr;
  FileNumber order = kNoFileNumber;
  ListHandle fields = nullptr, entries = nullptr;
  unsigned char relationshipId[6] = {0};
  uint8_t fieldKind = 0, fieldType = 0;
  int32_t summaryCount = 0;
  bool valid = true, reordered = false, moveClears = false;
  unsigned char valueListKey[6] = {0};
  int16_t language = 0;
  MenuHandle relationshipMenu = nullptr, valueListMenu = nullptr, languageMenu = nullptr;
  std::vector<std::vector<unsigned char>> relationshipIds;
};

// Copies a length-prefixed key into room bytes, the length byte included, and cuts what does not
// fit: with room 6 a key of 7 bytes keeps its first 5.
void CopyKey(unsigned char* to, const unsigned char* from, int room) {
  int n = from[0] < room - 1 ? from[0] : room - 1;
  to[0] = uint8_t(n);
  std::memcpy(to + 1, from + 1, size_t(n));
}
bool SameKey(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// An entry: 14 fixed bytes and the value list key.
struct Entry {
  // Byte 0 is the language, byte 1 the flags, bytes 2 to 7 the field key, 8 to 13 the relationship
  // id, and from 14 the value list key; each key starts with its length byte.
  uint8_t data[kSortEntrySize] = {0};
  int16_t length = 0;
  uint8_t flags() const { return data[1]; }
  const unsigned char* fieldKey() const { return data + 2; }
  const unsigned char* relationshipId() const { return data + 8; }
  const unsigned char* valueList() const { return data + kEntryFixedBytes; }
};

// The entry is zeroed first, so a stored one of just 14 bytes reads as having an empty value list
// key. A length outside the limits counts as unreadable, and callers then leave that entry's
// settings alone.
bool ReadEntry(SortDialog& d, const unsigned char* key, Entry* e) {
  *e = Entry{};
  return DbGetData(d.order, key, e->data, &e->length) && e->length >= kEntryFixedBytes &&
         e->length <= kSortEntrySize;
}
// The stored length follows the value list key: an empty key gives 15 bytes, a key of 3 gives 14 +
// 1 + 3 = 18. A key length that cannot fit in the entry is replaced by an empty key.
void WriteEntry(SortDialog& d, const unsigned char* key, Entry* e) {
  if (e->data[kEntryFixedBytes] > kSortEntrySize - kEntryFixedBytes - 1)
    e->data[kEntryFixedBytes] = 0;
  e->length = int16_t(kEntryFixedBytes + 1 + e->data[kEntryFixedBytes]);
  DbPutData(d.order, key, e->data, e->length);
}

// The file whose fields the field list shows: this file for an empty relationship id, nil when the
// related file cannot be had, which callers must test.
FileRecord* ShownFile(SortDialog& d) {
  if (d.relationshipId[0] == 0) return d.file;
  FileRecord* related = nullptr;
  return GetRelatedFile(d.file, d.relationshipId, true, &related) ? related : nullptr;
}

// The text of a row is the key of its entry in d.order, so key can be passed on to ReadEntry,
// WriteEntry or RemoveEntry.
bool SelectedEntry(SortDialog& d, int32_t* row, Str255 key) {
  return ListGetSelectedText(d.entries, row, key) && key[0] > 0;
}

// Summary fields dimmed unless item 14 is checked; container and global fields always.
void ShowSummaryFieldsInList(SortDialog& d) {
  FileRecord* shown = ShownFile(d);
  bool summaries = IsItemChecked(kSummaryItem);
  // Without a shown file the loop touches no row.
  for (int32_t row = 0; shown && row < ListPtr(d.fields)->rowCount; ++row) {
    Str255 key;
    ListGetRowText(d.fields, row, key);
    uint8_t kind = 0, type = 0;
    GetFieldKindAndType(shown, key, &kind, &type);
    bool dim = (kind == kFieldKindSummary && !summaries) || kind == kFieldKindGlobal ||
               type == kTypeContainer;
    ListSetRowFlag(d.fields, row, kRowFlagHeader, dim ? 1 : 0);
  }
  int32_t selected = ListPtr(d.fields)->selectedRow;
  // The selected row may just have been dimmed; it is deselected so that Move cannot act on it.
  if (selected >= 0 && ListGetRowFlag(d.fields, selected, kRowFlagHeader))
    ListSelectRow(d.fields, selected, false);
  ListDraw(d.fields);
}

// The Move button adds or clears depending on which list has the selection. An empty string
// resource leaves the old caption in place.
void SetMoveText(SortDialog& d, bool clears) {
  d.moveClears = clears;
  Str255 text;
  GetIndString(text, kButtonTexts, clears ? 4 : 3);
  if (text[0] > 0) SetDialogItemText(d.dialog, kMoveItem, text);
}

void DeselectAll(ListHandle list) {
  int32_t row = ListPtr(list)->selectedRow;
  if (row >= 0) ListSelectRow(list, row, false);
}

// The selected entry's settings shown in the radios and the pop-ups.
void ShowEntry(SortDialog& d) {
  int32_t row = -1;
  Str255 key;
  Entry e;
  // Without a selected, readable entry the controls keep their state, which then serves as the
  // setting for the next field added.
  if (!SelectedEntry(d, &row, key) || !ReadEntry(d, key, &e)) return;
  // Descending is tested first, then custom; an entry with neither bit shows as ascending.
  int16_t radio = (e.flags() & kSortDescending) ? kDescendingItem
                  : (e.flags() & kSortCustomOrder) ? kCustomItem
                                                   : kAscendingItem;
  CheckRadioInGroup(kAscendingItem, kCustomItem, radio, false);
  if (radio == kCustomItem) {
    CopyKey(d.valueListKey, e.valueList(), sizeof d.valueListKey);
    SelectValueListPopupItem(d.file, d.valueListMenu, kValueListItem, d.valueListKey);
  }
  SetItemChecked(kLanguageCheckItem, (e.flags() & kSortLanguageOverride) != 0);
  // Without an override the pop-up and d.language keep the language chosen last.
  if (e.flags() & kSortLanguageOverride) {
    d.language = e.data[0];
    SetPopupItemValue(kLanguageItem, LanguageMenuItem(d.language));
  }
  FileRecord* shown = d.file;
  if (e.relationshipId()[0] > 0) GetRelatedFile(d.file, e.relationshipId(), true, &shown);
  // Cleared before the lookup, so a field whose file is missing does not keep the kind and type of
  // the one selected before.
  d.fieldKind = d.fieldType = 0;
  if (shown) GetFieldKindAndType(shown, e.fieldKey(), &d.fieldKind, &d.fieldType);
}

void ReadSelectedField(SortDialog& d) {
  d.fieldKind = d.fieldType = 0;
  int32_t row = -1;
  Str255 key;
  FileRecord* shown = ShownFile(d);
  if (shown && ListGetSelectedText(d.fields, &row, key) && key[0] > 0)
    GetFieldKindAndType(shown, key, &d.fieldKind, &d.fieldType);
}

// A summary entry goes to the end and may not be moved; another goes in front of the summary
// entries. With 4 rows, one of them summary, an ordinary field is inserted at row 4 - 1 = 3.
void AddEntryRow(SortDialog& d, const unsigned char* key, bool summary) {
  int32_t count = ListPtr(d.entries)->rowCount;
  int32_t row = summary ? count : count - d.summaryCount;
  if (!ListAddRows(d.entries, row, 1)) return;
  ListSetRowText(d.entries, row, key);
  if (summary) {
    ListSetRowFlag(d.entries, row, kRowFlagNoMove, 1);
    ++d.summaryCount;
  }
  ListDraw(d.entries);
}

// The checks run from the field's existence through its kind and the user's access to duplicates,
// and each failure shows its alert and returns before anything is stored.
void AddSelectedField(SortDialog& d) {
  int32_t row = -1;
  Str255 fieldKey;
  if (!ListGetSelectedText(d.fields, &row, fieldKey) || fieldKey[0] == 0) return;
  FileRecord* shown = ShownFile(d);
  uint8_t kind = 0, type = 0;
  FieldDefinition definition{};
  if (shown == nullptr || !ReadFieldDefinition(shown, fieldKey, &definition)) {
    ShowErrorAlert(kNoSuchField);
    return;
  }
  GetFieldKindAndType(shown, fieldKey, &kind, &type);
  if (kind == kFieldKindGlobal || type == kTypeContainer) {
    ShowErrorAlert(kCannotSortField);
    return;
  }
  if (FieldAccessible(shown, fieldKey) != 1) {
    ShowErrorAlert(kNoFieldAccess);
    return;
  }
  // The relationship is part of the comparison, so the same field key reached through another
  // relationship is a different entry.
  if (FindSortOrderField(d.file->settingsWriteStore, d.relationshipId, fieldKey, false)) {
    ShowErrorAlert(kAlreadyInOrder);
    return;
  }
  bool summary = kind == kFieldKindSummary;
  // One summary field at most; the count also covers those that were in the stored order when the
  // dialog opened.
  if (summary && d.summaryCount > 0) {
    ShowErrorAlert(kTwoSummarySortFields);
    return;
  }
  unsigned char key[256];
  // Stepping back from past the last key gives the highest number in use. Keys 1 and 3 give 4, so
  // a gap left by a removal is not filled; an empty order starts at 1.
  DbExists(d.order, PastLastKey);
  int16_t last = DbPrevKey(d.order, key) ? WordOfKey(key) : 0;
  MakeWordKeyOf(int16_t(last + 1), key);
  Entry e;
  int16_t radio = GetCheckedRadio(kAscendingItem, kCustomItem, false);
  // With no radio checked the new entry is ascending; a lower item number would make the shift
  // below negative.
  if (radio < kAscendingItem) radio = kAscendingItem;
  e.data[1] = uint8_t(1 << (radio - kAscendingItem));
  if (summary) e.data[1] |= kSortSummaryEntry;
  if (IsItemChecked(kLanguageCheckItem)) {
    e.data[1] |= kSortLanguageOverride;
    e.data[0] = uint8_t(d.language);
  }
  CopyKey(e.data + 2, fieldKey, 6);
  CopyKey(e.data + 8, d.relationshipId, 6);
  // For the other orders the key stays empty from the entry's initialisation.
  if (radio == kCustomItem) CopyKey(e.data + kEntryFixedBytes, d.valueListKey, 6);
  WriteEntry(d, key, &e);
  AddEntryRow(d, key, summary);
}

// The entry is read before it is deleted, since its flags tell whether summaryCount has to go
// down. The store and the list are changed together, so no row is left pointing at a missing key.
void RemoveEntry(SortDialog& d, int32_t row, const unsigned char* key) {
  Entry e;
  if (ReadEntry(d, key, &e) && (e.flags() & kSortSummaryEntry) && d.summaryCount > 0) --d.summaryCount;
  DbDelete(d.order, key);
  ListDeleteRows(d.entries, row, 1);
  ListDraw(d.entries);
}

void RemoveSummaryEntries(SortDialog& d) {
  // From the bottom up, because each removal shifts the rows below it.
  for (int32_t row = ListPtr(d.entries)->rowCount - 1; row >= 0; --row) {
    Str255 key;
    Entry e;
    ListGetRowText(d.entries, row, key);
    if (ReadEntry(d, key, &e) && (e.flags() & kSortSummaryEntry)) RemoveEntry(d, row, key);
  }
  d.summaryCount = 0;
}

// The selected entry rewritten with a change, only when something changed.
template <typename Change>
void ChangeSelectedEntry(SortDialog& d, Change change) {
  int32_t row = -1;
  Str255 key;
  Entry e;
  if (!SelectedEntry(d, &row, key) || !ReadEntry(d, key, &e)) return;
  // A copy is kept for comparison, so choosing the setting an entry already has causes neither a
  // write nor a redraw.
  Entry before = e;
  change(e);
  if (std::memcmp(before.data, e.data, sizeof e.data) == 0) return;
  WriteEntry(d, key, &e);
  ListDrawRow(d.entries, row);
}

// The radio is set even when no entry is selected, because AddSelectedField reads it for the next
// field.
void ApplyOrderRadio(SortDialog& d, int16_t item) {
  CheckRadioInGroup(kAscendingItem, kCustomItem, item, false);
  ChangeSelectedEntry(d, [&](Entry& e) {
    // Only the order bits are replaced; the summary and language bits stay. For item 9 an
    // ascending entry's order bit goes from 1 to 2.
    e.data[1] = uint8_t((e.data[1] & ~kOrderBits) | 1 << (item - kAscendingItem));
    // Leaving custom order wipes the value list key, and WriteEntry then shortens the entry to 15
    // bytes.
    if (item == kCustomItem)
      CopyKey(e.data + kEntryFixedBytes, d.valueListKey, 6);
    else
      std::memset(e.data + kEntryFixedBytes, 0, kSortEntrySize - kEntryFixedBytes);
  });
}

void ApplyLanguage(SortDialog& d) {
  bool on = IsItemChecked(kLanguageCheckItem);
  int16_t chosen = GetPopupItemValue(kLanguageItem);
  // With nothing chosen in the pop-up the earlier language stays. It is kept in d as well, so that
  // a field added later takes it over.
  if (chosen > 0) d.language = LanguageOfMenuItem(chosen);
  ChangeSelectedEntry(d, [&](Entry& e) {
    if (on) {
      e.data[1] |= kSortLanguageOverride;
      e.data[0] = uint8_t(d.language);
    } else {
      // Only the flag is cleared; the language byte is read back by ShowEntry only while the flag
      // is set.
      e.data[1] = uint8_t(e.data[1] & ~kSortLanguageOverride);
    }
  });
}

void UpdateSortDialog(SortDialog& d) {
  int32_t count = ListPtr(d.entries)->rowCount;
  // Validation is repeated only while the order is known to be invalid, so that removing the
  // offending entry can enable Sort again.
  if (!d.valid && count > 0) d.valid = ValidateSortOrder(d.file, d.order, false);
  int32_t row = -1;
  bool fieldSelected = ListGetSelection(d.fields, &row);
  bool entrySelected = ListGetSelection(d.entries, &row);
  bool selection = fieldSelected || entrySelected;
  bool summaryField = d.fieldKind == kFieldKindSummary;
  EnableDItem(kSortItem, count > 0 && d.valid);
  EnableDItem(kClearAllItem, count > 0);
  EnableDItem(kMoveItem, selection);
  EnableDItem(kAscendingItem, selection);
  EnableDItem(kDescendingItem, selection);
  EnableDItem(kCustomItem, selection && !summaryField);
  // A summary field cannot use custom order. The radio falls back before it is read below, so the
  // value list pop-up is disabled in the same pass.
  if (summaryField && GetCheckedRadio(kAscendingItem, kCustomItem, false) == kCustomItem)
    CheckRadioInGroup(kAscendingItem, kCustomItem, kAscendingItem, false);
  bool custom = GetCheckedRadio(kAscendingItem, kCustomItem, false) == kCustomItem;
  EnableDItem(kValueListItem, selection && custom);
  bool text = selection && d.fieldType == kTypeText && d.fieldKind != kFieldKindSummary;
  // The box is unchecked before its state decides whether the language pop-up is enabled.
  if (!text) SetItemChecked(kLanguageCheckItem, false);
  EnableDItem(kLanguageCheckItem, text);
  EnableDItem(kLanguageItem, selection && IsItemChecked(kLanguageCheckItem));
  d.file->summarySort = d.file->sortState != kUnsorted && d.summaryCount > 0;
  // Return sorts when there is something to sort by and otherwise just closes the dialog.
  SetDefaultButton(count > 0 ? kSortItem : kDoneItem);
}

// A summary entry needs another entry beside it.
bool SummaryCheckPasses(SortDialog& d) {
  // An empty order passes, as its summary count is 0. One summary entry alone is 1 row against 1
  // and is refused; with a second, ordinary entry it is 2 against 1 and passes.
  if (d.summaryCount == 0 || ListPtr(d.entries)->rowCount > d.summaryCount) return true;
  ShowErrorAlert(kOnlySummarySortFields);
  return false;
}

// The entries rewritten under 1..n in the list's order.
void RenumberEntries(SortDialog& d) {
  // Every entry is read into memory before the store is emptied. If the rows show keys 3, 1, 2,
  // their entries end up under 1, 2, 3. The rows still hold the old keys afterwards, so this must
  // not run while the dialog is in use.
  std::vector<Entry> inOrder;
  for (int32_t row = 0; row < ListPtr(d.entries)->rowCount; ++row) {
    Str255 key;
    Entry e;
    ListGetRowText(d.entries, row, key);
    if (ReadEntry(d, key, &e)) inOrder.push_back(e);
  }
  unsigned char key[256];
  DbRewind(d.order);
  while (DbNextKey(d.order, key)) {
    DbDelete(d.order, key);
    // The current key has just been deleted, so the walk starts again from the front until nothing
    // is left.
    DbRewind(d.order);
  }
  for (size_t n = 0; n < inOrder.size(); ++n) {
    MakeWordKeyOf(int16_t(n + 1), key);
    DbPutData(d.order, key, inOrder[n].data, inOrder[n].length);
  }
}

// A pop-up of a definition class's names in list order, with their keys.
MenuHandle NamedDefinitionMenu(FileRecord* file, int16_t definitionClass, int16_t menuId,
                               ConstStr255Param first,
                               std::vector<std::vector<unsigned char>>* keys) {
  MenuHandle menu = ML_NewMenu(menuId, reinterpret_cast<const unsigned char*>("\x01x"));
  if (!menu) return nullptr;
  if (first) {
    M_AppendMenu(menu, reinterpret_cast<const unsigned char*>("\x01x"));
    SetItem(menu, CountMItems(menu), first);
    // The first item gets an empty key, which stands for the file itself, so that keys and menu
    // items stay parallel.
    keys->push_back({0});
  }
  FileNumber items = kNoFileNumber;
  if (OpenDefinitionList(file, definitionClass, false, &items)) {
    int32_t number = 0;
    unsigned char itemKey[256];
    DbRewind(items);
    while (DbNextLongKeyed(items, &number, itemKey)) {
      Str255 name;
      // A definition without a readable name is left out of both the menu and keys; adding it to
      // just one would shift every later choice.
      if (!LookupDefinitionNameLocked(file, definitionClass, itemKey, name, false)) continue;
      M_AppendMenu(menu, reinterpret_cast<const unsigned char*>("\x01x"));
      SetItem(menu, CountMItems(menu), name);
      // The length byte is stored along with the key, as CopyKey expects.
      keys->emplace_back(itemKey, itemKey + itemKey[0] + 1);
    }
  }
  FreeFileNumber(items);
  return menu;
}

// False when the dialog or its lists cannot be made; the caller then skips the loop but still
// disposes of what exists.
bool SetUp(SortDialog& d, const unsigned char* sortOrderKey) {
  FileRecord* file = d.file;
  NewFileNumber(&d.order);
  MakePathLevel(file->settingsWriteStore, sortOrderKey, d.order);
  unsigned char key[256];
  DbRewind(d.order);
  FileNumber saved = kNoFileNumber;
  NewFileNumber(&saved);
  // An empty order is filled only when the write store is a separate one and the settings store
  // has a level under the same key.
  if (!DbNextKey(d.order, key) && file->settingsWriteStore != file->settingsStore &&
      FindPathLevel(file->settingsStore, sortOrderKey, saved)) {
    // A window without an order of its own starts from the file's saved one (in place of
    // the empty level just made).
    DeleteKeyPath(file->settingsWriteStore, sortOrderKey);
    DbMakeCopy(file->settingsStore, sortOrderKey, file->settingsWriteStore, sortOrderKey, 1);
    // Bound again because the level d.order pointed to was deleted before the copy.
    MakePathLevel(file->settingsWriteStore, sortOrderKey, d.order);
  }
  FreeFileNumber(saved);
  DbRewind(d.order);
  d.dialog = GetNewDialog(kSortRecordsDialog, 0);
  if (!d.dialog) return false;
  AddRadioGroup(kAscendingItem, kCustomItem, kAscendingItem, false);
  SetDialogDefaultItems(kSortItem, kDoneItem);
  EnableDItem(kUnsortItem, file->sortState != kUnsorted);
  d.valid = ValidateSortOrder(file, d.order, true);
  if (!NewSortOrderList(file, d.dialog, d.order, kFieldListItem, kOrderListItem, &d.fields,
                        &d.entries, &d.summaryCount))
    return false;
  InstallListItem(kFieldListItem, d.fields);
  InstallListItem(kOrderListItem, d.entries);
  // Checked when the stored order already contains a summary field. This has to precede
  // ShowSummaryFieldsInList, which reads the box to decide what to dim.
  SetItemChecked(kSummaryItem, d.summaryCount > 0);
  d.relationshipMenu = NamedDefinitionMenu(file, kRelationshipClass4, kRelationshipMenu,
                                           file->spec.name, &d.relationshipIds);
  if (d.relationshipMenu) InstallPopupMenuItem(kRelationshipItem, 0, 1, d.relationshipMenu, 0, false, true);
  ShowSummaryFieldsInList(d);
  BuildValueListPopup(file, kValueListItem, kCustomItem, &d.valueListMenu, nullptr, true, true);
  for (int16_t i = 0; i < 3; ++i) SetIndexedBitmapItem(int16_t(kOrderIconItem + i), kOrderIcons, i);
  // Starts from the file's own index language, or 0 when it has no formats loaded.
  d.language = file->formatsInUse ? file->formatsInUse[kFormatIndexLanguage] : 0;
  if (BuildIndexLanguagePopup(kLanguageItem, d.dialog, &d.languageMenu, d.language))
    InstallPopupMenuItem(kLanguageItem, 0, LanguageMenuItem(d.language), d.languageMenu, 0, false, true);
  return true;
}

// SetUp may have stopped halfway, so the dialog and the relationship menu are tested first. The
// lists are disposed of before the dialog they are installed in.
void Dispose(SortDialog& d) {
  ListDispose(&d.fields);
  ListDispose(&d.entries);
  if (d.dialog) DisposeDialog(&d.dialog);
  if (d.relationshipMenu) M_DisposeMenu(d.relationshipMenu);
  DisposeValueListPopup(&d.valueListMenu);
  DisposeIndexLanguagePopup(&d.languageMenu);
  FreeFileNumber(d.order);
}

}  // namespace

// Done returns kSortNothing, yet the edited order remains stored. Unsort does not touch the
// order's entries either; it only reports the choice, and the caller has to act on the result.
uint8_t DoSortDialog(FileRecord* file, const unsigned char* sortOrderKey) {
  if (file == nullptr) return kSortNothing;
  if (ScriptEngine.running) {
    uint32_t options = ScriptEngine.currentStep.options;
    // Restoring comes first, so that a step without the dialog still puts its own order in place
    // before the caller sorts.
    if (options & kRestoreStoredOrder) RestoreScriptSortOrder(file);
    if (options & kWithoutDialog) {
      int16_t code = ScriptEngine.currentStep.code;
      return code == kSortStep ? kSortChosen : code == kUnsortStep ? kUnsortChosen : kSortNothing;
    }
  }
  SortDialog d;
  d.file = file;
  uint8_t result = kSortNothing;
  if (SetUp(d, sortOrderKey)) {
    UpdateSortDialog(d);
    ShowDialog(d.dialog);
    for (bool done = false; !done;) {
      int16_t item = 0;
      ModalDialog(d.dialog, &item);
      int32_t row = -1;
      Str255 key;
      switch (item) {
        case kSortItem:
          if (SummaryCheckPasses(d)) {
            result = kSortChosen;
            done = true;
          }
          break;
        case kDoneItem:
          // A lone summary entry keeps the dialog open here as well, since the order would stay
          // stored.
          done = SummaryCheckPasses(d);
          break;
        case kUnsortItem:
          result = kUnsortChosen;
          done = true;
          break;
        case kMoveItem:
          // The field list is asked first; in practice one list at a time has a selection, as a
          // click in either deselects the other.
          if (ListGetSelection(d.fields, &row)) {
            AddSelectedField(d);
            DeselectAll(d.fields);
          } else if (SelectedEntry(d, &row, key)) {
            RemoveEntry(d, row, key);
            DeselectAll(d.entries);
          }
          // Nothing is selected any more, so the controls must not go on following the last field.
          d.fieldKind = d.fieldType = 0;
          FocusDItem(kOrderListItem);
          break;
        case kClearAllItem: {
          unsigned char k[256];
          DbRewind(d.order);
          while (DbNextKey(d.order, k)) {
            DbDelete(d.order, k);
            DbRewind(d.order);
          }
          ListDeleteRows(d.entries, 0, ListPtr(d.entries)->rowCount);
          ListDraw(d.entries);
          d.summaryCount = 0;
          // An empty order has nothing invalid in it; without this an earlier failure would linger
          // until the next validation.
          d.valid = true;
          FocusDItem(kFieldListItem);
          break;
        }
        case kFieldListItem:
          DeselectAll(d.entries);
          SetMoveText(d, false);
          ReadSelectedField(d);
          break;
        case kOrderListItem:
          DeselectAll(d.fields);
          // The list's own flag is noted and reset here; reordered remembers the move until the
          // dialog closes.
          if (ListPtr(d.entries)->changed) {
            d.reordered = true;
            ListPtr(d.entries)->changed = 0;
          }
          if (ListGetSelection(d.entries, &row)) {
            SetMoveText(d, true);
            ShowEntry(d);
          }
          break;
        case kAscendingItem:
        case kDescendingItem:
        case kCustomItem:
          ApplyOrderRadio(d, item);
          break;
        case kRelationshipItem: {
          // Item 1 is the file itself with an empty id, item 2 the first relationship. A number
          // outside the menu also leaves the id empty.
          int16_t v = GetPopupItemValue(kRelationshipItem);
          unsigned char id[6] = {0};
          if (v >= 1 && size_t(v) <= d.relationshipIds.size())
            CopyKey(id, d.relationshipIds[size_t(v - 1)].data(), sizeof id);
          // Choosing the same relationship again skips the reload, which keeps the field list's
          // selection.
          if (!SameKey(id, d.relationshipId)) {
            CopyKey(d.relationshipId, id, sizeof d.relationshipId);
            LoadFieldList(d.file, d.relationshipId, nullptr, d.fields);
            ShowSummaryFieldsInList(d);
            d.fieldKind = d.fieldType = 0;
          }
          break;
        }
        case kSummaryItem:
          // Unchecking the box also takes the summary fields out of the order, not just out of
          // reach in the field list.
          if (!IsItemChecked(kSummaryItem)) RemoveSummaryEntries(d);
          ShowSummaryFieldsInList(d);
          break;
        case kValueListItem: {
          // A list chosen, or one made through "Define Value Lists...".
          HandleValueListPopup(d.file, kValueListItem, &d.valueListMenu, d.valueListKey);
          // Picking a value list implies custom order, so the radio and the selected entry are
          // switched to it.
          if (d.valueListKey[0] > 0) ApplyOrderRadio(d, kCustomItem);
          break;
        }
        case kLanguageCheckItem:
        case kLanguageItem:
          ApplyLanguage(d);
          break;
        default:
          break;
      }
      if (!done) UpdateSortDialog(d);
    }
    if (ScriptEngine.running) SetScriptLastError(0);
    // Catches a move that no later click in the order list has reported; renumbering must come
    // before Dispose frees the list and d.order.
    if (ListPtr(d.entries)->changed) d.reordered = true;
    if (d.reordered) RenumberEntries(d);
  }
  Dispose(d);
  return result;
}
