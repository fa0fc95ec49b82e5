// File names and paths of local files, for the tests of the code that names files.
#include <cstring>

#include "file_paths.h"

// Local FileSpecs split at the last slash or backslash, so that native paths work too.
void PathToFileSpec(const char* path, FileSpec& spec) {
  std::memset(&spec, 0, sizeof spec);
  const char* cut = nullptr;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/') cut = p;
  const char* name = cut ? cut + 1 : path;
  size_t folder = size_t(name - path);
  if (folder > 257) folder = 257;
  std::memcpy(spec.location, path, folder);
  size_t n = std::strlen(name);
  if (n > 255) n = 255;
  spec.name[0] = uint8_t(n);
  std::memcpy(spec.name + 1, name, n);
  spec.kind = *path ? kLocalFileSpec : kNoFileSpec;
}

int16_t FileSpecToPath(const FileSpec& spec, char* path) {
  path[0] = 0;
  if (spec.name[0] == 0) return 0;
  if (spec.kind == kLocalFileSpec) std::strncat(path, spec.location, 257);
  size_t at = std::strlen(path);
  std::memcpy(path + at, spec.name + 1, spec.name[0]);
  path[at + spec.name[0]] = 0;
  return int16_t(at + spec.name[0]);
}

void GetFileSpecTitle(const FileSpec* spec, Str255 title) {
  std::memcpy(title, spec->name, size_t(spec->name[0]) + 1);
}
