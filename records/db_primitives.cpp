// The paired record primitives: one routine per primitive, the engine for a local number,
// a request for a number on a host. Replies from a host are checked against their own
// length before anything is copied out of them.
#include <cstring>

#include "damaged_file.h"
#include "engine_record_layer.h"
#include "kind_keys.h"
#include "record_layer_internal.h"

using namespace records;

namespace {

// A data reply (commands 8, 11, 12): the data length word clamped to what arrived and to
// the engine's limit; -1 when the reply cannot hold what it claims.
int16_t ReplyDataLength(const unsigned char* reply, int16_t replyLength, int16_t dataOffset) {
  int16_t claimed = Get16(reply);
  // A negative claim has to be refused here, as it would turn into a huge size_t in the callers'
  // memcpy.
  if (claimed < 0 || claimed > kMaxRecordData) return -1;
  // A claim of 10 bytes at offset 4 needs a reply of 14; with 13 the copy would run into whatever
  // the buffer held before.
  if (dataOffset + claimed > replyLength) return -1;
  return claimed;
}

// No size is passed in, so data must have room for kMaxRecordData bytes. On failure neither data
// nor length is touched.
Boolean HostGetData(FileNumber n, const unsigned char* key, void* data, int16_t* length) {
  unsigned char* request = BeginRequest(n, kGetCommand);
  int16_t used = PutKeyAt(request, kFileRequestHeader, key);
  int16_t reply = SendRequest(n, kGetCommand, int16_t(kFileRequestHeader + used));
  if (reply <= 0) return false;
  int16_t size = ReplyDataLength(request, reply, 4);
  if (size < 0) return false;
  std::memcpy(data, request + 4, size_t(size));
  *length = size;
  return true;
}

// Commands 11 and 12: the key and the data that follows it.
Boolean HostStep(FileNumber n, uint8_t command, unsigned char* key, void* data, int16_t* length) {
  unsigned char* request = BeginRequest(n, command);
  int16_t reply = SendRequest(n, command, kFileRequestHeader);
  // The length word and the key's own length byte must have arrived before request[2] can be read.
  if (reply < 3) return false;
  // A key of 5 characters takes 6 bytes with its length byte, so the data starts at offset 8.
  int16_t keyBytes = int16_t(request[2] + 1);
  int16_t size = ReplyDataLength(request, reply, int16_t(2 + keyBytes));
  // This also catches a key that was cut short, because the data offset then lies past the end of
  // the reply even when the claim is 0.
  if (size < 0) return false;
  if (key != nullptr) std::memcpy(key, request + 2, size_t(keyBytes));
  if (data != nullptr) std::memcpy(data, request + 2 + keyBytes, size_t(size));
  if (length != nullptr) *length = size;
  return true;
}

// The content of the reply is not read: one byte or more means yes, an empty reply means no.
Boolean HostKeyOnly(FileNumber n, uint8_t command, const unsigned char* key) {
  unsigned char* request = BeginRequest(n, command);
  int16_t used = PutKeyAt(request, kFileRequestHeader, key);
  return SendRequest(n, command, int16_t(kFileRequestHeader + used)) > 0;
}

Boolean HostStepKey(FileNumber n, uint8_t command, unsigned char* key) {
  unsigned char* request = BeginRequest(n, command);
  int16_t reply = SendRequest(n, command, kFileRequestHeader);
  // The reply is the counted key alone, so a length byte of 7 needs 8 bytes to have arrived.
  if (reply <= 0 || request[0] + 1 > reply) return false;
  std::memcpy(key, request, size_t(request[0] + 1));
  return true;
}

// Commands 13 and 14: the child's number on the host comes back in the reply.
Boolean HostLevel(FileNumber parent, uint8_t command, const unsigned char* key, FileNumber child) {
  FileNumberEntry* entry = GetFileNumberEntry(child);
  unsigned char* request = BeginRequest(parent, command);
  // The child's present number goes along, or kNoEngineRef when DbBindPtr has left it without one.
  Put16(request + 4, entry->EngineRef);
  int16_t used = PutKeyAt(request, 6, key);
  int16_t reply = SendRequest(parent, command, int16_t(6 + used));
  // Without a number in the reply, a find has failed, but making a level still succeeds if the
  // child already had a number, which it then keeps.
  if (reply < 2) return command == kMakeLevelCommand && entry->EngineRef != kNoEngineRef;
  int16_t number = Get16(request);
  if (number == kNoEngineRef) return false;
  entry->EngineRef = number;
  return true;
}

// Commands 5 and 6: a new destination number when it had none on the host.
void HostPointer(FileNumber source, uint8_t command, FileNumber destination) {
  FileNumberEntry* entry = GetFileNumberEntry(destination);
  unsigned char* request = BeginRequest(source, command);
  Put16(request + 4, entry->EngineRef);
  // A reply too short to hold a number leaves the destination's old one in place.
  if (SendRequest(source, command, 6) >= 2) entry->EngineRef = Get16(request);
}

Boolean LocalLevel(FileNumber parent, const unsigned char* key, FileNumber child) {
  return LocalGetPtr(EngineId(parent), key, EngineId(child));
}

// Steps into a full-size buffer first, so a record longer than maximum cannot overrun data. In
// that case the result is false and data is untouched, but key is filled and the cursor has moved,
// so the next call goes on past that record.
Boolean StepMax(Boolean (*step)(FileNumber, unsigned char*, void*, int16_t*), FileNumber n,
                unsigned char* key, void* data, int16_t maximum) {
  unsigned char buffer[kMaxRecordData];
  int16_t length = 0;
  if (!step(n, key, buffer, &length)) return false;
  if (length > maximum) return false;
  std::memcpy(data, buffer, size_t(length));
  return true;
}

}  // namespace

