// Records of any size, copies of whole subtrees, and the chunked transfers of a subtree
// to and from a host, which pack or unpack one chunk while the next is on the wire.
#include <cstring>

#include "cursor_stack.h"
#include "damaged_file.h"
#include "engine_record_layer.h"
#include "event_keys.h"
#include "file_commands.h"
#include "network_entries.h"
#include "record_clock.h"
#include "record_layer_internal.h"
#include "record_layer_services.h"
#include "tb_memory.h"

using namespace records;

namespace {

constexpr uint32_t kSlowCallTicks = 60;
constexpr uint8_t kHostCallCursor = 5;  // a host call waiting longer than 60 ticks

// The bulk requests go to the transport directly. Their header travels as every file
// request's does (the reference in memory order, never converted) and they carry no number
// fields, so the wire form is the memory form.
void PutBulkHeader(unsigned char* buffer, int16_t reference, uint8_t command, uint8_t flags) {
  Put16(buffer, reference);
  buffer[2] = command;
  buffer[3] = flags;
}

void NS_CALL BulkCallIdle(uint32_t context) {
  RemoteCallIdle(reinterpret_cast<void*>(uintptr_t(context)));
}

// Sends the buffer and waits; the reply arrives in the same buffer. A length of 0 afterwards
// stands for an empty reply, an oversized one or a failed call, so callers test just that. During
// the wait the transport runs BulkCallIdle, which packs or unpacks the other buffer.
void CallHost(FileNumber onHost, int16_t bufferIndex, int16_t* length, RemoteCallContext* context) {
  int16_t session = GetFileNumberEntry(onHost)->HostSession;
  uint16_t wireLength = uint16_t(*length);
  // This result stands when the network module offers no entry for the call.
  int16_t result = kNetNoSession;
  if (NetworkEntryTable.NS_CallRemoteSession != nullptr)
    result = NetworkEntryTable.NS_CallRemoteSession(uint16_t(session), RequestBuffer(bufferIndex),
                                                    &wireLength, BulkCallIdle,
                                                    uint32_t(uintptr_t(context)));
  if (result != kNetNoErr) {
    *length = 0;
    FatalFileError(result);
    return;
  }
  *length = wireLength > kFileRequestSize ? int16_t(0) : int16_t(wireLength);
}

void StartContext(RemoteCallContext* context, FileNumber temporary) {
  // Zeroing also sets continuation to 0, the value from which LocalPack and LocalUnpack start.
  std::memset(context, 0, sizeof *context);
  context->state = kNothingToDo;
  // Set once per transfer, so kSlowCallTicks counts from the start of the transfer and not from
  // each chunk.
  context->startTime = RecordLayerTicks();
  context->temporary = temporary;
  context->temporaryId = EngineId(temporary);
}

// The continuation carries the engine's place from one chunk to the next, so chunks must be
// unpacked in the order they arrive. A chunk without content counts as success.
void UnpackChunk(RemoteCallContext* context) {
  const unsigned char* chunk = RequestBuffer(context->bufferIndex);
  // A chunk is the more-follows byte, then packed entries.
  OSErr result = context->length >= 1 ? LocalUnpack(chunk + 1, int16_t(context->length - 1),
                                                    &context->continuation, context->temporaryId)
                                      : OSErr(0);
  AlertIfFileDamaged(result == 0, context->temporary);
  context->unpackDone = 1;
}

void PackChunk(RemoteCallContext* context) {
  // DbSendToHost writes the header into this buffer itself; packing starts behind it, and the
  // length counts both.
  unsigned char* buffer = RequestBuffer(context->bufferIndex);
  int16_t used = 0;
  LocalPack(buffer + kFileRequestHeader, &used, int16_t(kFileRequestSize - kFileRequestHeader),
            &context->continuation, context->temporaryId);
  context->length = int16_t(kFileRequestHeader + used);
}

}  // namespace

