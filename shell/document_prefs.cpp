// The file's document preferences: read, or made with their defaults.
#include <cstring>

#include "document_windows.h"
#include "file_record.h"
#include "file_settings.h"
#include "lock_requests.h"
#include "lock_table.h"
#include "preferences.h"
#include "stored_record_access.h"

namespace {
// Keeps the document preferences as one block of bytes: a length in byte 0, the option bits from
// byte 2, and a length-prefixed default password at kPrefsDefaultPassword. ReadDocumentPrefs fills
// the caller's block, UpdateDocumentPrefs changes it in memory only, and StoreDocumentPrefs writes
// it to the settings store. Buffers that held the password are overwritten before they are given
// up.
constexpr uint16_t kDefaultPrefsOptions = 3;
// Option bit 4: graphics are stored in the Windows form only. A new file gets it unless the
// program's "PICT Default" preference asks for Macintosh-compatible graphics.
constexpr uint16_t kPrefsWindowsGraphicsOnly = 0x10;
}  // namespace

uint16_t DocumentPrefsOptions(const uint8_t* prefs) {
  uint16_t options;
  // Copied as bytes, because a byte pointer promises no alignment for a 16-bit read.
  std::memcpy(&options, prefs + 2, sizeof options);
  return options;
}

void ForgetPrefsPassword(uint8_t* prefs) {
  // Volatile keeps the compiler from dropping writes to memory it sees nobody read again.
  volatile uint8_t* text = prefs + kPrefsDefaultPassword;
  for (int i = 0; i < kDocumentPrefsBytes - kPrefsDefaultPassword; ++i) text[i] = 0;
}

void ReadDocumentPrefs(FileRecord* file, uint8_t* prefs) {
  unsigned char key[6];
  MakeSettingsKey(24, key);
  unsigned char record[256] = {};
  // Byte 0 does not count itself, hence the minus 1. A record that is too short is replaced by
  // defaults just like a missing one.
  if (DbGetDocumentPrefs(file->settingsStore, key, record) && record[0] >= kDocumentPrefsBytes - 1) {
    std::memcpy(prefs, record, kDocumentPrefsBytes);
  } else {
    std::memset(prefs, 0, kDocumentPrefsBytes);
    prefs[0] = kDocumentPrefsBytes - 1;
    uint16_t options = kDefaultPrefsOptions;
    if (!(PreferenceFlags & kPrefPictDefault)) options |= kPrefsWindowsGraphicsOnly;
    std::memcpy(prefs + 2, &options, sizeof options);
    // A read-only file gets its defaults in memory alone.
    if (!file->readOnly) {
      std::memcpy(record, prefs, kDocumentPrefsBytes);
      DbPutDocumentPrefs(file->settingsStore, key, record);
    }
  }
  volatile uint8_t* copy = record;  // the stored default password goes with the buffer
  for (size_t i = 0; i < sizeof record; ++i) copy[i] = 0;
  file->documentOptions = DocumentPrefsOptions(prefs);  // read by the field access step
  if (DocumentWindowState* state = WindowStateOf(file))
    state->documentOptions = DocumentPrefsOptions(prefs);
}

void UpdateDocumentPrefs(uint8_t* prefs, Boolean smartQuotes, Boolean tryPassword, ConstStr255Param password) {
  uint16_t options = DocumentPrefsOptions(prefs);
  // Both bits are cleared before being set again, so the other options survive.
  options = uint16_t((options & ~(kPrefsSmartQuotes | kPrefsTryDefaultPassword)) | (smartQuotes ? kPrefsSmartQuotes : 0) |
                     (tryPassword ? kPrefsTryDefaultPassword : 0));
  std::memcpy(prefs + 2, &options, sizeof options);
  prefs[0] = kDocumentPrefsBytes - 1;
  ForgetPrefsPassword(prefs);
  // A 40-character password is cut to 31, and null gives length 0. The old text was wiped first,
  // so no tail of it remains behind a shorter one.
  const uint8_t n = password == nullptr ? 0 : password[0] > 31 ? 31 : password[0];
  prefs[kPrefsDefaultPassword] = n;
  if (n) std::memcpy(prefs + kPrefsDefaultPassword + 1, password + 1, n);
}

Boolean StoreDocumentPrefs(FileRecord* file, const uint8_t* prefs) {
  unsigned char level[6], key[6];
  level[0] = 2;
  level[1] = 1;
  level[2] = 2;
  MakeSettingsKey(24, key);
  unsigned char record[256] = {};
  std::memcpy(record, prefs, kDocumentPrefsBytes);
  // The exclusive lock covers just the write and is released whether or not the write succeeded.
  LockNameWait(file->settingsStore, level, kLockExclusive);
  const Boolean stored = DbPutDocumentPrefs(file->settingsStore, key, record);
  UnlockName(file->settingsStore, level);
  volatile uint8_t* copy = record;
  for (size_t i = 0; i < sizeof record; ++i) copy[i] = 0;
  if (stored)
    if (DocumentWindowState* state = WindowStateOf(file)) state->documentOptions = DocumentPrefsOptions(prefs);
  return stored;
}
