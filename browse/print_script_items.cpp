// The Print dialog's script list: every script of the file in the script order (shown in
// the Scripts menu or not), read from the file's settings store under a shared lock on the
// scripts when that store is the shared main store; and whether the running script step is
// performed without its dialog.
#include <cstring>

#include "engine_record_layer.h"
#include "file_numbers.h"
#include "file_record.h"
#include "key_paths.h"
#include "lock_requests.h"
#include "lock_table.h"
#include "print_dialog_services.h"
#include "script_engine.h"
#include "script_step.h"
#include "stored_record_access.h"
#include "tb_text.h"

namespace {

constexpr uint8_t kScriptsKind = 17, kIndexKind = 1, kOrderKind = 3;
const unsigned char kScriptsName[] = {2, 1, kScriptsKind};
const unsigned char kIndexPath[] = {4, 1, kScriptsKind, 1, kIndexKind};
const unsigned char kOrderPath[] = {4, 1, kScriptsKind, 1, kOrderKind};
constexpr int kMenuNameMost = 120;  // a longer name is cut to 117 and "..."
constexpr int kItemMost = 49;       // what the dialog's list holds of it
constexpr int kScriptKeyMost = 5;

// The index and the order level of the file's scripts, held for a scope under the lock.
class ScriptLevels {
 public:
  explicit ScriptLevels(FileRecord* file) : file_(file) {
    locked_ = file->settingsStore == file->mainFile;
    if (locked_) LockNameWait(file->mainFile, kScriptsName, kLockShared);
    NewFileNumber(&index_);
    NewFileNumber(&order_);
    found_ = index_ != kNoFileNumber && order_ != kNoFileNumber &&
             FindPathLevel(file->settingsStore, kIndexPath, index_) &&
             FindPathLevel(file->settingsStore, kOrderPath, order_);
    if (found_) DbRewind(index_);
  }
  ~ScriptLevels() {
    FreeFileNumber(order_);
    FreeFileNumber(index_);
    if (locked_) UnlockName(file_->mainFile, kScriptsName);
  }
  ScriptLevels(const ScriptLevels&) = delete;
  ScriptLevels& operator=(const ScriptLevels&) = delete;

  // The next script of the index: its name and its key (a length byte and at most 5 key
  // bytes; empty when the order has no sound key for it).
  bool Next(Str255 name, unsigned char key[6]) {
    int16_t number = 0;
    if (!found_ || !DbNextWordKeyed(index_, &number, name)) return false;
    unsigned char position[4];
    MakeWordKeyOf(int16_t(number >> 1), position);
    Str255 value;
    key[0] = 0;
    if (DbGet(order_, position, value) && value[0] >= 1 && value[0] <= kScriptKeyMost)
      std::memcpy(key, value, size_t(value[0]) + 1);
    return true;
  }

 private:
  FileRecord* file_;
  FileNumber index_ = kNoFileNumber, order_ = kNoFileNumber;
  bool locked_ = false, found_ = false;
};

// The pop-up's text of a stored name, in the Windows set, as the list holds it.
void ItemText(const Str255 name, char* item) {
  unsigned char text[kMenuNameMost + 1];
  int n = name[0];
  if (n > kMenuNameMost) {
    std::memcpy(text, name + 1, kMenuNameMost - 3);
    std::memcpy(text + kMenuNameMost - 3, "...", 3);
    n = kMenuNameMost;
  } else {
    std::memcpy(text, name + 1, size_t(n));
  }
  if (n > kItemMost) n = kItemMost;
  MapText(text, n, kMapMacToWindows);
  std::memcpy(item, text, size_t(n));
  item[n] = 0;
}

bool SameKey(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

}  // namespace

int16_t ScriptPopupItems(FileRecord* file, const unsigned char* markedKey, char (*items)[50],
                         int16_t max, int16_t* marked) {
  *marked = -1;
  if (file == nullptr) return 0;
  ScriptLevels levels(file);
  Str255 name;
  unsigned char key[6];
  int16_t count = 0;
  while (count < max && levels.Next(name, key)) {
    ItemText(name, items[count]);
    if (markedKey != nullptr && markedKey[0] != 0 && key[0] != 0 && SameKey(key, markedKey))
      *marked = count;
    ++count;
  }
  return count;
}

void ScriptForMenuItem(FileRecord* file, int16_t item, unsigned char key[6]) {
  key[0] = 0;
  if (file == nullptr || item < 0) return;
  ScriptLevels levels(file);
  Str255 name;
  for (int16_t i = 0; levels.Next(name, key); ++i)
    if (i == item) return;
  key[0] = 0;
}

Boolean ScriptStepWithoutDialog() {
  return ScriptEngine.running && (ScriptEngine.currentStep.options & kStepNoDialog) != 0;
}
