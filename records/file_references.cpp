// File references: made from a FileSpec as tagged parts, stored shared by content (class
// 3), and resolved back by trying each description in a fixed order:
//   "FPTH" volume:folders:name      "SPAT" the same from the short path
//   "RPTH" relative to the referring file's folder   "SRPT" the same from short paths
//   "NAME" the name (length-prefixed)   "WSPC" the folder (zero-terminated, Windows set)
//   "ZONE" the zone of a file of a host   "MARI" the previous version's name
// Every path built from a reference is checked (file_references.h) before it is probed.
#include <cstring>
#include <string>

#include "engine.h"
#include "file_references.h"
#include "host_record.h"
#include "hosts.h"
#include "open_files.h"
#include "pstring.h"
#include "record_layer_services.h"
#include "remote_open.h"
#include "sys_program_folder.h"
#include "tb_memory.h"
#include "tb_text.h"

namespace {

constexpr int32_t kNamePartMax = 260;
constexpr int16_t kFileBusyOnOpen = -54;
constexpr uint8_t kZoneMax = 32;

Handle TextHandle(const void* bytes, size_t length) {
  Handle h = nullptr;
  if (PtrToHand(bytes, &h, Size(length)) != 0) return nullptr;
  return h;
}

bool AddText(ContainerValue* value, const char* type, const void* bytes, size_t length) {
  Handle h = TextHandle(bytes, length);
  if (h == nullptr) return false;
  if (!AddContainerPart(value, type, h, false)) {
    DisposeHandle(h);
    return false;
  }
  return true;
}

bool AddPString(ContainerValue* value, const char* type, ConstStr255Param text) {
  return AddText(value, type, text, size_t(text[0]) + 1);
}

// The part's bytes; empty and false when missing or larger than maximum.
bool ReadPart(FileRecord* record, int16_t definitionClass, const unsigned char* key,
              const char* type, int32_t maximum, std::string* out) {
  out->clear();
  Handle h = nullptr;
  int32_t size = 0;
  if (!ReadMultiPartData(record, definitionClass, key, type, &h, &size, false)) return false;
  bool fits = size <= maximum;
  if (fits) out->assign(reinterpret_cast<const char*>(*h), size_t(size));
  DisposeHandle(h);
  return fits;
}

void ReadLengthPrefixed(StringPtr name, FileRecord* record, int16_t definitionClass,
                        const unsigned char* key, const char* type) {
  name[0] = 0;
  std::string part;
  if (ReadPart(record, definitionClass, key, type, kNamePartMax, &part) && !part.empty() &&
      size_t(uint8_t(part[0])) + 1 == part.size()) {
    std::memcpy(name, part.data(), part.size());
    return;
  }
  if (ReadPart(record, definitionClass, key, "FPTH", kNamePartMax, &part)) {
    size_t colon = part.find_last_of(':');
    std::string last = colon == std::string::npos ? part : part.substr(colon + 1);
    if (last.size() > 255) last.resize(255);
    name[0] = uint8_t(last.size());
    std::memcpy(name + 1, last.data(), last.size());
  }
}

// The referring file's spec with a folder: the current folder for one that has none.
FileSpec WithFolder(const FileSpec& spec) {
  FileSpec made = spec;
  if (made.kind == kLocalFileSpec && strnlen(made.location, sizeof made.location) < 3) {
    FileSpec here;
    CurrentFolderSpec(here);
    std::memcpy(made.location, here.location, sizeof made.location);
  }
  return made;
}

// How one attempt went.
enum Outcome { kNothing, kFound, kBusy, kMissing };

// Probes a local candidate: found when it opens read-only, busy, or missing.
Outcome Probe(const FileSpec& candidate) {
  char path[kFileSpecPathRoom];
  if (candidate.kind != kLocalFileSpec || FileSpecToPath(candidate, path) == 0 ||
      std::strlen(path) >= size_t(kWindowsPathMax))
    return kNothing;
  const char* name = path + std::strlen(candidate.location);
  if (!IsPlainFileName(name, int32_t(std::strlen(name)))) return kNothing;
  int16_t refNum = 0;
  OSErr error = OSOpen(path, 1, &refNum);
  if (error == 0) {
    OSClose(refNum);
    return kFound;
  }
  if (error == kFileBusyOnOpen) return kBusy;
  return kMissing;
}

struct Resolver {
  FileRecord* record;
  int16_t definitionClass;
  const unsigned char* key;
  Boolean acceptNotFound;
  Str255 name, prior;
  FileSpec result{};
  Outcome outcome = kNothing;

  // True when the attempt settles the search.
  bool Settles(Outcome o) { return o == kFound || o == kBusy || (o == kMissing && acceptNotFound); }

