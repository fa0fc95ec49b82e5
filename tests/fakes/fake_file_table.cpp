// The shell's file table for tests that open files without the shell: 50 slots, free
// until a file is opened into them, and no document windows.
#include "file_record.h"
#include "record_layer_services.h"

namespace {
FileRecord gSlots[50];
struct FreeSlots {
  FreeSlots() {
    for (FileRecord& f : gSlots) f.mainFile = kFreeFileSlot;
  }
} gFreeSlots;
}  // namespace

FileRecord* FileTable = gSlots;
int16_t OpenWindowCount = 0;

int16_t FindFreeFileSlot() {
  if (FileTable == nullptr) return 0;
  for (int16_t i = 0; i < 50; ++i)
    if (FileTable[i].mainFile == kFreeFileSlot) return int16_t(i + 1);
  return 0;
}
