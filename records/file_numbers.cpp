/*
 * Hands out signed-byte numbers for engine cursors and stores from one global table, and gives
 * back what a number stood for when it is freed. A number starts out reserved; its Kind and
 * EngineRef at the time of freeing decide whether a local engine id or a host's number is
 * released. New numbers come from above a high-water mark, and gaps below it are searched only
 * once the mark has reached 127.
 */
#include "file_numbers.h"

#include <cstring>

#include "engine.h"
#include "file_commands.h"
#include "host_guest_protocol.h"

namespace {

constexpr FileNumber kLowest = -127;
constexpr FileNumber kHighest = 127;
constexpr int kMinimumFree = 50;  // more than this many must be free to accept an open

FileNumberEntry gTable[kFileNumberCount];
// Starts at -128, one below kLowest, so the first number handed out is -127.
FileNumber gHighWater = kNoFileNumber;

FileNumberEntry& EntryOf(FileNumber n) { return gTable[n - kLowest]; }

// Asks the host to free the number it handed out for this entry.
void FreeHostNumber(FileNumber n, const FileNumberEntry& entry) {
  unsigned char request[kFileRequestSize];  // the reply comes back in it
  std::memset(request, 0, 4);
  std::memcpy(request, &entry.EngineRef, sizeof entry.EngineRef);
  request[2] = kFreeNumberCommand;
  int16_t length = 4;
  SendFileCommand(request, n, kFreeNumberCommand, &length);
}

}  // namespace

FileNumberEntry* GetFileNumberEntry(FileNumber fileNumber) {
  if (fileNumber == kNoFileNumber) return nullptr;
  return &EntryOf(fileNumber);
}

FileNumber FileNumberHighWater() { return gHighWater; }

namespace {
uint32_t gTableResets = 0;
}  // namespace

uint32_t FileNumberTableResets() { return gTableResets; }

void ResetFileNumberTable() {
  ++gTableResets;
  for (FileNumberEntry& entry : gTable) {
    entry.Kind = kFileNumberFree;
    entry.HostSession = 0;
  }
  gHighWater = kNoFileNumber;
}

void NewFileNumber(FileNumber* fileNumber) {
  FileNumber n = kNoFileNumber;
  if (gHighWater < kHighest) {
    n = FileNumber(gHighWater + 1);
    gHighWater = n;
  } else {
    for (int candidate = kLowest; candidate <= kHighest; ++candidate) {
      if (EntryOf(FileNumber(candidate)).Kind == kFileNumberFree) {
        n = FileNumber(candidate);
        break;
      }
    }
    if (n == kNoFileNumber) {
      *fileNumber = kNoFileNumber;
      FatalFileError(kNoFreeFileNumberError);  // ends the program
      return;
    }
  }
  FileNumberEntry& entry = EntryOf(n);
  entry.Kind = kFileNumberReserved;
  entry.OwnerGuest = CurrentGuestId;
  entry.ReadOnly = 1;
  *fileNumber = n;
}

void FreeFileNumber(FileNumber fileNumber) {
  if (fileNumber == kNoFileNumber) return;
  FileNumberEntry& entry = EntryOf(fileNumber);
  if (entry.Kind == kFileNumberLocalCursor || entry.Kind == kFileNumberLocalStore) {
    LocalFreeId(entry.EngineRef);
  } else if (entry.Kind == kFileNumberOnHost && entry.EngineRef != kNoEngineRef) {
    FreeHostNumber(fileNumber, entry);
  }
  entry.Kind = kFileNumberFree;
  // With -127, -126 and -125 taken, freeing -126 leaves the mark at -125; freeing -125 next drops
  // it past the gap to -127.
  if (fileNumber == gHighWater) {
    --gHighWater;
    while (gHighWater >= kLowest && EntryOf(gHighWater).Kind == kFileNumberFree) --gHighWater;
  }
}

void FreeGuestFileNumbers(int16_t guestId) {
  // An int counter, since a FileNumber would wrap after 127. The mark is read again on each pass
  // because FreeFileNumber may lower it.
  for (int n = kLowest; n <= gHighWater; ++n) {
    const FileNumberEntry& entry = EntryOf(FileNumber(n));
    if (entry.Kind != kFileNumberFree && entry.OwnerGuest == guestId) FreeFileNumber(FileNumber(n));
  }
}

Boolean FileNumbersAvailable() {
  int free = 0;
  for (const FileNumberEntry& entry : gTable)
    if (entry.Kind == kFileNumberFree) ++free;
  // With 204 entries taken 51 are free and an open is accepted; with 205 it is not.
  return free > kMinimumFree;
}
