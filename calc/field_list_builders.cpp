// Field lists and stored-definition lists of dialogs: list controls bound to the stored
// rows they show, field lists filled in the file's field view order.
#include "field_list_builders.h"

#include <cstring>

#include "catalog_paths.h"
#include "container_values.h"
#include "cursor_stack.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "password_records.h"
#include "relationships.h"
#include "sort_orders.h"
#include "stored_record_access.h"
#include "tb_memory.h"

namespace {

constexpr uint8_t kCatalog = 3;
// Sublevels of the catalog level. The name index and the custom order hold field keys as values,
// the type index holds one level of field keys per type, and the field levels are keyed by the
// field key itself. That difference decides whether a walk reads keys or values.
constexpr uint8_t kNameIndex = 1, kTypeIndex = 2, kCustomOrder = 3, kFieldCount = 4,
                  kFieldLevels = 5;
// The dialog font's size (font 0 is the dialog's own face), and the small one of tables.
constexpr int16_t kDialogFontSize = 9;
constexpr int16_t kSmallFontSize = 8;
constexpr int16_t kOrderIcons = 560;
constexpr uint16_t kLastColumnWidth = 1500;

// The file whose fields a field list shows and the row kind it draws them with; nil when
// the relationship leads nowhere.
FileRecord* FieldListTarget(FileRecord* file, const unsigned char* relationshipId,
                            int16_t* rowKind) {
  *rowKind = kRowKindRelatedFields;
  if (file == nullptr) return nullptr;
  // A nil id gives the file itself but keeps the related-field row kind; an empty id gives the
  // same file with the own-field kind. Callers that mean "this file" therefore pass an empty
  // string, not nil.
  if (relationshipId == nullptr) return file;
  if (relationshipId[0] == 0) {
    *rowKind = kRowKindOwnFields;
    return file;
  }
  FileRecord* related = nullptr;
  if (!GetRelatedFile(file, relationshipId, true, &related)) return nullptr;
  return related;
}

// Options of a list whose rows are kept keys of stored records.
void KeepKeys(ListHandle list) {
  ListRecord* r = ListPtr(list);
  ListSetAdd(r->options, kListKeepsRows);
  ListSetAdd(r->options, kListKeysInRows);
  ListSetAdd(r->options, kListStoredSource);
}

// Counts by walking the whole level, so the cost grows with its size. The walk position the caller
// had is lost: the level is left rewound.
int32_t CountRecords(FileNumber level) {
  int32_t n = 0;
  unsigned char key[256];
  DbRewind(level);
  while (DbNextKey(level, key)) ++n;
  DbRewind(level);
  return n;
}

// One text column across the list.
void OneColumn(ListHandle list) {
  Str255 spec{};
  AppendListColumn(spec, false, 0, kLastColumnWidth);
  ListSetColumns(list, spec);
  ListSetAdd(ListPtr(list)->options, kListCells);
}

// Three text columns from x1, x2 and x3, the last one 1500 units wide.
void ThreeColumns(ListHandle list, int16_t x1, int16_t x2, int16_t x3) {
  // Widths come from the distances between the starts: 0, 100 and 180 give columns 100, 80 and
  // 1500 wide. The starts must not decrease, since a negative difference would wrap to a huge
  // unsigned width.
  Str255 spec{};
  AppendListColumn(spec, false, uint16_t(x1), uint16_t(x2 - x1));
  AppendListColumn(spec, false, uint16_t(x2), uint16_t(x3 - x2));
  AppendListColumn(spec, false, uint16_t(x3), kLastColumnWidth);
  ListSetColumns(list, spec);
  ListSetAdd(ListPtr(list)->options, kListCells);
}

// The keys of a level, or the values (field keys) of its records, as rows.
void AppendLevelRows(ListHandle list, FileNumber level, bool values, int32_t* room) {
  // The rows must exist already; *room is how many at the end of the list are still unfilled. With
  // 5 rows and room 5 the first text goes to row 0, then room 4 gives row 1. Because room is
  // carried between calls, several levels can be laid one after another.
  unsigned char key[256], value[256];
  DbRewind(level);
  while (*room > 0 && (values ? DbNext(level, key, value) : DbNextKey(level, key))) {
    // An empty value uses up no row, so the next field key closes the gap.
    if (values && value[0] == 0) continue;
    int32_t row = ListPtr(list)->rowCount - *room;
    ListSetRowText(list, row, values ? value : key);
    --*room;
  }
}

}  // namespace