Boolean DbGet(FileNumber fileNumber, const unsigned char* key, unsigned char* value) {
  DbYield();
  if (IsLocal(fileNumber)) return LocalGet(EngineId(fileNumber), key, value, nullptr);
  if (!IsOnHost(fileNumber)) return false;
  unsigned char data[kMaxRecordData];
  int16_t length = 0;
  // A counted string has one length byte, so a record of 300 bytes is refused here; DbGetData can
  // read it.
  if (!HostGetData(fileNumber, key, data, &length) || length > 255) return false;
  value[0] = uint8_t(length);
  std::memcpy(value + 1, data, size_t(length));
  return true;
}

// The caller is not asked for its buffer size, so data needs room for kMaxRecordData bytes;
// DbGetFixed takes a limit.
Boolean DbGetData(FileNumber fileNumber, const unsigned char* key, void* data, int16_t* length) {
  DbYield();
  if (IsLocal(fileNumber))
    return LocalGet(EngineId(fileNumber), key, static_cast<uint8_t*>(data), length);
  if (!IsOnHost(fileNumber)) return false;
  return HostGetData(fileNumber, key, data, length);
}

// Suits fixed structures whose stored form may be shorter: a record of 8 bytes read with size 12
// has its last 4 bytes zeroed. A longer record is refused before data is touched.
Boolean DbGetFixed(FileNumber fileNumber, const unsigned char* key, void* data, int16_t size) {
  unsigned char buffer[kMaxRecordData];
  int16_t length = 0;
  if (!DbGetData(fileNumber, key, buffer, &length)) return false;
  if (length > size) return false;
  std::memcpy(data, buffer, size_t(length));
  std::memset(static_cast<unsigned char*>(data) + length, 0, size_t(size - length));
  return true;
}

// The length byte is not stored as data; the record's own length carries it, and DbGet puts it
// back on reading.
Boolean DbPut(FileNumber fileNumber, const unsigned char* key, const unsigned char* value) {
  return DbPutData(fileNumber, key, value + 1, value[0]);
}

Boolean DbPutData(FileNumber fileNumber, const unsigned char* key, const void* data,
                  int16_t length) {
  DbYield();
  if (length < 0 || length > kMaxRecordData) return false;  // the big-record path takes these
  if (IsLocal(fileNumber)) {
    // Declared before the engine call so that it stays in force until the write has returned.
    BusyWrite busy;
    int16_t size = length;
    return LocalPut(EngineId(fileNumber), key, static_cast<const uint8_t*>(data), &size) == 0;
  }
  if (!IsOnHost(fileNumber)) return false;
  unsigned char* request = BeginRequest(fileNumber, kPutCommand);
  // The length word takes offset 4, which moves the key to 6 and the data to 6 + used.
  Put16(request + 4, length);
  int16_t used = PutKeyAt(request, 6, key);
  std::memcpy(request + 6 + used, data, size_t(length));
  SendRequest(fileNumber, kPutCommand, int16_t(6 + used + length));
  return true;
}

