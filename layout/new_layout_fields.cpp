/*
 * Collects field references for a new layout by walking levels of the window's stores in key
 * order. FieldsInViewOrder and FieldsDefinedAfter read the catalog and wrap each field key as a
 * reference without a relationship, while ChosenFields reads the hand-over level, whose values are
 * references already. A level that is not found gives an empty list. DeleteHandOverLevel discards
 * the chosen fields, so it belongs after ChosenFields.
 */
#include "new_layout_fields.h"

#include "catalog_paths.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "scoped_file_number.h"
#include "structure_catalog.h"

namespace {

constexpr uint8_t kCatalogClass = 3;
constexpr uint8_t kNameIndex = 1, kTypeIndex = 2, kFieldOrder = 3, kFieldLevels = 5;

std::string Text(const unsigned char* key) {
  return std::string(reinterpret_cast<const char*>(key), size_t(key[0]) + 1);
}

std::string RefKeyOf(const unsigned char* fieldKey) {
  const unsigned char none[1] = {0};
  Str255 key;
  MakeFieldRefKey(none, fieldKey, 1, key);
  return Text(key);
}

// The keys of a level, or its values (each a field key), in key order; empty keys (the
// level's marker records) are passed over.
std::vector<std::string> Walk(FileNumber level, bool values) {
  std::vector<std::string> out;
  unsigned char key[256], value[256];
  DbRewind(level);
  // With values set, the keys only determine the order and the field key is taken from the
  // record's value; otherwise the key itself is the field.
  while (values ? DbNext(level, key, value) : DbNextKey(level, key)) {
    const unsigned char* field = values ? value : key;
    if (key[0] != 0 && field[0] != 0) out.push_back(RefKeyOf(field));
  }
  return out;
}

}  // namespace

std::vector<std::string> FieldsInViewOrder(FileRecord* file, uint8_t order) {
  const FileNumber store = file->settingsStore;
  ScopedFileNumber level;
  switch (order) {
    case kNameOrder:
      return catalog::FindKindLevel(store, kCatalogClass, kNameIndex, level.n) ? Walk(level.n, true)
                                                                               : std::vector<std::string>{};
    case kCustomOrder:
      return catalog::FindKindLevel(store, kCatalogClass, kFieldOrder, level.n) ? Walk(level.n, true)
                                                                                : std::vector<std::string>{};
    // Two levels deep: each key of the type index leads to a sublevel whose keys are the fields,
    // so the result is grouped by type. A key without a sublevel is passed over.
    case kTypeOrder: {
      std::vector<std::string> out;
      if (!catalog::FindKindLevel(store, kCatalogClass, kTypeIndex, level.n)) return out;
      unsigned char key[256];
      DbRewind(level.n);
      while (DbNextKey(level.n, key)) {
        ScopedFileNumber sub;
        if (!DbFindPtr(level.n, key, sub.n)) continue;
        for (std::string& k : Walk(sub.n, false)) out.push_back(std::move(k));
        DbExists(level.n, key);  // back to where the walk of the types stands
      }
      return out;
    }
    default:
      return catalog::FindKindLevel(store, kCatalogClass, kFieldLevels, level.n) ? Walk(level.n, false)
                                                                                 : std::vector<std::string>{};
  }
}

std::vector<std::string> FieldsDefinedAfter(FileRecord* file, ConstStr255Param fieldKey) {
  std::vector<std::string> out;
  ScopedFileNumber level;
  if (!catalog::FindKindLevel(file->settingsStore, kCatalogClass, kFieldLevels, level.n)) return out;
  // Compared without the length byte, which would otherwise rank keys by length first: the bytes
  // 02 come after 01 05 although that key is shorter. An empty key ranks lowest and is never
  // taken.
  const std::string after = Text(fieldKey).substr(1);
  unsigned char key[256];
  DbRewind(level.n);
  while (DbNextKey(level.n, key))
    if (Text(key).substr(1) > after) out.push_back(RefKeyOf(key));
  return out;
}

std::vector<std::string> ChosenFields(FileRecord* file) {
  std::vector<std::string> out;
  ScopedFileNumber level;
  KindKey handOver;
  MakeKindKey(handOver, kNewLayoutHandOverKind);
  if (!DbFindPtr(file->settingsWriteStore, handOver, level.n)) return out;
  unsigned char key[256], value[256];
  DbRewind(level.n);
  while (DbNext(level.n, key, value)) {
    // Kind 0 holds the level's serial counter.
    if (key[0] == 2 && key[1] == 1 && key[2] == 0) continue;
    // The value is the complete reference, relationship included, as MoveField stored it, so it is
    // copied and not wrapped by RefKeyOf. Key order here is the order of the chosen rows.
    if (value[0] != 0) out.push_back(Text(value));
  }
  return out;
}

void DeleteHandOverLevel(FileRecord* file) {
  KindKey handOver;
  MakeKindKey(handOver, kNewLayoutHandOverKind);
  DbDelete(file->settingsWriteStore, handOver);
}