// Makes the control, adds blank rows and binds them to the store; setting the row texts is left to
// the caller. *list stays nil unless every step succeeds, and the store number still belongs to
// the caller.
Boolean NewStoredList(DialogPtr dialog, FileRecord* file, FileNumber store, uint8_t rowKind,
                      int16_t item, const uint8_t rowInfo[3], Boolean smallFont,
                      int32_t rowCount, ListHandle* list) {
  *list = nullptr;
  // Passwords are listed only for users with full access, whoever asks.
  if (rowKind == kRowKindPasswords &&
      (file == nullptr || (CurrentPrivilegeWord(file) & kPrivilegeEntireFile) == 0))
    return false;
  Rect bounds{0, 0, 0, 0};
  int16_t size = smallFont ? kSmallFontSize : kDialogFontSize;
  ListHandle made = ListNew(dialog, &bounds, item, 0, size, 0, kListBarInside, false);
  if (made == nullptr) return false;
  // These bytes replace the options instead of adding to them, so callers set columns, which add
  // options of their own, after this function returns.
  if (rowInfo) std::memcpy(ListPtr(made)->options, rowInfo, 3);
  // A negative count asks for one row per record of the store; zero makes a list without rows.
  if (rowCount < 0) rowCount = CountRecords(store);
  if ((rowCount > 0 && !ListAddRows(made, -1, rowCount)) ||
      !ListSetStoredSource(made, file, store, kNoFileNumber, rowKind)) {
    ListDispose(&made);
    return false;
  }
  *list = made;
  return true;
}

// Replaces all rows with the file's field keys in its current field view. Rows are added in one
// step from the stored field count, filled from the front, and the unfilled rest is cut off.
void FillFieldDefinitionList(FileRecord* file, ListHandle list) {
  if (list == nullptr || file == nullptr) return;
  PushCursor(kWaitCursor);
  ListRecord* r = ListPtr(list);
  // The earlier drawing state is saved, not assumed on, so a caller that had already switched
  // drawing off finds it still off afterwards.
  uint8_t drawing = r->drawingOn;
  r->drawingOn = 0;
  ListDeleteRows(list, 0, ListPtr(list)->rowCount);
  catalog::ScopedNumber catalogLevel, level, inner;
  unsigned char key[256];
  // Stays 0 when the catalog or its count is missing, which leaves the list empty.
  int32_t count = 0;
  MakeKindKey(key, kCatalog);
  if (DbFindPtr(file->settingsStore, key, catalogLevel.n)) {
    MakeKindKey(key, kFieldCount);
    DbGetLong(catalogLevel.n, key, &count);
  }
  if (count > 0 && ListAddRows(list, 0, count)) {
    // Counts down as rows are filled. With a stored count of 10 and 8 fields found, 2 remain and
    // the trim below starts at row 8.
    int32_t room = count;
    switch (file->fieldView) {
      case kFieldViewByName:
      case kFieldViewCustom:
        if (catalog::FindKindLevel(file->settingsStore, kCatalog,
                                   file->fieldView == kFieldViewByName ? kNameIndex : kCustomOrder,
                                   level.n))
          AppendLevelRows(list, level.n, true, &room);
        break;
      case kFieldViewByType:
        if (catalog::FindKindLevel(file->settingsStore, kCatalog, kTypeIndex, level.n)) {
          DbRewind(level.n);
          while (room > 0 && DbNextKey(level.n, key)) {
            // Moves inner to the level below the type just reached; its keys are the field keys.
            // The shared room lets each type continue where the previous one ended.
            DbSetPtr(level.n, inner.n);
            AppendLevelRows(list, inner.n, false, &room);
          }
        }
        break;
      default:
        if (catalog::FindKindLevel(file->settingsStore, kCatalog, kFieldLevels, level.n))
          AppendLevelRows(list, level.n, false, &room);
        break;
    }
    // A stored count above the fields found would leave rows that show nothing.
    if (room > 0) ListDeleteRows(list, count - room, room);
  }
  ListPtr(list)->drawingOn = drawing;
  PopCursor();
}

