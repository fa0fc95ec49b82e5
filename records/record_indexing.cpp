// The record layer's calls into the field indexes: the engine's inversion in the local index
// context, or command 43 (operation 0) to the host.
#include "record_indexing.h"

#include <cstring>

#include "engine.h"
#include "field_indexes.h"
#include "file_commands.h"
#include "lock_requests.h"
#include "record_layer_internal.h"

namespace {

// Command 43, operation 0, with the record key and, when given, the field key; the host's
// first reply byte (its count of further keys: 0).
uint8_t SendInvert(const unsigned char* recordKey, const unsigned char* secondKey,
                FileNumber fileNumber) {
  // Room for the 4 header bytes, two length-prefixed keys of at most 256 bytes each and the
  // closing zero, so even the longest keys fit.
  unsigned char buffer[4 + 256 + 256 + 1] = {};
  buffer[3] = 0;
  int16_t at = 4;
  std::memcpy(buffer + at, recordKey, size_t(recordKey[0]) + 1);
  at = int16_t(at + recordKey[0] + 1);
  if (secondKey != nullptr) {
    std::memcpy(buffer + at, secondKey, size_t(secondKey[0]) + 1);
    at = int16_t(at + secondKey[0] + 1);
  }
  // The zero follows the last key; without a field key it stands where that key's length byte
  // would be. With a 3-byte record key and a 2-byte field key, the keys start at 4 and 8, the zero
  // lands at 11 and the length sent is 12.
  buffer[at++] = 0;
  int16_t length = at;
  SendFileCommand(buffer, fileNumber, kIndexCommand, &length);
  // The reply comes back in the same buffer and length holds its size, so an empty reply counts as
  // 0.
  return length >= 1 ? buffer[0] : 0;
}

}  // namespace

void IndexNewRecord(Boolean takeLock, const unsigned char* recordKey, FileNumber fileNumber) {
  if (takeLock) SetIndexLock(fileNumber, true, 2);
  // The busy count covers just the engine call: it drops at the end of this branch, before the
  // index lock is given back.
  if (records::IsLocal(fileNumber)) {
    records::BusyWrite busy;
    LocalInvert(records::EngineId(fileNumber), recordKey, nullptr, &LocalIndexContext);
  } else if (records::IsOnHost(fileNumber)) {
    SendInvert(recordKey, nullptr, fileNumber);
  }
  if (takeLock) SetIndexLock(fileNumber, false, 2);
}

void IndexRecordWithKey(const unsigned char* recordKey, const unsigned char* secondKey,
                        FileNumber fileNumber) {
  if (records::IsLocal(fileNumber)) {
    records::BusyWrite busy;
    LocalInvert(records::EngineId(fileNumber), recordKey, secondKey, &LocalIndexContext);
  } else if (records::IsOnHost(fileNumber)) {
    uint8_t reply = SendInvert(recordKey, secondKey, fileNumber);
    // An empty reply has already become 0 and passes; any other first byte goes to the fatal error
    // handler.
    if (reply != 0) FatalFileError(reply);
  }
}

void ReindexRecord(Boolean takeLock, const unsigned char* recordKey, FileNumber editLevel,
                   FileNumber fileNumber) {
  // The engine needs an id for both numbers, so unless both are local this returns before the lock
  // is touched.
  if (!records::IsLocal(fileNumber) || !records::IsLocal(editLevel)) return;
  if (takeLock) SetIndexLock(fileNumber, true, 2);
  {
    records::BusyWrite busy;
    LocalReInvert(records::EngineId(fileNumber), recordKey, records::EngineId(editLevel),
                  &LocalIndexContext);
  }
  if (takeLock) SetIndexLock(fileNumber, false, 2);
}

void UnindexRecord(const unsigned char* recordKey, FileNumber fileNumber) {
  if (!records::IsLocal(fileNumber)) return;
  records::BusyWrite busy;
  LocalUnInvert(records::EngineId(fileNumber), recordKey, &LocalIndexContext);
}
