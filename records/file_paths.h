// How the program names a file (`FileSpec`). (Only what is used so far is declared
// here; the open-file table provides them.)
#pragma once

#include <cstdint>

#include "tb_types.h"

constexpr uint8_t kNoFileSpec = 0;
constexpr uint8_t kLocalFileSpec = 1;
constexpr uint8_t kRemoteFileSpec = 3;  // a file opened from a host

// 526 bytes, laid out as the toolbox's file dialogs return it.
struct FileSpec {
  Str255 name;              // Macintosh character set, no folder part
  uint8_t referenceKey[8];  // length byte and at most 7 bytes
  uint8_t kind;
  uint8_t reserved;
  char location[258];  // local: the folder, zero-terminated, ending in a backslash
  int16_t tag;
};
static_assert(sizeof(FileSpec) == 526, "FileSpec is 526 bytes");

// The full path of a local FileSpec (other kinds: the name alone), zero-terminated in the
// Windows character set; the result is its length, 0 for an empty name.
int16_t FileSpecToPath(const FileSpec& spec, char* path);
// The name to show for a file, in the Macintosh character set.
void GetFileSpecTitle(const FileSpec* spec, Str255 title);
// A local FileSpec from a Windows path (split at its last backslash).
void PathToFileSpec(const char* path, FileSpec& spec);

// File references: multi-part values of class 3.
constexpr int16_t kFileReferenceClass = 3;
struct FileRecord;
// The FileSpec of the file the stored reference key names (an open file of that name, then
// its relative, full and short paths); acceptNotFound gives the spec of a file still to be
// made, searchNetwork asks the hosts. False when it cannot be resolved.
Boolean ResolveFileReference(FileRecord* file, int16_t referenceClass, const unsigned char* key,
                             FileSpec* spec, Boolean acceptNotFound, Boolean searchNetwork);
