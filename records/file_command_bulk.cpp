// Host handlers of the bulk transfers (24 .. 27): a level packed into reply chunks, or
// packed chunks unpacked below a key. The cursor of a transfer in progress is kept in the
// requester's lock context.
#include <cstring>

#include "engine.h"
#include "file_command_serve.h"
#include "file_commands.h"
#include "file_numbers.h"
#include "guest_access.h"
#include "guest_definition_copies.h"
#include "layout_design_checks.h"
#include "lock_table.h"

namespace {

constexpr uint8_t kPackIndexFlags = 0x06;

void EndTransfer(LockContext* context) {
  if (context == CurrentLockContext) {
    EndGuestPack();
    DropGuestDefinitionsCopy();
  }
  if (context->bulkCursor != kNoFileNumber) FreeFileNumber(context->bulkCursor);
  context->bulkCursor = kNoFileNumber;
  context->bulkStoreId = 0;
  context->packContinuation = 0;
  context->unpackContinuation = 0;
}

// A new cursor of the requester on the store of fileNumber.
Boolean NewTransferCursor(LockContext* context, FileNumber fileNumber) {
  EndTransfer(context);
  FileNumber cursor;
  if (!NewRequesterNumber(&cursor)) return false;
  if (!BindLocalNumber(fileNumber, cursor)) {
    FreeFileNumber(cursor);
    return false;
  }
  context->bulkCursor = cursor;
  context->bulkStoreId = LocalStoreId(cursor);
  return true;
}

void PackChunk(LockContext* context, unsigned char* buffer, uint8_t flags, int16_t* length) {
  int16_t used = 0;
  int16_t id = LocalStoreId(context->bulkCursor);
  Boolean more =
      (flags & kPackIndexFlags) != 0
          ? LocalPackIndex(buffer + 1, &used, kFileRequestSize - 1, &context->packContinuation, id)
          : LocalPack(buffer + 1, &used, kFileRequestSize - 1, &context->packContinuation, id);
  if (used < 0 || used > kFileRequestSize - 1) used = 0;
  buffer[0] = more ? 1 : 0;
  *length = int16_t(used + 1);
  if (!more) EndTransfer(context);
}

void UnpackChunk(LockContext* context, const unsigned char* data, int32_t size) {
  int16_t continuation = context->unpackContinuation;
  OSErr result = LocalUnpack(data, int16_t(size), &continuation, LocalStoreId(context->bulkCursor));
  context->unpackContinuation = continuation;
  if (result == kEngNoErr && continuation == 0 && context == CurrentLockContext) MergeGuestUnpack();
  if (result != kEngNoErr || continuation == 0) EndTransfer(context);
}

}  // namespace

Boolean ServeBulkCommand(uint8_t command, unsigned char* buffer, FileNumber fileNumber,
                         int16_t* length) {
  LockContext* context = CurrentLockContext;
  if (context == nullptr) return false;
  int16_t id = LocalStoreId(fileNumber);
  uint8_t flags = buffer[3];
  int32_t requestLength = *length;
  *length = 0;
  switch (command) {
    case kPackFirstCommand: {
      unsigned char key[256];
      std::memcpy(key, buffer + 4, size_t(buffer[4]) + 1);
      if (key[0] != 0 && !LocalGet(id, key, nullptr, nullptr)) return true;  // no such key
      if (!NewTransferCursor(context, fileNumber)) return false;
      int16_t cursor = LocalStoreId(context->bulkCursor);
      if (key[0] == 0 ? LocalCopyPtr(id, cursor) != kEngNoErr : !LocalGetPtr(id, key, cursor)) {
        EndTransfer(context);
        return true;
      }
      // A guest's withheld fields and layouts stay out of what it is sent.
      if (!FilterGuestPack(fileNumber, key, cursor) ||
          !AddDefinitionsToGuestPack(fileNumber, key, cursor)) {
        EndTransfer(context);
        return true;
      }
      PackChunk(context, buffer, flags, length);
      return true;
    }
    case kPackNextCommand:
      if (context->bulkCursor != kNoFileNumber) PackChunk(context, buffer, flags, length);
      return true;
    case kUnpackFirstCommand: {
      // Refused unpacks take nothing, nor do the chunks that follow them.
      if (GetFileNumberEntry(fileNumber)->ReadOnly != 0 ||
          !MayUnpackLevel(fileNumber, buffer + 4)) {
        EndTransfer(context);
        return true;
      }
      int32_t dataOffset = 5 + buffer[4];
      if (!NewTransferCursor(context, fileNumber)) return false;
      // A record a guest sends back without the fields it may not see is merged instead.
      if (!RedirectGuestUnpack(fileNumber, buffer + 4, LocalStoreId(context->bulkCursor)) &&
          LocalPutPtr(id, buffer + 4, LocalStoreId(context->bulkCursor)) != kEngNoErr) {
        EndTransfer(context);
        return true;
      }
      UnpackChunk(context, buffer + dataOffset, requestLength - dataOffset);
      return true;
    }
    case kUnpackNextCommand:
      if (context->bulkCursor != kNoFileNumber)
        UnpackChunk(context, buffer + kFileRequestHeader, requestLength - kFileRequestHeader);
      return true;
    default:
      return false;
  }
}
