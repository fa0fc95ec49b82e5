// The file command dispatcher: every operation on a store that may live on another machine
// is a numbered command carried in one FileRequest buffer, which also carries the reply.
//
// FileRequest (memory order here; the guest protocol converts the listed fields on the wire):
//   0  16-bit file reference (locally the FileNumber; on a host the number it handed out,
//      in the low byte)
//   2  command code
//   3  operation or flags byte (0 for most commands)
//   4  the command's arguments
// The request length counts the 4 header bytes; after the call it is the reply's length
// (the reply starts at offset 0; 0 means an empty reply).
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

struct LockContext;

constexpr int32_t kFileRequestSize = 4624;
constexpr int16_t kFileRequestHeader = 4;

enum FileCommand : uint8_t {
  kOpenHostedFileCommand = 0,
  kCloseHostedFileCommand = 1,
  kCloseStoreCommand = 2,
  kLookupMatchCommand = 4,
  kSetPointerCommand = 5,
  kCopyPointerCommand = 6,
  kEqualPointersCommand = 7,
  kGetCommand = 8,
  kPutCommand = 9,
  kDeleteCommand = 10,
  kNextCommand = 11,
  kPreviousCommand = 12,
  kFindLevelCommand = 13,
  kMakeLevelCommand = 14,
  kRewindCommand = 15,
  kExistsCommand = 16,
  kPutKeyCommand = 17,
  kNextKeyCommand = 18,
  kPreviousKeyCommand = 19,
  kNewNumberCommand = 20,
  kFreeNumberCommand = 21,
  kFileCountsCommand = 23,
  kPackFirstCommand = 24,
  kPackNextCommand = 25,
  kUnpackFirstCommand = 26,
  kUnpackNextCommand = 27,
  kTryLockCommand = 28,
  kUnlockNotifyCommand = 29,
  kNewLockedIdCommand = 30,
  kDeleteLayoutCommand = 31,
  kIdentifyGuestCommand = 32,
  kLockWaitCommand = 33,
  kUnlockCommand = 34,
  kChangeLockModeCommand = 35,
  kLayoutPositionCommand = 37,
  kLayoutAtPositionCommand = 38,
  kScriptsChangedCommand = 39,
  kFlushDefinitionsCommand = 40,
  kTodayUpdateCommand = 41,
  kNextSerialValueCommand = 42,
  kIndexCommand = 43,
  kRecordNoticeCommand = 44,
  kUnlockChangeNoticeCommand = 45,
  kDeleteLockedRecordCommand = 46,
  kNotifyUsersCommand = 53,
  kUserCountCommand = 54,
  kFileSizeCommand = 55,
  kHostNameCommand = 56,
  kLastFileCommand = 56,
};

// Reply of the remote administration commands (47 .. 51) on a host that offers none: the
// host has ended the administration session.
constexpr uint8_t kNoAdministrationReply = 0x9D;

// Runs one command. bytes 0 .. 2 of the header are set here (file reference and command);
// byte 3 and the arguments are the caller's. A local store (Kind 2 or 3) runs it through
// RunFileCommand with the local user's lock contexts; a number on a host sends it to the
// host, where a transport failure ends the program (FatalFileError) except for the open
// (result -1069), the identification and the administration commands. Any other number:
// length 0.
void SendFileCommand(void* buffer, FileNumber fileNumber, uint8_t command, int16_t* length);

// Runs one command for the requester whose lock contexts are given (the current guest
// session, or nil for the local user). False when the request was refused: the requester
// has no such file open or does not own the number, a length or a text inside does not fit,
// or the command is not one this host serves. A refused request changes nothing and leaves
// an empty reply (length 0). True otherwise; the handler's outcome is in the reply.
Boolean RunFileCommand(void* buffer, FileNumber fileNumber, uint8_t command, int16_t* length,
                       LockContext* lockContexts);

// 0: the requester has the file open (its LockContext and FileRecord become current);
// 1: the number is kNoFileNumber; 2: the requester has no context for the number's store.
int16_t FindLockContext(LockContext* list, FileNumber fileNumber);

// Handlers other subsystems contribute (relational match, file counts, layout positions,
// scripts changed, serial values, index maintenance). On entry *length is the request's
// length, already checked to lie within 4 .. 4624 bytes (and to hold the fixed arguments of
// 23, 38 and 42 and the text at offset 4 of 37 and 43); the handler checks whatever else its
// arguments carry before it reads them, writes its reply over the request and sets the
// length. A command without a handler replies empty.
typedef void (*FileCommandHandler)(unsigned char* buffer, FileNumber fileNumber, int16_t* length);
void SetFileCommandHandler(uint8_t command, FileCommandHandler handler);

// 0: nothing. 10000 .. 10002 (lock table errors): alert 813, and the program continues.
// Any other code: alert 3952, then the program ends (QuitAfterFatalError).
void FatalFileError(int32_t code);

constexpr int32_t kOpenNetworkError = -1069;
