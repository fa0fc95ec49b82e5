// Capturing a script's setups when it is saved, and restoring them while it runs.
#include "script_setups.h"

#include <cstring>

#include "engine_record_layer.h"
#include "file_record.h"
#include "key_paths.h"
#include "pending_services.h"
#include "request_state.h"
#include "script_engine.h"
#include "script_errors.h"
#include "script_paths.h"

namespace {

// Paths of each setup below a store or a script's level, and of its settings record.
const unsigned char kPageSetupPath[] = {4, 1, 2, 1, 2};
const unsigned char kSortPath[] = {2, 1, 10};
const unsigned char kFindPath[] = {2, 1, 6};
const unsigned char kImportPath[] = {2, 1, 11};
const unsigned char kExportPath[] = {2, 1, 12};
const unsigned char kImportSettingsPath[] = {4, 1, 2, 1, 14};
const unsigned char kExportSettingsPath[] = {4, 1, 2, 1, 15};

const unsigned char* const kSetupPaths[kScriptSetupCount] = {kPageSetupPath, kSortPath, kFindPath,
                                                             kImportPath, kExportPath};
// The order in which the setups are gone through.
const ScriptSetup kSetupOrder[] = {kSetupImport, kSetupExport, kSetupSort, kSetupFind,
                                   kSetupPrint};

struct Number {
  Number() { NewFileNumber(&n); }
  ~Number() { FreeFileNumber(n); }
  FileNumber n = kNoFileNumber;
};

// The record at path below source (a store or a level) with everything below it replaces
// the one at the same path below destination; nothing when the source has none.
void CopyPath(FileNumber source, FileNumber destination, const unsigned char* path) {
  unsigned char last[256];
  if (KeyComponentCount(path) == 1) {
    if (DbExists(source, path)) DbMakeCopy(source, path, destination, path, 1);
    return;
  }
  Number from, to;
  if (!FindPathParent(source, path, from.n, last) || !DbExists(from.n, last)) return;
  // The levels on the way, made in the destination when missing.
  unsigned char parent[256];
  std::memcpy(parent, path, size_t(path[0]) + 1);
  parent[0] = uint8_t(path[0] - last[0]);
  MakePathLevel(destination, parent, to.n);
  DbMakeCopy(from.n, last, to.n, last, 1);
}

// PathExists, for a store or a level: a one-component path is looked for in it directly.
bool Exists(FileNumber store, const unsigned char* path) {
  return KeyComponentCount(path) == 1 ? DbExists(store, path) : PathExists(store, path);
}

void DeletePath(FileNumber store, const unsigned char* path) {
  if (KeyComponentCount(path) == 1) {
    DbDelete(store, path);
    return;
  }
  Number level;
  unsigned char last[256];
  if (FindPathParent(store, path, level.n, last)) DbDelete(level.n, last);
}

// The file's current setup into the script.
void CaptureSetup(ScriptSetup setup, FileNumber scriptLevel, FileRecord* file) {
  CopyPath(file->settingsStore, scriptLevel, kSetupPaths[setup]);
  if (setup == kSetupImport) CopyPath(file->settingsStore, scriptLevel, kImportSettingsPath);
  if (setup == kSetupExport) CopyPath(file->settingsWriteStore, scriptLevel, kExportSettingsPath);
}

// The running script's level in store slot 3, bound to level.
bool RunningScriptLevel(FileRecord* file, FileNumber level) {
  unsigned char path[32];
  return ScriptEngine.running && file != nullptr && ScriptPath(ScriptEngine.scriptKey, path) &&
         FindPathLevel(file->userStateStore, path, level);
}

bool HoldsRecords(FileNumber store, const unsigned char* path) {
  Number level;
  unsigned char key[256];
  if (!FindPathLevel(store, path, level.n)) return false;
  DbRewind(level.n);
  return DbNextKey(level.n, key);
}

}  // namespace

Boolean KeepOrReplaceScriptSettings(Boolean newScript, const Boolean needed[kScriptSetupCount],
                                    FileNumber scriptLevel, FileRecord* file) {
  Boolean ask[kScriptSetupCount] = {};
  bool anyAsked = false;
  for (ScriptSetup s : kSetupOrder) {
    const bool stored = Exists(scriptLevel, kSetupPaths[s]);
    if (stored && !needed[s]) {
      DeletePath(scriptLevel, kSetupPaths[s]);
    } else if (stored) {
      ask[s] = 1;
      anyAsked = true;
    } else if (needed[s]) {
      CaptureSetup(s, scriptLevel, file);
    }
  }
  if (!anyAsked || newScript) return 1;
  Boolean replace[kScriptSetupCount] = {};
  if (!RunScriptSettingsDialog(ask, replace)) return 0;
  for (ScriptSetup s : kSetupOrder)
    if (ask[s] && replace[s]) CaptureSetup(s, scriptLevel, file);
  return 1;
}

void RestoreScriptSortOrder(FileRecord* file) {
  Number level;
  if (RunningScriptLevel(file, level.n)) CopyPath(level.n, file->settingsWriteStore, kSortPath);
}

void RestoreScriptImportOrder(FileRecord* file) {
  Number level;
  if (!RunningScriptLevel(file, level.n) || file->readOnly || !HoldsRecords(level.n, kImportPath))
    return;
  CopyPath(level.n, file->settingsStore, kImportPath);
  CopyPath(level.n, file->settingsStore, kImportSettingsPath);
}

void RestoreScriptExportOrder(FileRecord* file) {
  Number level;
  if (!RunningScriptLevel(file, level.n) || !HoldsRecords(level.n, kExportPath)) return;
  CopyPath(level.n, file->settingsWriteStore, kExportPath);
  CopyPath(level.n, file->settingsWriteStore, kExportSettingsPath);
}

void RestoreScriptFindRequests(FileRecord* file) {
  Number level;
  if (!RunningScriptLevel(file, level.n)) return;
  // A step performed again keeps the requests the user has just made.
  if (ScriptEngine.previousError != kStepAgain && Exists(level.n, kFindPath)) {
    CopyPath(level.n, file->settingsWriteStore, kFindPath);
    LoadFindRequests(file, 1);
  }
  ScriptEngine.previousError = 0;
}

void RestoreScriptPageSetup(FileRecord* file) {
  Number level;
  if (!RunningScriptLevel(file, level.n) || !Exists(level.n, kPageSetupPath)) return;
  CopyPath(level.n, file->settingsWriteStore, kPageSetupPath);
  LoadDocumentPageSetup(file);
}
