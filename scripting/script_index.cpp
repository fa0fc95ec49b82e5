// The script catalogue's index and the menus made from it.
//
// Below {17}: {3} the order (word key position -> script key), {5} one level per script
// (its name under {1}, its option word under {17}), {1} the index (word key 2 × position +
// menu bit -> name). The index is what menus read; the order says which script an entry is.
#include "script_index.h"

#include <cstring>

#include "attention_notices.h"
#include "engine_record_layer.h"
#include "file_commands.h"
#include "file_record.h"
#include "host_guest_protocol.h"
#include "key_paths.h"
#include "lock_requests.h"
#include "script_catalog.h"
#include "script_engine.h"
#include "script_paths.h"
#include "stored_record_access.h"
#include "tb_menus.h"
#include "tb_resources.h"

namespace {

constexpr uint8_t kScriptsKind = 17;
constexpr uint8_t kIndexKind = 1, kOrderKind = 3, kScriptsLevelKind = 5;
constexpr uint8_t kNameRecord = 1, kOptionRecord = 17;
constexpr uint16_t kInMenuBit = 0x0001;
// Keys and paths start with their byte count, and each component carries its own length: {4, 1,
// 17, 1, 3} is four bytes holding two one-byte components, 17 and 3.
const unsigned char kScriptsName[] = {2, 1, kScriptsKind};
const unsigned char kIndexPath[] = {4, 1, kScriptsKind, 1, kIndexKind};
const unsigned char kOrderPath[] = {4, 1, kScriptsKind, 1, kOrderKind};
const unsigned char kScriptsLevelPath[] = {4, 1, kScriptsKind, 1, kScriptsLevelKind};
constexpr int16_t kWordsList = 11, kNoScriptsItem = 8;
constexpr int16_t kProgramNamesList = 18, kShortcutDigitsItem = 5;
constexpr int kShortcutCount = 10;
constexpr uint8_t kLockShared = 0;

// A file number for one walk, freed on leaving.
struct Number {
  // The number lives exactly as long as the object, so early returns free it too. Copying is
  // deleted because two owners would free the same number twice.
  Number() { NewFileNumber(&n); }
  ~Number() { FreeFileNumber(n); }
  Number(const Number&) = delete;
  Number& operator=(const Number&) = delete;
  FileNumber n = kNoFileNumber;
};

// The lengths are compared first, so memcmp reads only bytes that both keys have.
bool SameKey(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// The option word of script K (its last two bytes, big-endian); 0 when missing.
uint16_t ScriptOptions(FileNumber scripts, const unsigned char* scriptKey) {
  Number script;
  if (!DbFindPtr(scripts, scriptKey, script.n)) return 0;
  const unsigned char key[] = {2, 1, kOptionRecord};
  unsigned char value[256];
  if (!DbGet(script.n, key, value) || value[0] < 2) return 0;
  // value[0] is the length, so the last byte sits at value[value[0]]. With {3, 9, 1, 2} the word
  // is 0x0102; the length test above keeps both reads off the length byte.
  return uint16_t(value[value[0] - 1] << 8 | value[value[0]]);
}

// The name of script K; false when the script has no level or no name.
bool ScriptName(FileNumber scripts, const unsigned char* scriptKey, unsigned char* name) {
  // Emptied first, so the caller gets an empty name even when the script's level is missing.
  name[0] = 0;
  Number script;
  if (!DbFindPtr(scripts, scriptKey, script.n)) return false;
  const unsigned char key[] = {2, 1, kNameRecord};
  return DbGet(script.n, key, name) && name[0] > 0;
}

// The script key at an order position; empty when there is none.
void OrderKeyAt(FileNumber order, int16_t position, unsigned char* scriptKey) {
  unsigned char key[8];
  MakeWordKeyOf(position, key);
  // A stored value that is not a well-formed script key counts as no entry at all.
  if (!DbGet(order, key, scriptKey) || !IsScriptKey(scriptKey)) scriptKey[0] = 0;
}

// A name as a pop-up shows it: at most 120 characters, a longer one 117 and "...".
void PopupName(const unsigned char* name, unsigned char* shown) {
  std::memcpy(shown, name, size_t(name[0]) + 1);
  if (shown[0] <= kScriptPopupNameLimit) return;
  shown[0] = kScriptPopupNameLimit;
  // The dots take positions 118 to 120, so 117 characters of the name remain in front of them.
  std::memset(shown + kScriptPopupNameLimit - 2, '.', 3);
}

// Copies the level {17}{kind} of the main store over the settings store's.
void CopyCatalogLevel(FileRecord* file, uint8_t kind) {
  Number source, destination;
  // Without a catalogue in the main store the settings store keeps what it has.
  if (!FindPathLevel(file->mainFile, kScriptsName, source.n)) return;
  MakePathLevel(file->settingsStore, kScriptsName, destination.n);
  const unsigned char key[] = {2, 1, kind};
  // The old level goes before the copy, so entries no longer in the main store do not survive in
  // the copy.
  DbDelete(destination.n, key);
  DbCopySubtree(source.n, destination.n, key);
}

}  // namespace

// With both flags set the answer is 0 even when an index exists, since rebuild skips the first
// test and checkOnly then stops before any write.
Boolean RebuildScriptIndex(Boolean checkOnly, Boolean rebuild, FileNumber store) {
  if (!rebuild && PathExists(store, kIndexPath)) return 1;
  if (checkOnly) return 0;
  DeleteKeyPath(store, kIndexPath);
  Number index, order, scripts;
  MakePathLevel(store, kIndexPath, index.n);
  // A store without an order or without scripts ends up with an empty index, which still counts as
  // made.
  if (!FindPathLevel(store, kOrderPath, order.n) ||
      !FindPathLevel(store, kScriptsLevelPath, scripts.n))
    return 1;
  unsigned char key[256], scriptKey[256], name[256];
  DbRewind(order.n);
  while (DbNext(order.n, key, scriptKey)) {
    // A word key is three bytes, a component length and two bytes of number; other keys and
    // scripts without a name are passed over, leaving a gap in the numbers.
    if (key[0] != 3 || !IsScriptKey(scriptKey) || !ScriptName(scripts.n, scriptKey, name))
      continue;
    const int16_t position = WordOfKey(key);
    const uint16_t menuBit = ScriptOptions(scripts.n, scriptKey) & kInMenuBit;
    // Doubling keeps the user's order and frees the low bit: position 5 is stored as 11 when the
    // script is in the menu and as 10 when it is not.
    DbPutWordKeyed(index.n, int16_t(2 * position + menuBit), name);
  }
  return 1;
}

// Picks the store to read, brings its index up to date, then lists the index from start to end.
// The lock, when taken, covers both the refresh and the walk.
MenuHandle BuildScriptPopup(int16_t* itemCount, int16_t* markedItem,
                            const unsigned char* keyToMark, Boolean workingCopy, Boolean mark,
                            FileRecord* file) {
  *itemCount = 0;
  *markedItem = 0;
  const unsigned char none[1] = {0};
  MenuHandle menu = ML_NewMenu(kScriptPopupMenuId, none);
  if (menu == nullptr || file == nullptr) return menu;
  FileNumber store = file->settingsStore;
  bool locked = false;
  if (workingCopy && file->scriptsCheckedOut) {
    store = file->userStateStore;
    // The checked-out copy's index is made again for every pop-up, so changes to its order or
    // names show at once.
    RebuildScriptIndex(0, 1, store);
  } else {
    if (store == file->mainFile && !workingCopy) {
      LockNameWait(file->mainFile, kScriptsName, kLockShared);
      locked = true;
    }
    // This must come before the index is looked up below, because the refresh can replace that
    // level. Passing locked stops ScriptsChanged from asking for the same lock again. When it is 0
    // and the lock is busy, nothing is refreshed and the pop-up lists the index as it stands.
    if (file->pendingWork & kPendingScriptsMenuRebuild) ScriptsChanged(locked, 0, file);
  }
  Number index, order;
  const bool haveIndex = FindPathLevel(store, kIndexPath, index.n);
  const bool haveOrder = mark && FindPathLevel(store, kOrderPath, order.n);
  int16_t number = 0;
  unsigned char name[256], shown[256], scriptKey[256];
  const unsigned char placeholder[] = {1, ' '};
  if (haveIndex) DbRewind(index.n);
  while (haveIndex && DbNextWordKeyed(index.n, &number, name)) {
    M_AppendMenu(menu, placeholder);
    const int16_t item = CountMItems(menu);
    PopupName(name, shown);
    SetItem(menu, item, shown);
    // Once an item is marked the order is not read again, so the first match wins.
    if (haveOrder && keyToMark != nullptr && keyToMark[0] > 0 && *markedItem == 0) {
      // The unsigned cast undoes the wrap of large positions: 20000 is stored as 40000, which an
      // int16_t holds as -25536; halved as unsigned it is 20000 again.
      OrderKeyAt(order.n, int16_t(uint16_t(number) >> 1), scriptKey);
      if (scriptKey[0] > 0 && SameKey(scriptKey, keyToMark)) *markedItem = item;
    }
  }
  if (locked) UnlockName(file->mainFile, kScriptsName);
  // Reached for a missing index as well as an empty one; item 1 is then reported as marked even
  // when mark is 0.
  if (CountMItems(menu) == 0) {
    M_AppendMenu(menu, placeholder);
    GetIndString(name, kWordsList, kNoScriptsItem);
    SetItem(menu, 1, name);
    DisableItem(menu, 1);
    *markedItem = 1;
  }
  *itemCount = CountMItems(menu);
  return menu;
}

// A nonzero lock makes this function wait for the shared lock and release it itself; a caller that
// already holds the lock passes 0.
void RebuildScriptsMenu(Boolean lock, FileRecord* file) {
  MenuHandle menu = file ? FileScriptsMenu(file) : nullptr;
  if (menu == nullptr) return;
  while (CountMItems(menu) > ScriptsMenuFixedItems) DelMenuItem(menu, CountMItems(menu));
  if (lock) LockNameWait(file->mainFile, kScriptsName, kLockShared);
  Number index;
  if (FindPathLevel(file->settingsStore, kIndexPath, index.n)) {
    Str255 digits;
    GetIndString(digits, kProgramNamesList, kShortcutDigitsItem);
    int shortcuts = 0;
    int16_t number = 0;
    unsigned char name[256], text[256];
    const unsigned char placeholder[] = {1, ' '};
    DbRewind(index.n);
    while (DbNextWordKeyed(index.n, &number, name)) {
      // The menu bit is the low bit of the index number, so the script's option word need not be
      // read here.
      if ((number & kInMenuBit) == 0) continue;
      // Doubled, an "&" shows instead of marking the next letter.
      unsigned char shown[256];
      shown[0] = 0;
      // "R&D" becomes "R&&D". Both length tests stop at 255, the most a length byte can count.
      for (int i = 1; i <= name[0] && shown[0] < 255; ++i) {
        shown[++shown[0]] = name[i];
        if (name[i] == '&' && shown[0] < 255) shown[++shown[0]] = '&';
      }
      M_AppendMenu(menu, placeholder);
      const int16_t item = CountMItems(menu);
      const bool separatorName = name[0] == 1 && name[1] == '-';
      // A "-" entry uses up no digit, so the script after it gets the next one. The test against
      // digits[0] keeps a short digit string from being read past its end.
      if (!separatorName && shortcuts < kShortcutCount && shortcuts < digits[0]) {
        const unsigned char digit = digits[1 + shortcuts++];
        text[0] = 3;
        text[1] = '&';
        text[2] = digit;
        text[3] = ' ';
        // The prefix, "&", the digit and a space, takes three of the 255 characters, so at most
        // 252 of the name fit.
        const int room = 255 - text[0];
        const int take = shown[0] < room ? shown[0] : room;
        std::memcpy(text + 4, shown + 1, size_t(take));
        text[0] = uint8_t(text[0] + take);
        SetItem(menu, item, text);
        SetItemCmd(menu, item, digit);
        const unsigned char suffix[] = {7, '\t', 'C', 't', 'r', 'l', '+', digit};
        SetItemSuffix(menu, item, suffix);
      } else {
        SetItem(menu, item, shown);
      }
    }
  }
  if (lock) UnlockName(file->mainFile, kScriptsName);
  ML_CalcMenuSize(menu, 0);
}

void ScriptsChanged(Boolean lockHeld, Boolean force, FileRecord* file) {
  if (file == nullptr) return;
  // Dropping cached scripts waits until no script is running or paused; until then the pending bit
  // stays set and a later call does the work.
  const bool stale = (file->pendingWork & kPendingCachedScriptsStale) && !ScriptEngine.running &&
                     !ScriptEngine.paused;
  if (!force && !stale && !(file->pendingWork & kPendingScriptsMenuRebuild)) return;
  bool taken = false;
  if (force) {
    unsigned char request[kFileRequestSize] = {};
    int16_t length = kFileRequestHeader;
    // Sent before the copying below, since HostRebuildScriptIndex makes the index that is then
    // copied. The request is a bare header without data.
    SendFileCommand(request, file->mainFile, kScriptsChangedCommand, &length);
  } else if (!lockHeld) {
    // A busy lock is not waited for: the pending bits stay set, so the next refresh tries again.
    if (!TryLockName(file->mainFile, kScriptsName, kLockShared)) return;
    taken = true;
  }
  if (file->settingsStore != file->mainFile) {
    CopyCatalogLevel(file, kIndexKind);
    CopyCatalogLevel(file, kOrderKind);
  }
  // The menu takes the lock itself only when neither the caller nor this function holds it, as
  // after a forced change.
  RebuildScriptsMenu(!(lockHeld || taken), file);
  if (taken) UnlockName(file->mainFile, kScriptsName);
  file->pendingWork &= uint16_t(~kPendingScriptsMenuRebuild);
  if (stale) {
    // The copies fetched from a host go; the host's own scripts never do (a host's local
    // user hears of a guest's change too, and its write store is the main store).
    if (file->settingsWriteStore != file->mainFile)
      DeleteKeyPath(file->settingsWriteStore, kScriptsLevelPath);
    file->pendingWork &= uint16_t(~kPendingCachedScriptsStale);
  }
}

void RefreshFileScripts(FileRecord* file) { ScriptsChanged(0, 0, file); }

// Rebuilds before notifying, so that users who react to the notice find the new index. The request
// buffer is not read.
void HostRebuildScriptIndex(unsigned char*, FileNumber fileNumber, int16_t* length) {
  RebuildScriptIndex(0, 1, fileNumber);
  const unsigned char empty[1] = {0};
  NotifyOtherUsers(fileNumber, kNoticeScriptsChanged, empty);
  *length = 0;
}

void InstallScriptIndexCommand() {
  SetFileCommandHandler(kScriptsChangedCommand, HostRebuildScriptIndex);
}
