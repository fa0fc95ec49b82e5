/*
 * Gets a password from the caller's record or from a dialog and decides whether it grants a wanted
 * privilege. AskAndCheckPassword drives this: for a file on a host it takes over the word the host
 * granted; otherwise it loops between dialog, lookup in the password items and alert until a text
 * is accepted or the attempt ends. The caller's record carries the result, its text, word and
 * encoding being filled in as the checks go.
 */
#include "password_prompt.h"

#include <cstring>

#include "dialogs.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "file_record.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "lock_requests.h"
#include "password_records.h"

namespace {

// Dialogs 523 and 527 run through the same code, so both need these items under the same numbers;
// the hint is touched only in 523.
constexpr int16_t kPasswordItem = 3;
constexpr int16_t kHintItem = 4;
constexpr int16_t kOkItem = 1;
constexpr int16_t kCancelItem = 2;

constexpr ErrorNumber kPasswordIncorrect = 3306;
constexpr ErrorNumber kPasswordLacksPrivilege = 3307;

// kAsk leads to kCheck or, on cancel, to kFinished. kCheck ends in kFinished, kAsk or kComplain,
// and kComplain goes back to kAsk or finishes when the alert is declined.
enum PromptState { kFinished = 0, kAsk = 1, kCheck = 2, kComplain = 3 };

const unsigned char kEmpty[1] = {0};

void CopyCut(const unsigned char* text, unsigned char* out) {
  out[0] = text[0] > kMaxPasswordLength ? kMaxPasswordLength : text[0];
  std::memcpy(out + 1, text + 1, out[0]);
}

// The text of an edit item, at most 31 characters.
void ReadPasswordItem(int16_t item, Str255 text) {
  GetIText(item, text);
  if (text[0] > kMaxPasswordLength) text[0] = kMaxPasswordLength;
}

// A file served by a host: the host checked the password given at the open against its own
// records, and its word is the file's (the guest sees no password records to ask about).
// A word without the privilege asked for is told once, when interactive (a new text would
// change nothing here: the host has the open's password).
Boolean AdoptHostPrivileges(unsigned char* record, PrivilegeWord hostWord, PrivilegeWord wanted,
                            Boolean interactive) {
  // Cleared before the test, so a refusal leaves no privileges in the record.
  std::memset(record + kPasswordWordOffset, 0, 2);
  if ((hostWord & wanted) == 0) {
    if (interactive) ConfirmAction(kPasswordLacksPrivilege);
    return false;
  }
  SetRecordPrivilegeWord(record, hostWord);
  record[0] = 36;
  return true;
}

// Dialog 523 (or 527) for the file titled title.
Boolean PasswordDialogTitled(ConstStr255Param title, Str255 password, int privilegeBit,
                             Boolean blankAllowed) {
  ParamText(title, kEmpty, kEmpty, kEmpty);
  const int16_t id = privilegeBit == kEntireFileBit ? kConfirmPasswordDialog : kPasswordDialog;
  DialogPtr dialog = GetNewDialog(id, kDialogIsAlert);
  if (!dialog) return false;
  if (id == kPasswordDialog && !blankAllowed) SetIText(kHintItem, kEmpty);
  SetPasswordItem(kPasswordItem, kMaxPasswordLength);
  ShowDialog(dialog);
  Str255 typed;
  int16_t hit = 0;
  for (;;) {
    ReadPasswordItem(kPasswordItem, typed);
    const bool okEnabled = blankAllowed || typed[0] != 0;
    EnableDItem(kOkItem, okEnabled);
    SetDialogDefaultItems(okEnabled ? kOkItem : kCancelItem, kCancelItem);
    ModalDialog(dialog, &hit);
    if (hit == kCancelItem) break;
    if (hit == kOkItem) {
      // Read again because the text may have changed while ModalDialog ran; an empty text keeps
      // the dialog open unless a blank one is allowed.
      ReadPasswordItem(kPasswordItem, typed);
      if (blankAllowed || typed[0] != 0) break;
    }
  }
  if (hit == kOkItem) CopyCut(typed, password);
  WipePasswordBytes(typed, sizeof typed);
  DisposeDialog(&dialog);
  return hit == kOkItem;
}

}  // namespace

