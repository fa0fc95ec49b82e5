// The script catalog: menu positions, the script order, fetching and change counters.
#include "script_catalog.h"

#include <cstring>

#include "cursor_stack.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "key_paths.h"
#include "lock_requests.h"
#include "script_paths.h"
#include "stored_record_access.h"

namespace {

// Reads and updates the scripts kept as a tree of levels below kind 17. The order level maps
// numbers to script keys, the index level tells which of those numbers the menu shows, and a
// counter below each script tells whether two copies differ. Menu and position lookups first pick
// their store with CatalogStore; FetchScript compares the counters of the main file and the user
// store and copies the script's subtree when needed. Level opens a level for the length of a
// scope, and its found flag must be tested before reading.
constexpr uint8_t kScriptsKind = 17;
constexpr uint8_t kIndexKind = 1, kOrderKind = 3, kCountLevel = 2, kCountRecord = 5;
constexpr uint8_t kFetchCursor = 5;
const unsigned char kScriptsName[] = {2, 1, kScriptsKind};

// path := path + one kind component.
void AppendKind(unsigned char* path, uint8_t kind) {
  // A component is a length byte and one kind byte, so {2, 1, 17} with kind 3 becomes {4, 1, 17,
  // 1, 3}. The caller's buffer needs two spare bytes, and the length changes last because it
  // locates both writes.
  path[path[0] + 1] = 1;
  path[path[0] + 2] = kind;
  path[0] = uint8_t(path[0] + 2);
}

bool SameKey(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// Walks the level at path of store; false when it is missing.
struct Level {
  // The file number is allocated even when the level is missing, and the destructor frees it
  // either way.
  Level(FileNumber store, const unsigned char* path) {
    NewFileNumber(&number);
    found = FindPathLevel(store, path, number);
    if (found) DbRewind(number);
  }
  ~Level() { FreeFileNumber(number); }
  FileNumber number = kNoFileNumber;
  Boolean found = 0;
};

}  // namespace

FileNumber CatalogStore(const FileRecord* current, const FileRecord* file) {
  // Both conditions are needed: a file whose catalogue is checked out is still read from its
  // settings store when it is not the current file.
  if (file->scriptsCheckedOut && file == current) return file->userStateStore;
  return file->settingsStore;
}

int16_t ScriptChangeCount(FileNumber store, const unsigned char* scriptPath) {
  unsigned char path[64];
  std::memcpy(path, scriptPath, size_t(scriptPath[0]) + 1);
  AppendKind(path, kCountLevel);
  Level level(store, path);
  const unsigned char key[] = {2, 1, kCountRecord};
  int16_t count = 0;
  if (!level.found || !DbGetWord(level.number, key, &count)) return 0;
  return count;
}

void BumpScriptChangeCount(Boolean reset, const unsigned char* scriptPath, FileNumber store) {
  const int16_t value = reset ? 0 : ScriptChangeCount(store, scriptPath);
  unsigned char path[64];
  std::memcpy(path, scriptPath, size_t(scriptPath[0]) + 1);
  AppendKind(path, kCountLevel);
  FileNumber level = kNoFileNumber;
  NewFileNumber(&level);
  MakePathLevel(store, path, level);
  const unsigned char key[] = {2, 1, kCountRecord};
  // Counters are compared only for equality, so wrapping from 32767 to -32768 still marks a
  // change.
  DbPutWord(level, key, int16_t(value + 1));
  FreeFileNumber(level);
}

Boolean FetchScript(FileRecord* file, const unsigned char* scriptKey, Boolean refresh) {
  unsigned char scriptPath[32], stepsPath[32];
  if (file == nullptr || !ScriptPath(scriptKey, scriptPath) ||
      !ScriptLevelPath(scriptKey, kScriptStepsLevel, stepsPath))
    return 0;
  Boolean present = PathExists(file->userStateStore, stepsPath);
  // Without refresh, a copy that is there is accepted without comparing counters.
  if (present && !refresh) return 1;
  // With one store serving as both, there is no other place to copy from.
  if (file->mainFile == file->userStateStore) return present;
  // The lock spans the comparison and the copy, so counter and steps come from the same state of
  // the main file. There must be no return between here and the unlock.
  if (refresh) LockNameWait(file->mainFile, kScriptsName, 0);
  if (present && ScriptChangeCount(file->userStateStore, scriptPath) !=
                     ScriptChangeCount(file->mainFile, scriptPath))
    present = 0;
  if (!present) {
    PushCursor(kFetchCursor);
    // The level of K within [17][5] of both stores: copy everything below it.
    unsigned char parentPath[32];
    std::memcpy(parentPath, scriptPath, sizeof parentPath);
    // Taking off the key's bytes leaves the parent level: a path of 7 bytes with a 3-byte key
    // gives {4, 1, 17, 1, 5}. The key itself is then passed to the copy.
    parentPath[0] = uint8_t(parentPath[0] - scriptKey[0]);
    Level source(file->mainFile, parentPath);
    FileNumber destination = kNoFileNumber;
    NewFileNumber(&destination);
    MakePathLevel(file->userStateStore, parentPath, destination);
    if (source.found) DbCopySubtree(source.number, destination, scriptKey);
    FreeFileNumber(destination);
    PopCursor();
    // Success is judged by looking for the steps again, so a script missing from the main file
    // gives false.
    present = PathExists(file->userStateStore, stepsPath);
  }
  if (refresh) UnlockName(file->mainFile, kScriptsName);
  return present;
}

int16_t ScriptKeyPosition(const unsigned char* scriptKey, FileRecord* file) {
  if (file == nullptr) return 0;
  const unsigned char path[] = {4, 1, kScriptsKind, 1, kOrderKind};
  Level order(CatalogStore(file, file), path);
  if (!order.found) return 0;
  unsigned char key[256], value[256];
  int16_t count = 0;
  while (DbNext(order.number, key, value)) {
    // The position is counted while walking, not taken from the key, so gaps in the order numbers
    // do not matter.
    ++count;
    if (SameKey(value, scriptKey)) return count;
  }
  return 0;
}

Boolean ScriptForMenuItem(FileRecord* current, FileRecord* file, int16_t item,
                          unsigned char* scriptKey, Boolean allScripts) {
  scriptKey[0] = 0;
  if (file == nullptr) return 0;
  const FileNumber store = CatalogStore(current, file);
  // The working copy is the editor's alone; the file's own catalogue is shared.
  const bool lock = store == file->settingsStore && file->mainFile == file->settingsStore;
  if (lock) LockNameWait(store, kScriptsName, 0);
  // With 2 fixed items, menu item 5 is the third script. A target of 0 or less finds nothing.
  const int16_t target = allScripts ? item : int16_t(item - ScriptsMenuFixedItems);
  Boolean found = 0;
  const unsigned char indexPath[] = {4, 1, kScriptsKind, 1, kIndexKind};
  Level index(store, indexPath);
  int16_t number = 0, count = 0;
  while (target > 0 && index.found && DbNextWordKey(index.number, &number)) {
    // An index key holds the order number times two, plus one when the menu shows the script: 7 is
    // order number 3, shown, and 6 is the same number, hidden.
    if (!allScripts && (number & 1) == 0) continue;
    if (++count < target) continue;
    const unsigned char orderPath[] = {4, 1, kScriptsKind, 1, kOrderKind};
    Level order(store, orderPath);
    unsigned char key[4];
    MakeWordKeyOf(int16_t(number >> 1), key);
    // The result also depends on the key's form, so callers must go by it and not by what
    // scriptKey holds.
    found = order.found && DbGet(order.number, key, scriptKey) && IsScriptKey(scriptKey);
    break;
  }
  if (lock) UnlockName(store, kScriptsName);
  return found;
}
