// FileSpec routines: between specs and Windows paths, titles, and whether two specs name
// the same file.
#include <cstring>

#include "file_paths.h"
#include "file_references.h"
#include "pstring.h"
#include "sys_file_names.h"
#include "tb_text.h"

namespace {

constexpr size_t kFolderMax = 257;  // characters of a local spec's folder

// Folds ASCII a to z alone, so 'a' (97) matches 'A' (65), while accented letters must be the same
// byte.
bool EqualNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x >= 'a' && x <= 'z') x = uint8_t(x - 32);
    if (y >= 'a' && y <= 'z') y = uint8_t(y - 32);
    if (x != y) return false;
    if (x == 0) return true;
  }
}

}  // namespace

void CurrentFolderSpec(FileSpec& spec) {
  std::memset(&spec, 0, sizeof spec);
  spec.kind = kLocalFileSpec;
  char folder[261];
  if (!SysCurrentFolder(folder, sizeof folder)) return;
  size_t n = std::strlen(folder);
  if (n == 0) return;
  if (folder[n - 1] != '\\') {
    // The added backslash counts towards the 257: a folder of 256 characters still fits, one of
    // 257 without it leaves the spec's folder empty.
    if (n + 1 > kFolderMax) return;
    folder[n++] = '\\';
    folder[n] = 0;
  }
  if (n > kFolderMax) return;
  std::memcpy(spec.location, folder, n + 1);
}

void PathToFileSpec(const char* path, FileSpec& spec) {
  std::memset(&spec, 0, sizeof spec);
  if (path == nullptr || path[0] == 0) return;
  const char* cut = std::strrchr(path, '\\');
  const char* name = cut != nullptr ? cut + 1 : path;
  // For C:\DATA\Sales the folder is 8 characters, its last backslash included, and the name 5.
  size_t folder = size_t(name - path), length = std::strlen(name);
  if (folder > kFolderMax || length > 255) return;  // more than a FileSpec holds: none
  std::memcpy(spec.location, path, folder);
  spec.name[0] = uint8_t(length);
  std::memcpy(spec.name + 1, name, length);
  MapText(spec.name + 1, int32_t(length), kMapWindowsToMac);
  // Set last, so that each early return above leaves kind 0.
  spec.kind = kLocalFileSpec;
}

int16_t FileSpecToPath(const FileSpec& spec, char* path) {
  path[0] = 0;
  if (spec.name[0] == 0) return 0;
  size_t at = 0;
  if (spec.kind == kLocalFileSpec) {
    // At most 257 characters here, 255 of name and the zero make 513, within kFileSpecPathRoom.
    // The folder is already in the Windows set, so only the name is mapped.
    at = strnlen(spec.location, kFolderMax);
    std::memcpy(path, spec.location, at);
  }
  std::memcpy(path + at, spec.name + 1, spec.name[0]);
  MapText(path + at, spec.name[0], kMapMacToWindows);
  at += spec.name[0];
  path[at] = 0;
  return int16_t(at);
}

// Folder and remote location share a union, so just the member that fits the kind is copied. The
// target keeps its name, reference key and tag; for other kinds the kind alone changes.
void CopyFileSpecLocation(const FileSpec& source, FileSpec& target) {
  target.kind = source.kind;
  if (source.kind == kLocalFileSpec) {
    std::memcpy(target.location, source.location, sizeof target.location);
    target.location[kFolderMax] = 0;
  } else if (source.kind == kRemoteFileSpec) {
    std::memcpy(target.remote.zone, source.remote.zone, sizeof target.remote.zone);
    std::memcpy(target.remote.hostName, source.remote.hostName, sizeof target.remote.hostName);
    std::memcpy(target.remote.hostAddress, source.remote.hostAddress,
                sizeof target.remote.hostAddress);
  }
}

void GetFileSpecTitle(const FileSpec* spec, Str255 title) {
  title[0] = 0;
  if (spec == nullptr) return;
  char path[kFileSpecPathRoom], shown[256];
  if (spec->kind == kLocalFileSpec) {
    FileSpecToPath(*spec, path);
  } else {
    std::memcpy(path, spec->name + 1, spec->name[0]);
    path[spec->name[0]] = 0;
    MapText(path, spec->name[0], kMapMacToWindows);
  }
  if (path[0] != 0 && SysFileTitle(path, shown, 256)) {
    CStrToPStrMax(shown, 255, title);
    MapText(title + 1, title[0], kMapWindowsToMac);
    return;
  }
  // Reached for an empty path or a failed title call; the name is already in the Macintosh set and
  // needs no mapping.
  PStrCopy(spec->name, title);
}

Boolean SameFileLocation(const FileSpec& a, const FileSpec& b) {
  if (a.kind == kRemoteFileSpec || b.kind == kRemoteFileSpec) return true;
  char first[kFileSpecPathRoom], second[kFileSpecPathRoom];
  // A universal name on one side alone is not used: the two folders are compared instead.
  if (UniversalFileName(first, a) && UniversalFileName(second, b)) return EqualNoCase(first, second);
  return EqualNoCase(a.location, b.location);
}

Boolean SameFileSpec(const FileSpec& a, const FileSpec& b) {
  // Only b is tested for kind 0, so the order of the arguments matters. Names are compared first,
  // which spares the location test for files of different names.
  if (b.kind == kNoFileSpec) return false;
  return EqualString(a.name, b.name, false, true) && SameFileLocation(a, b);
}
