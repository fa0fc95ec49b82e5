// A new file made by the New command: its store created in a free slot of the file table
// and the slot linked as an open file.
#include "engine_record_layer.h"
#include "file_settings.h"
#include "host_record.h"
#include "lock_table.h"
#include "open_files.h"
#include "record_layer_internal.h"
#include "record_layer_services.h"

namespace {

constexpr int16_t kAlreadyOpen = 1;

}  // namespace

Boolean RegisterNewFile(const FileSpec& spec, FileRecord** record) {
  *record = nullptr;
  records::SetLastEngineError(0);
  // An open file is never made anew.
  if (FindOpenFile(spec, false, false) != nullptr) {
    records::SetLastEngineError(kAlreadyOpen);
    return false;
  }
  FileNumber number = kNoFileNumber;
  NewFileNumber(&number);
  if (number == kNoFileNumber) {
    records::SetLastEngineError(kTooManyFilesOpen);
    return false;
  }
  const int16_t slot = OpenWindowCount >= kMaxOpenFiles ? 0 : FindFreeFileSlot();
  if (slot == 0 || FileTable == nullptr) {
    records::SetLastEngineError(kTooManyFilesOpen);
    FreeFileNumber(number);
    return false;
  }
  FileRecord* file = &FileTable[slot - 1];
  file->spec = spec;
  if (!CreateDatabaseStore(number, &file->spec, file->openParameters, true)) {
    FreeFileNumber(number);
    return false;
  }
  LinkOpenFile(number, file);
  WriteHostRecord(number, nullptr);
  CurrentFileRecord = file;
  *record = file;
  return true;
}
