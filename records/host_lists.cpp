// Lists of hosts and of the files they offer, as a guest looks for a hosted file. A host's
// status comes from the peer: its length and every name in it are checked before use.
#include <cstring>

#include "cursor_stack.h"
#include "host_call.h"
#include "hosts.h"
#include "pstring.h"
#include "record_clock.h"
#include "tb_text.h"

static_assert(sizeof(void*) == 4, "a host entry keeps its status in a 32-bit field");

namespace {

constexpr uint8_t kListCursor = 5;
constexpr int kNameField = 32;  // a status entry's length byte and name
constexpr int kHostNameAt = 36;
constexpr int kHostNameField = 34;

void SetStatus(uint8_t* entry, void* status, int16_t files) {
  std::memcpy(entry + kHostStatusOffset, &status, sizeof status);
  std::memcpy(entry + kHostFileCountOffset, &files, 2);
}

int16_t StatusKind(const uint8_t* status) {
  int16_t kind;
  std::memcpy(&kind, status, 2);
  return kind;
}

// Names a user does not pick: ending in an underscore, or in "_." and three characters.
bool IsSpecialName(const uint8_t* name) {
  const int n = name[0];
  if (n == 0) return false;
  if (name[n] == '_') return true;
  return n >= 5 && name[n - 4] == '_' && name[n - 3] == '.';
}

// Keeps the offered entries of a status of length bytes at its front; their count.
int16_t KeepOfferedFiles(uint8_t* status, int16_t length, Boolean hideSpecial) {
  const int entries = (length - 2) / kStatusEntrySize;
  int16_t kept = 0;
  for (int i = 0; i < entries; ++i) {
    uint8_t* entry = status + 2 + i * kStatusEntrySize;
    uint32_t flags;
    std::memcpy(&flags, entry + kNameField, 4);
    // A name longer than its field is not a name this program announces.
    if (flags != 0 || entry[0] > kSharedNameMax) continue;
    if (hideSpecial && IsSpecialName(entry)) continue;
    if (kept != i) std::memmove(status + 2 + kept * kStatusEntrySize, entry, kStatusEntrySize);
    ++kept;
  }
  return kept;
}

void FreeStatus(void* status) {
  if (status != nullptr && NetworkEntryTable.NS_FreeNodeStatus != nullptr)
    NetworkEntryTable.NS_FreeNodeStatus(status);
}

// A spec's host as chosen: its name (cut to the field) and address.
void TakeHost(const uint8_t* entry, FileSpec& spec) {
  std::memcpy(spec.remote.hostAddress, entry, sizeof spec.remote.hostAddress);
  const int n = entry[kHostNameAt] > kHostNameField - 1 ? kHostNameField - 1 : entry[kHostNameAt];
  std::memset(spec.remote.hostName, 0, sizeof spec.remote.hostName);
  spec.remote.hostName[0] = uint8_t(n);
  std::memcpy(spec.remote.hostName + 1, entry + kHostNameAt + 1, size_t(n));
}

}  // namespace

int16_t HostCount(const void* list) {
  if (list == nullptr) return 0;
  int16_t n;
  std::memcpy(&n, list, 2);
  return n < 0 ? int16_t(0) : n;
}

uint8_t* HostEntry(void* list, int16_t index) {
  return static_cast<uint8_t*>(list) + 2 + index * kHostEntrySize;
}

uint8_t* HostStatus(const uint8_t* entry) {
  uint8_t* status;
  std::memcpy(&status, entry + kHostStatusOffset, sizeof status);
  return status;
}

int16_t HostFileCount(const uint8_t* entry) {
  int16_t n;
  std::memcpy(&n, entry + kHostFileCountOffset, 2);
  return n;
}

