// Binding file numbers to stores, and opening, creating and closing store files.
#include <cstring>

#include "catalog_indexes.h"
#include "engine_record_layer.h"
#include "file_commands.h"
#include "host_call.h"
#include "password_records.h"
#include "record_layer_internal.h"
#include "tb_text.h"

using namespace records;

namespace {

// The password the next open on a host sends (a secret: wiped once sent).
Str255 gHostOpenPassword = {0};
// While this is null, DbOpenFile reports a refused password as a plain failure.
HostPasswordPrompt gHostPasswordPrompt = nullptr;
// The host's answer to a wrong password, and the engine code that ends an open quietly.
constexpr int16_t kHostRefusedPassword = -5000;
constexpr int16_t kOpenCancelledCode = 4;

// Sends the open request with the name and the password to send; the reply's length.
int16_t SendOpenRequest(FileNumber fileNumber, ConstStr255Param name) {
  // The request is the header, the name as PutKeyAt lays it out, a zero byte, then the password as
  // a length byte and its characters.
  unsigned char* request = BeginRequest(fileNumber, kOpenHostedFileCommand);
  int16_t used = PutKeyAt(request, kFileRequestHeader, name);
  request[kFileRequestHeader + used] = 0;
  // The password goes to the host, which checks it against its own records.
  const int16_t passwordAt = int16_t(kFileRequestHeader + used + 1);
  std::memcpy(request + passwordAt, gHostOpenPassword, size_t(gHostOpenPassword[0]) + 1);
  const int16_t at = int16_t(passwordAt + gHostOpenPassword[0] + 1);
  // The wipe means one password serves one request, so a retry has to go through
  // SetHostOpenPassword again.
  WipePasswordBytes(gHostOpenPassword, sizeof gHostOpenPassword);
  int16_t reply = SendRequest(fileNumber, kOpenHostedFileCommand, at);
  // The reply is shorter than the request: what is left of the password goes too.
  const int16_t replyEnd = reply > passwordAt ? reply : passwordAt;
  // With passwordAt 20, at 29 and a reply of 6 bytes, bytes 20 to 28 are wiped; a reply of 25
  // bytes has overwritten the first of them, so 25 to 28 remain.
  if (at > replyEnd) WipePasswordBytes(request + replyEnd, at - replyEnd);
  return reply;
}

// The Windows path of a name in the Macintosh set, zero-terminated.
void NameToPath(ConstStr255Param name, char* path) {
  // The length byte allows 255 characters, so path must hold 256 bytes with its terminator.
  std::memcpy(path, name + 1, name[0]);
  path[name[0]] = 0;
  MapText(path, name[0], kMapMacToWindows);
}

// Kind is left as it was, so the caller must set it next or the entry would pass for local without
// an id.
void ReleaseLocalId(FileNumberEntry* entry) {
  LocalFreeId(entry->EngineRef);
  entry->EngineRef = kNoEngineRef;
}

// Opens or creates a local store under a new engine id; the engine's result.
template <typename Call>
int16_t BindNewStore(FileNumber fileNumber, Call call) {
  // The old binding goes first, so a failed open or create leaves the number reserved and not on
  // its former store.
  DbUnbind(fileNumber);
  FileNumberEntry* entry = GetFileNumberEntry(fileNumber);
  int16_t id = kNoEngineRef;
  int16_t result = LocalGetNewId(&id);
  if (result == 0) result = call(id);
  SetLastEngineError(result);
  if (result != 0) {
    // The entry is filled in below on success alone, so it never refers to an id freed here.
    if (id != kNoEngineRef) LocalFreeId(id);
    return result;
  }
  entry->EngineRef = id;
  entry->Kind = kFileNumberLocalStore;
  return 0;
}

}  // namespace