// For callers that do not care whether the key was there; DbDeleteFound tells them.
void DbDelete(FileNumber fileNumber, const unsigned char* key) { DbDeleteFound(fileNumber, key); }

Boolean DbDeleteFound(FileNumber fileNumber, const unsigned char* key) {
  DbYield();
  if (IsLocal(fileNumber)) {
    BusyWrite busy;
    return LocalDelete(EngineId(fileNumber), key);
  }
  if (!IsOnHost(fileNumber)) return false;
  return HostKeyOnly(fileNumber, kDeleteCommand, key);
}

// On a host the request carries no key, because the host steps from the position it keeps for its
// own number. There key is purely an output.
Boolean DbNext(FileNumber fileNumber, unsigned char* key, unsigned char* value) {
  DbYield();
  if (IsLocal(fileNumber)) return LocalNext(EngineId(fileNumber), key, value, nullptr);
  if (!IsOnHost(fileNumber)) return false;
  unsigned char data[kMaxRecordData];
  int16_t length = 0;
  // The host has stepped already when a long record is refused, so a repeated call does not return
  // that record.
  if (!HostStep(fileNumber, kNextCommand, key, data, &length) || length > 255) return false;
  value[0] = uint8_t(length);
  std::memcpy(value + 1, data, size_t(length));
  return true;
}

// On a host, key, data and length may each be null when the caller has no use for them.
Boolean DbNextData(FileNumber fileNumber, unsigned char* key, void* data, int16_t* length) {
  DbYield();
  if (IsLocal(fileNumber))
    return LocalNext(EngineId(fileNumber), key, static_cast<uint8_t*>(data), length);
  if (!IsOnHost(fileNumber)) return false;
  return HostStep(fileNumber, kNextCommand, key, data, length);
}

Boolean DbNextMax(FileNumber fileNumber, unsigned char* key, void* data, int16_t maximum) {
  return StepMax(DbNextData, fileNumber, key, data, maximum);
}

Boolean DbPrev(FileNumber fileNumber, unsigned char* key, unsigned char* value) {
  DbYield();
  if (IsLocal(fileNumber)) return LocalPrev(EngineId(fileNumber), key, value, nullptr);
  if (!IsOnHost(fileNumber)) return false;
  unsigned char data[kMaxRecordData];
  int16_t length = 0;
  // As in DbNext, the refusal of a record over 255 bytes comes after the host has stepped.
  if (!HostStep(fileNumber, kPreviousCommand, key, data, &length) || length > 255) return false;
  value[0] = uint8_t(length);
  std::memcpy(value + 1, data, size_t(length));
  return true;
}

Boolean DbPrevData(FileNumber fileNumber, unsigned char* key, void* data, int16_t* length) {
  DbYield();
  if (IsLocal(fileNumber))
    return LocalPrev(EngineId(fileNumber), key, static_cast<uint8_t*>(data), length);
  if (!IsOnHost(fileNumber)) return false;
  return HostStep(fileNumber, kPreviousCommand, key, data, length);
}

Boolean DbPrevMax(FileNumber fileNumber, unsigned char* key, void* data, int16_t maximum) {
  return StepMax(DbPrevData, fileNumber, key, data, maximum);
}

Boolean DbFindPtr(FileNumber parent, const unsigned char* key, FileNumber child) {
  DbYield();
  // The child needs an engine id or a host session before it can take the position, so the bind
  // comes first. It stays bound when the find fails.
  DbBindPtr(parent, child);
  if (IsLocal(parent)) return LocalLevel(parent, key, child);
  if (!IsOnHost(parent)) return false;
  return HostLevel(parent, kFindLevelCommand, key, child);
}

// For levels that have to exist, since a missing key is reported as a damaged file. Use DbFindPtr
// where absence is normal.
void DbGetPtr(FileNumber parent, const unsigned char* key, FileNumber child) {
  AlertIfFileDamaged(DbFindPtr(parent, key, child), parent);
}

void DbPutPtr(FileNumber parent, const unsigned char* key, FileNumber child) {
  DbYield();
  DbBindPtr(parent, child);
  if (IsLocal(parent)) {
    BusyWrite busy;
    LocalPutPtr(EngineId(parent), key, EngineId(child));
  } else if (IsOnHost(parent)) {
    HostLevel(parent, kMakeLevelCommand, key, child);
  }
}

