#include <cstdio>

#include "damaged_file.h"
#include "dialogs.h"
#include "file_commands.h"

namespace {

constexpr int16_t kLockSyncAlert = 3000;  // "Lock synchronization error. (Error ^0)"
constexpr int16_t kHostLostAlert = 3001;  // "Communication with the host was interrupted ..."
constexpr int32_t kFirstLockTableError = 10000;
constexpr int32_t kLastLockTableError = 10002;

// Shows an alert with one button (Exit) until it is hit.
void ShowExitAlert(int16_t dialogId) {
  DialogPtr dialog = GetNewDialog(dialogId, kDialogIsAlert);
  if (dialog != nullptr) ShowDialog(dialog);
  int16_t item = 0;
  do {
    ModalDialog(dialog, &item);  // a missing dialog answers item 1
  } while (item != 1);
  DisposeDialog(&dialog);
}

}  // namespace

void FatalFileError(int32_t code) {
  if (code == 0) return;
  char digits[16];
  int n = std::snprintf(digits, sizeof digits, "%ld", long(code));
  unsigned char text[16];
  text[0] = uint8_t(n);
  for (int i = 0; i < n; ++i) text[i + 1] = uint8_t(digits[i]);
  static const unsigned char kEmpty[1] = {0};
  ParamText(text, kEmpty, kEmpty, kEmpty);
  if (code >= kFirstLockTableError && code <= kLastLockTableError) {
    ShowExitAlert(kLockSyncAlert);
    return;
  }
  ShowExitAlert(kHostLostAlert);
  QuitAfterFatalError();
}