Boolean PasswordDialog(FileRecord* file, Str255 password, int privilegeBit, Boolean blankAllowed) {
  Str255 title;
  GetFileSpecTitle(&file->spec, title);
  return PasswordDialogTitled(title, password, privilegeBit, blankAllowed);
}

Boolean AskHostPasswordAgain(ConstStr255Param fileName, Boolean afterTyped, Str255 password) {
  // A text the user typed is told wrong first; the one the open handed in is not.
  if (afterTyped && !ConfirmAction(kPasswordIncorrect)) return false;
  // Whether a blank password would do is the host's to know: a blank text may be tried.
  return PasswordDialogTitled(fileName, password, kBrowseBit, true);
}

Boolean AskAndCheckPassword(FileRecord* file, unsigned char* record, int privilegeBit,
                            Boolean lockClass, Boolean passwordGiven, Boolean interactive) {
  // The mask keeps the shift inside the 16 bits of the word: bit 3 gives 0x0008.
  const PrivilegeWord wanted = PrivilegeWord(1u << (privilegeBit & 15));
  const FileNumberEntry* host = GetFileNumberEntry(file->mainFile);
  if (host != nullptr && host->Kind == kFileNumberOnHost) {
    const Boolean adopted = AdoptHostPrivileges(record, host->HostPrivileges, wanted, interactive);
    if (adopted && record == file->currentPassword)
      file->privilegeFlags = uint8_t(RecordPrivilegeWord(record));
    return adopted;
  }
  Str255 typed;
  // Saved before the loop, because each round clears the length byte of the text in record.
  CopyCut(record + kPasswordTextOffset, typed);
  PromptState state = passwordGiven ? kCheck : kAsk;
  bool handedIn = passwordGiven;
  ErrorNumber complaint = 0;
  Boolean accepted = false;
  auto accept = [&] {
    accepted = true;
    state = kFinished;
  };
  while (state != kFinished) {
    if (lockClass) LockNameWait(file->mainFile, PasswordsClassKey, 0);
    {
      TemporaryNumber passwords;
      EngineKey itemKey;
      // Bytes 2 and 3 are the word and byte 4 is the text's length, so the first lookup below
      // tries a blank password.
      std::memset(record + kPasswordWordOffset, 0, 3);
      bool any = FindPathLevel(file->mainFile, PasswordItemsPath(), passwords.n);
      if (any) {
        DbRewind(passwords.n);
        any = DbNextKey(passwords.n, itemKey);
      }
      Boolean blankAllowed = false;
      if (!any) {
        SetRecordPrivilegeWord(record, kFullAccess);
        record[0] = 36;
        accept();
      } else if (FindPasswordRecord(file, passwords.n, itemKey, record)) {
        // A blank password with the entire file is accepted without asking, even when another text
        // was handed in. One that can only browse lets the dialog take an empty text.
        if (RecordPrivilegeWord(record) & kPrivilegeEntireFile)
          accept();
        else
          blankAllowed = (RecordPrivilegeWord(record) & kPrivilegeBrowse) != 0;
      }
      if (state == kCheck) {
        std::memcpy(record + kPasswordTextOffset, typed, typed[0] + 1u);
        if (FindPasswordRecord(file, passwords.n, itemKey, record)) {
          if (RecordPrivilegeWord(record) & wanted) {
            accept();
          } else {
            state = kComplain;
            complaint = kPasswordLacksPrivilege;
          }
        } else if (!interactive) {
          state = kFinished;
        } else if (handedIn) {
          // A text handed in by the caller leads to the dialog without an alert; one typed here is
          // first told wrong.
          state = kAsk;
        } else {
          state = kComplain;
          complaint = kPasswordIncorrect;
        }
        handedIn = false;
      }
      // Released before the dialog or alert, so the lock is not held while the user decides. The
      // next round takes it again and reads the items afresh, since they may have changed
      // meanwhile.
      if (lockClass) UnlockName(file->mainFile, PasswordsClassKey);
      if (state == kAsk) state = PasswordDialog(file, typed, privilegeBit, blankAllowed) ? kCheck : kFinished;
    }
    if (state == kComplain) state = ConfirmAction(complaint) ? kAsk : kFinished;
  }
  WipePasswordBytes(typed, sizeof typed);
  if (!accepted) std::memset(record + kPasswordWordOffset, 0, 2);
  if (accepted && record == file->currentPassword) file->privilegeFlags = uint8_t(RecordPrivilegeWord(record));
  return accepted;
}