void DbGetOrPutPtr(FileNumber parent, const unsigned char* key, FileNumber child) {
  // After a failed find the child is already bound, so the second bind inside DbPutPtr reuses its
  // id or host number.
  if (!DbFindPtr(parent, key, child)) DbPutPtr(parent, key, child);
}

// Stepping through a whole level starts with this call, as DbCopyKeyList does before its first
// DbNextKey.
void DbRewind(FileNumber fileNumber) {
  DbYield();
  if (IsLocal(fileNumber)) {
    // The kind-0 key sorts before every record of a level. A record under it is the level's
    // serial counter, which lives there, so finding one is no damage.
    LocalGet(EngineId(fileNumber), RewindKey, nullptr, nullptr);
  } else if (IsOnHost(fileNumber)) {
    BeginRequest(fileNumber, kRewindCommand);
    SendRequest(fileNumber, kRewindCommand, kFileRequestHeader);
  }
}

// On a local number the lookup also positions the cursor, and DbCopySubtree depends on that before
// it copies.
Boolean DbExists(FileNumber fileNumber, const unsigned char* key) {
  DbYield();
  if (IsLocal(fileNumber)) return LocalGet(EngineId(fileNumber), key, nullptr, nullptr);
  if (!IsOnHost(fileNumber)) return false;
  return HostKeyOnly(fileNumber, kExistsCommand, key);
}

// Writes a key without data, which DbCopySubtree uses as its marker and DbCopyKeyList for each
// key.
void DbPutKey(FileNumber fileNumber, const unsigned char* key) {
  DbYield();
  if (IsLocal(fileNumber)) {
    BusyWrite busy;
    LocalPut(EngineId(fileNumber), key, nullptr, nullptr);
  } else if (IsOnHost(fileNumber)) {
    HostKeyOnly(fileNumber, kPutKeyCommand, key);
  }
}

// Steps without fetching the data, so a record of any length can be passed over.
Boolean DbNextKey(FileNumber fileNumber, unsigned char* key) {
  DbYield();
  if (IsLocal(fileNumber)) return LocalNext(EngineId(fileNumber), key, nullptr, nullptr);
  if (!IsOnHost(fileNumber)) return false;
  return HostStepKey(fileNumber, kNextKeyCommand, key);
}

Boolean DbPrevKey(FileNumber fileNumber, unsigned char* key) {
  DbYield();
  if (IsLocal(fileNumber)) return LocalPrev(EngineId(fileNumber), key, nullptr, nullptr);
  if (!IsOnHost(fileNumber)) return false;
  return HostStepKey(fileNumber, kPreviousKeyCommand, key);
}

// The bind gives destination an engine id or a session first; on a host, HostPointer then stores
// the number that comes back.
void DbSetPtr(FileNumber source, FileNumber destination) {
  DbYield();
  DbBindPtr(source, destination);
  if (IsLocal(source))
    LocalSetPtr(EngineId(source), EngineId(destination));
  else if (IsOnHost(source))
    HostPointer(source, kSetPointerCommand, destination);
}

void DbCopyPtr(FileNumber source, FileNumber destination) {
  DbYield();
  DbBindPtr(source, destination);
  if (IsLocal(source))
    LocalCopyPtr(EngineId(source), EngineId(destination));
  else if (IsOnHost(source))
    HostPointer(source, kCopyPointerCommand, destination);
}

Boolean DbEqPtr(FileNumber first, FileNumber second) {
  DbYield();
  uint8_t kind = KindOf(first);
  if (kind != KindOf(second)) return false;
  if (IsLocalKind(kind)) return LocalEqPtr(EngineId(first), EngineId(second));
  // Kinds that are neither local nor on a host are unequal, even when both are the same.
  if (kind != kFileNumberOnHost) return false;
  const FileNumberEntry* a = GetFileNumberEntry(first);
  const FileNumberEntry* b = GetFileNumberEntry(second);
  // A host number has meaning within its own session alone, so one request could not compare
  // numbers from two.
  if (a->HostSession != b->HostSession) return false;
  unsigned char* request = BeginRequest(first, kEqualPointersCommand);
  Put16(request + 4, b->EngineRef);
  // The host answers yes with a reply of any length and no with an empty one.
  return SendRequest(first, kEqualPointersCommand, 6) > 0;
}
