// The check before converting a previous version's file: every field definition keeps a
// name the current version can take.
#include "old_version_check.h"

#include <string>
#include <vector>

#include "catalog_paths.h"
#include "engine_keys.h"
#include "engine_record_layer.h"

namespace {
constexpr uint8_t kCatalogClass = 3;
constexpr uint8_t kFieldLevels = 5;
constexpr uint8_t kNameRecord = 1;
}  // namespace

Boolean OldFieldNamesTooLong(FileNumber fileNumber) {
  catalog::ScopedNumber fields;
  if (!catalog::FindKindLevel(fileNumber, kCatalogClass, kFieldLevels, fields.n)) return 0;
  // The keys first: reading a definition moves no cursor of the level being walked.
  std::vector<std::string> keys;
  unsigned char key[256];
  DbRewind(fields.n);
  while (DbNextKey(fields.n, key)) keys.emplace_back(reinterpret_cast<const char*>(key), size_t(key[0]) + 1);
  unsigned char nameRecord[4];
  MakeKindKey(nameRecord, kNameRecord);
  for (const std::string& k : keys) {
    catalog::ScopedNumber field;
    Str255 name;
    const auto* fieldKey = reinterpret_cast<const unsigned char*>(k.data());
    if (!DbFindPtr(fields.n, fieldKey, field.n) || !DbGet(field.n, nameRecord, name) ||
        name[0] > kOldFieldNameMax)
      return 1;
  }
  return 0;
}
