// The stored lists that name fields (find requests, the sort order, the import and export
// orders of the file and of its scripts) kept in step with created and deleted fields.
#include <cstring>
#include <string>
#include <vector>

#include "catalog_paths.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "field_definition_changes.h"
#include "file_record.h"
#include "kind_keys.h"
#include "request_state.h"
#include "serial_key.h"
#include "sort_orders.h"

namespace {

constexpr uint8_t kScriptItems = 5;

bool SameKey(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// Whether an entry key names the field (any repetition).
bool NamesField(const unsigned char* key, ConstStr255Param fieldKey) {
  unsigned char plain[256];
  std::memcpy(plain, key, size_t(key[0]) + 1);
  int16_t repetition = 1;
  SplitRepetition(plain, &repetition);
  return SameKey(plain, fieldKey);
}

std::vector<std::string> KeysOf(FileNumber level) {
  std::vector<std::string> keys;
  unsigned char key[256];
  DbRewind(level);
  while (DbNextKey(level, key)) keys.emplace_back(reinterpret_cast<char*>(key), key[0] + 1u);
  return keys;
}
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// The stores and script levels whose lists name fields: each given as a number to walk.
void ForEachListHolder(FileRecord* file, void (*visit)(FileNumber holder, ConstStr255Param fieldKey, Boolean keep),
                       ConstStr255Param fieldKey, Boolean keep) {
  visit(file->settingsWriteStore, fieldKey, keep);
  if (file->userStateStore != file->settingsWriteStore) visit(file->userStateStore, fieldKey, keep);
  for (FileNumber store : {file->mainFile, file->temporaryStore}) {
    if (store == kNoFileNumber) continue;
    catalog::ScopedNumber scripts;
    unsigned char key[4];
    MakeKindKey(key, kScriptItems);
    catalog::ScopedNumber top;
    if (!DbFindPtr(store, ScriptsClassKey, top.n) || !DbFindPtr(top.n, key, scripts.n)) continue;
    for (const std::string& script : KeysOf(scripts.n)) {
      catalog::ScopedNumber level;
      if (DbFindPtr(scripts.n, U(script), level.n)) visit(level.n, fieldKey, keep);
    }
  }
}

void RemoveFrom(FileNumber holder, ConstStr255Param fieldKey, Boolean keep) {
  // Find requests.
  catalog::ScopedNumber requests, items;
  if (DbFindPtr(holder, FindRequestsKey, requests.n) && DbFindPtr(requests.n, ClassItemsKey, items.n))
    for (const std::string& id : KeysOf(items.n)) {
      catalog::ScopedNumber request;
      if (!DbFindPtr(items.n, U(id), request.n)) continue;
      for (const std::string& entry : KeysOf(request.n))
        if (NamesField(U(entry), fieldKey)) DbDelete(request.n, U(entry));
    }
  // The sort order.
  const unsigned char none[1] = {0};
  while (FindSortOrderField(holder, none, fieldKey, true)) {
  }
  // The import order: its include flag cleared, or the entry gone.
  catalog::ScopedNumber import;
  if (DbFindPtr(holder, ImportFieldOrderKey, import.n)) {
    unsigned char key[256], value[256];
    std::vector<std::pair<std::string, std::string>> entries;
    DbRewind(import.n);
    while (DbNext(import.n, key, value))
      entries.emplace_back(std::string(reinterpret_cast<char*>(key), key[0] + 1u),
                           std::string(reinterpret_cast<char*>(value), value[0] + 1u));
    for (auto& [k, v] : entries) {
      unsigned char* entry = reinterpret_cast<unsigned char*>(v.data());
      if (!IsValidSerialKey(U(k)) || entry[0] < 2 || entry[2] + 2 > entry[0]) continue;
      if (!SameKey(entry + 2, fieldKey)) continue;
      if (keep) {
        entry[1] = 0;
        DbPut(import.n, U(k), entry);
      } else {
        DbDelete(import.n, U(k));
      }
    }
  }
  // The export orders.
  catalog::ScopedNumber exportOrder;
  if (DbFindPtr(holder, ExportFieldOrderKey, exportOrder.n)) {
    unsigned char key[256], value[256];
    std::vector<std::string> doomed;
    DbRewind(exportOrder.n);
    // An entry is the relationship id, a zero byte and the field key (then, for a summary, a
    // zero byte and its break key): a field of the file itself has no relationship id.
    while (DbNext(exportOrder.n, key, value))
      if (value[0] >= 2 && value[1] == 0 && value[2] + 2 <= value[0] && SameKey(value + 2, fieldKey))
        doomed.emplace_back(reinterpret_cast<char*>(key), key[0] + 1u);
    for (const std::string& k : doomed) DbDelete(exportOrder.n, U(k));
  }
}

void AppendTo(FileNumber holder, ConstStr255Param fieldKey, Boolean) {
  catalog::ScopedNumber import;
  if (!DbFindPtr(holder, ImportFieldOrderKey, import.n)) return;
  unsigned char key[kSerialKeyMaxLength + 1];
  if (!NextSerialKey(import.n, key)) return;
  unsigned char value[16];
  value[0] = uint8_t(2 + fieldKey[0]);
  value[1] = 1;
  std::memcpy(value + 2, fieldKey, size_t(fieldKey[0]) + 1);
  DbPut(import.n, key, value);
}

}  // namespace

void RemoveFieldFromLists(FileRecord* file, ConstStr255Param fieldKey, Boolean keep) {
  ForEachListHolder(file, RemoveFrom, fieldKey, keep);
  if (file->requestCursor != nullptr) LoadFindRequests(file, 1);
}

void AppendFieldToLists(FileRecord* file, ConstStr255Param fieldKey) {
  ForEachListHolder(file, AppendTo, fieldKey, false);
}
