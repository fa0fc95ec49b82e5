// Host handlers of the record and pointer commands (2, 5 .. 21): each acts on the local
// store the requester's number walks, through the engine.
#include <cstring>

#include "engine.h"
#include "engine_record_layer.h"
#include "file_command_serve.h"
#include "file_commands.h"
#include "file_numbers.h"

namespace {

// A key of one component: 2 bytes follow the length byte, namely the component's own length 1 and
// its single byte 0.
constexpr uint8_t kKindZeroKey[] = {2, 1, 0};

// The requester's second number at offset 4, or a new one for kNoEngineRef; made is set
// when the number was allocated here.
Boolean SecondNumber(const unsigned char* buffer, FileNumber* number, Boolean* made) {
  *made = false;
  // The whole word is compared with kNoEngineRef, but a number the requester names is taken from
  // its first byte alone.
  if (Get16(buffer + 4) != kNoEngineRef) {
    *number = FileNumber(buffer[4]);
    return true;
  }
  // When this succeeds, made tells ServePointer that it must free the number if a later step
  // fails; a number the requester brought along is never freed there.
  if (!NewRequesterNumber(number)) return false;
  *made = true;
  return true;
}

void ReplyNumber(unsigned char* buffer, int16_t* length, FileNumber number) {
  Put16(buffer, number);
  *length = 2;
}

void ReplyFlag(unsigned char* buffer, int16_t* length, bool flag) {
  buffer[0] = 1;
  *length = flag ? 1 : 0;
}

// Reply of get, next and previous: data length at 0, then (for next and previous) the key
// at 2, then the data; an empty record carries the one byte the engine read (the level
// marker, or 0).
void ReplyData(unsigned char* buffer, int16_t* length, const unsigned char* key,
               const uint8_t* data, int16_t dataLength) {
  Put16(buffer, dataLength);
  int offset = 2;
  if (key != nullptr) {
    std::memcpy(buffer + 2, key, size_t(key[0]) + 1);
    offset += key[0] + 1;
  } else {
    buffer[2] = buffer[3] = 0;
    offset = 4;
  }
  // At least one data byte is sent, so callers clear data[0] before they read. With a key whose
  // length byte is 3 and 5 data bytes the reply is 2 + 4 + 5 = 11 bytes; an empty record without a
  // key takes 4 + 1 = 5.
  int stored = dataLength > 0 ? dataLength : 1;
  std::memcpy(buffer + offset, data, size_t(stored));
  *length = int16_t(offset + stored);
}

Boolean ServePointer(uint8_t command, unsigned char* buffer, FileNumber fileNumber,
                     int16_t* length) {
  FileNumber second;
  Boolean made;
  // A comparison is answered before SecondNumber and BindLocalNumber, since it must neither
  // allocate a number nor change what the second one walks.
  if (command == kEqualPointersCommand) {
    second = FileNumber(buffer[4]);
    ReplyFlag(buffer, length, LocalEqPtr(LocalStoreId(fileNumber), LocalStoreId(second)));
    return true;
  }
  if (!SecondNumber(buffer, &second, &made)) return false;
  // A number that is only reserved gets its engine id here, so child must be looked up after this
  // call; before it LocalStoreId would give -1.
  if (!BindLocalNumber(fileNumber, second)) {
    if (made) FreeFileNumber(second);
    return false;
  }
  int16_t parent = LocalStoreId(fileNumber), child = LocalStoreId(second);
  unsigned char key[256];
  // The key follows the second number's word, hence offset 6. It is copied out because ReplyNumber
  // writes over the request.
  if (command == kFindLevelCommand || command == kMakeLevelCommand)
    std::memcpy(key, buffer + 6, size_t(buffer[6]) + 1);
  *length = 0;
  switch (command) {
    case kSetPointerCommand:
      LocalSetPtr(parent, child);
      break;
    case kCopyPointerCommand:
      LocalCopyPtr(parent, child);
      break;
    case kFindLevelCommand:
      if (LocalGetPtr(parent, key, child)) {
        ReplyNumber(buffer, length, second);
        return true;
      }
      // Only a number made for this request is given back. The reply keeps its length of 2, but
      // its word is overwritten with kNoEngineRef to say that no level was found.
      if (made) FreeFileNumber(second);
      ReplyNumber(buffer, length, FileNumber(kNoFileNumber));
      Put16(buffer, kNoEngineRef);
      return true;
    case kMakeLevelCommand:
      LocalPutPtr(parent, key, child);
      break;
    default:
      break;
  }
  // A requester that named its own second number already knows it and gets an empty reply.
  if (made) ReplyNumber(buffer, length, second);
  return true;
}

}  // namespace