Boolean DbBigGet(FileNumber fileNumber, const unsigned char* key, Handle* handle, int32_t* size) {
  DbYield();
  if (!IsLocal(fileNumber)) return false;
  EngineBigBlock block = {};
  block.key = key;
  block.mode = 1;
  block.id = EngineId(fileNumber);
  // The first call has no data pointer and serves to learn the size; the second one below reads
  // the record.
  if (LocalBigGet(&block) != 0 || block.size < 0) return false;
  Handle h = *handle;
  if (h == nullptr)
    h = NewHandle(block.size);
  else if (SetHandleSize(h, block.size) != 0)
    return false;
  if (h == nullptr) return false;
  // The handle is dereferenced after it has been sized, because resizing can move its block.
  block.data = reinterpret_cast<uint8_t*>(*h);
  if (LocalBigGet(&block) != 0) {
    // A handle made here is disposed of on failure. One passed in stays the caller's, though its
    // size may have changed.
    if (*handle == nullptr) DisposeHandle(h);
    return false;
  }
  *handle = h;
  *size = block.size;
  return true;
}

Boolean DbBigPut(FileNumber fileNumber, const unsigned char* key, Handle handle, int32_t size) {
  DbYield();
  // A null handle is accepted for an empty record, not for a size above 0.
  if (!IsLocal(fileNumber) || (handle == nullptr && size > 0)) return false;
  EngineBigBlock block = {};
  block.size = size;
  block.key = key;
  block.data = handle != nullptr ? reinterpret_cast<uint8_t*>(*handle) : nullptr;
  block.mode = 1;
  block.id = EngineId(fileNumber);
  BusyWrite busy;
  return LocalBigPut(&block) == 0;
}

// The caller fills in the whole block except id, which is overwritten here.
Boolean DbBigGetBlock(EngineBigBlock* block, FileNumber fileNumber) {
  DbYield();
  if (!IsLocal(fileNumber)) return false;
  block->id = EngineId(fileNumber);
  return LocalBigGet(block) == 0;
}

Boolean DbBigPutBlock(EngineBigBlock* block, FileNumber fileNumber) {
  DbYield();
  if (!IsLocal(fileNumber)) return false;
  block->id = EngineId(fileNumber);
  BusyWrite busy;
  return LocalBigPut(block) == 0;
}

Boolean DbCopyNode(FileNumber source, FileNumber destination) {
  return DbCopyNodeFlagged(source, destination, 0);
}

Boolean DbCopyNodeFlagged(FileNumber source, FileNumber destination, int16_t flag) {
  DbYield();
  if (!IsLocal(source) || !IsLocal(destination)) return false;
  BusyWrite busy;
  // The flag goes in twice, once as 0 or 1 and once as it is: 5 is passed as 1 and 5.
  return LocalCopyNode(EngineId(source), EngineId(destination), flag != 0 ? 1 : 0, flag) == 0;
}

Boolean DbCopyStore(FileNumber source, FileNumber destination) {
  DbYield();
  if (!IsLocal(source) || !IsLocal(destination)) return false;
  BusyWrite busy;
  return LocalCopyStore(EngineId(source), EngineId(destination)) == 0;
}

void DbMakeCopy(FileNumber source, const unsigned char* sourceKey, FileNumber destination,
                const unsigned char* destinationKey, int16_t flag) {
  DbYield();
  Boolean copied = false;
  if (IsLocal(source) && IsLocal(destination)) {
    // The inner block ends the busy write before AlertIfFileDamaged is called, which may put up a
    // dialog.
    BusyWrite busy;
    copied = LocalMakeCopy(EngineId(source), sourceKey, EngineId(destination), destinationKey,
                           flag) == 0;
  }
  AlertIfFileDamaged(copied, source);
}

void DbMakeCopyKey(FileNumber source, FileNumber destination, const unsigned char* key) {
  DbMakeCopy(source, key, destination, key, 1);
}

