// Reading and storing the export settings of a file.
#include "export_settings.h"

#include <cstring>

#include "engine_record_layer.h"
#include "kind_keys.h"

namespace {
// Keeps a file's last export choices as one 7-byte record in its user store. Reading and writing
// both go through SettingsKey, which joins two length-prefixed keys into one whose first byte is
// the sum of their lengths.
void SettingsKey(unsigned char* key) {
  key[0] = uint8_t(SettingsClassKey[0] + ExportSettingsKey[0]);
  std::memcpy(key + 1, SettingsClassKey + 1, SettingsClassKey[0]);
  std::memcpy(key + 1 + SettingsClassKey[0], ExportSettingsKey + 1, ExportSettingsKey[0]);
}
}  // namespace

OSType ExportSettingsType(const ExportSettings& settings) {
  const uint8_t* t = settings.type;
  // Built by shifts, so the stored order does not depend on the machine's byte order.
  return (OSType(t[0]) << 24) | (OSType(t[1]) << 16) | (OSType(t[2]) << 8) | OSType(t[3]);
}

void SetExportSettingsType(ExportSettings* settings, OSType type) {
  settings->type[0] = uint8_t(type >> 24);
  settings->type[1] = uint8_t(type >> 16);
  settings->type[2] = uint8_t(type >> 8);
  settings->type[3] = uint8_t(type);
}

Boolean ReadExportSettings(ExportSettings* settings, FileNumber userStore) {
  unsigned char key[16], value[256];
  SettingsKey(key);
  *settings = {6, 0, {'T', 'A', 'B', 'S'}, 0};
  if (!DbGet(userStore, key, value) || value[0] != 6) return false;
  // Copies 7 bytes, the length byte and the 6 it counts.
  std::memcpy(settings, value, sizeof *settings);
  return true;
}

Boolean StoreExportSettings(const ExportSettings& settings, FileNumber userStore) {
  unsigned char key[16];
  SettingsKey(key);
  ExportSettings stored = settings;
  stored.length = 6;
  return DbPut(userStore, key, reinterpret_cast<const unsigned char*>(&stored));
}
