// Sorting a list of records: the usable entries of the sort order, the custom order tables
// of value lists, and the order tree each record is inserted into.
#include <cstring>
#include <initializer_list>

#include "engine.h"
#include "engine_record_layer.h"
#include "field_indexes.h"
#include "kind_keys.h"
#include "pstring.h"
#include "record_cursors.h"
#include "record_layer_internal.h"
#include "serial_key.h"
#include "sort_orders.h"
#include "tb_memory.h"
#include "value_lists.h"

namespace {

const unsigned char kScratchLevel[] = {2, 1, 254};
const unsigned char kNoFieldKey[] = {0};

// A length-prefixed part of an entry at offset, at most maximum bytes.
void EntryPart(const uint8_t* entry, int offset, int maximum, unsigned char* out) {
  int n = entry[offset] > maximum ? maximum : entry[offset];
  out[0] = uint8_t(n);
  std::memcpy(out + 1, entry + offset + 1, size_t(n));
}

// The custom order table of a value list: each item's sort key with its position.
void BuildCustomOrder(FileRecord* file, SortSpec* spec, FileNumber scratch) {
  FileNumber table = kNoFileNumber;
  NewFileNumber(&table);
  DbPutPtr(scratch, spec->entryKey, table);
  unsigned char listKey[8];
  EntryPart(spec->entry, 14, 5, listKey);
  ValueListIterator iterator = nullptr;
  if (OpenValueListIterator(file, file, listKey, &iterator, &spec->field, false, false, true) == 0 &&
      iterator != nullptr) {
    UseFileFormats(&SortKeyIndexContext, spec->field.holder);
    std::memcpy(SortKeyIndexContext.definition, &spec->field.definition, sizeof SortKeyIndexContext.definition);
    Str255 item, key;
    for (uint32_t i = 1; StepValueListIterator(iterator, 1, item, nullptr, nullptr, nullptr, nullptr); i++) {
      SortKeyIndexContext.text = item;
      SortKeyIndexContext.textLength = item[0];
      key[0] = 0;
      if (records::IsLocal(file->settingsStore))
        LocalSortKey(records::EngineId(file->settingsStore), kNoFieldKey, key, &SortKeyIndexContext);
      unsigned char tableKey[256];
      tableKey[0] = uint8_t(key[0] + 1 > 255 ? 255 : key[0] + 1);
      tableKey[1] = key[0];
      std::memcpy(tableKey + 2, key + 1, size_t(tableKey[0] - 1));
      // The first listing of a value gives its place.
      if (!DbExists(table, tableKey)) {
        const unsigned char position[3] = {uint8_t(i >> 16), uint8_t(i >> 8), uint8_t(i)};
        DbPutData(table, tableKey, position, 3);
      }
    }
    SortKeyIndexContext.text = nullptr;
    SortKeyIndexContext.textLength = 0;
    CloseValueListIterator(&iterator);
  }
  FreeFileNumber(table);
}

struct SortWalk {
  FileRecord* file;
  SortSpec* specs;
  FileNumber levels;  // the level of tree levels below the tree key
  FileNumber page, child, records, record;
  uint64_t serial;
  Handle value;
};

// The value of one spec for the walk's record into the handle; its length.
int32_t SpecValue(SortWalk* w, SortSpec* spec, RecordCursor* cursor, FieldValue* value) {
  SetHandleSize(w->value, 0);
  InitFieldValue(nullptr, w->value, 0, value);
  if (spec->field.relationshipId[0] != 0) {
    // Through the relationship: the field layer reads the first related record.
    FieldRef ref = spec->field;
    GetFieldValue(cursor, &ref, value);
    return value->length;
  }
  if (spec->directRead) {
    unsigned char id[256];
    GetCursorRecordId(cursor, id);
    Str255 text;
    if (!DbFindPtr(w->records, id, w->record) || !DbGet(w->record, spec->field.fieldKey, text)) return 0;
    if (!(text[0] == 0 && text[1] == 2)) {
      SetHandleSize(w->value, text[0]);
      std::memcpy(*w->value, text + 1, text[0]);
      value->length = text[0];
      return text[0];
    }
    spec->directRead = false;  // a long value: the rest of this sort reads through the field layer
  }
  FieldRef ref = spec->field;
  GetFieldValue(cursor, &ref, value);
  return value->length;
}

int16_t InsertRecord(void* data, RecordCursor* cursor) {
  auto* w = static_cast<SortWalk*>(data);
  unsigned char pathKey[16];
  SerialKeyFromValue(1, pathKey);
  DbFindPtr(w->levels, pathKey, w->page);
  for (SortSpec* spec = w->specs; spec != nullptr; spec = spec->next) {
    FieldValue value;
    SpecValue(w, spec, cursor, &value);
    Str255 component;
    SortKeyForValue(w->file, &spec->field, &value, spec->entryKey, spec->entry, component);
    DisposeFieldValue(&value);
    // The group key: an engine key holding the one component.
    unsigned char groupKey[256];
    groupKey[0] = uint8_t(component[0] + 1);
    std::memcpy(groupKey + 1, component, size_t(component[0]) + 1);
    if (spec->next != nullptr) {
      Str255 childKey;
      if (DbGet(w->page, groupKey, childKey) && childKey[0] != 0) {
        DbFindPtr(w->levels, childKey, w->page);
      } else {
        SerialKeyFromValue(++w->serial, childKey);
        DbPut(w->page, groupKey, childKey);
        DbPutPtr(w->levels, childKey, w->child);
        // The way back up: the parent level's key and the group this level hangs under.
        unsigned char back[256];
        PStrConcat2(back, pathKey, groupKey);
        DbPut(w->child, OrderTreePageEndKey, back);
        DbCopyPtr(w->child, w->page);
      }
      PStrCopy(childKey, pathKey);
    } else {
      DbGetOrPutPtr(w->page, groupKey, w->child);
      unsigned char id[256];
      GetCursorRecordId(cursor, id);
      DbPutKey(w->child, id);
    }
  }
  return 0;
}

}  // namespace

