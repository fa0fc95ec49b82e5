// Colon paths (volume:folder:name, relative :sub:name and ::name) and the system's views
// of a path: short form, universal name, drive kind, drives. A colon path comes from a file
// and is only data: it is turned into a Windows path one checked component at a time, never
// climbs above its drive's root and never reaches the Windows path limit.
#include <cstring>
#include <string>

#include "engine.h"
#include "file_references.h"
#include "pstring.h"
#include "sys_file_names.h"
#include "tb_text.h"

Str255 SolutionExtension = {0};

namespace {

bool IsDriveRoot(const char* path) {
  char c = path[0];
  return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && path[1] == ':' && path[2] == '\\';
}

// Appends the Windows-set text rest of a colon path to base (a folder ending in a backslash
// whose first three characters are its root, or a network folder): a colon ends a folder,
// a colon at the start or after a colon goes one folder up. False when it would climb
// above the root, a component is not a plain name, or the result reaches the path limit.
bool AppendColonPath(std::string base, const std::string& rest, std::string* out) {
  size_t root = IsDriveRoot(base.c_str()) ? 3 : 0;
  if (root == 0) {
    // A network folder \\host\share\: its root is the share.
    if (base.size() < 2 || base[0] != '\\' || base[1] != '\\') return false;
    size_t host = base.find('\\', 2);
    size_t share = host == std::string::npos ? host : base.find('\\', host + 1);
    if (share == std::string::npos) return false;
    root = share + 1;
  }
  std::string component;
  auto endComponent = [&](bool folder) {
    if (!IsPlainFileName(component.c_str(), int32_t(component.size()))) return false;
    base += component;
    if (folder) base += '\\';
    component.clear();
    return true;
  };
  bool afterColon = true;  // the text starts after a colon
  for (char c : rest) {
    if (c != ':') {
      component += c;
      afterColon = false;
      continue;
    }
    if (afterColon) {  // one folder up
      if (base.size() <= root) return false;
      size_t cut = base.find_last_of('\\', base.size() - 2);
      if (cut == std::string::npos || cut + 1 < root) return false;
      base.resize(cut + 1);
    } else if (!endComponent(true)) {
      return false;
    }
    afterColon = true;
  }
  if (!component.empty() && !endComponent(false)) return false;
  if (base.size() >= size_t(kWindowsPathMax)) return false;
  *out = base;
  return true;
}

// The spec of a Windows path; false when it does not fit a spec.
bool SplitInto(const std::string& path, FileSpec& spec) {
  FileSpec made;
  PathToFileSpec(path.c_str(), made);
  if (made.kind != kLocalFileSpec || made.name[0] == 0) return false;
  std::memcpy(spec.name, made.name, sizeof spec.name);
  std::memcpy(spec.location, made.location, sizeof spec.location);
  spec.kind = kLocalFileSpec;
  return true;
}

std::string MacToWindows(const unsigned char* text, int32_t length) {
  std::string s(reinterpret_cast<const char*>(text), size_t(length));
  MapText(s.data(), int32_t(s.size()), kMapMacToWindows);
  return s;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return s;
}

}  // namespace

Boolean IsPlainFileName(const char* name, int32_t length) {
  if (length <= 0 || length > 255) return false;
  if ((length == 1 && name[0] == '.') || (length == 2 && name[0] == '.' && name[1] == '.'))
    return false;
  for (int32_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 32 || std::strchr("\\/:*?\"<>|", c) != nullptr) return false;
  }
  return true;
}

Boolean MacFullPath(const FileSpec& spec, StringPtr path) {
  path[0] = 0;
  if (spec.kind != kLocalFileSpec || !IsDriveRoot(spec.location)) return false;
  char root[4] = {spec.location[0], ':', '\\', 0};
  char label[261];
  bool caseSensitive = false;
  if (!SysVolumeLabel(root, label, sizeof label, &caseSensitive)) return false;
  std::string text = label;
  for (const char* p = spec.location + 2; *p; ++p) text += *p == '\\' ? ':' : *p;
  MapText(text.data(), int32_t(text.size()), kMapWindowsToMac);
  if (text.size() + spec.name[0] > 255) return false;
  path[0] = uint8_t(text.size());
  std::memcpy(path + 1, text.data(), text.size());
  PStrAppend(path, spec.name);
  return true;
}

Boolean MakeRelativePath(const FileSpec& referring, const FileSpec& target, StringPtr path) {
  path[0] = 0;
  char a[kFileSpecPathRoom], b[kFileSpecPathRoom];
  if (referring.kind != kLocalFileSpec || target.kind != kLocalFileSpec) return false;
  if (FileSpecToPath(referring, a) == 0 || FileSpecToPath(target, b) == 0) return false;
  std::string from = a, to = b;
  MapText(from.data(), int32_t(from.size()), kMapWindowsToMac);
  MapText(to.data(), int32_t(to.size()), kMapWindowsToMac);
  HIUChangeCase(from.data(), int32_t(from.size()), 0, 0, kCaseUpper);
  HIUChangeCase(to.data(), int32_t(to.size()), 0, 0, kCaseUpper);
  if (!IsDriveRoot(from.c_str()) || !IsDriveRoot(to.c_str()) || from[0] != to[0]) return false;
  // Below the root, as colon paths that start with the root's colon.
  auto colons = [](std::string s) {
    s = ":" + s.substr(3);
    for (char& c : s)
      if (c == '\\') c = ':';
    return s;
  };
  from = colons(from);
  to = colons(to);
  size_t common = 0;  // the last colon both share
  for (size_t i = 0; i < from.size() && i < to.size() && from[i] == to[i]; ++i)
    if (from[i] == ':') common = i;
  size_t up = 0;
  for (size_t i = common; i < from.size(); ++i) up += from[i] == ':';
  std::string result(up, ':');
  result += to.substr(common + 1);
  size_t colonsInResult = 0;
  for (char c : result) colonsInResult += c == ':';
  if (colonsInResult == 1) result.erase(0, 1);  // the same folder: the bare name
  if (result.size() > 255) return false;
  path[0] = uint8_t(result.size());
  std::memcpy(path + 1, result.data(), result.size());
  return true;
}

