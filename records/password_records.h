// Passwords as the file stores them: the privilege word, the 68-byte password record and
// its encoding, finding a typed password among the items, and the check value that tells
// whether the privilege records were changed outside the program.
//
// The encoding is the file's format, not protection: anyone with the program can undo it.
// A password text is a secret all the same: it never goes to a log, a trace or an error text.
#pragma once

#include <cstdint>

#include "engine_keys.h"
#include "error_numbers.h"
#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;

typedef uint16_t PrivilegeWord;

// Bits of a PrivilegeWord.
constexpr PrivilegeWord kPrivilegeBrowse = 0x0001;
constexpr PrivilegeWord kPrivilegeEditRecords = 0x0002;
constexpr PrivilegeWord kPrivilegePrint = 0x0004;
constexpr PrivilegeWord kPrivilegeDesignLayouts = 0x0008;
constexpr PrivilegeWord kPrivilegeEntireFile = 0x0010;
constexpr PrivilegeWord kPrivilegeCreateRecords = 0x0020;
constexpr PrivilegeWord kPrivilegeDeleteRecords = 0x0040;
constexpr PrivilegeWord kPrivilegeEditScripts = 0x0080;
constexpr PrivilegeWord kPrivilegeOverrideWarnings = 0x0100;
constexpr PrivilegeWord kPrivilegeExport = 0x0200;
constexpr PrivilegeWord kPrivilegeDefineValueLists = 0x0400;
constexpr PrivilegeWord kPrivilegeMenusEditingOnly = 0x0800;
constexpr PrivilegeWord kPrivilegeMenusNone = 0x1000;
// Bits 0 to 10: what a file without passwords grants everybody.
constexpr PrivilegeWord kFullAccess = 0x07FF;

// Bit numbers callers ask AskAndCheckPassword for.
constexpr int kBrowseBit = 0;
constexpr int kPrintBit = 2;
constexpr int kEntireFileBit = 4;

// PasswordRecord: 68 bytes in memory; L + 1 of them are stored (L = byte 0 = 36 + n).
typedef unsigned char PasswordRecord[68];
constexpr int kPasswordRecordSize = 68;
constexpr int kPasswordWordOffset = 2;
constexpr int kPasswordTextOffset = 4;  // n, then the text (scrambled when stored)
constexpr int kPasswordSaltOffset = 36;  // salt, then the upper-cased text scrambled
constexpr int kMaxPasswordLength = 31;
// The check value record (23)(5)(2): length 5, a zero byte, the value big-endian.
constexpr int kCheckValueSize = 6;

constexpr ErrorNumber kPrivilegesDamaged = 808;

PrivilegeWord RecordPrivilegeWord(const unsigned char* record);
void SetRecordPrivilegeWord(unsigned char* record, PrivilegeWord word);

// The current user's word (currentPassword offset 2), and setting it: the FileRecord's
// privilege flag byte follows it.
PrivilegeWord CurrentPrivilegeWord(const FileRecord* file);
void SetCurrentPrivilegeWord(FileRecord* file, PrivilegeWord word);
// The account text: the password the user gave for the open file (currentPassword offset
// 4), at most 31 characters.
void GetFileAccountText(FileRecord* file, Str255 text);
void SetFileAccountText(FileRecord* file, ConstStr255Param text);
// Zeroes a password record or text so that no copy of a secret outlives its use (through
// volatile, so that the stores are not left out).
inline void WipePasswordBytes(void* bytes, int size) {
  volatile unsigned char* p = static_cast<volatile unsigned char*>(bytes);
  for (int i = 0; i < size; ++i) p[i] = 0;
}

// Key paths of the passwords class below the root of a database store.
const unsigned char* PasswordItemsPath();   // (23)(5)(5)
const unsigned char* PasswordCounterPath();  // (23)(5)(0)
const unsigned char* CheckValuePath();       // (23)(5)(2)
const unsigned char* GroupItemsPath();       // (23)(14)(5)
// The empty marker key: one empty component.
extern const unsigned char EmptyMarkerKey[2];

// A complete record for a password: random filler and salt from RtRandom.
void EncodePasswordRecord(ConstStr255Param password, PrivilegeWord privileges,
                          unsigned char* record, uint32_t key);
// The caller puts the typed password at record offset 4. True when an item of the level
// passwords walks holds it (letter case ignored): then offset 2 holds the item's word,
// offsets 36 on the item's encoding of the typed text, and itemKey the item's key.
Boolean FindPasswordRecord(FileRecord* file, FileNumber passwords, unsigned char* itemKey,
                           unsigned char* record);
// The item of store's (23)(5)(5) whose stored upper-case encoding equals record's. found:
// such an item exists. True when found, groups is a number and the item has a (14) level,
// which groups then walks.
Boolean FindCurrentPasswordEntry(const unsigned char* record, FileNumber groups, FileNumber store,
                                 Boolean* found);
// True when an item other than exceptKey holds the password at record offset 4.
Boolean PasswordCodeInUse(FileRecord* file, FileNumber passwords, const unsigned char* exceptKey,
                          const unsigned char* record);
// The check value of the level passwords walks, in its stored form (6 bytes).
void PrivilegeRecordsCheckValue(FileNumber passwords, unsigned char* value);
// Writes the check value of databaseStore's password level (made when missing) to
// (23)(5)(2); false when it could not be written.
Boolean StorePrivilegeRecordsCheckValue(FileNumber databaseStore);
// Run on a local open: false (error 808 reported) when the privilege records are damaged.
Boolean VerifyPrivilegeRecords(FileNumber databaseStore);
