/*
 * Tells local file numbers from those on a host by the kind in their table entry, and carries
 * commands to the host. BeginRequest writes a 4-byte header into shared request buffer 1, the
 * caller appends its fields behind it, and SendRequest sends that buffer and leaves the reply in
 * it. A reply must therefore be used before the next request is begun.
 */
#include "record_layer_internal.h"

#include <cstring>

#include "engine_record_layer.h"
#include "file_commands.h"

namespace records {

namespace {
alignas(4) unsigned char gRequestBuffers[2][kFileRequestSize];
}  // namespace

uint8_t KindOf(FileNumber fileNumber) {
  const FileNumberEntry* entry = GetFileNumberEntry(fileNumber);
  return entry == nullptr ? uint8_t(kFileNumberFree) : entry->Kind;
}

bool IsLocal(FileNumber fileNumber) { return IsLocalKind(KindOf(fileNumber)); }

bool IsOnHost(FileNumber fileNumber) { return KindOf(fileNumber) == kFileNumberOnHost; }

int16_t EngineId(FileNumber fileNumber) {
  const FileNumberEntry* entry = GetFileNumberEntry(fileNumber);
  return entry == nullptr ? kNoEngineRef : entry->EngineRef;
}

unsigned char* BeginRequest(FileNumber fileNumber, uint8_t command, uint8_t flags) {
  unsigned char* request = RequestBuffer(1);
  Put16(request, EngineId(fileNumber));
  request[2] = command;
  request[3] = flags;
  return request;
}

int16_t SendRequest(FileNumber fileNumber, uint8_t command, int16_t length) {
  SendFileCommand(RequestBuffer(1), fileNumber, command, &length);
  if (length < 0 || length > kFileRequestSize) return 0;  // a reply that cannot be
  return length;
}

int16_t PutKeyAt(unsigned char* buffer, int16_t offset, const unsigned char* key) {
  // The length byte is copied too, so a 2-character key takes 3 bytes; callers add the result to
  // their offset.
  int16_t bytes = int16_t(key[0] + 1);
  std::memcpy(buffer + offset, key, size_t(bytes));
  return bytes;
}

void FreeHostNumber(FileNumber fileNumber) {
  BeginRequest(fileNumber, kFreeNumberCommand);
  SendRequest(fileNumber, kFreeNumberCommand, kFileRequestHeader);
}

// A count and not a flag, so nested writes keep the engine marked busy until the outermost one
// ends.
BusyWrite::BusyWrite() { ++EngineBusyCount; }
BusyWrite::~BusyWrite() { --EngineBusyCount; }

}  // namespace records

// The mask keeps the index within the two buffers: 2 gives buffer 0 again.
unsigned char* RequestBuffer(int16_t index) { return records::gRequestBuffers[index & 1]; }
