// The file's own records a new window loads, and a new database file made and registered.
#include <cstring>

#include "catalog_indexes.h"
#include "document_tables.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "field_follow_ups.h"
#include "file_paths.h"
#include "file_record.h"
#include "file_settings.h"
#include "open_file_dialog.h"
#include "open_files.h"
#include "temp_files.h"
#include "window_loading.h"

namespace {
constexpr int16_t kFileExists = -48;
const unsigned char kRootMarker[] = {3, 2, 0xFF, 0xFE};

bool Writable(FileNumber number) {
  const FileNumberEntry* entry = GetFileNumberEntry(number);
  return entry != nullptr && entry->Kind != kFileNumberFree && !entry->ReadOnly;
}
}  // namespace

Boolean EnsureUserStoreRoot(FileRecord* file) {
  const FileNumber store = file->userStateStore;
  if (store == kNoFileNumber) return 0;
  if (DbExists(store, kRootMarker)) return 1;
  if (file->readOnly || !Writable(store)) return 0;
  ++EngineBusyCount;
  DbPutKey(store, kRootMarker);
  --EngineBusyCount;
  return 1;
}

Boolean DefinitionsPassCheck(FileRecord* file) { return RepairFieldIndexes(file); }

void StoreOpeningDate(FileRecord* file) {
  if (FileIsGuest(file))
    AskTodayUpdate(file);
  else if (FileIsLocal(file) && !file->readOnly)
    CheckTodayValues(file);
}

Boolean CreateAndRegisterFile(FileRecord** file, FileSpec* spec) {
  *file = nullptr;
  if (spec->name[0] == 0 && !NewFileDialog(spec)) return 0;  // the user cancelled
  if (RegisterNewFile(*spec, file)) return 1;
  int16_t osError = LastEngineError();
  if (osError == 1) osError = kFileExists;  // an open file is never made anew
  if (osError == 0) osError = int16_t(-108);
  SetFileErrorParams(osError, spec);
  ShowErrorAlert(MapEngineError(osError));
  return 0;
}

// A database store is the empty store every store starts as; the program keeps no print
// record of its own yet, so a new file takes the printer's page setup when it first prints.
Boolean CreateDatabaseStore(FileNumber fileNumber, const FileSpec* spec, int32_t parameters,
                            Boolean) {
  return spec != nullptr && CreateStoreSkeleton(fileNumber, spec, parameters, nullptr);
}