// Gives destination the same sort of binding as source, with its own engine id or the same host
// session. No position is copied here; DbSetPtr, DbCopyPtr and the level calls do that afterwards
// and need this done first.
void DbBindPtr(FileNumber source, FileNumber destination) {
  FileNumberEntry* from = GetFileNumberEntry(source);
  FileNumberEntry* to = GetFileNumberEntry(destination);
  if (from == nullptr || to == nullptr || from == to) return;
  if (IsLocalKind(from->Kind)) {
    if (to->Kind == kFileNumberOnHost) {
      FreeHostNumber(destination);
      to->Kind = kFileNumberReserved;
    }
    // A destination that is already local keeps its id, so binding it again in a loop uses up no
    // more ids.
    if (!IsLocalKind(to->Kind)) {
      int16_t id = kNoEngineRef;
      if (LocalGetNewId(&id) != 0) id = kNoEngineRef;
      to->EngineRef = id;
    }
    // When the engine has no id to give, the destination ends up reserved instead of being a
    // cursor without an id.
    to->Kind = to->EngineRef == kNoEngineRef ? uint8_t(kFileNumberReserved)
                                             : uint8_t(kFileNumberLocalCursor);
    to->HostSession = 0;
  } else if (from->Kind == kFileNumberOnHost) {
    if (IsLocalKind(to->Kind)) {
      ReleaseLocalId(to);
    } else if (to->Kind == kFileNumberOnHost && to->HostSession != from->HostSession) {
      // A host number belongs to its session, so it is given up when the session changes. On the
      // same session it is kept, and HostLevel and HostPointer send it along.
      FreeHostNumber(destination);
      to->EngineRef = kNoEngineRef;
    } else if (to->Kind != kFileNumberOnHost) {
      to->EngineRef = kNoEngineRef;
    }
    to->HostSession = from->HostSession;
    to->HostExtra = from->HostExtra;
    to->Kind = kFileNumberOnHost;
  } else {
    if (IsLocalKind(to->Kind)) ReleaseLocalId(to);
    // Kind still has its old value here, so at most one of these two releases runs.
    if (to->Kind == kFileNumberOnHost) FreeHostNumber(destination);
    to->EngineRef = kNoEngineRef;
    to->Kind = kFileNumberReserved;
    to->HostSession = 0;
  }
  to->ReadOnly = from->ReadOnly;
}

// Frees the binding but keeps the number reserved for reuse. Unlike DbCloseFile, it sends no
// kCloseStoreCommand itself.
void DbUnbind(FileNumber fileNumber) {
  FileNumberEntry* entry = GetFileNumberEntry(fileNumber);
  if (entry == nullptr) return;
  if (IsLocalKind(entry->Kind)) ReleaseLocalId(entry);
  if (entry->Kind == kFileNumberOnHost) FreeHostNumber(fileNumber);
  entry->EngineRef = kNoEngineRef;
  entry->Kind = kFileNumberReserved;
}

Boolean DbCreateFile(FileNumber fileNumber, ConstStr255Param name, int32_t parameters) {
  if (GetFileNumberEntry(fileNumber) == nullptr) return false;
  char path[256];
  NameToPath(name, path);
  if (BindNewStore(fileNumber, [&](int16_t id) { return LocalCreate(id, path, parameters); }) != 0)
    return false;
  // BindNewStore does not touch ReadOnly, so a value left by an earlier store on this number must
  // be cleared.
  GetFileNumberEntry(fileNumber)->ReadOnly = 0;
  return true;
}

// The password is copied, so the caller can wipe its own straight away, as DbOpenFile does. Null
// just wipes the pending one.
void SetHostOpenPassword(ConstStr255Param password) {
  WipePasswordBytes(gHostOpenPassword, sizeof gHostOpenPassword);
  if (password == nullptr) return;
  // A password that is too long is cut to kMaxPasswordLength, not rejected.
  const int n = password[0] > kMaxPasswordLength ? kMaxPasswordLength : password[0];
  gHostOpenPassword[0] = uint8_t(n);
  std::memcpy(gHostOpenPassword + 1, password + 1, size_t(n));
}

void SetHostPasswordPrompt(HostPasswordPrompt prompt) { gHostPasswordPrompt = prompt; }

