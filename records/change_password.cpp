// Change Password: the user replaces the text of their own password item; its privileges
// and groups stay.
#include <cstring>
#include <initializer_list>

#include "dialogs.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "file_record.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "lock_requests.h"
#include "password_prompt.h"
#include "password_records.h"
#include "stored_record_access.h"
#include "tb_text.h"

namespace {

constexpr int16_t kOldItem = 3;
constexpr int16_t kNewItem = 4;
constexpr int16_t kConfirmItem = 5;
constexpr int16_t kOkItem = 1;
constexpr int16_t kCancelItem = 2;

constexpr ErrorNumber kPasswordsInUse = 304;
constexpr ErrorNumber kWrongCombination = 3851;

// Holds every password text and record of one dialog run, so that the destructor wipes them
// together on whichever way the dialog's block is left.
struct Texts {
  Str255 old, fresh, confirm;
  PasswordRecord found, encoded, probe;
  ~Texts() { WipePasswordBytes(this, sizeof *this); }
};

void ReadItem(int16_t item, Str255 text) {
  GetIText(item, text);
  if (text[0] > kMaxPasswordLength) text[0] = kMaxPasswordLength;
}

// Byte for byte, so the confirmation must match the new text in case too, unlike the check of the
// old password.
bool SameExactly(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// Checks the three texts and, when they hold, writes the new record. False: error 3851.
bool ChangeOwnPassword(FileRecord* file, FileNumber passwords, Texts* t) {
  // The old text is first held against the session's own password, ignoring case but not
  // diacritical marks; a mismatch ends here before the store is read.
  if (!EqualString(t->old, file->currentPassword + kPasswordTextOffset, false, true)) return false;
  std::memset(t->found, 0, sizeof t->found);
  std::memcpy(t->found + kPasswordTextOffset, t->old, t->old[0] + 1u);
  EngineKey itemKey;
  const bool found =
      passwords != kNoFileNumber && FindPasswordRecord(file, passwords, itemKey, t->found);
  if (!found || t->fresh[0] == 0 || !SameExactly(t->fresh, t->confirm)) return false;
  // The new record goes into a separate buffer, with the privilege word and password key passed
  // along, so a refusal below leaves both the session and the store unchanged.
  EncodePasswordRecord(t->fresh, CurrentPrivilegeWord(file), t->encoded, file->passwordKey);
  std::memset(t->probe, 0, sizeof t->probe);
  std::memcpy(t->probe + kPasswordTextOffset, t->fresh, t->fresh[0] + 1u);
  if (PasswordCodeInUse(file, passwords, itemKey, t->probe)) return false;

  unsigned char* current = file->currentPassword;
  // The session's copy must follow the change: a second change in the same session compares the
  // old text with it.
  std::memcpy(current + kPasswordTextOffset, t->fresh, t->fresh[0] + 1u);
  std::memcpy(current + kPasswordSaltOffset, t->encoded + kPasswordSaltOffset, t->fresh[0] + 1u);
  // The dialog took this lock in mode 1; it is raised to 2 before the first write, and the dialog
  // releases it.
  ChangeLockModeWait(file->mainFile, PasswordsClassKey, 2);
  TemporaryNumber item;
  if (DbFindPtr(passwords, itemKey, item.n))
    DbPutPrivilegeRecord(item.n, PrivilegeRecordsKey, t->encoded);
  StorePrivilegeRecordsCheckValue(file->mainFile);
  // A separate settings store gets the whole passwords class, copied last so that it includes the
  // record just written.
  if (file->settingsStore != file->mainFile)
    DbCopySubtree(file->mainFile, file->settingsStore, PasswordsClassKey);
  return true;
}

}  // namespace

void ChangePasswordDialog(FileRecord* file) {
  // Taken before the dialog opens and held until it closes, so the user learns of a conflict
  // before typing anything.
  if (!TryLockName(file->mainFile, PasswordsClassKey, 1)) {
    ShowErrorAlert(kPasswordsInUse);
    return;
  }
  TemporaryNumber passwords;
  const bool haveLevel = FindPathLevel(file->mainFile, PasswordItemsPath(), passwords.n);
  DialogPtr dialog = GetNewDialog(kChangePasswordDialog, 0);
  if (dialog) {
    for (int16_t item : {kOldItem, kNewItem, kConfirmItem}) SetPasswordItem(item, kMaxPasswordLength);
    ShowDialog(dialog);
    Texts t;
    int16_t hit = 0;
    for (;;) {
      ModalDialog(dialog, &hit);
      if (hit == kCancelItem) {
        ShowErrorAlert(kCancelled);
        break;
      }
      if (hit != kOkItem) continue;
      ReadItem(kOldItem, t.old);
      ReadItem(kNewItem, t.fresh);
      ReadItem(kConfirmItem, t.confirm);
      // Without a passwords level every attempt fails here. A failure shows the alert and loops,
      // leaving the dialog open for another try; only success or Cancel leaves the loop.
      if (ChangeOwnPassword(file, haveLevel ? passwords.n : kNoFileNumber, &t)) break;
      ShowErrorAlert(kWrongCombination);
    }
    DisposeDialog(&dialog);
  }
  // Also reached when the dialog could not be made, so the lock is given back on every path after
  // it was obtained.
  UnlockNameNotify(file->mainFile, PasswordsClassKey);
}