  // A candidate in a folder, with the retries under the prior and the switched name.
  bool TryIn(const FileSpec& where, ConstStr255Param first) {
    auto attempt = [&](ConstStr255Param n) {
      if (n[0] == 0) return false;
      FileSpec c = where;
      PStrCopy(n, c.name);
      Outcome o = Probe(c);
      if (!Settles(o)) return false;
      result = c;
      outcome = o;
      return true;
    };
    if (attempt(first)) return true;
    if (acceptNotFound) return false;
    if (prior[0] != 0 && attempt(prior)) return true;
    Str255 switched;
    PStrCopy(first, switched);
    return ToggleSolutionExtension(switched) && attempt(switched);
  }

  // A colon path part: resolved (relative ones from the referring file's folder), then tried.
  bool TryColonPath(const char* type, bool relative) {
    std::string part;
    if (!ReadPart(record, definitionClass, key, type, 255, &part) || part.empty()) return false;
    FileSpec c{};
    c.kind = kLocalFileSpec;
    if (relative) {
      if (record->spec.kind != kLocalFileSpec) return false;
      std::memcpy(c.location, record->spec.location, sizeof c.location);
    }
    c.name[0] = uint8_t(part.size());
    std::memcpy(c.name + 1, part.data(), part.size());
    int16_t classified = ClassifyMacPath(c);
    if ((relative && classified == 0) || (!relative && classified != 0)) return false;
    // A path that leaves its drive or folders, or names no labelled drive, is not probed.
    if (MacPathToFileSpec(c) != 0) return false;
    Str255 found;
    PStrCopy(c.name, found);
    return TryIn(c, found);
  }

  bool TryFolderPart() {
    std::string folder;
    FileSpec c{};
    c.kind = kLocalFileSpec;
    if (!ReadPart(record, definitionClass, key, "WSPC", 258, &folder)) return false;
    size_t length = strnlen(folder.data(), folder.size());
    if (length == 0) {
      CurrentFolderSpec(c);
    } else {
      // A folder of the reference: zero-terminated, ending in a backslash, within a spec.
      if (length > 257 || folder[length - 1] != '\\') return false;
      std::memcpy(c.location, folder.data(), length);
      c.location[length] = 0;
    }
    return TryIn(c, name);
  }

  bool TryProgramFolder() {
    std::string folder = ProgramFolder();
    if (folder.empty() || folder.size() > 257) return false;
    FileSpec c{};
    c.kind = kLocalFileSpec;
    std::memcpy(c.location, folder.c_str(), folder.size() + 1);
    return TryIn(c, name);
  }

  bool TryReferringLocation() {
    FileSpec c{};
    CopyFileSpecLocation(record->spec, c);
    if (c.kind != kLocalFileSpec) return false;
    return TryIn(c, name);
  }

  bool TryCurrentFolder() {
    FileSpec c;
    CurrentFolderSpec(c);
    return TryIn(c, name);
  }

  // Open files of that name (the program has them, so a busy file is one of them).
  // An open file under the name or its switched name: any one for a file found busy (it is
  // open here), else only a guest copy or a shared file, since a local file that merely has
  // the name may be another file altogether.
  bool TryOpenFiles() {
    Str255 switched;
    PStrCopy(name, switched);
    const bool canSwitch = ToggleSolutionExtension(switched);
    const bool busy = outcome == kBusy;
    for (const unsigned char* n : {static_cast<const unsigned char*>(name),
                                   canSwitch ? static_cast<const unsigned char*>(switched) : nullptr}) {
      if (n == nullptr) continue;
      for (FileRecord* f = OpenFileList; f != nullptr; f = f->nextOpenFile) {
        if (!EqualString(n, f->spec.name, false, true)) continue;
        if (!busy && !FileIsGuest(f) && !FileHasUserStore(f)) continue;
        result = f->spec;
        outcome = kFound;
        return true;
      }
    }
    return false;
  }

  // A reference of a file to itself.
  bool TryReferringFile() {
    if (!EqualString(name, record->spec.name, false, true)) return false;
    result = record->spec;
    outcome = kFound;
    return true;
  }

  // The reference's zone: a length-prefixed text of at most 32 characters, or none.
  bool ReadZone(Str255 zone) {
    std::string part;
    zone[0] = 0;
    if (!ReadPart(record, definitionClass, key, "ZONE", kZoneMax + 1, &part) || part.empty() ||
        size_t(uint8_t(part[0])) + 1 != part.size())
      return false;
    std::memcpy(zone, part.data(), part.size());
    return true;
  }

  bool Hosted(const FileSpec& c) {
    result = c;
    outcome = kFound;
    return true;
  }