// Writes the rows' field keys under the numbers 1, 2, 3 and so on; the custom view of
// FillFieldDefinitionList reads them back by walking this level.
void StoreCustomFieldOrder(ListHandle list, FileNumber store) {
  if (list == nullptr) return;
  catalog::ScopedNumber order;
  catalog::GetOrMakeKindLevel(store, kCatalog, kCustomOrder, order.n);
  unsigned char key[8];
  Str255 fieldKey;
  int32_t rows = ListPtr(list)->rowCount;
  // The limit keeps row + 1 within a signed 16-bit key: the last row taken is 32766, stored as
  // 32767.
  for (int32_t row = 0; row < rows && row < 0x7FFF; ++row) {
    if (!ListGetRowText(list, row, fieldKey)) continue;
    MakeWordKeyOf(int16_t(row + 1), key);
    DbPut(order.n, key, fieldKey);
  }
}

namespace {

// Steps through the list's rows beside a walk of the stored order; false at the first row
// that is not the next stored field key.
struct RowComparison {
  ListHandle list;
  int32_t row = 0;
  bool differs = false;
  // The caller passes stored field keys in order, one call per key. Once a difference is found it
  // sticks, and further calls do nothing.
  void Next(ConstStr255Param fieldKey) {
    Str255 shown;
    if (differs) return;
    if (row >= ListPtr(list)->rowCount || !ListGetRowText(list, row, shown) ||
        shown[0] != fieldKey[0] || std::memcmp(shown + 1, fieldKey + 1, shown[0]) != 0)
      differs = true;
    ++row;
  }
  // True means the orders differ, not that the walk has finished. Rows left over count as a
  // difference too: 5 rows against 4 matching stored keys end with row 4, not 5.
  bool Done() { return differs || row != ListPtr(list)->rowCount; }
};

}  // namespace

// Compares the list with the stored name or type order, for instance to see whether rows were
// dragged. The walks must match those of FillFieldDefinitionList, or an untouched list would be
// reported as changed.
Boolean FieldListOrderDiffers(ListHandle list, FileRecord* file, uint8_t view) {
  if (list == nullptr || file == nullptr) return false;
  // Other views have no order to compare with here and report no difference.
  if (view != kFieldViewByName && view != kFieldViewByType) return false;
  RowComparison rows{list};
  catalog::ScopedNumber level, inner;
  unsigned char key[256], value[256];
  if (view == kFieldViewByName) {
    if (catalog::FindKindLevel(file->settingsStore, kCatalog, kNameIndex, level.n)) {
      DbRewind(level.n);
      while (!rows.differs && DbNext(level.n, key, value))
        if (value[0] != 0) rows.Next(value);
    }
  } else if (catalog::FindKindLevel(file->settingsStore, kCatalog, kTypeIndex, level.n)) {
    DbRewind(level.n);
    while (!rows.differs && DbNextKey(level.n, key)) {
      DbSetPtr(level.n, inner.n);
      DbRewind(inner.n);
      unsigned char fieldKey[256];
      while (!rows.differs && DbNextKey(inner.n, fieldKey)) rows.Next(fieldKey);
    }
  }
  return rows.Done();
}

// Rebinds an existing list to the fields of the file or of the related file, refills it and
// selects the wanted field. When there is no target, no field level or no binding, the list is
// emptied and redrawn.
void LoadFieldList(FileRecord* file, const unsigned char* relationshipId,
                   const unsigned char* fieldToSelect, ListHandle list) {
  if (list == nullptr) return;
  int16_t rowKind = kRowKindOwnFields;
  FileRecord* target = FieldListTarget(file, relationshipId, &rowKind);
  catalog::ScopedNumber fields;
  if (target == nullptr ||
      !catalog::FindKindLevel(target->settingsStore, kCatalog, kFieldLevels, fields.n) ||
      !ListSetStoredSource(list, target, fields.n, kNoFileNumber, rowKind)) {
    ListDeleteRows(list, 0, ListPtr(list)->rowCount);
    ListDraw(list);
    return;
  }
  // The target's own field view sets the order, so a related file's fields appear as that file
  // arranges them.
  FillFieldDefinitionList(target, list);
  // Searched after the refill, because row numbers from before no longer apply. A nil or empty
  // key, or a field not in the list, selects nothing.
  int32_t row = fieldToSelect && fieldToSelect[0] ? ListFindRow(list, fieldToSelect) : -1;
  int32_t selected = -1;
  if (ListGetSelection(list, &selected)) ListSelectRow(list, selected, false);
  if (row >= 0) {
    ListSelectRow(list, row, true);
    ListAutoScroll(list);
  }
  ListDraw(list);
}

