// Sorting a list of records: the usable entries of the sort order, the custom order tables
// of value lists, and the order tree each record is inserted into.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine.h"
#include "engine_batches.h"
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

// Records are not put into the tree one by one as they are read: their keys are gathered
// in batches of bounded size, sorted, and put in key order, so that records of one group
// go in one after another and the group's levels are looked up once per run.
constexpr size_t kSortBatchBytes = 1 << 22;

struct SortWalk {
  FileRecord* file;
  SortSpec* specs;
  int depth;          // the number of specs
  FileNumber levels;  // the level of tree levels below the tree key
  FileNumber records, record;
  FileNumber list;                   // the record list of the last group put into
  std::vector<FileNumber> pages;     // the level at each depth of the last key put
  std::vector<std::string> paths;    // and its serial key
  std::string last;                  // the components of the last key put ("" none yet)
  uint64_t serial;
  Handle value;
  unsigned char lastId[256];         // the record the walk's record level is bound to
  // The batch: each item the components (kSortKeyMax + 1 bytes each) and the record id.
  std::vector<std::string> batch;
  size_t batchBytes;
  // A local tree: the last level's groups and their records go to the engine as pairs of
  // keys, many in one call, instead of two calls per record.
  bool pairsLocal;
  std::vector<uint8_t> pairs;
};

constexpr size_t kPairBytes = 1 << 15;

void PutPairs(SortWalk* w) {
  if (w->pairs.empty()) return;
  records::BusyWrite busy;
  LocalPutKeysBelow(records::EngineId(w->pages[size_t(w->depth) - 1]), w->pairs.data(), int32_t(w->pairs.size()));
  w->pairs.clear();
}

