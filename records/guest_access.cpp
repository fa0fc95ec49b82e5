/*
 * Turns a guest's password into a privilege word and answers the guest commands that the word, a
 * read-only number or the passwords class puts out of reach. The password is matched against the
 * file's stored items at the check; later commands are judged by the word kept in the current lock
 * context. A true result from the handlers means the command must not run as usual. Replies take
 * the place of the request in the same buffer, with their size in length.
 */
#include "guest_access.h"

#include <cstring>

#include "engine.h"
#include "engine_record_layer.h"
#include "file_command_serve.h"
#include "file_commands.h"
#include "file_record.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "layout_design_checks.h"
#include "lock_table.h"

Boolean CheckGuestPassword(FileRecord* file, ConstStr255Param password, PrivilegeWord* word) {
  EngineKey itemKey;
  return CheckGuestPasswordItem(file, password, word, itemKey);
}

Boolean CheckGuestPasswordItem(FileRecord* file, ConstStr255Param password, PrivilegeWord* word,
                               unsigned char* itemKey) {
  TemporaryNumber passwords;
  itemKey[0] = 0;
  Boolean any = FindPathLevel(file->mainFile, PasswordItemsPath(), passwords.n);
  if (any) {
    // A passwords level without entries counts as no passwords, just like a missing level: both
    // give full access and an empty itemKey.
    DbRewind(passwords.n);
    any = DbNextKey(passwords.n, itemKey);
  }
  if (!any) {
    itemKey[0] = 0;
    *word = kFullAccess;
    return true;
  }
  PasswordRecord record = {};
  // A password longer than kMaxPasswordLength is cut, so the characters past it play no part in
  // the match.
  const int n = password[0] > kMaxPasswordLength ? kMaxPasswordLength : password[0];
  record[kPasswordTextOffset] = uint8_t(n);
  std::memcpy(record + kPasswordTextOffset + 1, password + 1, size_t(n));
  const Boolean found = FindPasswordRecord(file, passwords.n, itemKey, record);
  *word = found ? RecordPrivilegeWord(record) : PrivilegeWord(0);
  // The record held the typed password too; it is wiped only after the privilege word has been
  // read from it.
  WipePasswordBytes(record, sizeof record);
  return found;
}

Boolean PrivilegesAllowWriting(PrivilegeWord word) {
  constexpr PrivilegeWord kWriting = kPrivilegeEditRecords | kPrivilegeCreateRecords |
                                     kPrivilegeDeleteRecords | kPrivilegeDesignLayouts |
                                     kPrivilegeEntireFile | kPrivilegeEditScripts |
                                     kPrivilegeDefineValueLists;
  return (word & kWriting) != 0;
}

namespace {

// Offset of the key argument of the commands that name a key below a number.
int KeyOffset(uint8_t command) {
  switch (command) {
    case kGetCommand:
    case kDeleteCommand:
    case kExistsCommand:
    case kPutKeyCommand:
    case kPackFirstCommand:
    case kUnpackFirstCommand:
      return 4;
    case kPutCommand:
    case kFindLevelCommand:
    case kMakeLevelCommand:
      return 6;
    default:
      return -1;
  }
}

}  // namespace

Boolean TouchesPasswordClass(const unsigned char* request, uint8_t command, FileNumber fileNumber) {
  const int offset = KeyOffset(command);
  if (offset < 0) return false;
  const unsigned char* key = request + offset;  // the request checks put it within the request
  const Boolean wholeLevel = key[0] == 0;
  // Compares only the first two key bytes, so longer keys that begin with the class, reaching
  // below it, match as well.
  const Boolean passwordsFirst = key[0] >= 2 && PasswordsClassKey[0] == 2 &&
                                 key[1] == PasswordsClassKey[1] && key[2] == PasswordsClassKey[2];
  if (!(passwordsFirst || (wholeLevel && command == kPackFirstCommand))) return false;
  // The same key bytes below another level are ordinary data, so the number must also address the
  // root.
  const unsigned char root[1] = {0};
  return AddressesMainLevel(fileNumber, root);
}

Boolean HandleRecordRights(unsigned char* request, uint8_t command, int16_t* length) {
  // Without a lock context no right is held, so deletion under a lock and new record ids are both
  // refused.
  const PrivilegeWord word = CurrentLockContext != nullptr ? CurrentLockContext->privileges : 0;
  if (command == kDeleteLockedRecordCommand && (word & kPrivilegeDeleteRecords) == 0) {
    request[0] = 0;
    *length = 1;  // refused; the guest keeps its lock and releases it as usual
    return true;
  }
  // An empty level name asks for a new record's id (a named level: a layout item's key,
  // which the layout-design check decides).
  if (command == kNewLockedIdCommand && request[6] == 0 &&
      (word & kPrivilegeCreateRecords) == 0) {
    *length = 0;  // no id
    return true;
  }
  return false;
}

Boolean HandleReadOnlyWrite(unsigned char* request, uint8_t command, FileNumber fileNumber,
                            int16_t* length, Boolean* served) {
  const FileNumberEntry* entry = GetFileNumberEntry(fileNumber);
  if (entry == nullptr) return false;
  if (entry->ReadOnly == 0) {
    if (!HandleRecordRights(request, command, length)) return false;
    *served = true;
    return true;
  }
  switch (command) {
    case kDeleteLayoutCommand:
    case kDeleteLockedRecordCommand:
      request[0] = 0;
      *length = 1;  // refused
      *served = true;
      return true;
    case kNewLockedIdCommand:
    case kNextSerialValueCommand:
    case kIndexCommand:
      *served = false;
      return true;
    // *served stays unset here, so callers may read it only after true.
    default:
      return false;
  }
}

void ReplyAsMissing(unsigned char* request, uint8_t command, int16_t* length) {
  // Finding a level replies with a two-byte reference, so a missing one needs kNoEngineRef rather
  // than an empty reply.
  if (command == kFindLevelCommand) {
    Put16(request, kNoEngineRef);
    *length = 2;
  } else {
    *length = 0;
  }
}