Boolean NewFieldList(FileRecord* file, DialogPtr dialog, int16_t item,
                     const unsigned char* relationshipId, const unsigned char* fieldToSelect,
                     ListHandle* list) {
  *list = nullptr;
  if (file == nullptr) return false;
  int16_t rowKind = kRowKindOwnFields;
  FileRecord* target = FieldListTarget(file, relationshipId, &rowKind);
  // When the relationship leads nowhere the control is still made, bound to this file for the
  // moment; LoadFieldList then finds no target and leaves it empty. The result is true even so.
  FileRecord* bound = target ? target : file;
  catalog::ScopedNumber fields;
  // Makes the level if it is absent, so that a file without fields still has something to bind to.
  catalog::GetOrMakeKindLevel(bound->settingsStore, kCatalog, kFieldLevels, fields.n);
  uint8_t options[3] = {0, 0, 0};
  ListSetAdd(options, kListKeepsRows);
  ListSetAdd(options, kListKeysInRows);
  ListSetAdd(options, kListStoredSource);
  ListSetAdd(options, kListCells);
  if (!NewStoredList(dialog, bound, fields.n, uint8_t(rowKind), item, options, false, 0, list))
    return false;
  OneColumn(*list);
  LoadFieldList(file, relationshipId, fieldToSelect, *list);
  return true;
}

// Makes the field list and the sort order list together: if the second cannot be completed, both
// are disposed of and the call fails.
Boolean NewSortOrderList(FileRecord* file, DialogPtr dialog, FileNumber sortOrder,
                         int16_t fieldItem, int16_t orderItem, ListHandle* fieldList,
                         ListHandle* orderList, int32_t* summaryCount) {
  *orderList = nullptr;
  *summaryCount = 0;
  // An empty relationship id, which selects the own-field row kind; nil would draw the rows as
  // related fields.
  const unsigned char thisFile[1] = {0};
  if (!NewFieldList(file, dialog, fieldItem, thisFile, nullptr, fieldList)) return false;
  // Dimmed fields are header rows: gray and never selected.
  ListSetAdd(ListPtr(*fieldList)->options, kListHeaderRows);
  Rect bounds{0, 0, 0, 0};
  ListHandle order = ListNew(dialog, &bounds, orderItem, 0, kDialogFontSize, 0, kListBarInside, false);
  if (order == nullptr) {
    ListDispose(fieldList);
    return false;
  }
  KeepKeys(order);
  ListRecord* r = ListPtr(order);
  ListSetAdd(r->options, kListHandleColumn);
  ListSetAdd(r->options, kListHandlePerRow);
  ListSetAdd(r->options, kListCells);
  Str255 spec{};
  AppendListIconColumn(spec, kOrderIcons, 0, 0);
  AppendListColumn(spec, false, 20, 1500);
  ListSetColumns(order, spec);
  bool ok = true;
  unsigned char key[256];
  uint8_t entry[kSortEntrySize];
  DbRewind(sortOrder);
  while (ok && DbNextMax(sortOrder, key, entry, kSortEntrySize)) {
    int32_t count = ListPtr(order)->rowCount;
    // Summary entries are kept together at the end. With rows A, B and summary S (count 3, one
    // summary), an ordinary entry goes in at row 2 and pushes S to row 3, while another summary is
    // appended at row 3.
    int32_t row = (entry[1] & kSortSummaryEntry) ? count : count - *summaryCount;
    ok = ListAddRows(order, row, 1);
    if (!ok) break;
    ListSetRowText(order, row, key);
    if (entry[1] & kSortSummaryEntry) {
      ListSetRowFlag(order, row, kRowFlagNoMove, 1);
      // Raised only after the row is in place, since the insertion point of the next ordinary
      // entry is worked out from it.
      ++*summaryCount;
    }
  }
  if (ok) ok = ListSetStoredSource(order, file, sortOrder, kNoFileNumber, kRowKindSortEntries);
  if (!ok) {
    ListDispose(&order);
    ListDispose(fieldList);
    *summaryCount = 0;
    return false;
  }
  *orderList = order;
  return true;
}

