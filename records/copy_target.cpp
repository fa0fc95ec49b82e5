/*
 * Gives a new file a temporary name beside its target and swaps it in at the end. BeginCopyTarget
 * fills both paths of a CopyTarget, the caller writes the file under the name from CopyTargetName
 * and closes it, and then either CommitCopyTarget renames it or AbandonCopyTarget deletes it. The
 * paths in the CopyTarget are the only state passed between these calls. SuggestTargetName stands
 * apart and only proposes a name for a new file.
 */
#include "copy_target.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine.h"
#include "tb_resources.h"
#include "tb_text.h"

namespace {

// A free name "~TSkNNNN.TMP" in the folder of path (8.3, so every volume takes it).
bool FreeNameBeside(const char* path, char kind, char* out) {
  // The later of the two separators ends the folder part. With neither, folder is 0 and the name
  // is relative.
  const char* slash = std::strrchr(path, '\\');
  const char* fwd = std::strrchr(path, '/');
  if (fwd && (!slash || fwd > slash)) slash = fwd;
  size_t folder = slash ? size_t(slash - path + 1) : 0;
  // The name takes 12 characters and a closing zero, 13 in all. For C:\Data\a.db folder is 8 and
  // the first try is C:\Data\~TSC0001.TMP.
  if (folder + 13 >= size_t(kFileSpecPathRoom)) return false;
  for (int n = 1; n < 10000; ++n) {
    std::memcpy(out, path, folder);
    std::snprintf(out + folder, size_t(kFileSpecPathRoom) - folder, "~TS%c%04d.TMP", kind, n);
    if (!OSExists(out)) return true;
  }
  return false;
}

}  // namespace

Boolean BeginCopyTarget(const FileSpec* target, CopyTarget* copy) {
  std::memset(copy, 0, sizeof *copy);
  if (!target || target->kind != kLocalFileSpec || FileSpecToPath(*target, copy->finalPath) == 0)
    return false;
  // The engine takes the name as a Str255, whose length byte cannot pass 255.
  return FreeNameBeside(copy->finalPath, 'C', copy->workPath) && std::strlen(copy->workPath) <= 255;
}

Boolean PathToStoreName(const char* path, Str255 name) {
  const size_t n = std::strlen(path);
  if (n > 255) return false;
  name[0] = uint8_t(n);
  std::memcpy(name + 1, path, n);
  // Mapped in place with the length byte already set, so this relies on one byte out for each byte
  // in.
  MapText(reinterpret_cast<char*>(name + 1), int32_t(n), kMapWindowsToMac);
  return true;
}

void CopyTargetName(const CopyTarget* copy, Str255 name) {
  if (!PathToStoreName(copy->workPath, name)) name[0] = 0;
}

OSErr CommitCopyTarget(CopyTarget* copy) {
  if (!OSExists(copy->finalPath)) return OSRename(copy->workPath, copy->finalPath);
  char aside[kFileSpecPathRoom];
  // Kind B keeps the old file's temporary name apart from the C name of the work file.
  if (!FreeNameBeside(copy->finalPath, 'B', aside)) return kEngDuplicate;
  if (OSErr e = OSRename(copy->finalPath, aside)) return e;
  if (OSErr e = OSRename(copy->workPath, copy->finalPath)) {
    // The caller gets the code of the failed rename, not the result of putting the old file back.
    OSRename(aside, copy->finalPath);
    return e;
  }
  OSDelete(aside);
  return 0;
}

void AbandonCopyTarget(CopyTarget* copy) {
  if (copy->workPath[0]) OSDelete(copy->workPath);
}

void SuggestTargetName(const FileSpec& spec, int16_t listId, int16_t item, Str255 name) {
  Str255 suffix;
  GetIndString(suffix, listId, item);
  std::string whole(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]);
  // Only the last dot splits the name: Sales.v2.db with the suffix " Copy" gives Sales.v2 Copy.db,
  // then Sales.v2 Copy 2.db. Without a dot the suffix goes at the end.
  size_t dot = whole.rfind('.');
  std::string base = dot == std::string::npos ? whole : whole.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : whole.substr(dot);
  base.append(reinterpret_cast<const char*>(suffix + 1), suffix[0]);
  FileSpec probe = spec;
  for (int number = 1; number < 10000; ++number) {
    std::string candidate = number == 1 ? base + ext : base + " " + std::to_string(number) + ext;
    if (candidate.size() > 255) candidate.resize(255);
    probe.name[0] = uint8_t(candidate.size());
    std::memcpy(probe.name + 1, candidate.data(), candidate.size());
    char path[kFileSpecPathRoom];
    // A candidate that has no path also ends the search, since its existence cannot be tested.
    if (FileSpecToPath(probe, path) == 0 || !OSExists(path)) break;
  }
  std::memcpy(name, probe.name, size_t(probe.name[0]) + 1);
}
