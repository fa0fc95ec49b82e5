// How the program names a file (`FileSpec`): its name, and a folder or a host.
#pragma once

#include <cstdint>

#include "tb_types.h"

constexpr uint8_t kNoFileSpec = 0;
constexpr uint8_t kLocalFileSpec = 1;
constexpr uint8_t kRemoteFileSpec = 3;  // a file opened from a host

// Room for any path FileSpecToPath writes: a folder of 257 characters, a name of 255 and
// the terminating zero.
constexpr int kFileSpecPathRoom = 514;

// Where a file of a host is: the network area, the host's address block and its name.
struct RemoteFileLocation {
  uint8_t zone[33];         // length byte and at most 32 characters; "*" for any
  uint8_t hostAddress[36];  // the transport's address block; byte 1 the type, 0 = unknown
  uint8_t reserved[4];
  uint8_t hostName[34];  // length byte and at most 33 characters
  uint8_t unused[151];
};

// 526 bytes, laid out as the toolbox's file dialogs return it.
struct FileSpec {
  Str255 name;              // Macintosh character set, no folder part
  uint8_t referenceKey[8];  // length byte and at most 7 bytes
  uint8_t kind;
  uint8_t reserved;
  union {
    char location[258];  // local: the folder, zero-terminated, ending in a backslash
    RemoteFileLocation remote;
  };
  int16_t tag;  // carried along with every copy
};
static_assert(sizeof(FileSpec) == 526, "FileSpec is 526 bytes");

// A local spec of the current folder with an empty name (an empty folder when the system
// cannot say).
void CurrentFolderSpec(FileSpec& spec);
// A local FileSpec from a Windows path, split at its last backslash (no backslash: an empty
// folder and the whole path as the name; an empty path: kind 0). A folder longer than the
// 257 characters a FileSpec holds, or a name longer than 255, gives kind 0.
void PathToFileSpec(const char* path, FileSpec& spec);
// The full path of a local FileSpec (other kinds: the name alone), zero-terminated in the
// Windows character set into kFileSpecPathRoom bytes; the result is its length, 0 for an
// empty name.
int16_t FileSpecToPath(const FileSpec& spec, char* path);
// Kind and location (folder, or zone, host name and address), not the name.
void CopyFileSpecLocation(const FileSpec& source, FileSpec& target);
// The name to show for a file, in the Macintosh character set: the system's title of its
// path, or the FileSpec's name when the system cannot give one; empty for none.
void GetFileSpecTitle(const FileSpec* spec, Str255 title);
// Whether two specs are in the same place: always for a file of a host; else by their
// universal names when both have one, else by their folders (case-insensitively).
Boolean SameFileLocation(const FileSpec& a, const FileSpec& b);
// Equal names (case-insensitive, diacritics significant) in the same place; false when b is
// of kind 0.
Boolean SameFileSpec(const FileSpec& a, const FileSpec& b);
