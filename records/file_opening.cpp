// Opening a database file into a free slot of the shell's file table. Alone in its file:
// only callers that open files need the shell's table.
#include <cstring>

#include "engine_record_layer.h"
#include "file_references.h"
#include "host_record.h"
#include "hosts.h"
#include "lock_table.h"
#include "open_files.h"
#include "record_layer_internal.h"
#include "record_layer_services.h"
#include "tb_text.h"

namespace {

// The Str255 the engine opens: the full path in the Macintosh set; false when it is longer.
bool EngineName(const FileSpec& spec, Str255 name) {
  char path[kFileSpecPathRoom];
  int16_t length = FileSpecToPath(spec, path);
  if (length == 0 || length > 255) return false;
  name[0] = uint8_t(length);
  std::memcpy(name + 1, path, size_t(length));
  MapText(name + 1, length, kMapWindowsToMac);
  return true;
}

// One try at opening spec into a slot.
int16_t TryOpen(FileRecord** record, FileSpec& spec, Boolean* alreadyOpen, FileNumber number,
                int16_t session, uint8_t readOnly) {
  if (FileRecord* open = FindOpenFile(spec, false, false)) {
    *record = open;
    *alreadyOpen = true;
    return 0;
  }
  int16_t slot = OpenWindowCount >= kMaxOpenFiles ? 0 : FindFreeFileSlot();
  if (slot == 0 || FileTable == nullptr) return kTooManyFilesOpen;
  FileRecord* file = &FileTable[slot - 1];
  file->spec = spec;
  Str255 name;
  if (!EngineName(file->spec, name)) return int16_t(kPathFileNotFound);
  if (!DbOpenFile(number, name, file->openParameters, session, readOnly)) {
    *record = nullptr;
    return LastEngineError() != 0 ? LastEngineError() : int16_t(kPathFileNotFound);
  }
  LinkOpenFile(number, file);
  CurrentFileRecord = file;
  // A file left shared when its host ended names no host until it is shared again.
  if (file->spec.kind != kRemoteFileSpec) WriteHostRecord(number, nullptr);
  spec = file->spec;
  *record = file;
  return 0;
}

}  // namespace

ErrorNumber OpenFileEntry(FileRecord** record, FileSpec& spec, Boolean* alreadyOpen) {
  // The last error tells the caller the system's reason of a failed open: none yet.
  records::SetLastEngineError(0);
  *alreadyOpen = false;
  *record = nullptr;
  if (spec.kind == kNoFileSpec) return 0;
  // A file of a host is reached through the session to that host, shared with the other
  // files opened from it.
  const bool remote = spec.kind == kRemoteFileSpec;
  uint16_t session = 0;
  if (remote) {
    AddrBlock host;
    std::memcpy(host.bytes, spec.remote.hostAddress, sizeof host.bytes);
    HostSessionFor(host, &session);
    if (host.bytes[1] != 0 && session == 0) return MapEngineError(kHostNotReachable);
  }
  FileNumber number = kNoFileNumber;
  NewFileNumber(&number);
  if (number == kNoFileNumber) {
    ReleaseHostSession(nullptr, session);
    return MapEngineError(kTooManyFilesOpen);
  }
  int16_t error = TryOpen(record, spec, alreadyOpen, number, int16_t(session), 0);
  if (error != 0 && error != kFileBusy && error != kTooManyFilesOpen && !*alreadyOpen && !remote)
    error = TryOpen(record, spec, alreadyOpen, number, 0, 1);
  if (*alreadyOpen || error != 0) {
    ReleaseHostSession(nullptr, session);
    FreeFileNumber(number);
    if (error != 0) *record = nullptr;
  }
  return MapEngineError(error);
}

