// The file-number table: 255 entries, -127 .. 127, through which every engine cursor and
// every open store is addressed, locally or on a host.
#pragma once

#include <cstdint>

#include "tb_types.h"

// FileNumber: the signed byte that names an entry of the table.
typedef int8_t FileNumber;

constexpr FileNumber kNoFileNumber = -128;
constexpr int16_t kNoEngineRef = int16_t(0x8080);

enum FileNumberKind : uint8_t {
  kFileNumberFree = 0,
  kFileNumberReserved = 1,
  kFileNumberLocalCursor = 2,
  kFileNumberLocalStore = 3,
  kFileNumberOnHost = 4,
};

struct FileNumberEntry {
  int16_t EngineRef;    // engine store id, or the host's number; kNoEngineRef = none
  int16_t HostSession;  // session of the connection to the host; 0 otherwise
  int16_t OwnerGuest;   // guest served when the number was allocated; 0 local user
  uint8_t Kind;         // FileNumberKind
  uint8_t ReadOnly;     // non-zero: the store may not be written
  int16_t HostExtra;    // extra word of the host's open reply
  // The privilege word the host granted at the open (numbers on a host); the host applies
  // it itself, the guest shows its menus by it.
  uint16_t HostPrivileges;
};

constexpr int kFileNumberCount = 255;

// The entry of a number; nil for kNoFileNumber.
FileNumberEntry* GetFileNumberEntry(FileNumber fileNumber);
FileNumber FileNumberHighWater();

void ResetFileNumberTable();
// How often the table was reset: a number kept across a reset is no longer its holder's.
uint32_t FileNumberTableResets();
void NewFileNumber(FileNumber* fileNumber);
void FreeFileNumber(FileNumber fileNumber);
void FreeGuestFileNumbers(int16_t guestId);
Boolean FileNumbersAvailable();

constexpr int32_t kNoFreeFileNumberError = 10010;

// A file number taken for a scope and freed with it.
struct TemporaryNumber {
  FileNumber n = kNoFileNumber;
  TemporaryNumber() { NewFileNumber(&n); }
  ~TemporaryNumber() { FreeFileNumber(n); }
  TemporaryNumber(const TemporaryNumber&) = delete;
  TemporaryNumber& operator=(const TemporaryNumber&) = delete;
};