  // The hosts: the referring file's own host for a guest, the reference's zone otherwise,
  // and last the search of the whole network when the reference is at home there.
  bool TryHosts() {
    Str255 switched;
    PStrCopy(name, switched);
    const bool canSwitch = ToggleSolutionExtension(switched);
    bool atHome = false;
    if (FileIsGuest(record) && record->spec.kind == kRemoteFileSpec) {
      for (const unsigned char* n : {static_cast<const unsigned char*>(name),
                                     canSwitch ? static_cast<const unsigned char*>(switched) : nullptr,
                                     static_cast<const unsigned char*>(prior)}) {
        if (n == nullptr || n[0] == 0) continue;
        FileSpec c{};
        c.kind = kRemoteFileSpec;
        CopyFileSpecLocation(record->spec, c);
        c.remote.hostName[0] = uint8_t(c.remote.hostName[0] > 31 ? 31 : c.remote.hostName[0]);
        PStrCopy(n, c.name);
        if (LocateOnKnownHost(c, false)) return Hosted(c);
      }
      atHome = true;
    } else if (Str255 zone; ReadZone(zone)) {
      const bool here = EqualString(zone, LocalHostBlock.bytes, false, true) ||
                        (zone[0] == 1 && zone[1] == '*');
      if (here) {
        atHome = true;
      } else if (void* list = GetHostList(zone, false)) {
        FileSpec c{};
        c.kind = kRemoteFileSpec;
        std::memcpy(c.remote.zone, zone, size_t(zone[0]) + 1);
        PStrCopy(name, c.name);
        bool found = FindFileOnHosts(-1, list, c, false) == kChoseHostedFile;
        if (!found && canSwitch) {
          PStrCopy(switched, c.name);
          found = FindFileOnHosts(-1, list, c, false) == kChoseHostedFile;
        }
        DisposeHostList(list);
        if (found) return Hosted(c);
      }
    }
    if (TryReferringFile()) return true;
    if (!atHome) return false;
    FileSpec c{};
    c.kind = kRemoteFileSpec;
    c.remote.zone[0] = 1;
    c.remote.zone[1] = '*';
    PStrCopy(name, c.name);
    return LocateFileHost(&c, 1) && Hosted(c);
  }
};

}  // namespace

Boolean MakeFileReference(FileRecord* record, const FileSpec& given, ContainerValue* value) {
  ClearContainerValue(value);
  if (record == nullptr || given.name[0] == 0) return false;
  bool made = true;
  if (given.kind == kLocalFileSpec) {
    FileSpec spec = WithFolder(given);
    FileSpec referring = WithFolder(record->spec);
    Str255 path;
    FileSpec shortSpec = spec, shortReferring = referring;
    bool shortTarget = ShortPathSpec(shortSpec);
    if (MacFullPath(spec, path)) made = AddText(value, "FPTH", path + 1, path[0]);
    if (made && shortTarget && MacFullPath(shortSpec, path))
      made = AddText(value, "SPAT", path + 1, path[0]);
    if (made && MakeRelativePath(referring, spec, path))
      made = AddText(value, "RPTH", path + 1, path[0]);
    if (made && shortTarget && ShortPathSpec(shortReferring) &&
        MakeRelativePath(shortReferring, shortSpec, path))
      made = AddText(value, "SRPT", path + 1, path[0]);
    // A file its guests also use refers to files where they can find them on the network:
    // under the host its header names, or this machine's zone.
    if (made && FileIsLocal(record) && record->shared) {
      Str255 zone;
      FileSpec header = spec;
      if (!ReadFileHost(header, zone) || zone[0] == 0)
        std::memcpy(zone, LocalHostBlock.bytes, size_t(LocalHostBlock.bytes[0]) + 1);
      if (zone[0] > kZoneMax) zone[0] = kZoneMax;
      made = AddPString(value, "ZONE", zone);
    }
    size_t folder = strnlen(spec.location, 257);
    if (made) made = AddPString(value, "NAME", spec.name);
    if (made) made = AddText(value, "WSPC", spec.location, folder + 1);
  } else if (given.kind == kRemoteFileSpec) {
    made = AddPString(value, "NAME", given.name);
    Str255 zone;
    PStrCopyCut(given.remote.zone, zone, 32);
    if (made) made = AddPString(value, "ZONE", zone);
  } else {
    made = false;
  }
  if (!made) DisposeContainerParts(value);
  return made;
}

Boolean StoreFileReference(FileRecord* record, const FileSpec& spec, unsigned char* key) {
  ContainerValue value;
  if (!MakeFileReference(record, spec, &value)) return false;
  FinishContainerHeader(&value);
  if (key[0] != 0) ReleaseFileReference(record, key);
  unsigned char newKey[8] = {};
  // Shared by content: a reference equal to a stored one becomes another use of it.
  Boolean stored = StoreMultiPart(record, kFileReferenceClass, newKey, &value, true, false, true);
  DisposeContainerParts(&value);
  if (stored) std::memcpy(key, newKey, size_t(newKey[0]) + 1);
  else key[0] = 0;
  return stored;
}

