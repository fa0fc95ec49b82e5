// The rule Define Passwords keeps before it closes: somebody must still reach the entire
// file, and the user must show such a password.
#include <cstring>

#include "access_dialogs.h"
#include "error_alerts.h"
#include "file_record.h"
#include "password_items.h"
#include "password_prompt.h"

namespace {

constexpr ErrorNumber kNoUserWithEntireFile = 3450;

}  // namespace

Boolean ValidatePasswordSet(FileRecord* file) {
  switch (CheckPasswordSet(file)) {
    case kPasswordSetValid:
      return true;
    case kPasswordSetNoEntireFile:
      ShowErrorAlert(kNoUserWithEntireFile);
      return false;
    case kPasswordSetConfirm:
      break;
  }
  PasswordRecord work = {};
  const Boolean accepted = AskAndCheckPassword(file, work, kEntireFileBit, false, false, true);
  if (accepted) {
    std::memcpy(file->currentPassword, work, sizeof work);
    SetCurrentPrivilegeWord(file, RecordPrivilegeWord(work));
  }
  WipePasswordBytes(work, sizeof work);
  return accepted;
}