int16_t ClassifyMacPath(const FileSpec& spec) {
  if (spec.name[0] == 0) return 2;
  if (spec.name[1] == ':') return 1;
  if (IsDriveRoot(spec.location)) return 2;
  return PStrPosChar(spec.name, ':') > 0 ? 0 : 2;
}

int16_t MacPathToFileSpec(FileSpec& spec) {
  int16_t kind = ClassifyMacPath(spec);
  if (kind == 2) return 0;
  std::string name = MacToWindows(spec.name + 1, spec.name[0]);
  if (kind == 1) {
    std::string folder(spec.location, strnlen(spec.location, sizeof spec.location - 1));
    std::string path;
    if (folder.empty() || folder.back() != '\\' ||
        !AppendColonPath(folder, name.substr(1), &path) || !SplitInto(path, spec))
      return kPathFileNotFound;
    return 0;
  }
  // Absolute: the first component is a volume label.
  spec.location[0] = 0;
  size_t colon = name.find(':');
  std::string label = name.substr(0, colon), rest = name.substr(colon + 1);
  if (label.empty()) return kPathNoSuchVolume;
  uint32_t drives = SysLogicalDrives();
  bool labelled = false;
  for (int d = 2; d < 26; ++d) {  // A and B are never asked: floppy drives
    if ((drives & (1u << d)) == 0) continue;
    char root[4] = {char('A' + d), ':', '\\', 0}, text[261];
    bool caseSensitive = false;
    if (!SysVolumeLabel(root, text, sizeof text, &caseSensitive)) continue;
    if (caseSensitive ? label != text : Upper(label) != Upper(text)) continue;
    labelled = true;
    std::string path;
    if (AppendColonPath(root, rest, &path) && OSExists(path.c_str()) && SplitInto(path, spec))
      return 0;
  }
  return labelled ? kPathFileNotFound : kPathNoSuchVolume;
}

Boolean ShortPathSpec(FileSpec& spec) {
  char path[kFileSpecPathRoom], shortPath[kWindowsPathMax];
  if (spec.kind != kLocalFileSpec || FileSpecToPath(spec, path) == 0) return false;
  if (!SysShortPath(path, shortPath, sizeof shortPath)) return false;
  FileSpec made;
  PathToFileSpec(shortPath, made);
  if (made.kind != kLocalFileSpec) return false;
  made.tag = spec.tag;
  std::memcpy(made.referenceKey, spec.referenceKey, sizeof made.referenceKey);
  spec = made;
  return true;
}

Boolean UniversalFileName(char* path, const FileSpec& spec) {
  char full[kFileSpecPathRoom];
  path[0] = 0;
  if (spec.kind != kLocalFileSpec) return false;
  int16_t length = FileSpecToPath(spec, full);
  if (length == 0) return false;
  if (full[0] == '\\' && full[1] == '\\') {
    std::memcpy(path, full, size_t(length) + 1);
    return true;
  }
  return SysUniversalName(full, path, kFileSpecPathRoom);
}

int16_t DriveKind(const FileSpec& spec) {
  if (spec.kind != kLocalFileSpec) return 0;
  bool network = spec.location[0] == '\\' && spec.location[1] == '\\';
  char root[kFileSpecPathRoom];
  if (network) {
    std::strncpy(root, spec.location, sizeof root - 1);
    root[sizeof root - 1] = 0;
  } else {
    if (!IsDriveRoot(spec.location)) return 0;
    root[0] = spec.location[0];
    root[1] = ':';
    root[2] = '\\';
    root[3] = 0;
  }
  int16_t kind = SysDriveType(root);
  if (kind == 4) kind = 0;
  if (kind == 0 && network) kind = 3;
  return kind;
}

int32_t ListLogicalDrives(char* buffer, int32_t size) {
  uint32_t drives = SysLogicalDrives();
  int32_t need = 1;
  for (int d = 0; d < 26; ++d) need += (drives >> d & 1) ? 4 : 0;
  if (size > 0) buffer[0] = 0;
  if (need > size) return need;
  char* p = buffer;
  for (int d = 0; d < 26; ++d) {
    if ((drives >> d & 1) == 0) continue;
    *p++ = char('A' + d);
    *p++ = ':';
    *p++ = '\\';
    *p++ = 0;
  }
  *p = 0;
  return need;
}

Boolean ToggleSolutionExtension(StringPtr name) {
  const unsigned char* ext = SolutionExtension;
  if (ext[0] == 0) return false;
  std::string text(reinterpret_cast<const char*>(name + 1), name[0]);
  std::string extension(reinterpret_cast<const char*>(ext + 1), ext[0]);
  if (text.size() >= extension.size() &&
      Upper(text.substr(text.size() - extension.size())) == Upper(extension)) {
    name[0] = uint8_t(text.size() - extension.size());
    return true;
  }
  size_t dot = text.find_last_of('.');
  if (dot != std::string::npos) {
    size_t length = text.size() - dot - 1;
    if (length >= 1 && length <= 3) return false;
    if (length == 0) text.pop_back();
  }
  text += extension;
  if (text.size() > 255) return false;
  name[0] = uint8_t(text.size());
  std::memcpy(name + 1, text.data(), text.size());
  return true;
}
