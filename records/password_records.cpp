/*
 * Encodes password records and finds the item a text belongs to. A record holds the text scrambled
 * as typed, which can be decoded again, and an upper-cased encoding under a salted key, which
 * serves matching without regard to case. Lookups do not unscramble: FindHolder encodes the given
 * text with each item's salt, compares the bytes, and on a match copies the item's word and the
 * encoding into the caller's record. The length is at 0, the word at 2, the text at 4, the salt at
 * 36 and the encoding from 37.
 */
#include "password_records.h"

#include <cstring>

#include "engine_record_layer.h"
#include "error_alerts.h"
#include "file_record.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "run_time_random.h"
#include "scramble.h"
#include "stored_record_access.h"
#include "tb_text.h"

namespace {

// A key of one-byte-kind components.
struct KindPath {
  // Byte 0 is the length, 6, and each component follows its own length: KindPath(23, 5, 5) becomes
  // 6, 1, 23, 1, 5, 1, 5. The closing 0 lies beyond the length.
  unsigned char bytes[8];
  KindPath(uint8_t a, uint8_t b, uint8_t c) : bytes{6, 1, a, 1, b, 1, c, 0} {}
};
const KindPath kItems(23, 5, 5), kCounter(23, 5, 0), kCheck(23, 5, 2), kGroups(23, 14, 5);

// A stored record read whole into a buffer with room for four zero bytes behind it.
struct StoredValue {
  unsigned char bytes[256 + 4] = {};
};

// The item's kind-1 record in memory order, cut to the 68 bytes of a PasswordRecord.
Boolean ReadItemRecord(FileNumber item, unsigned char* record) {
  StoredValue value;
  if (!DbGetPrivilegeRecord(item, PrivilegeRecordsKey, value.bytes)) return false;
  std::memcpy(record, value.bytes, kPasswordRecordSize);
  WipePasswordBytes(value.bytes, sizeof value.bytes);
  return true;
}

// The typed text cut to 31 characters and upper-cased.
void UpperTyped(const unsigned char* text, Str255 typed) {
  typed[0] = text[0] > kMaxPasswordLength ? kMaxPasswordLength : text[0];
  std::memcpy(typed + 1, text + 1, typed[0]);
  UpperString(typed, true);
}

// Scrambles the upper-cased text into record from offset 36 under key; the length byte
// that lands at 36 is left for the caller.
void EncodeUpper(ConstStr255Param upper, unsigned char* record, uint32_t key) {
  Str255 encoded;
  ScrambleString(upper, encoded, key);
  std::memcpy(record + kPasswordSaltOffset + 1, encoded + 1, upper[0]);
  WipePasswordBytes(encoded, sizeof encoded);
}

// The length at offset 4 must agree as well, so a short text cannot match the start of a longer
// one.
bool SameUpperEncoding(const unsigned char* stored, const unsigned char* record, int n) {
  return stored[kPasswordTextOffset] == n &&
         std::memcmp(stored + kPasswordSaltOffset + 1, record + kPasswordSaltOffset + 1,
                     size_t(n)) == 0;
}

// True when the item's stored record holds the upper-cased text: under its salt, or, for
// records written without one, under the plain key. record receives the encoding.
bool ItemHolds(const unsigned char* stored, ConstStr255Param upper, uint32_t key,
               unsigned char* record) {
  // The key must be formed exactly as in EncodePasswordRecord. For a 5-character password the
  // stored length is 41, so the key is raised by 82 plus the salt.
  EncodeUpper(upper, record, key + 2u * stored[0] + stored[kPasswordSaltOffset]);
  if (SameUpperEncoding(stored, record, upper[0])) return true;
  EncodeUpper(upper, record, key);
  return SameUpperEncoding(stored, record, upper[0]);
}

// Walks the level passwords for an item holding the text at record offset 4, skipping
// exceptKey (nil: none).
Boolean FindHolder(FileRecord* file, FileNumber passwords, const unsigned char* exceptKey,
                   unsigned char* itemKey, unsigned char* record) {
  Str255 upper;
  UpperTyped(record + kPasswordTextOffset, upper);
  PasswordRecord stored;
  PasswordRecord work;
  std::memcpy(work, record, sizeof work);
  TemporaryNumber item;
  EngineKey key;
  Boolean found = false;
  DbRewind(passwords);
  while (!found && DbNextKey(passwords, key)) {
    if (exceptKey && key[0] == exceptKey[0] && std::memcmp(key, exceptKey, key[0] + 1u) == 0)
      continue;
    DbSetPtr(passwords, item.n);
    if (!ReadItemRecord(item.n, stored)) continue;
    if (!ItemHolds(stored, upper, file->passwordKey, work)) continue;
    found = true;
    // Byte 36 of record is not set: FindCurrentPasswordEntry compares the bytes from 37 on and
    // needs no salt.
    std::memcpy(record + kPasswordSaltOffset + 1, work + kPasswordSaltOffset + 1, upper[0]);
    record[kPasswordWordOffset] = stored[kPasswordWordOffset];
    record[kPasswordWordOffset + 1] = stored[kPasswordWordOffset + 1];
    if (itemKey) std::memcpy(itemKey, key, key[0] + 1u);
  }
  WipePasswordBytes(upper, sizeof upper);
  WipePasswordBytes(stored, sizeof stored);
  WipePasswordBytes(work, sizeof work);
  return found;
}

}  // namespace

