// File command 23 served: the stored record count and the number of layouts of a store, for
// this program's own windows and for its guests.
#include <cstring>

#include "engine_record_layer.h"
#include "file_commands.h"
#include "file_numbers.h"
#include "file_record.h"
#include "file_settings.h"
#include "layout_storage.h"
#include "lock_table.h"
#include "window_loading.h"

namespace {
bool Writable(FileNumber number) {
  const FileNumberEntry* entry = GetFileNumberEntry(number);
  return entry != nullptr && entry->Kind != kFileNumberFree && !entry->ReadOnly;
}
}  // namespace

void ServeFileCountsCommand(unsigned char* request, FileNumber fileNumber, int16_t* length) {
  const Boolean keep = request[4] != 0;
  int32_t records = -1;
  // While its first user has the file open the stored count is out: a later user (a guest)
  // is told the count the host keeps as it serves the file, which stays as it is.
  if (!ReadRecordCount(fileNumber, &records))
    records = keep && CurrentFileRecord ? CurrentFileRecord->servedRecordCount : -1;
  if (CurrentFileRecord) CurrentFileRecord->servedRecordCount = records;
  if (!keep && records != -1 && Writable(fileNumber)) {
    unsigned char key[6];
    MakeSettingsKey(4, key);
    DbDelete(fileNumber, key);
  }
  const int32_t layouts = CountStoredLayouts(fileNumber);
  std::memcpy(request, &records, 4);
  std::memcpy(request + 4, &layouts, 4);
  *length = 8;
}

void InstallFileCountsCommand() { SetFileCommandHandler(kFileCountsCommand, ServeFileCountsCommand); }