void FilterHostList(void* list, Boolean hideSpecial) {
  int16_t count = HostCount(list);
  int16_t kept = 0;
  for (int16_t i = 0; i < count; ++i) {
    uint8_t* entry = HostEntry(list, i);
    AddrBlock address;
    std::memcpy(address.bytes, entry, sizeof address.bytes);
    int16_t length = 0;
    void* status = nullptr;
    if (NetworkEntryTable.NS_GetNodeStatus != nullptr) {
      CallContext wait{kOrdinaryCall, 0, RecordLayerTicks()};
      status = NetworkEntryTable.NS_GetNodeStatus(&length, &address, HostCallIdle,
                                                  uint32_t(uintptr_t(&wait)));
      EndCallContext(&wait);
    }
    // No status, or one too short for its kind word, or an empty list from a host that
    // offers no administration: the host is left out.
    if (status == nullptr || length < 2 ||
        (length < 2 + kStatusEntrySize &&
         StatusKind(static_cast<uint8_t*>(status)) != kAdministeredHostKind)) {
      FreeStatus(status);
      continue;
    }
    const int16_t files = KeepOfferedFiles(static_cast<uint8_t*>(status), length, hideSpecial);
    SetStatus(entry, status, files);
    if (kept != i) std::memmove(HostEntry(list, kept), entry, kHostEntrySize);
    ++kept;
  }
  if (list != nullptr) std::memcpy(list, &kept, 2);
}

void* GetHostList(StringPtr zone, Boolean hideSpecial) {
  if (NetworkEntryTable.NS_GetNodeList == nullptr) return nullptr;
  PushCursor(kListCursor);
  CallContext wait{kOrdinaryCall, 0, RecordLayerTicks()};
  void* list = NetworkEntryTable.NS_GetNodeList(zone, HostCallIdle, uint32_t(uintptr_t(&wait)));
  EndCallContext(&wait);
  // The fields this program fills are cleared first: a host left unasked holds no status.
  for (int16_t i = 0; i < HostCount(list); ++i) SetStatus(HostEntry(list, i), nullptr, 0);
  FilterHostList(list, hideSpecial);
  PopCursor();
  return list;
}

void DisposeHostList(void* list) {
  if (list == nullptr) return;
  for (int16_t i = HostCount(list); i-- > 0;) FreeStatus(HostStatus(HostEntry(list, i)));
  if (NetworkEntryTable.NS_FreeNodeList != nullptr) NetworkEntryTable.NS_FreeNodeList(list);
}

HostChoice FindFileOnHosts(int16_t row, void* list, FileSpec& spec, Boolean allowAdministration) {
  Str255 wanted;
  PStrCopyCut(spec.name, wanted, kSharedNameMax);
  int16_t at = 0;
  for (int16_t i = 0; i < HostCount(list); ++i) {
    const uint8_t* entry = HostEntry(list, i);
    const uint8_t* status = HostStatus(entry);
    if (row == at) {
      if (!allowAdministration || status == nullptr || StatusKind(status) != kAdministeredHostKind)
        return kChoseNothing;
      TakeHost(entry, spec);
      return kChoseHostToAdminister;
    }
    ++at;
    for (int16_t f = 0; f < HostFileCount(entry); ++f, ++at) {
      const uint8_t* name = status + 2 + f * kStatusEntrySize;
      if (row >= 0 ? row != at : !EqualString(name, wanted, false, true)) continue;
      PStrCopy(name, spec.name);
      TakeHost(entry, spec);
      return kChoseHostedFile;
    }
  }
  return kChoseNothing;
}

Boolean LocateOnKnownHost(FileSpec& spec, Boolean hideSpecial) {
  if (spec.remote.hostAddress[1] == 0) return false;
  uint8_t list[2 + kHostEntrySize] = {};
  const int16_t one = 1;
  std::memcpy(list, &one, 2);
  uint8_t* entry = list + 2;
  std::memcpy(entry, spec.remote.hostAddress, sizeof spec.remote.hostAddress);
  const int n = spec.remote.hostName[0] > kSharedNameMax ? kSharedNameMax : spec.remote.hostName[0];
  entry[kHostNameAt] = uint8_t(n);
  std::memcpy(entry + kHostNameAt + 1, spec.remote.hostName + 1, size_t(n));
  FilterHostList(list, hideSpecial);
  if (HostCount(list) == 0) return false;
  const HostChoice choice = FindFileOnHosts(-1, list, spec, false);
  FreeStatus(HostStatus(entry));
  return choice == kChoseHostedFile;
}
