/*
 * Judges a request from its bytes, length and command alone, and changes nothing. The bounds on
 * the whole length come first, then each command's case tests that its own fixed bytes are present
 * before reading them. StringEnd measures a length-prefixed part and returns the offset just past
 * it, so its result serves as the start of the next part. Some commands need the last part to end
 * exactly at length, while others accept bytes behind it.
 */
#include "file_request_checks.h"

#include "engine.h"
#include "file_commands.h"
#include "lock_table.h"

namespace {

// End (one past) of the Str255 at offset, or -1 when it does not lie within length.
int32_t StringEnd(const unsigned char* request, int32_t length, int32_t offset) {
  // The length byte must itself lie inside the request before it is read.
  if (offset >= length) return -1;
  // At offset 6 a length byte of 3 gives end 10: a length of 10 passes, 9 gives -1.
  int32_t end = offset + 1 + request[offset];
  return end <= length ? end : -1;
}

Boolean HasString(const unsigned char* request, int32_t length, int32_t offset) {
  return StringEnd(request, length, offset) >= 0;
}

// A lock request: mode at 4, name at 6, nothing behind the name.
Boolean IsLockRequest(const unsigned char* request, int32_t length) {
  // Seven bytes reach just past the name's length byte at 6, so an empty name passes only at
  // length 7.
  if (length < 7) return false;
  if (request[4] > kLockExclusive) return false;
  if (request[6] > kLockNameMax) return false;
  return StringEnd(request, length, 6) == length;
}

}  // namespace

Boolean CheckFileRequest(const unsigned char* request, int32_t length, uint8_t command) {
  if (length < kFileRequestHeader || length > kFileRequestSize) return false;
  switch (command) {
    case kOpenHostedFileCommand:
    case kGetCommand:
    case kDeleteCommand:
    case kExistsCommand:
    case kPutKeyCommand:
    case kPackFirstCommand:
    case kUnpackFirstCommand:
    case kLayoutPositionCommand:
    case kFlushDefinitionsCommand:
    case kRecordNoticeCommand:
    case kNotifyUsersCommand:
      return HasString(request, length, 4);
    case kSetPointerCommand:
    case kCopyPointerCommand:
    case kEqualPointersCommand:
      return length >= 6;
    case kPutCommand: {
      if (length < 7) return false;
      int32_t dataLength = request[4] | request[5] << 8;  // memory order (little-endian)
      int32_t keyEnd = StringEnd(request, length, 6);
      // keyEnd is tested before the sum, because -1 plus a data length of 8 would equal a length
      // of 7. A 2-byte key ends at 9, so 5 data bytes need a length of exactly 14.
      return dataLength <= kEngMaxData && keyEnd >= 0 && keyEnd + dataLength == length;
    }
    case kFindLevelCommand:
    case kMakeLevelCommand:
      return length >= 7 && StringEnd(request, length, 6) == length;
    case kFileCountsCommand:
      return length >= 5;
    case kTryLockCommand:
    case kUnlockNotifyCommand:
    case kLockWaitCommand:
    case kUnlockCommand:
    case kChangeLockModeCommand:
    case kUnlockChangeNoticeCommand:
    case kDeleteLockedRecordCommand:
      return IsLockRequest(request, length);
    case kNewLockedIdCommand: {
      if (length < 7 || request[4] > kLockExclusive) return false;
      int32_t end = StringEnd(request, length, 6);
      if (end < 0) return false;
      // The second text is optional, but when bytes follow the first text they must form exactly
      // one more.
      return end == length || StringEnd(request, length, end) == length;
    }
    case kDeleteLayoutCommand:
      return length >= 7 && request[6] <= kLockNameMax && StringEnd(request, length, 6) == length;
    case kIdentifyGuestCommand: {
      int32_t end = StringEnd(request, length, 4);
      if (end >= 0) end = StringEnd(request, length, end);
      if (end >= 0) end = StringEnd(request, length, end);
      return end >= 0;
    }
    case kLayoutAtPositionCommand:
      return length >= 8;
    case kNextSerialValueCommand:
      return length >= 10;
    case kIndexCommand:
      return HasString(request, length, 4);
    default:
      // Commands without a case need only the header; numbers above the last command are refused.
      return command <= kLastFileCommand;
  }
}
