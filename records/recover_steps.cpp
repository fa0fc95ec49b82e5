// Recover's shared helpers, the settings step and the value-index step.
#include <cstring>
#include <initializer_list>

#include "engine.h"
#include "engine_record_layer.h"
#include "file_settings.h"
#include "kind_keys.h"
#include "record_indexing.h"
#include "recover_run.h"
#include "serial_key.h"
#include "stored_record_access.h"
#include "tb_resources.h"
#include "tb_time.h"

namespace {

// Supplies the work that the recover steps have in common through one RecoverRun, and does two of
// those steps. Settings are reduced to values that pass simple checks, and levels such as
// AllRecordsKey are deleted; RecoverRecords fills that one again, so it has to run after
// RecoverSettings. The value index is built last from the records kept, using the anyIndexed flag
// and the recordsKept count found by then. A cancel is held in the run, and the loops test it
// before each further item.
constexpr int16_t kStepTexts = 517;
constexpr int16_t kVersionList = 18;
constexpr int16_t kIndexStep = 9;
constexpr int kStatsRecoveries = 9;      // offset 36
constexpr int kStatsCountsMissing = 8;  // offset 32
constexpr int16_t kSmallestWindow = 20;
constexpr uint32_t kViewSingleUser = 0x00000001;
constexpr int kPrefsPasswordLimit = 32;
constexpr uint8_t kPrefsReferenceLimit = 6;

// key followed by one more component byte 0: the empty starter record of a level.
void PutLevelStarter(FileNumber file, const unsigned char* key) {
  // The key {2,1,8} gives the starter {3,1,8,0}. The key may be at most 254 bytes long, since the
  // length byte is raised by one.
  unsigned char starter[256];
  std::memcpy(starter, key, size_t(key[0]) + 1);
  starter[++starter[0]] = 0;
  DbPutKey(file, starter);
}

void SettingsKeyOf(uint8_t kind, unsigned char* key) { MakeSettingsKey(kind, key); }

// Starts from fresh defaults and carries over only the old values that pass, so anything else in a
// damaged setting is lost on purpose.
void RecoverWindowSettings(FileNumber file) {
  WindowSettings old;
  const bool had = ReadWindowSettings(file, &old);
  WindowSettings settings;
  InitWindowSettings(&settings);
  if (had) {
    const Rect& r = old.rect;
    // Both sides must exceed 20: left 100 and right 120 give 20, so the default rectangle stays.
    if (r.right - r.left > kSmallestWindow && r.bottom - r.top > kSmallestWindow) {
      settings.rect = r;
      settings.rectCopy = r;
    }
    settings.listOrdering = old.listOrdering;
  } else {
    settings.listOrdering = 0;
  }
  // The bit is only ever cleared here. When the old settings had it, the default's own bit stands.
  if (!had || (old.viewOptions & kViewSingleUser) == 0) settings.viewOptions &= ~kViewSingleUser;
  StoreWindowSettings(file, &settings);
}

// Preferences naming scripts or a default password they cannot hold are dropped whole.
void CheckDocumentPrefs(FileNumber file) {
  unsigned char key[6];
  SettingsKeyOf(24, key);
  unsigned char prefs[256] = {};
  int16_t length = 0;
  if (!DbGetData(file, key, prefs, &length)) return;
  // Each byte is tested only if the stored length reaches it, so shorter preferences pass. A
  // reference byte of 5 is kept and 6 is refused; for the password byte the limits are 31 and 32.
  const bool bad = (length > kPrefsOpenScriptRef && prefs[kPrefsOpenScriptRef] >= kPrefsReferenceLimit) ||
                   (length > kPrefsSecondRef && prefs[kPrefsSecondRef] >= kPrefsReferenceLimit) ||
                   (length > kPrefsCloseScriptRef && prefs[kPrefsCloseScriptRef] >= kPrefsReferenceLimit) ||
                   (length > kPrefsDefaultPassword && prefs[kPrefsDefaultPassword] >= kPrefsPasswordLimit);
  if (bad) DbDelete(file, key);
}

}  // namespace