int16_t LoadSortSpecs(FileRecord* file, FileNumber sortOrder, SortSpec** specs) {
  *specs = nullptr;
  SortSpec** tail = specs;
  FileNumber scratch = kNoFileNumber;
  NewFileNumber(&scratch);
  DbGetOrPutPtr(file->temporaryStore, kScratchLevel, scratch);
  DbRewind(sortOrder);
  unsigned char key[256];
  uint8_t entry[kMaxRecordData];
  int16_t count = 0;
  while (DbNextMax(sortOrder, key, entry, kSortEntrySize)) {
    if (entry[1] & kSortSummaryEntry) continue;
    unsigned char fieldKey[8], relationshipId[8];
    EntryPart(entry, 2, 5, fieldKey);
    EntryPart(entry, 8, 5, relationshipId);
    FieldRef ref;
    if (!FieldRefFromParts(file, relationshipId, fieldKey, &ref)) continue;
    if (ref.definition.type == 0 || ref.definition.type == 5 || ref.definition.kind == kFieldKindGlobal) continue;
    auto* spec = reinterpret_cast<SortSpec*>(NewPtrClear(sizeof(SortSpec)));
    if (spec == nullptr) break;
    std::memcpy(spec->entryKey, key, size_t(key[0] > 3 ? 4 : key[0] + 1));
    std::memcpy(spec->entry, entry, kSortEntrySize);
    spec->field = ref;
    if (entry[1] & kSortLanguageOverride) spec->field.definition.indexLanguage = entry[0];
    if (entry[1] & kSortCustomOrder) BuildCustomOrder(file, spec, scratch);
    spec->directRead = (ref.definition.kind == kFieldKindStored || ref.definition.kind == kFieldKindStoredCalculation) &&
                       ref.definition.type >= 1 && ref.definition.type <= 4 && relationshipId[0] == 0;
    *tail = spec;
    tail = &spec->next;
    count++;
  }
  FreeFileNumber(scratch);
  return count;
}

void DisposeSortSpecs(SortSpec** specs) {
  while (*specs != nullptr) {
    SortSpec* next = (*specs)->next;
    DisposePtr(reinterpret_cast<Ptr>(*specs));
    *specs = next;
  }
}

ErrorNumber SortRecordList(FileRecord* file, const unsigned char* listKey, int16_t progressDialog,
                           Boolean withProgress, FileNumber sortOrder, FileNumber treeStore,
                           const unsigned char* treeKey) {
  SortWalk w{};
  w.file = file;
  if (LoadSortSpecs(file, sortOrder, &w.specs) == 0) {
    DbDelete(file->temporaryStore, kScratchLevel);
    return kInvalidSortOrder;
  }
  for (FileNumber* n : {&w.levels, &w.page, &w.child, &w.records, &w.record}) NewFileNumber(n);
  DbPutPtr(treeStore, treeKey, w.levels);
  unsigned char root[16];
  SerialKeyFromValue(1, root);
  DbPutPtr(w.levels, root, w.page);
  w.serial = 1;
  DbFindPtr(file->settingsStore, ClassItemsKey, w.records);
  w.value = NewHandle(1024);
  int32_t count = 0;
  int16_t flags = int16_t(withProgress ? kWalkCancellable | kWalkKeyOrder : kWalkKeyOrder);
  int16_t result = ForEachRecord(file, listKey, nullptr, progressDialog, flags, InsertRecord, &w, &count);
  DisposeSortSpecs(&w.specs);
  DbDelete(file->temporaryStore, kScratchLevel);
  DisposeHandle(w.value);
  for (FileNumber n : {w.levels, w.page, w.child, w.records, w.record}) FreeFileNumber(n);
  return result;
}