Boolean ServeRecordCommand(uint8_t command, unsigned char* buffer, FileNumber fileNumber,
                           int16_t* length) {
  int16_t id = LocalStoreId(fileNumber);
  unsigned char key[256];
  uint8_t data[kEngMaxData + 2];
  int16_t dataLength = 0;
  switch (command) {
    case kCloseStoreCommand:
      // Releases the engine id; the number stays the requester's, reserved.
      DbCloseFile(fileNumber);
      *length = 0;
      return true;
    case kSetPointerCommand:
    case kCopyPointerCommand:
    case kEqualPointersCommand:
    case kFindLevelCommand:
    case kMakeLevelCommand:
      return ServePointer(command, buffer, fileNumber, length);
    case kGetCommand:
      data[0] = 0;
      std::memcpy(key, buffer + 4, size_t(buffer[4]) + 1);
      *length = 0;
      // A missing key is not a refusal: the command still returns true, and the reply length of 0
      // tells the requester.
      if (LocalGet(id, key, data, &dataLength))
        ReplyData(buffer, length, nullptr, data, dataLength);
      return true;
    case kPutCommand: {
      dataLength = Get16(buffer + 4);
      const unsigned char* putKey = buffer + 6;
      // The data starts right behind the key and is used in place. A key with length byte 3 fills
      // offsets 6 to 9, so its data begins at 10.
      const uint8_t* putData = putKey + putKey[0] + 1;
      // A read-only number gets the same empty reply as a successful put, so the requester can't
      // tell from it that nothing was written.
      if (GetFileNumberEntry(fileNumber)->ReadOnly == 0) LocalPut(id, putKey, putData, &dataLength);
      *length = 0;
      return true;
    }
    case kDeleteCommand:
      std::memcpy(key, buffer + 4, size_t(buffer[4]) + 1);
      ReplyFlag(buffer, length,
                GetFileNumberEntry(fileNumber)->ReadOnly == 0 && LocalDelete(id, key));
      return true;
    case kNextCommand:
    case kPreviousCommand: {
      data[0] = 0;
      // Here key is an output. The starting point is the position the engine holds for id, so no
      // key is read from the request.
      Boolean found = command == kNextCommand ? LocalNext(id, key, data, &dataLength)
                                              : LocalPrev(id, key, data, &dataLength);
      *length = 0;
      if (found) ReplyData(buffer, length, key, data, dataLength);
      return true;
    }
    case kRewindCommand:
      // The lookup is made only for its effect on the position of id; whether the key exists
      // doesn't matter, and the result is dropped.
      LocalGet(id, kKindZeroKey, nullptr, nullptr);
      *length = 0;
      return true;
    case kExistsCommand:
      std::memcpy(key, buffer + 4, size_t(buffer[4]) + 1);
      ReplyFlag(buffer, length, LocalGet(id, key, nullptr, nullptr));
      return true;
    case kPutKeyCommand:
      std::memcpy(key, buffer + 4, size_t(buffer[4]) + 1);
      if (GetFileNumberEntry(fileNumber)->ReadOnly == 0) {
        dataLength = 0;
        LocalPut(id, key, data, &dataLength);
      }
      *length = 0;
      return true;
    case kNextKeyCommand:
    case kPreviousKeyCommand: {
      Boolean found = command == kNextKeyCommand ? LocalNext(id, key, nullptr, nullptr)
                                                 : LocalPrev(id, key, nullptr, nullptr);
      *length = 0;
      if (found) {
        std::memcpy(buffer, key, size_t(key[0]) + 1);
        *length = int16_t(key[0] + 1);
      }
      return true;
    }
    case kNewNumberCommand: {
      FileNumber number;
      if (!NewRequesterNumber(&number)) return false;
      ReplyNumber(buffer, length, number);
      return true;
    }
    case kFreeNumberCommand:
      FreeFileNumber(fileNumber);
      *length = 0;
      return true;
    default:
      return false;  // not a command this host serves
  }
}