bool IsRecoverItem(const unsigned char* key, const unsigned char* value) {
  return IsValidSerialKey(key) && HasLevelMark(value);
}

void SetRecoverStep(RecoverRun* run, int16_t step, int32_t range) {
  // A later call with the same step number keeps the first call's range, even if it passes another
  // one.
  if (run->step == step) return;
  run->step = step;
  SetProgressItemText(run->progress, 1, kStepTexts, step);
  SetProgressRange(run->progress, 0, range);
}

void RecoverProgress(RecoverRun* run, int32_t count) {
  // Once set, the flag stays set and the dialog is not asked again, so callers can test it at any
  // later point.
  if (!run->cancelled && !ProgressIdle(run->progress, count)) run->cancelled = true;
}

void SetLevelCounter(FileNumber level, const unsigned char* lastKey) {
  // RecoverRecords passes the last key it kept; with no record kept that key is empty and the
  // counter goes.
  if (lastKey[0] == 0)
    DbDelete(level, SerialCounterKey);
  else
    DbPut(level, SerialCounterKey, lastKey);
}

int ComparePrefixed(const unsigned char* a, const unsigned char* b) {
  const int n = a[0] < b[0] ? a[0] : b[0];
  const int c = std::memcmp(a + 1, b + 1, size_t(n));
  if (c != 0) return c;
  // When the shared bytes are equal the shorter key sorts first: {2,1,8} against {3,1,8,2} gives 2
  // - 3 = -1. CheckValues relies on this to find repetitions after the last one.
  return int(a[0]) - int(b[0]);
}

void RecoverSettings(RecoverRun* run) {
  const FileNumber file = run->file;
  unsigned char key[6];
  SettingsKeyOf(4, key);
  // Must be read before the deletion of this key below, or it would be true on every run.
  const bool countMissing = !DbExists(file, key);
  uint32_t now = 0;
  GetDateTime(&now);
  FileUsageStats stats;
  ReadFileStatistics(file, &stats, now);
  stats.words[kStatsRecoveries] += 1;
  if (countMissing) stats.words[kStatsCountsMissing] += 1;
  WriteFileStatistics(file, &stats);
  RecoverWindowSettings(file);
  DbDelete(file, key);
  Str255 version;
  GetIndString(version, kVersionList, 1);
  for (uint8_t kind : {uint8_t(5), uint8_t(8)}) {
    SettingsKeyOf(kind, key);
    // A version already stored is kept; only a missing one gets the list's first string.
    if (!DbExists(file, key)) DbPut(file, key, version);
  }
  const unsigned char* const dropped[] = {SummaryCacheKey, OrderTreeKey,    FoundSetKey,
                                          AllRecordsKey,   DependencyTableKey, CopiedKind26Key,
                                          FileLockKey};
  // A cancel stops further deletions, but the starters and the preferences check below still run.
  for (const unsigned char* root : dropped)
    if (!run->cancelled) DbDelete(file, root);
  unsigned char requests[6];
  std::memcpy(requests, FindRequestItemsKey, size_t(FindRequestItemsKey[0]) + 1);
  PutLevelStarter(file, requests);
  PutLevelStarter(file, SortOrderKey);
  PutLevelStarter(file, ImportFieldOrderKey);
  PutLevelStarter(file, ExportFieldOrderKey);
  CheckDocumentPrefs(file);
}

void RecoverValueIndexes(RecoverRun* run) {
  // The old index goes even when no field is indexed, so no entry for a skipped record can remain.
  DbDelete(run->file, ItemOneKey);
  PutLevelStarter(run->file, ItemOneKey);
  if (!run->anyIndexed) return;
  TemporaryNumber records;
  if (!DbFindPtr(run->file, ClassItemsKey, records.n)) return;
  SetRecoverStep(run, kIndexStep, run->recordsKept);
  unsigned char key[256], value[256];
  int32_t done = 0;
  DbRewind(records.n);
  while (!run->cancelled && DbNext(records.n, key, value)) {
    // Counts separately because recordsKept is already final and serves as the bar's range.
    RecoverProgress(run, ++done);
    IndexNewRecord(false, key, run->file);
  }
}
