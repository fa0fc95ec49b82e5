// The clone: a new store with the file's structure, settings, layouts, scripts, passwords
// and the pictures its layouts use, but none of its records.
#include <cstring>
#include <initializer_list>

#include "copy_target.h"
#include "cursor_stack.h"
#include "engine.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "file_settings.h"
#include "kind_keys.h"
#include "record_layer_internal.h"
#include "save_copy.h"
#include "tb_time.h"

namespace {

constexpr int kClearedStatsWords = 10;  // offsets 0 to 36
constexpr int kCloneCountWord = 10;     // offset 40
constexpr int kCloneTimeWord = 12;      // offset 48

// Copied whole, in this order, after the settings class.
const unsigned char* const* ClonedClasses(int* count) {
  static const unsigned char* const kClasses[] = {
      FieldDefinitionsClassKey, LayoutsClassKey,   FindRequestsKey,
      ImportFieldOrderKey,      ExportFieldOrderKey, ScriptsClassKey,
      DependencyTableKey,       RecordValidationFieldsKey, PasswordsClassKey,
      FontTableKey,             CopiedKind26Key};
  *count = int(sizeof kClasses / sizeof kClasses[0]);
  return kClasses;
}

// Copies the class with everything below it: its level, and the root records whose keys
// begin with the class's component (the settings are kept that way). A class the file
// lacks is left out of the clone. False when the engine failed.
bool CopyClass(FileNumber source, FileNumber destination, const unsigned char* key) {
  if (DbExists(source, key)) {
    DbMakeCopyKey(source, destination, key);
    if (LocalLastError() != 0) return false;
  } else {
    DbDelete(destination, key);
  }
  unsigned char next[256];
  DbExists(source, key);  // positions the walk at the class
  while (DbNextKey(source, next) && next[0] > key[0] &&
         std::memcmp(next + 1, key + 1, key[0]) == 0) {
    DbMakeCopyKey(source, destination, next);
    if (LocalLastError() != 0) return false;
    DbExists(source, next);
  }
  return true;
}

// The clone's settings: the window without its sort state, the statistics of a new
// clone, no language or format record of the source, no records.
void StoreCloneSettings(FileRecord* file, FileNumber destination, FileNumber settingsLevel) {
  WindowSettings settings;
  SaveWindowPlacement(file, &settings);
  settings.sortState = 0;
  StoreWindowSettings(destination, &settings);
  uint32_t now = 0;
  GetDateTime(&now);
  FileUsageStats stats;
  ReadFileStatistics(destination, &stats, now);
  for (int i = 0; i < kClearedStatsWords; ++i) stats.words[i] = 0;
  stats.words[kCloneCountWord] += 1;
  stats.words[kCloneTimeWord] = now;
  WriteFileStatistics(destination, &stats);
  unsigned char key[6];
  for (uint8_t kind : {uint8_t(13), uint8_t(16)}) {
    MakeSettingsKey(kind, key);
    DbDelete(destination, key);
  }
  DbDelete(settingsLevel, FileFormatBlockKey);
  DbDelete(settingsLevel, IntlFormatRecordKey);
  StoreRecordCount(destination, 0);
}

}  // namespace

void CloneFile(FileRecord* file, const FileSpec* target) {
  TemporaryNumber source, destination, settingsLevel;
  CopyTarget copy;
  FileSpec work{};
  bool created = BeginCopyTarget(target, &copy);
  if (created) {
    PathToFileSpec(copy.workPath, work);
    created = CreateDatabaseStore(destination.n, &work, file->openParameters, true);
  } else {
    records::SetLastEngineError(kEngBadParam);
  }
  SetFileErrorParams(LastEngineError(), target);
  ShowErrorAlert(MapEngineError(LastEngineError()));
  if (!created) return;
  PushCursor(kWaitCursor);
  DbCopyPtr(file->mainFile, source.n);
  bool ok = CopyClass(source.n, destination.n, SettingsClassKey);
  if (ok) {
    DbGetOrPutPtr(destination.n, SettingsClassKey, settingsLevel.n);
    StoreCloneSettings(file, destination.n, settingsLevel.n);
  }
  int count = 0;
  const unsigned char* const* classes = ClonedClasses(&count);
  for (int i = 0; ok && i < count; ++i) ok = CopyClass(source.n, destination.n, classes[i]);
  if (ok) ok = FD_CopyDefinitions(records::EngineId(source.n), records::EngineId(destination.n)) == 0;
  if (ok) {
    // Global field values belong to the records' data, not to the structure.
    static const unsigned char kGlobalValuesKind[] = {2, 1, 8};  // {3}{8}
    TemporaryNumber definitions;
    if (DbFindPtr(destination.n, FieldDefinitionsClassKey, definitions.n))
      DbDelete(definitions.n, kGlobalValuesKind);
    DbCopyClasses(source.n, destination.n);
    ok = LocalLastError() == 0;
  }
  DbUnbind(settingsLevel.n);  // it holds the new store open too
  DbCloseFile(destination.n);
  // A clone that could not be finished is no clone: nothing of it is left behind.
  if (ok) {
    records::SetLastEngineError(CommitCopyTarget(&copy));
    ok = LastEngineError() == 0;
  } else if (LastEngineError() == 0) {
    records::SetLastEngineError(LocalLastError() != 0 ? LocalLastError() : OSErr(kEngWriteError));
  }
  if (!ok) {
    AbandonCopyTarget(&copy);
    SetFileErrorParams(LastEngineError(), target);
    ShowErrorAlert(MapEngineError(LastEngineError()));
  }
  PopCursor();
}