// Gives back a table bound to the field levels but adds no rows itself; they have to be filled
// separately, as FillFieldDefinitionList does.
Boolean NewFieldDefinitionTable(FileRecord* file, DialogPtr dialog, Rect bounds, int16_t item,
                                int16_t x1, int16_t x2, int16_t x3, ListHandle* list) {
  *list = nullptr;
  if (file == nullptr) return false;
  ListHandle made = ListNew(dialog, &bounds, item, 0, kDialogFontSize, 0, kListBarInside, false);
  if (made == nullptr) return false;
  KeepKeys(made);
  ThreeColumns(made, x1, x2, x3);
  catalog::ScopedNumber fields;
  catalog::GetOrMakeKindLevel(file->settingsStore, kCatalog, kFieldLevels, fields.n);
  if (!ListSetStoredSource(made, file, fields.n, kNoFileNumber, kRowKindFieldTable)) {
    ListDispose(&made);
    return false;
  }
  *list = made;
  return true;
}

// Lists the relationship definitions in three columns, with each record's number used as its row
// index.
Boolean NewDefinitionTable(FileRecord* file, DialogPtr dialog, int16_t item, int16_t x1,
                           int16_t x2, int16_t x3, ListHandle* list) {
  *list = nullptr;
  FileNumber items = kNoFileNumber;
  if (file == nullptr || !OpenDefinitionList(file, kRelationshipClass, true, &items)) {
    FreeFileNumber(items);
    return false;
  }
  uint8_t options[3] = {0, 0, 0};
  ListSetAdd(options, kListKeepsRows);
  ListSetAdd(options, kListKeysInRows);
  ListSetAdd(options, kListStoredSource);
  // The -1 makes one blank row per record; the loop below then writes the values into them.
  bool ok = NewStoredList(dialog, file, items, uint8_t(kRowKindDefinitionTable), item, options,
                          true, -1, list);
  if (ok) {
    ThreeColumns(*list, x1, x2, x3);
    int32_t number = 0;
    unsigned char value[256];
    // A number outside the rows just made is passed over, so no text is set beyond the end of the
    // list.
    DbRewind(items);
    while (DbNextLongKeyed(items, &number, value))
      if (number >= 0 && number < ListPtr(*list)->rowCount) ListSetRowText(*list, number, value);
  }
  FreeFileNumber(items);
  return ok;
}

// Lists the definitions of one class in a single column, bound to both the items and their name
// index. Both numbers are freed whether or not the list could be made.
Boolean NewNamedDefinitionList(FileRecord* file, DialogPtr dialog, int16_t item,
                               ListHandle* list, int16_t definitionClass) {
  *list = nullptr;
  if (file == nullptr) return false;
  FileNumber items = kNoFileNumber, names = kNoFileNumber;
  bool ok = OpenDefinitionList(file, definitionClass, true, &items) &&
            OpenDefinitionNameIndex(file, definitionClass, true, &names);
  ListHandle made = nullptr;
  if (ok) {
    Rect bounds{0, 0, 0, 0};
    made = ListNew(dialog, &bounds, item, 0, kDialogFontSize, 0, kListBarInside, false);
    ok = made != nullptr;
  }
  if (ok) {
    KeepKeys(made);
    OneColumn(made);
    int32_t number = 0;
    unsigned char value[256];
    DbRewind(items);
    while (ok && DbNextLongKeyed(items, &number, value)) {
      int32_t count = ListPtr(made)->rowCount;
      // Inserts at the record's number when that row exists, otherwise appends. Numbers 0, 1, 2
      // each append; after 0 and 4, number 1 goes in at row 1 and pushes 4 down. Gaps in the
      // numbering thus leave no blank rows.
      int32_t row = number >= 0 && number < count ? number : count;
      ok = ListAddRows(made, row, 1);
      if (ok) ListSetRowText(made, row, value);
    }
  }
  if (ok) ok = ListSetStoredSource(made, file, items, names, kRowKindNamedDefinitions);
  if (!ok) ListDispose(&made);
  FreeFileNumber(items);
  FreeFileNumber(names);
  *list = made;
  return ok;
}
