// Reading and storing the import settings of a file.
#include "import_settings.h"

#include <cstring>

#include "engine_record_layer.h"
#include "kind_keys.h"

namespace {
// Keeps the import settings of a file as one record of its user store, under a key joined from two
// length-prefixed keys; reading gives defaults when the record is missing or its length byte is
// not 7.
void SettingsKey(unsigned char* key) {
  key[0] = uint8_t(SettingsClassKey[0] + ImportSettingsKey[0]);
  std::memcpy(key + 1, SettingsClassKey + 1, SettingsClassKey[0]);
  std::memcpy(key + 1 + SettingsClassKey[0], ImportSettingsKey + 1, ImportSettingsKey[0]);
}
}  // namespace

Boolean ReadImportSettings(FileNumber userStore, ImportSettings* settings) {
  unsigned char key[16], value[256];
  SettingsKey(key);
  *settings = {7, 0, {'A', 'L', 'L', ' '}, 0, 0};
  if (!DbGet(userStore, key, value) || value[0] != 7) return false;
  std::memcpy(settings, value, sizeof *settings);
  return true;
}

Boolean StoreImportSettings(const ImportSettings& settings, FileNumber userStore) {
  unsigned char key[16];
  SettingsKey(key);
  ImportSettings stored = settings;
  // Set whatever the caller passed, since ReadImportSettings turns away any other length.
  stored.length = 7;
  return DbPut(userStore, key, reinterpret_cast<const unsigned char*>(&stored));
}
