/*
 * Compares a file's store numbers to tell local files from guests and to spot a separate user
 * store.
 */
#include "file_record.h"

#include "file_numbers.h"

Boolean FileIsLocal(const FileRecord* file) { return file->mainFile == file->settingsStore; }

Boolean FileIsGuest(const FileRecord* file) { return file->mainFile != file->settingsStore; }

Boolean FileIsGuestOfFlaggedHost(const FileRecord* file) {
  if (!FileIsGuest(file)) return false;
  const FileNumberEntry* entry = GetFileNumberEntry(file->mainFile);
  // A freed entry keeps its HostExtra, so Kind is tested first.
  return entry != nullptr && entry->Kind == kFileNumberOnHost && entry->HostExtra != 0;
}

Boolean FileHasUserStore(const FileRecord* file) { return file->mainFile != file->userStateStore; }
