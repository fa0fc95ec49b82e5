// The text reports' services in the program: the footer's date and title, the default text
// font, the script a report prints, and the all-scripts walk over a copy of the script order
// taken under the scripts lock, so that another user's edits cannot change it half-way.
#include "report_services.h"

#include <cstring>

#include "display_formats.h"
#include "dialogs.h"
#include "error_alerts.h"
#include "file_numbers.h"
#include "file_paths.h"
#include "file_record.h"
#include "intl_formats.h"
#include "key_paths.h"
#include "layout_services.h"
#include "lock_requests.h"
#include "lock_table.h"
#include "engine_record_layer.h"
#include "script_catalog.h"
#include "script_paths.h"
#include "stored_record_access.h"
#include "tb_text.h"

namespace {

constexpr uint8_t kScriptsKind = 17, kIndexKind = 1, kOrderKind = 3;
const unsigned char kScriptsName[] = {2, 1, kScriptsKind};
constexpr int16_t kScriptsInUse = 302;
constexpr uint8_t kFooterDateFormat = 4;
constexpr int kMostScripts = 1000;
constexpr int kKeySize = 6;  // a length byte and up to 5 key bytes

// The copy of the script order an all-scripts report walks.
unsigned char Order[kMostScripts][kKeySize];
// Entries from OrderNext up to OrderCount are still to be handed out. There is one walk for the
// whole program, so starting another discards the one under way.
int OrderCount = 0, OrderNext = 0;

void CopyScriptOrder(FileRecord* file) {
  OrderCount = OrderNext = 0;
  const unsigned char indexPath[] = {4, 1, kScriptsKind, 1, kIndexKind};
  const unsigned char orderPath[] = {4, 1, kScriptsKind, 1, kOrderKind};
  TemporaryNumber index, order;
  // A failure here or below leaves the count at 0, which the caller meets as a file without
  // scripts.
  if (index.n == kNoFileNumber || order.n == kNoFileNumber) return;
  if (!FindPathLevel(file->settingsStore, indexPath, index.n) ||
      !FindPathLevel(file->settingsStore, orderPath, order.n))
    return;
  DbRewind(index.n);
  int16_t number = 0;
  // The bound is tested before the next key is read, so Order cannot overrun; scripts past the
  // first 1000 are not copied.
  while (OrderCount < kMostScripts && DbNextWordKey(index.n, &number)) {
    unsigned char key[4];
    // The index key's lowest bit is dropped to get the order key: 6 and 7 both lead to 3.
    MakeWordKeyOf(int16_t(number >> 1), key);
    Str255 value;
    // A missing entry or one without a script key takes no slot. The copy below relies on this
    // test, since a slot holds at most 5 key bytes.
    if (!DbGet(order.n, key, value) || !IsScriptKey(value)) continue;
    std::memcpy(Order[OrderCount++], value, size_t(value[0]) + 1);
  }
}

}  // namespace

void ReportDateText(FileRecord* file, Str255 text) {
  text[0] = 0;
  if (file == nullptr || file->formatsInUse == nullptr) return;
  CurrentDateTimeText(3, file->formatsInUse, text);
  DateFormat format{};
  format.kind = kFooterDateFormat;
  FormatDateText(file, file, text, &format, false);
}

void ReportFileTitle(FileRecord* file, Str255 title) {
  title[0] = 0;
  if (file) GetFileSpecTitle(&file->spec, title);
}

int16_t ReportDefaultFont() {
  const InterfaceFonts* fonts = GetInterfaceFonts();
  return fonts ? fonts->textFont : 0;
}

Boolean FetchReportScript(FileRecord* file, const unsigned char* scriptKey) {
  return file != nullptr && IsScriptKey(scriptKey) && FetchScript(file, scriptKey, true);
}

Boolean ReportScriptName(FileRecord* file, const unsigned char* scriptKey, Str255 name) {
  name[0] = 0;
  unsigned char path[32];
  if (file == nullptr || !ScriptPath(scriptKey, path)) return false;
  const unsigned char nameKey[] = {2, 1, 1};
  TemporaryNumber level;
  Str255 text;
  // The name is read into a local buffer first, so name stays empty on every false return.
  if (level.n == kNoFileNumber || !FindPathLevel(file->userStateStore, path, level.n) ||
      !DbGet(level.n, nameKey, text))
    return false;
  std::memcpy(name, text, size_t(text[0]) + 1);
  return true;
}

Boolean BeginScriptReports(FileRecord* file, unsigned char* scriptKey) {
  scriptKey[0] = 0;
  OrderCount = OrderNext = 0;
  if (file == nullptr) return false;
  // The lock is held only while the keys are copied, not while the report prints. A script deleted
  // meanwhile keeps its key in the walk.
  if (!TryLockName(file->mainFile, kScriptsName, kLockShared)) {
    // ParamText sets the text the alert substitutes, so it has to come first.
    ParamText(LockHolderName, nullptr, nullptr, nullptr);
    ShowErrorAlert(kScriptsInUse);
    return false;
  }
  CopyScriptOrder(file);
  UnlockNameNotify(file->mainFile, kScriptsName);
  return NextScriptReport(scriptKey);
}

// scriptKey needs room for kKeySize bytes. At the end it becomes the empty key, and further calls
// return false until a new walk begins.
Boolean NextScriptReport(unsigned char* scriptKey) {
  if (OrderNext >= OrderCount) {
    scriptKey[0] = 0;
    return false;
  }
  std::memcpy(scriptKey, Order[OrderNext], size_t(Order[OrderNext][0]) + 1);
  ++OrderNext;
  return true;
}
