// The search for the host of a file a user opens: the host its header names, then the hosts
// of that host's zone, then of every zone.
#include "remote_open.h"

#include <cstring>

#include "file_references.h"
#include "host_record.h"
#include "hosts.h"
#include "pstring.h"
#include "record_layer_services.h"
#include "tb_text.h"

namespace {

constexpr int kZoneMax = 32;

void SetZone(FileSpec& spec, ConstStr255Param zone) {
  std::memset(spec.remote.zone, 0, sizeof spec.remote.zone);
  PStrCopyMax(zone, spec.remote.zone, kZoneMax);
}

// spec as a remote spec of zone whose host is not known yet.
void AsUnknownHost(FileSpec& spec, ConstStr255Param zone) {
  spec.kind = kRemoteFileSpec;
  std::memset(&spec.remote, 0, sizeof spec.remote);
  SetZone(spec, zone);
  std::memcpy(spec.remote.hostAddress, NoHostAddress.bytes, sizeof spec.remote.hostAddress);
}

// The hosts of spec's zone (the transport may rewrite it); spec keeps what fits.
void* HostsOfZone(FileSpec& spec) {
  Str255 zone;
  PStrCopy(spec.remote.zone, zone);
  void* list = GetHostList(zone, false);
  SetZone(spec, zone);
  return list;
}

const unsigned char kAnyZone[] = {1, '*'};

}  // namespace

Boolean LocateFileHost(FileSpec* spec, int16_t tryOtherName) {
  // 1.
  if (!NetworkRunning) return false;
  const FileSpec copy = *spec;
  // 2.
  bool readHeader = false;
  Str255 headerZone = {0};
  if (spec->kind == kLocalFileSpec || (spec->kind == kRemoteFileSpec && spec->remote.zone[0] == 0)) {
    Str255 hostText = {0};
    ReadFileHost(*spec, hostText);
    PStrCopyMax(hostText[0] != 0 ? hostText : kAnyZone, headerZone, kZoneMax);
    AsUnknownHost(*spec, headerZone);
    readHeader = true;
  }
  // 3.
  if (LocateOnKnownHost(*spec, false)) return true;
  // 4.
  void* list = HostsOfZone(*spec);
  bool found = FindFileOnHosts(-1, list, *spec, false) == kChoseHostedFile;
  if (!found && tryOtherName) {
    // 5.
    Str255 other;
    PStrCopy(spec->name, other);
    if (ToggleSolutionExtension(other)) {
      PStrCopy(other, spec->name);
      found = FindFileOnHosts(-1, list, *spec, false) == kChoseHostedFile;
    }
    if (!found) *spec = copy;
  } else if (!found) {
    // 6.
    *spec = copy;
    Str255 ownZone;
    PStrCopyMax(LocalHostBlock.bytes, ownZone, kZoneMax);
    if (readHeader && !EqualString(headerZone, kAnyZone, true, true) &&
        !EqualString(headerZone, ownZone, true, true)) {
      AsUnknownHost(*spec, kAnyZone);
      DisposeHostList(list);
      list = HostsOfZone(*spec);
      found = FindFileOnHosts(-1, list, *spec, false) == kChoseHostedFile;
      if (!found) *spec = copy;
    }
  }
  // 7.
  DisposeHostList(list);
  return found;
}
