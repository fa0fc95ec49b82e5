// Sessions to hosts: one per host, shared by every file opened from it, opened with the
// guest's introduction and closed with the last file that uses it.
#include <cstring>

#include "file_commands.h"
#include "file_numbers.h"
#include "host_call.h"
#include "hosts.h"
#include "open_files.h"
#include "pstring.h"
#include "record_clock.h"
#include "record_layer_internal.h"
#include "record_layer_services.h"
#include "tb_resources.h"

namespace {

constexpr int16_t kHostRefused = -1068;
constexpr int16_t kHostNotReached = -1071;
constexpr int16_t kProductString = 2031;
constexpr int16_t kUnknownUserList = 11;
constexpr int16_t kUnknownUserItem = 19;

// The session of a file number on a host; 0 for any other number.
uint16_t SessionOfNumber(FileNumber number) {
  const FileNumberEntry* entry = GetFileNumberEntry(number);
  if (entry == nullptr || entry->Kind != kFileNumberOnHost) return 0;
  return uint16_t(entry->HostSession);
}

// Appends text (length-prefixed) at request[*at], cut to what the request holds.
void PutText(unsigned char* request, int32_t* at, ConstStr255Param text) {
  int32_t n = text[0];
  if (*at + 1 + n > kFileRequestSize) n = kFileRequestSize - *at - 1;
  if (n < 0) return;
  request[*at] = uint8_t(n);
  std::memcpy(request + *at + 1, text + 1, size_t(n));
  *at += 1 + n;
}

// Command 32 on a number bound to session: who this guest is. True when the host accepts.
bool IntroduceGuest(uint16_t session) {
  FileNumber number = kNoFileNumber;
  NewFileNumber(&number);
  FileNumberEntry* entry = GetFileNumberEntry(number);
  if (entry == nullptr) return false;
  entry->Kind = kFileNumberOnHost;
  entry->EngineRef = kNoEngineRef;
  entry->HostSession = int16_t(session);
  static unsigned char request[kFileRequestSize];
  std::memset(request, 0, sizeof request);
  int32_t at = kFileRequestHeader;
  Str255 text = {0};
  CopyUserName(text);
  if (text[0] == 0) GetIndString(text, kUnknownUserList, kUnknownUserItem);
  PutText(request, &at, text);
  text[0] = 0;
  if (StringHandle product = ML_GetString(kProductString))
    if (*product != nullptr) PStrCopy(*product, text);
  // The system this copy runs on is told by a suffix; the platform layer names no older
  // system than the NT line here.
  PStrAppend(text, reinterpret_cast<const unsigned char*>("\x04 (N)"));
  PutText(request, &at, text);
  text[0] = 0;
  if (NetworkEntryTable.NS_NetworkVersion != nullptr) NetworkEntryTable.NS_NetworkVersion(text);
  PutText(request, &at, text);
  int16_t length = int16_t(at);
  SendFileCommand(request, number, kIdentifyGuestCommand, &length);
  entry->Kind = kFileNumberReserved;
  entry->HostSession = 0;
  FreeFileNumber(number);
  return length == 0;
}

}  // namespace

void OpenHostSession(const AddrBlock& hostAddress, uint16_t* session) {
  *session = 0;
  if (NetworkEntryTable.NS_OpenRemoteSession == nullptr) {
    records::SetLastEngineError(kHostNotReached);
    return;
  }
  CallContext wait{kOrdinaryCall, 0, RecordLayerTicks()};
  uint16_t opened = 0;
  const int16_t result = NetworkEntryTable.NS_OpenRemoteSession(
      &hostAddress, &opened, HostCallIdle, uint32_t(uintptr_t(&wait)));
  EndCallContext(&wait);
  if (result != kNetNoErr || opened == 0) {
    records::SetLastEngineError(result == kHostRefused ? kHostRefused : kHostNotReached);
    return;
  }
  if (!IntroduceGuest(opened)) {
    // A refused guest leaves no session behind.
    if (NetworkEntryTable.NS_CloseRemoteSession != nullptr)
      NetworkEntryTable.NS_CloseRemoteSession(opened, HostCallIdle, 0);
    records::SetLastEngineError(kHostRefused);
    return;
  }
  *session = opened;
}

void HostSessionFor(const AddrBlock& hostAddress, uint16_t* session) {
  *session = 0;
  if (hostAddress.bytes[1] == 0) return;
  for (FileRecord* f = OpenFileList; f != nullptr; f = f->nextOpenFile) {
    if (f->spec.kind != kRemoteFileSpec || NetworkEntryTable.NS_AddrBlockEqual == nullptr)
      continue;
    AddrBlock other;
    std::memcpy(other.bytes, f->spec.remote.hostAddress, sizeof other.bytes);
    const uint16_t shared = SessionOfNumber(f->mainFile);
    if (shared != 0 && NetworkEntryTable.NS_AddrBlockEqual(&other, &hostAddress)) {
      *session = shared;
      return;
    }
  }
  OpenHostSession(hostAddress, session);
}

void ReleaseHostSession(const FileRecord* record, uint16_t session) {
  if (session == 0) return;
  for (const FileRecord* f = OpenFileList; f != nullptr; f = f->nextOpenFile)
    if (f != record && SessionOfNumber(f->mainFile) == session) return;
  if (NetworkEntryTable.NS_CloseRemoteSession != nullptr)
    NetworkEntryTable.NS_CloseRemoteSession(session, HostCallIdle, 0);
}

void CloseAllHostSessions() {
  while (FileRecord* f = OpenFileList) {
    OpenFileList = f->nextOpenFile;
    f->nextOpenFile = nullptr;
    ReleaseHostSession(f, SessionOfNumber(f->mainFile));
  }
}
