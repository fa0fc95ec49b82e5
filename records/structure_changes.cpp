// The frame of a structure change: beginning it (the file alone, the marker written), ending
// it (the data work its change records ask for, done once) and finishing one that a crash
// interrupted.
#include <cstring>
#include <string>
#include <vector>

#include "catalog_indexes.h"
#include "catalog_paths.h"
#include "cursor_stack.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "field_change_records.h"
#include "field_definition_changes.h"
#include "field_dependencies.h"
#include "field_drafts.h"
#include "field_index.h"
#include "file_record.h"
#include "kind_keys.h"
#include "layout_mode_passes.h"
#include "layout_services.h"
#include "layout_switching.h"
#include "new_layout_objects.h"
#include "open_files.h"
#include "record_cursors.h"
#include "sort_orders.h"
#include "structure_change_pass.h"
#include "summaries.h"

namespace {

// Brackets a structure change and carries out the data work it leaves behind. BeginStructureChange
// gets the file to itself, notes its state in gChange and writes the marker; EndStructureChange
// reads the change records gathered since, reconciles them with the final definitions, does the
// follow-ups per field, runs one pass over the records and then deletes the change level.
// RecoverStructureChange does a shorter form of the same work when that level is found still in
// place. Begin must have returned true before End is called, because End relies on gChange.
constexpr uint8_t kText = 1, kContainer = 5;
constexpr uint8_t kChangedSetLevel = 250;
constexpr int16_t kRefreshObjects = 2, kLimitRepetitions = 3;

struct StructureChangeState {
  uint8_t wasShared;
  unsigned char highestKey[16];
};
// One state for the whole program, so only one structure change can be open at a time. Begin fills
// it and End clears it; recovery does not use it.
StructureChangeState gChange{};
StructureChangeHook gHook = nullptr;

void Hook(int point) {
  if (gHook != nullptr) gHook(point);
}

bool SameKey(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

struct Change {
  std::string key;
  FieldChangeRecord record;
  const unsigned char* k() const { return reinterpret_cast<const unsigned char*>(key.data()); }
};

// Returns a snapshot, so callers can rewrite or delete change records while looping over the
// result. The key doubles as the position of the walk: empty to start, then the last one found.
std::vector<Change> ReadChanges(FileRecord* file) {
  std::vector<Change> changes;
  Str255 key;
  key[0] = 0;
  FieldChangeRecord record;
  while (NextFieldChange(file, key, &record))
    changes.push_back({std::string(reinterpret_cast<char*>(key), key[0] + 1u), record});
  return changes;
}

// A record against the field's final definition: what a later change undid is no longer
// asked for. True when the record changed.
bool Reconcile(FileRecord* file, Change* change) {
  unsigned char* flag = change->record.bytes;
  if (flag[kChangeDeleted]) return false;
  FieldChangeRecord before = change->record;
  FieldDefinition now;
  ReadFieldDefinition(file, change->k(), &now);
  const uint8_t oldKind = flag[kChangeOldKind], oldType = flag[kChangeOldType];
  const bool calculation = now.kind == kFieldKindStoredCalculation ||
                           now.kind == kFieldKindUnstoredCalculation;
  // A number field made text and then number again ends with its old kind and type, so its data
  // work is dropped. A calculation whose formula changed is excepted: its results may differ
  // although kind and type match.
  if (now.kind == oldKind && now.type == oldType && !(calculation && flag[kChangeFormula])) {
    for (int f : {kChangeRemoveValues, kChangeFlattenText, kChangeSummaries, kChangeSummaryTypes,
                  kChangeFormula, kChangeRefreshObjects, kChangeLists})
      flag[f] = 0;
    const bool sameLanguage = now.indexLanguage == flag[kChangeOldIndexLanguage];
    // With state and language both as before, no index work is left. A text field whose state
    // alone differs loses just the language flag and keeps its re-index request.
    if (now.indexState == flag[kChangeOldIndexState] && sameLanguage)
      flag[kChangeReindex] = flag[kChangeEmptyIndex] = flag[kChangeIndexLanguage] = 0;
    else if (now.type == kText && sameLanguage)
      flag[kChangeIndexLanguage] = 0;
  } else if (((oldKind == kFieldKindStored && now.kind == kFieldKindGlobal) ||
              (oldKind == kFieldKindGlobal && now.kind == kFieldKindStored)) &&
             oldType != kContainer && now.type != kContainer) {
    // Moving between stored and global keeps the values unless a container is involved. Stored
    // text (kind 1, type 1) made a global number (kind 5, type 2) has removal cleared and
    // flattening set.
    flag[kChangeRemoveValues] = 0;
    if (oldType == kText && now.type != kText) flag[kChangeFlattenText] = 1;
  }
  return std::memcmp(before.bytes, change->record.bytes, sizeof before.bytes) != 0;
}

bool NeedsPass(const FieldChangeRecord& record) {
  const unsigned char* flag = record.bytes;
  return flag[kChangeRemoveValues] || flag[kChangeRemoveCalculatedValues] ||
         flag[kChangeReindex] || flag[kChangeFlattenText];
}

// Change records that leave the data alone are dropped; then every record gets its pass.
void RunRecordPass(FileRecord* file, Boolean recompute) {
  for (const Change& c : ReadChanges(file))
    if (!NeedsPass(c.record)) DeleteFieldChange(file, c.k());
  StructureChangePass pass{};
  pass.recompute = recompute;
  pass.hook = gHook;
  int32_t count = 0;
  for (const Change& c : ReadChanges(file)) pass.changes.push_back({c.key, c.record});
  ForEachRecord(file, AllRecordsKey, nullptr, 0, kWalkKeyOrder | kWalkNoLookups,
                UpdateRecordForChanges, &pass, &count);
}

}  // namespace

void SetStructureChangeHook(StructureChangeHook hook) { gHook = hook; }

void RederiveSummaryTypes(FileRecord* file) {
  catalog::ScopedNumber typeIndex, summaries;
  if (!catalog::FindKindLevel(file->settingsStore, 3, 2, typeIndex.n)) return;
  unsigned char key[4];
  MakeKindKey(key, 7);  // the summaries' sub-level
  if (!DbFindPtr(typeIndex.n, key, summaries.n)) return;
  // Keys are collected before any definition is stored, so that storing cannot disturb the walk
  // over this level.
  std::vector<std::string> keys;
  unsigned char k[256];
  DbRewind(summaries.n);
  while (DbNextKey(summaries.n, k))
    if (k[0] > 0) keys.emplace_back(reinterpret_cast<char*>(k), k[0] + 1u);
  for (const std::string& s : keys) {
    const unsigned char* field = reinterpret_cast<const unsigned char*>(s.data());
    FieldDefinition definition;
    if (!ReadFieldDefinition(file, field, &definition)) continue;
    SummaryOptions options;
    GetSummaryOptions(file, field, false, &options);
    const uint8_t type = SummaryResultType(file, &options);
    // A type that already fits is passed over, which spares the field a needless store and layout
    // refresh.
    if (type == definition.type) continue;
    definition.type = type;
    StoreFieldDefinition(file, field, &definition);
    unsigned char none[1] = {0};
    AddFieldToLayouts(file, field, kRefreshObjects, none, none);
  }
}

Boolean BeginStructureChange(FileRecord* file) {
  const uint8_t wasShared = file->shared;
  // Refusal comes before anything is touched, so a false result leaves no marker and no state to
  // undo.
  if (wasShared && !WaitForGuestsToClose(file)) return false;
  gChange = StructureChangeState{};
  gChange.wasShared = wasShared;
  // The browse drawing's scratch record is stale once fields change.
  catalog::ScopedNumber top, drawing, scratch;
  unsigned char key[4];
  MakeKindKey(key, 1);
  DbGetOrPutPtr(file->temporaryStore, key, top.n);
  MakeKindKey(key, 4);
  DbGetOrPutPtr(top.n, key, drawing.n);
  MakeKindKey(key, 41);
  DbGetOrPutPtr(drawing.n, key, scratch.n);
  MakeKindKey(key, 255);
  DbDelete(scratch.n, key);
  // Taken before any field can be added; End compares it with the highest key then to tell whether
  // new fields exist.
  LastFieldKey(file->settingsStore, gChange.highestKey);
  // A file without a window (one being converted or imported into) has no layout to leave.
  if (file->window != nullptr) LeaveLayout(file, false);
  WriteStructureChangeMarker(file);
  // Flushed before the caller starts changing definitions, so an interruption during the change
  // finds the marker written.
  DbFlushBuffers();
  return true;
}

void EndStructureChange(FileRecord* file) {
  // Nothing below returns early, so the PopCursor at the end always matches this.
  PushCursor(kWaitCursor);
  // 1. The dependency table.
  unsigned char fileLevel[4];
  MakeKindKey(fileLevel, 0);
  FieldChangeRecord fileChange;
  // Has to precede step 5, where the dependents of the changed fields are collected.
  if (ReadFieldChange(file, fileLevel, &fileChange) && fileChange.bytes[kChangeFormula])
    RebuildDependencies(file);
  // 2. What later changes undid is not done.
  std::vector<Change> changes = ReadChanges(file);
  for (Change& c : changes)
    if (Reconcile(file, &c)) WriteFieldChange(file, c.k(), &c.record);
  // The reconciled records are written out before the data work begins, so recovery would start
  // from these and not from requests already withdrawn.
  DbFlushBuffers();
  Hook(kStructureChangeRecordsWritten);
  // 3. Each record's follow-ups.
  bool pass = false, summariesDirty = false, semiSorted = false;
  catalog::ScopedNumber changedSet;
  unsigned char key[4];
  // This key is used again after the pass to delete the level, so it must not be reassigned in
  // between.
  MakeKindKey(key, kChangedSetLevel);
  DbPutPtr(file->temporaryStore, key, changedSet.n);
  bool anyChanged = false;
  for (const Change& c : changes) {
    const unsigned char* flag = c.record.bytes;
    const unsigned char* field = c.k();
    if (flag[kChangeDependents]) {
      DbPutKey(changedSet.n, field);
      anyChanged = true;
    }
    if (NeedsPass(c.record)) pass = true;
    if (flag[kChangeLists]) RemoveFieldFromLists(file, field, true);
    if (flag[kChangeEmptyIndex] || flag[kChangeReindex]) CreateFieldIndexLevel(file->mainFile, field);
    // One changed field found in the sort order is enough to downgrade the sort state, so later
    // fields skip the search.
    if (flag[kChangeIndexLanguage] && file->sortState == kSorted && !semiSorted) {
      const unsigned char none[1] = {0};
      if (FindSortOrderField(file->settingsWriteStore, none, field, false)) {
        file->sortState = kSemiSorted;
        semiSorted = true;
      }
    }
    unsigned char none[1] = {0};
    if (flag[kChangeRebuildObjects]) AddFieldToLayouts(file, field, kLimitRepetitions, none, none);
    if (flag[kChangeRefreshObjects]) AddFieldToLayouts(file, field, kRefreshObjects, none, none);
    if (flag[kChangeSummaryTypes]) {
      RederiveSummaryTypes(file);
      summariesDirty = true;
    }
    if (flag[kChangeSummaries]) summariesDirty = true;
    // A deleted field has no counts left to raise.
    if (!flag[kChangeDeleted] && FieldChangeHasFlags(&c.record)) BumpChangeCounts(file, field, true);
  }
  // 4. Summaries.
  if (summariesDirty) InvalidateSummaries(file);
  // 5. Recomputing and the per-record pass.
  const bool recompute = anyChanged && CollectDependentFields(file, changedSet.n, false);
  if (recompute || pass) RunRecordPass(file, recompute);
  ClearDependentFields(file);
  DbDelete(file->temporaryStore, key);
  // 6. The change is over.
  DeleteStructureChangeLevel(file);
  UpdateStructureFlags(file);
  if (file->window != nullptr) SwitchToLayout(file, file->currentLayoutKey);
  unsigned char highest[16];
  LastFieldKey(file->settingsStore, highest);
  // A differing highest key means fields were added; the old key is handed on as the mark
  // separating them from the earlier ones.
  if (!SameKey(highest, gChange.highestKey) && CanModifyLayout(file))
    BuildNewLayoutObjects(file, kNewFieldsOnly, gChange.highestKey);
  if (file->window != nullptr) {
    CheckLayoutFieldIndex(file, false);
    LeaveLayout(file, false);
  }
  DbFlushBuffers();
  // gChange is cleared after this test because wasShared is the only note that the file was shared
  // when the change began.
  if (gChange.wasShared) SetFileSharing(false, file);
  gChange = StructureChangeState{};
  PopCursor();
}

// Without a change level it does nothing. Unlike End it rebuilds no dependencies, raises no change
// counts and recomputes no dependents.
void RecoverStructureChange(FileRecord* file) {
  if (!StructureChangeLevelExists(file)) return;
  std::vector<Change> changes = ReadChanges(file);
  bool summariesDirty = false, pass = false;
  for (Change& c : changes) {
    if (Reconcile(file, &c)) WriteFieldChange(file, c.k(), &c.record);
    const unsigned char* flag = c.record.bytes;
    unsigned char none[1] = {0};
    // Wider than in End: a request to remove values is enough here to have the field's index level
    // created.
    if (flag[kChangeRemoveValues] || flag[kChangeReindex] || flag[kChangeEmptyIndex])
      CreateFieldIndexLevel(file->mainFile, c.k());
    if (flag[kChangeRefreshObjects]) AddFieldToLayouts(file, c.k(), kRefreshObjects, none, none);
    if (flag[kChangeSummaries] || flag[kChangeSummaryTypes]) summariesDirty = true;
    if (flag[kChangeSummaryTypes]) RederiveSummaryTypes(file);
    if (NeedsPass(c.record)) pass = true;
  }
  if (summariesDirty) InvalidateSummaries(file);
  if (pass) RunRecordPass(file, false);
  // Deleted last, after the pass, so a recovery that is itself interrupted can be run again.
  DeleteStructureChangeLevel(file);
  UpdateStructureFlags(file);
  DbFlushBuffers();
}