// Makes the destination's subtree at key follow the source, including its absence. A source on a
// host is tested first, so it is fetched wherever the destination is.
void DbCopySubtree(FileNumber source, FileNumber destination, const unsigned char* key) {
  if (source == destination) return;
  if (IsOnHost(source)) {
    // Flag 1 deletes the destination's key when the host sends nothing, which matches the local
    // path below.
    DbFetchFromHost(source, destination, key, key, 1);
    return;
  }
  if (IsOnHost(destination)) {
    DbSendToHost(source, destination, key);
    return;
  }
  if (!DbExists(source, key)) {  // positions the source at key
    DbDelete(destination, key);
    return;
  }
  DbPutKey(destination, key);  // the marker record, and the destination stands at key
  // DbCopyNode is given no key and works from where both numbers stand, so nothing may move either
  // of them after DbExists and DbPutKey.
  DbCopyNode(source, destination);
}

void DbCopySubtreeLocked(FileNumber source, FileNumber destination, const unsigned char* key) {
  if (IsOnHost(source) && GetFileNumberEntry(source)->HostExtra != 0) {
    // Flags 3 are 1 for this side and 2 for the host; the request with flag 2 takes the place of
    // the two lock calls below.
    DbFetchFromHost(source, destination, key, key, 3);
    return;
  }
  LockNameWait(source, key, 0);
  DbCopySubtree(source, destination, key);
  UnlockName(source, key);
}

void DbCopyKeyList(FileNumber source, FileNumber destination, const unsigned char* sourceKey,
                   const unsigned char* destinationKey) {
  if (source == destination && sourceKey == destinationKey) return;
  if (IsOnHost(source)) {
    DbFetchFromHost(source, destination, sourceKey, destinationKey, 1);
    return;
  }
  // The stepping is done on two temporary numbers, and both must be freed at the end.
  FileNumber from = kNoFileNumber, to = kNoFileNumber;
  NewFileNumber(&from);
  NewFileNumber(&to);
  // An empty key stands for the level the number itself is on, so its position is copied and no
  // level is looked up.
  if (sourceKey[0] == 0)
    DbCopyPtr(source, from);
  else
    DbGetPtr(source, sourceKey, from);
  if (destinationKey[0] == 0)
    DbCopyPtr(destination, to);
  else
    DbGetOrPutPtr(destination, destinationKey, to);
  DbRewind(from);
  unsigned char key[256];
  while (DbNextKey(from, key)) DbPutKey(to, key);
  FreeFileNumber(from);
  FreeFileNumber(to);
}

// Runs from the transport during a call and once more after it. The state is a single work order:
// it is reset once carried out, so a chunk is handled one time whether or not the transport went
// idle.
void RemoteCallIdle(void* parameter) {
  RemoteCallContext* context = static_cast<RemoteCallContext*>(parameter);
  YieldToNetwork();
  if (context->state == kUnpackReceived) {
    UnpackChunk(context);
    context->state = kNothingToDo;
  } else if (context->state == kPackNext) {
    PackChunk(context);
    context->state = kNothingToDo;
  } else if (RecordLayerTicks() - context->startTime > kSlowCallTicks) {
    // The mark keeps this to one push however often the idle call comes, so a single PopCursor
    // balances it.
    if (!context->cursorPushed) {
      PushCursor(kHostCallCursor);
      context->cursorPushed = 1;
    }
    AnimateCursor();
  }
}