const unsigned char EmptyMarkerKey[2] = {1, 0};

const unsigned char* PasswordItemsPath() { return kItems.bytes; }
const unsigned char* PasswordCounterPath() { return kCounter.bytes; }
const unsigned char* CheckValuePath() { return kCheck.bytes; }
const unsigned char* GroupItemsPath() { return kGroups.bytes; }

PrivilegeWord RecordPrivilegeWord(const unsigned char* record) {
  PrivilegeWord word;
  std::memcpy(&word, record + kPasswordWordOffset, sizeof word);
  return word;
}

void SetRecordPrivilegeWord(unsigned char* record, PrivilegeWord word) {
  std::memcpy(record + kPasswordWordOffset, &word, sizeof word);
}

PrivilegeWord CurrentPrivilegeWord(const FileRecord* file) {
  return RecordPrivilegeWord(file->currentPassword);
}

void SetCurrentPrivilegeWord(FileRecord* file, PrivilegeWord word) {
  SetRecordPrivilegeWord(file->currentPassword, word);
  // privilegeFlags holds the low eight bits only; higher bits have to be read from the word.
  file->privilegeFlags = uint8_t(word);
}

void EncodePasswordRecord(ConstStr255Param password, PrivilegeWord privileges,
                          unsigned char* record, uint32_t key) {
  Str255 text;
  text[0] = password[0] > kMaxPasswordLength ? kMaxPasswordLength : password[0];
  std::memcpy(text + 1, password + 1, text[0]);
  const int n = text[0];
  // For the longest text, 31 characters, this is 67, which with the length byte fills the 68 bytes
  // of a PasswordRecord.
  record[0] = uint8_t(36 + n);
  // The fill has to come before the real fields, which overwrite part of it. For 5 characters,
  // byte 1 and bytes 10 to 35 stay random.
  for (int i = 1; i <= 36 + n; ++i) record[i] = uint8_t(RtRandom(256));
  const uint8_t salt = uint8_t(RtRandom(256));
  // Scrambled before UpperString changes text, so the spelling as typed can be read back.
  ScrambleString(text, record + kPasswordTextOffset, key);
  UpperString(text, true);
  Str255 encoded;
  ScrambleString(text, encoded, key + 2u * record[0] + salt);
  std::memcpy(record + kPasswordSaltOffset + 1, encoded + 1, size_t(n));
  record[kPasswordSaltOffset] = salt;
  SetRecordPrivilegeWord(record, privileges);
  WipePasswordBytes(text, sizeof text);
  WipePasswordBytes(encoded, sizeof encoded);
}

Boolean FindPasswordRecord(FileRecord* file, FileNumber passwords, unsigned char* itemKey,
                           unsigned char* record) {
  return FindHolder(file, passwords, nullptr, itemKey, record);
}

Boolean PasswordCodeInUse(FileRecord* file, FileNumber passwords, const unsigned char* exceptKey,
                          const unsigned char* record) {
  PasswordRecord work;
  // On a match FindHolder writes the word and encoding into the record it is given, so a copy
  // takes them and the caller's record stays as it is.
  std::memcpy(work, record, sizeof work);
  const Boolean inUse = FindHolder(file, passwords, exceptKey, nullptr, work);
  WipePasswordBytes(work, sizeof work);
  return inUse;
}

// Finds the item by the encoding FindPasswordRecord left in record, so the file's key is not
// needed, and of the text only its length. An item rewritten since then has a new salt and
// normally no longer matches, even with the same text. True means the item has a group level and
// groups stands in it.
Boolean FindCurrentPasswordEntry(const unsigned char* record, FileNumber groups, FileNumber store,
                                 Boolean* found) {
  *found = false;
  TemporaryNumber passwords, item;
  if (!FindPathLevel(store, PasswordItemsPath(), passwords.n)) return false;
  *found = true;  // a level without the item still counts: nothing to withdraw from
  const int n = record[kPasswordTextOffset] > kMaxPasswordLength ? kMaxPasswordLength
                                                                 : record[kPasswordTextOffset];
  EngineKey key;
  PasswordRecord stored;
  Boolean any = false;
  DbRewind(passwords.n);
  while (DbNextKey(passwords.n, key)) {
    any = true;
    DbSetPtr(passwords.n, item.n);
    if (!ReadItemRecord(item.n, stored) || !SameUpperEncoding(stored, record, n)) continue;
    WipePasswordBytes(stored, sizeof stored);
    if (groups == kNoFileNumber) return false;
    return DbFindPtr(item.n, GroupsClassKey, groups);
  }
  // Without a match, found ends true for an empty level and false when there are items but none
  // fits.
  WipePasswordBytes(stored, sizeof stored);
  *found = !any;
  return false;
}
