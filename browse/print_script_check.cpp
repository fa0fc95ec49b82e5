// Whether the Print dialog offers "Script definition for": the file has at least one script
// its user may see. The order level is read under a shared lock on the scripts' name, so
// that another user's edit in a shared file is not read half-way.
#include "print_dialog.h"

#include "engine_record_layer.h"
#include "file_numbers.h"
#include "file_record.h"
#include "key_paths.h"
#include "lock_requests.h"
#include "lock_table.h"
#include "print_options.h"

namespace {

constexpr uint8_t kScriptsKind = 17, kOrderKind = 3;
const unsigned char kScriptsName[] = {2, 1, kScriptsKind};
const unsigned char kOrderPath[] = {4, 1, kScriptsKind, 1, kOrderKind};

// The first key of the scripts' order level, read with a file number of its own. A file
// that never had a script has no such level: that is no script, not a damaged file.
bool HasFirstScript(FileRecord* file) {
  FileNumber level = kNoFileNumber;
  NewFileNumber(&level);
  if (level == kNoFileNumber) return false;
  LockNameWait(file->mainFile, kScriptsName, kLockShared);
  unsigned char key[256];
  bool found = FindPathLevel(file->settingsStore, kOrderPath, level);
  if (found) {
    DbRewind(level);
    found = DbNextKey(level, key);
  }
  FreeFileNumber(level);
  UnlockName(file->mainFile, kScriptsName);
  return found;
}

}  // namespace

Boolean CanPrintScripts(FileRecord* file) {
  if (file == nullptr) return false;
  const bool hasScripts = HasFirstScript(file);
  return hasScripts && (file->privilegeFlags & kMaySeeScripts) != 0;
}