void DbFetchFromHost(FileNumber source, FileNumber destination, const unsigned char* sourceKey,
                     const unsigned char* destinationKey, uint8_t flags) {
  if (!IsOnHost(source)) return;
  // Flag 1 is for this side alone: flags 3 become 2 in the request, and flags 1 become 0.
  const uint8_t requestFlags = flags & 0x06;
  const int16_t reference = EngineId(source);
  RemoteCallContext context;
  StartContext(&context, kNoFileNumber);

  int16_t current = 0;
  unsigned char* request = RequestBuffer(current);
  PutBulkHeader(request, reference, kPackFirstCommand, requestFlags);
  int16_t length = int16_t(kFileRequestHeader + PutKeyAt(request, kFileRequestHeader, sourceKey));
  CallHost(source, current, &length, &context);
  if (length == 0) {
    // An empty destination key means the level itself, which is not deleted.
    if ((flags & 1) != 0 && destinationKey[0] != 0) DbDelete(destination, destinationKey);
    return;
  }

  FileNumber temporary = kNoFileNumber;
  NewFileNumber(&temporary);
  if (destinationKey[0] == 0)
    DbCopyPtr(destination, temporary);
  else if ((flags & 1) != 0)
    DbPutPtr(destination, destinationKey, temporary);
  else
    DbGetOrPutPtr(destination, destinationKey, temporary);
  // StartContext ran before this number existed, so the target must be set before any chunk is
  // unpacked.
  context.temporary = temporary;
  context.temporaryId = EngineId(temporary);

  // Chunks whose first bytes are 1, 1 and 0 take two rounds, which unpack the first two; the last
  // is unpacked after the loop.
  while (RequestBuffer(current)[0] != 0) {  // more chunks follow
    context.state = kUnpackReceived;
    context.bufferIndex = current;
    // Saved now because length is about to be reused for the next request.
    context.length = length;
    context.unpackDone = 0;
    // The two buffers take turns: one holds the chunk still to be unpacked while the other carries
    // the next request and its reply.
    int16_t other = int16_t(1 - current);
    unsigned char* next = RequestBuffer(other);
    PutBulkHeader(next, reference, kPackNextCommand, requestFlags);
    length = int16_t(kFileRequestHeader + PutKeyAt(next, kFileRequestHeader, sourceKey));
    CallHost(source, other, &length, &context);
    RemoteCallIdle(&context);  // finishes the unpacking of the previous chunk
    current = other;
    if (length == 0) break;  // the host has nothing more after all
  }
  if (length > 0) {
    context.bufferIndex = current;
    context.length = length;
    UnpackChunk(&context);
  }
  FreeFileNumber(temporary);
  if (context.cursorPushed) PopCursor();
}

void DbSendToHost(FileNumber source, FileNumber destination, const unsigned char* key) {
  if (!IsOnHost(destination)) return;
  FileNumber temporary = kNoFileNumber;
  NewFileNumber(&temporary);
  DbGetPtr(source, key, temporary);
  RemoteCallContext context;
  StartContext(&context, temporary);

  int16_t current = 0;
  unsigned char* request = RequestBuffer(current);
  PutBulkHeader(request, EngineId(destination), kUnpackFirstCommand, 0);
  int16_t head = int16_t(kFileRequestHeader + PutKeyAt(request, kFileRequestHeader, key));
  int16_t used = 0;
  // The first chunk is packed here, with nothing on the wire yet. Its key takes up room, so the
  // limit is counted from head; later chunks carry no key.
  LocalPack(request + head, &used, int16_t(kFileRequestSize - head), &context.continuation,
            context.temporaryId);
  int16_t length = int16_t(head + used);
  for (;;) {
    // Must be read before the call: packing the last chunk during it can bring continuation to 0
    // while that chunk still has to be sent.
    bool more = context.continuation != 0;
    int16_t other = int16_t(1 - current);
    if (more) {  // the next chunk is packed while this one is on the wire
      context.state = kPackNext;
      context.bufferIndex = other;
      PutBulkHeader(RequestBuffer(other), EngineId(destination), kUnpackNextCommand, 0);
    } else {
      context.state = kNothingToDo;
    }
    CallHost(destination, current, &length, &context);
    // Packs the next chunk now if the transport never went idle, because the next round needs its
    // length.
    RemoteCallIdle(&context);
    if (!more) break;
    current = other;
    length = context.length;
  }
  FreeFileNumber(temporary);
  if (context.cursorPushed) PopCursor();
}
