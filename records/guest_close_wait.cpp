// The host's wait for the guests of a shared file (dialog 530): the file is no longer
// announced, the guests' names are listed while they close it, Ask asks them all to close.
#include <cstring>
#include <string>

#include "dialogs.h"
#include "error_alerts.h"
#include "event_keys.h"
#include "file_paths.h"
#include "file_sharing.h"
#include "guest_sessions.h"
#include "host_guest_protocol.h"
#include "host_record.h"
#include "hosts.h"
#include "lock_table.h"
#include "record_layer_services.h"
#include "tb_mouse.h"
#include "tb_system.h"

namespace {

constexpr int16_t kWaitDialog = 530;
constexpr int16_t kSharedFileAlert = 903;
constexpr int16_t kAskItem = 1, kCancelItem = 2, kGuestListItem = 4;

void CountText(int16_t count, Str255 text) {
  const std::string digits = std::to_string(count);
  text[0] = uint8_t(digits.size());
  std::memcpy(text + 1, digits.data(), digits.size());
}

// The guest count and the file's title in the dialog's text; the names in its list.
void ShowGuests(FileRecord* file, int16_t count, ListHandle list) {
  Str255 number, title;
  CountText(count, number);
  GetFileSpecTitle(&file->spec, title);
  const unsigned char empty[1] = {0};
  ParamTextRedraw(number, title, empty, empty);
  int16_t listed = 0;
  ListFileGuests(file, &listed, list);
  if (list != nullptr) ListDraw(list);
}

// The dialog while guests have the file open: false when the user stopped waiting.
bool RunGuestWait(FileRecord* file, int16_t count) {
  Str255 number, title;
  CountText(count, number);
  GetFileSpecTitle(&file->spec, title);
  const unsigned char empty[1] = {0};
  ParamText(number, title, empty, empty);
  DialogPtr dialog = GetNewDialog(kWaitDialog, 0);
  if (dialog == nullptr) return false;
  Rect bounds{0, 0, 0, 0};
  ListHandle list = ListNew(dialog, &bounds, kGuestListItem, 0, 0, 0, kListBarInside, false);
  if (list != nullptr) {
    ListSetAdd(ListPtr(list)->options, kListKeepsRows);  // the rows hold the names
    InstallListItem(kGuestListItem, list);
  }
  ListFileGuests(file, &count, list);
  ShowDialog(dialog);
  bool waited = true;
  int16_t shown = count;
  while (count > 0) {
    int16_t item = 0;
    if (ModalDialogStep(dialog, nullptr, &item)) {
      if (item == kCancelItem) {
        waited = false;
        break;
      }
      if (item == kAskItem) {
        AskGuestsToClose(file->mainFile);
        SysBeep(1);
      }
    } else {
      // The guests' closes arrive through the network's poll.
      YieldToNetwork();
      Delay(1, nullptr);
    }
    ListFileGuests(file, &count, nullptr);
    if (count != shown && count > 0) {
      shown = count;
      ShowGuests(file, count, list);
    }
  }
  if (list != nullptr) ListDispose(&list);
  DisposeDialog(&dialog);
  return waited;
}

}  // namespace

void ListFileGuests(FileRecord* file, int16_t* count, ListHandle list) {
  *count = 0;
  if (list != nullptr) ListDeleteRows(list, 0, ListPtr(list)->rowCount);
  if (file == nullptr || !FileIsLocal(file)) return;
  for (LockContext* guest : file->guestSlots) {
    if (guest == nullptr) continue;
    ++*count;
    if (list == nullptr) continue;
    const int32_t row = *count - 1;
    const unsigned char empty[1] = {0};
    if (!ListAddRows(list, -1, 1)) continue;
    ListSetRowText(list, row, guest->owner != nullptr ? guest->owner->userName : empty);
  }
}

Boolean WaitForGuestsToClose(FileRecord* file) {
  if (file == nullptr) return false;
  if (!FileIsLocal(file)) {
    SetFileErrorParams(kSharedFileAlert, &file->spec);
    ShowErrorAlert(kSharedFileAlert);
    return false;
  }
  // New guests no longer find the file.
  file->shared = 0;
  if (NetworkRunning) AnnounceSharedFiles();
  int16_t count = 0;
  ListFileGuests(file, &count, nullptr);
  if (count > 0) RunGuestWait(file, count);
  ListFileGuests(file, &count, nullptr);
  if (count == 0) {
    WriteHostRecord(file->mainFile, nullptr);
    return true;
  }
  file->shared = 1;
  if (NetworkRunning) AnnounceSharedFiles();
  return false;
}