// The value of one spec for the walk's record into the handle; its length.
int32_t SpecValue(SortWalk* w, SortSpec* spec, RecordCursor* cursor, const unsigned char* id,
                  FieldValue* value) {
  SetHandleSize(w->value, 0);
  InitFieldValue(nullptr, w->value, 0, value);
  if (spec->field.relationshipId[0] != 0) {
    // Through the relationship: the field layer reads the first related record.
    FieldRef ref = spec->field;
    GetFieldValue(cursor, &ref, value);
    return value->length;
  }
  if (spec->directRead) {
    Str255 text;
    if (std::memcmp(id, w->lastId, size_t(id[0]) + 1) != 0) {
      w->lastId[0] = 0;
      if (!DbFindPtr(w->records, id, w->record)) return 0;
      PStrCopy(id, w->lastId);
    }
    if (!DbGet(w->record, spec->field.fieldKey, text)) return 0;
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

// Puts one record under its groups: the levels of the components it shares with the last
// key put are still bound.
void PutSortedKey(SortWalk* w, const std::string& item) {
  const size_t width = kSortKeyMax + 1;
  size_t components = size_t(w->depth) * width;
  int from = 0;
  if (!w->last.empty())
    while (from < w->depth && item.compare(size_t(from) * width, width, w->last, size_t(from) * width, width) == 0)
      from++;
  // The last level's page is bound anew below: what was gathered for it goes first.
  if (w->pairsLocal && from < w->depth - 1) PutPairs(w);
  int through = w->pairsLocal ? w->depth - 1 : w->depth;
  for (int d = from; d < through; d++) {
    const unsigned char* component = reinterpret_cast<const unsigned char*>(item.data()) + size_t(d) * width;
    // The group key: an engine key holding the one component.
    unsigned char groupKey[256];
    groupKey[0] = uint8_t(component[0] + 1);
    std::memcpy(groupKey + 1, component, size_t(component[0]) + 1);
    FileNumber page = w->pages[size_t(d)];
    if (d + 1 < w->depth) {
      const unsigned char* pathKey = reinterpret_cast<const unsigned char*>(w->paths[size_t(d)].data());
      Str255 childKey;
      FileNumber next = w->pages[size_t(d) + 1];
      if (DbGet(page, groupKey, childKey) && childKey[0] != 0) {
        DbFindPtr(w->levels, childKey, next);
      } else {
        SerialKeyFromValue(++w->serial, childKey);
        DbPut(page, groupKey, childKey);
        DbPutPtr(w->levels, childKey, next);
        // The way back up: the parent level's key and the group this level hangs under.
        unsigned char back[256];
        PStrConcat2(back, pathKey, groupKey);
        DbPut(next, OrderTreePageEndKey, back);
      }
      w->paths[size_t(d) + 1].assign(reinterpret_cast<const char*>(childKey), size_t(childKey[0]) + 1);
    } else {
      DbGetOrPutPtr(page, groupKey, w->list);
    }
  }
  const unsigned char* id = reinterpret_cast<const unsigned char*>(item.data()) + components;
  w->last.assign(item, 0, components);
  if (!w->pairsLocal) {
    DbPutKey(w->list, id);
    return;
  }
  const unsigned char* component = reinterpret_cast<const unsigned char*>(item.data()) + components - width;
  w->pairs.push_back(uint8_t(component[0] + 1));
  w->pairs.insert(w->pairs.end(), component, component + component[0] + 1);
  w->pairs.insert(w->pairs.end(), id, id + id[0] + 1);
  if (w->pairs.size() >= kPairBytes) PutPairs(w);
}

void PutBatch(SortWalk* w) {
  std::sort(w->batch.begin(), w->batch.end());
  for (const std::string& item : w->batch) PutSortedKey(w, item);
  PutPairs(w);
  w->batch.clear();
  w->batchBytes = 0;
}

int16_t InsertRecord(void* data, RecordCursor* cursor) {
  auto* w = static_cast<SortWalk*>(data);
  unsigned char id[256];
  GetCursorRecordId(cursor, id);
  std::string item;
  item.reserve(size_t(w->depth) * (kSortKeyMax + 1) + id[0] + 1);
  for (SortSpec* spec = w->specs; spec != nullptr; spec = spec->next) {
    FieldValue value;
    SpecValue(w, spec, cursor, id, &value);
    Str255 component;
    SortKeyForValue(w->file, &spec->field, &value, spec->entryKey, spec->entry, component);
    DisposeFieldValue(&value);
    item.append(reinterpret_cast<const char*>(component), kSortKeyMax + 1);
  }
  item.append(reinterpret_cast<const char*>(id), size_t(id[0]) + 1);
  w->batchBytes += item.size() + sizeof item;
  w->batch.push_back(std::move(item));
  if (w->batchBytes >= kSortBatchBytes) PutBatch(w);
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
  w.depth = LoadSortSpecs(file, sortOrder, &w.specs);
  if (w.depth == 0) {
    DbDelete(file->temporaryStore, kScratchLevel);
    return kInvalidSortOrder;
  }
  w.pages.assign(size_t(w.depth), kNoFileNumber);
  w.paths.assign(size_t(w.depth), std::string());
  for (FileNumber* n : {&w.levels, &w.list, &w.records, &w.record}) NewFileNumber(n);
  for (FileNumber& n : w.pages) NewFileNumber(&n);
  DbPutPtr(treeStore, treeKey, w.levels);
  w.pairsLocal = records::IsLocal(w.levels);
  unsigned char root[16];
  SerialKeyFromValue(1, root);
  DbPutPtr(w.levels, root, w.pages[0]);
  w.paths[0].assign(reinterpret_cast<const char*>(root), size_t(root[0]) + 1);
  w.serial = 1;
  DbFindPtr(file->settingsStore, ClassItemsKey, w.records);
  w.value = NewHandle(1024);
  int32_t count = 0;
  int16_t flags = int16_t(withProgress ? kWalkCancellable | kWalkKeyOrder : kWalkKeyOrder);
  int16_t result = ForEachRecord(file, listKey, nullptr, progressDialog, flags, InsertRecord, &w, &count);
  PutBatch(&w);
  DisposeSortSpecs(&w.specs);
  DbDelete(file->temporaryStore, kScratchLevel);
  DisposeHandle(w.value);
  for (FileNumber n : {w.levels, w.list, w.records, w.record}) FreeFileNumber(n);
  for (FileNumber n : w.pages) FreeFileNumber(n);
  return result;
}