Boolean UpdateFileReference(FileRecord* record, const FileSpec& spec, const unsigned char* key) {
  if (key == nullptr || key[0] == 0) return false;
  ContainerValue value;
  if (!MakeFileReference(record, spec, &value)) return false;
  FinishContainerHeader(&value);
  unsigned char itemKey[8];
  std::memcpy(itemKey, key, size_t(key[0] < 7 ? key[0] : 7) + 1);
  Boolean stored = StoreMultiPart(record, kFileReferenceClass, itemKey, &value, false, false, true);
  DisposeContainerParts(&value);
  return stored;
}

Boolean RetainFileReference(FileRecord* record, const unsigned char* key) {
  return RetainMultiPart(record, kFileReferenceClass, key);
}

Boolean ReleaseFileReference(FileRecord* record, const unsigned char* key) {
  return ReleaseMultiPart(record, kFileReferenceClass, key);
}

void ReadReferenceName(StringPtr name, FileRecord* record, int16_t definitionClass,
                       const unsigned char* key) {
  ReadLengthPrefixed(name, record, definitionClass, key, "NAME");
}

void ReadReferencePriorName(StringPtr name, FileRecord* record, int16_t definitionClass,
                            const unsigned char* key) {
  ReadLengthPrefixed(name, record, definitionClass, key, "MARI");
}

Boolean ResolveFileReference(FileRecord* record, int16_t definitionClass, const unsigned char* key,
                             FileSpec& spec, Boolean acceptNotFound, Boolean searchNetwork) {
  std::memset(&spec, 0, sizeof spec);
  if (key == nullptr || key[0] == 0 || key[0] > 7) return false;
  Resolver r{record, definitionClass, key, acceptNotFound};
  ReadReferenceName(r.name, record, definitionClass, key);
  ReadReferencePriorName(r.prior, record, definitionClass, key);
  // A name from the file is a plain file name or nothing.
  {
    std::string n(reinterpret_cast<char*>(r.name + 1), r.name[0]);
    MapText(n.data(), int32_t(n.size()), kMapMacToWindows);
    if (!IsPlainFileName(n.data(), int32_t(n.size()))) r.name[0] = 0;
    std::string p(reinterpret_cast<char*>(r.prior + 1), r.prior[0]);
    MapText(p.data(), int32_t(p.size()), kMapMacToWindows);
    if (!IsPlainFileName(p.data(), int32_t(p.size()))) r.prior[0] = 0;
  }
  std::memcpy(spec.referenceKey, key, size_t(key[0]) + 1);

  FileRecord* located = nullptr;
  if (r.name[0] != 0 && FindLocatedFile(record, r.name, &located)) {
    if (located == nullptr) {
      spec.kind = kLocalFileSpec;
      PStrCopy(r.name, spec.name);
      return false;
    }
    std::memcpy(spec.name, located->spec.name, sizeof spec.name);
    spec.kind = located->spec.kind;
    std::memcpy(spec.location, located->spec.location, sizeof spec.location);
    return true;
  }

  bool settled = r.TryColonPath("RPTH", true) || r.TryColonPath("SRPT", true) ||
                 r.TryFolderPart() || r.TryColonPath("FPTH", false) ||
                 r.TryColonPath("SPAT", false) || r.TryReferringLocation() ||
                 r.TryProgramFolder() || r.TryCurrentFolder();
  // A busy file, or one found nowhere, may be open in this program.
  if ((!settled || r.outcome == kBusy) && searchNetwork && NetworkRunning && r.name[0] != 0)
    settled = r.TryOpenFiles() || settled || r.TryHosts();

  if (settled) {
    std::memcpy(spec.name, r.result.name, sizeof spec.name);
    spec.kind = r.result.kind;
    std::memcpy(spec.location, r.result.location, sizeof spec.location);
    return true;
  }
  if (r.name[0] == 0) return false;
  // Nothing found: the stored name where the referring file is (the program's folder for
  // a file of a host).
  FileSpec fallback{};
  if (record->spec.kind == kLocalFileSpec) {
    CopyFileSpecLocation(record->spec, fallback);
  } else {
    std::string folder = ProgramFolder();
    fallback.kind = kLocalFileSpec;
    if (folder.size() <= 257) std::memcpy(fallback.location, folder.c_str(), folder.size() + 1);
  }
  PStrCopy(r.name, spec.name);
  spec.kind = fallback.kind;
  std::memcpy(spec.location, fallback.location, sizeof spec.location);
  return true;
}
