// Shared by the command interpreter's handlers (not for callers of the dispatcher).
// Each Serve... routine writes the reply over the request and returns true, or returns
// false when the request must be refused; a refused request has changed nothing.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"
#include "request_fields.h"

struct LockContext;

// The guest being served (0 for the local user), and its list of lock contexts.
int16_t RequesterId();
LockContext** RequesterContexts();
// A number in use that was allocated for the requester.
Boolean RequesterOwns(FileNumber fileNumber);
// The engine id of a local number (Kind 2 or 3); -1 for any other number.
int16_t LocalStoreId(FileNumber fileNumber);
// The identity word of the store a local number addresses; 0 when not local.
int32_t StoreIdentity(FileNumber fileNumber);
// Makes destination walk the store of source (a reserved destination gets an engine id and
// becomes a local cursor; ReadOnly follows the source). False when no id is left.
Boolean BindLocalNumber(FileNumber source, FileNumber destination);
// A new number for the requester; false (nothing allocated) when numbers run short.
Boolean NewRequesterNumber(FileNumber* fileNumber);

Boolean ServeRecordCommand(uint8_t command, unsigned char* buffer, FileNumber fileNumber,
                           int16_t* length);
Boolean ServeBulkCommand(uint8_t command, unsigned char* buffer, FileNumber fileNumber,
                         int16_t* length);
Boolean ServeLockCommand(uint8_t command, unsigned char* buffer, FileNumber fileNumber,
                         int16_t* length);
Boolean ServeHostCommand(uint8_t command, unsigned char* buffer, FileNumber fileNumber,
                         int16_t* length);