// Session 0 opens a local file; any other value asks that host. The outcome goes to
// SetLastEngineError in both cases.
Boolean DbOpenFile(FileNumber fileNumber, ConstStr255Param name, int32_t parameters,
                   int16_t hostSession, uint8_t readOnly) {
  FileNumberEntry* entry = GetFileNumberEntry(fileNumber);
  if (entry == nullptr) return false;
  if (hostSession == 0) {
    char path[256];
    NameToPath(name, path);
    auto open = [&](int16_t id) { return LocalOpen(id, path, parameters, readOnly); };
    if (BindNewStore(fileNumber, open) != 0) return false;
    entry->HostSession = 0;
    entry->ReadOnly = readOnly;
    return true;
  }
  // The session is entered before the request is built, because the request routines are given
  // nothing but the file number.
  entry->HostSession = hostSession;
  entry->Kind = kFileNumberOnHost;
  entry->EngineRef = kNoEngineRef;
  const unsigned char* request = RequestBuffer(1);
  int16_t reply = SendOpenRequest(fileNumber, name);
  // A reply under 6 bytes cannot hold the result word at offset 4; reading it anyway would pick up
  // bytes of the request, which shares the buffer.
  int16_t result = reply >= 6 ? Get16(request + 4) : int16_t(kEngNotFound);
  // A refused password: the user may give another (the host checks each).
  for (Boolean typed = false; result == kHostRefusedPassword && gHostPasswordPrompt; typed = true) {
    Str255 again = {0};
    const Boolean retry = gHostPasswordPrompt(name, typed, again);
    if (retry) SetHostOpenPassword(again);
    WipePasswordBytes(again, sizeof again);
    if (!retry) {
      result = kOpenCancelledCode;  // the user gave up: no message
      break;
    }
    reply = SendOpenRequest(fileNumber, name);
    result = reply >= 6 ? Get16(request + 4) : int16_t(kEngNotFound);
  }
  if (result != 0) {
    entry->Kind = kFileNumberReserved;
    entry->HostSession = 0;
    SetLastEngineError(result);
    return false;
  }
  entry->EngineRef = Get16(request);
  entry->ReadOnly = request[2];
  // The last two reply words are optional: a reply of 8 bytes sets HostExtra and leaves the
  // privileges at kFullAccess.
  entry->HostExtra = reply >= 8 ? Get16(request + 6) : int16_t(0);
  entry->HostPrivileges = reply >= 10 ? uint16_t(Get16(request + 8)) : kFullAccess;
  SetLastEngineError(0);
  return true;
}

void DbCloseFile(FileNumber fileNumber) {
  FileNumberEntry* entry = GetFileNumberEntry(fileNumber);
  if (entry == nullptr) return;
  // This comes first, while the number is still bound to the store.
  ForgetDefinitionsCursorOfStore(fileNumber);
  if (IsLocalKind(entry->Kind)) {
    ReleaseLocalId(entry);
  } else if (entry->Kind == kFileNumberOnHost) {
    BeginRequest(fileNumber, kCloseStoreCommand);
    SendRequest(fileNumber, kCloseStoreCommand, kFileRequestHeader);
    entry->EngineRef = kNoEngineRef;  // the host released its number
  } else {
    return;
  }
  entry->Kind = kFileNumberReserved;
}

void DbCompress(FileNumber fileNumber) {
  if (IsLocal(fileNumber)) SetLastEngineError(LocalCompress(EngineId(fileNumber)));
}

// A number that is not local counts as sound without a check, and the last engine error stays as
// it was.
Boolean DbVerify(FileNumber fileNumber) {
  if (!IsLocal(fileNumber)) return true;
  int16_t result = LocalVerify(EngineId(fileNumber));
  SetLastEngineError(result);
  return result == 0;
}

OSErr DbHBCheck(const char* path, unsigned char* version) { return LocalHBCheck(path, version); }

// The pointer is passed on as the engine gave it, so the caller must not free it. It is null for a
// number that is not local or when the engine call fails.
const char* DbFileName(FileNumber fileNumber) {
  const char* name = nullptr;
  if (!IsLocal(fileNumber) || LocalGetFilePtr(EngineId(fileNumber), &name, nullptr, nullptr) != 0)
    return nullptr;
  return name;
}

int32_t DbFileIdentity(FileNumber fileNumber) {
  int32_t identity = 0;
  if (!IsLocal(fileNumber) ||
      LocalGetFilePtr(EngineId(fileNumber), nullptr, &identity, nullptr) != 0)
    return 0;
  return identity;
}

void DbFileRefNum(FileNumber fileNumber, int16_t* refNum) {
  *refNum = 0;
  if (!IsLocal(fileNumber) || LocalGetFilePtr(EngineId(fileNumber), nullptr, nullptr, refNum) != 0)
    *refNum = 0;
}
