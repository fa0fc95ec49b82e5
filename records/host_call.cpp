#include "host_call.h"

#include <cstring>

#include "file_command_serve.h"
#include "file_commands.h"
#include "request_swaps.h"
#include "tb_time.h"

namespace {

// Call context handed to the transport and back to the idle procedure.
struct CallContext {
  uint8_t state;  // 2: an ordinary call
  uint8_t busyCursor;
  uint32_t startTime;
};

constexpr uint8_t kFailedAdministrationReply = 0x80;

}  // namespace

void NS_CALL HostCallIdle(uint32_t context) {
  // The busy cursor after a second of waiting belongs to the cursor layer; the wait itself
  // needs nothing more here: the transport keeps the program's messages flowing.
  (void)context;
}

void CallHost(unsigned char* request, const FileNumberEntry& entry, uint8_t command,
              int16_t* length) {
  Put16(request, entry.EngineRef);
  request[2] = command;
  int32_t requestLength = *length;
  if (requestLength < kFileRequestHeader) requestLength = kFileRequestHeader;
  if (requestLength > kFileRequestSize) requestLength = kFileRequestSize;
  CallContext context{2, 0, TickCount()};
  SwapRequest(request, requestLength, kToWire);
  uint16_t wireLength = uint16_t(requestLength);
  int16_t result = kNetNoSession;
  if (NetworkEntryTable.NS_CallRemoteSession != nullptr)
    result =
        NetworkEntryTable.NS_CallRemoteSession(uint16_t(entry.HostSession), request, &wireLength,
                                               HostCallIdle, uint32_t(uintptr_t(&context)));
  if (result == kNetNoErr) {
    if (wireLength > kFileRequestSize) wireLength = kFileRequestSize;
    *length = int16_t(wireLength);
    SwapReply(request, command, wireLength, kFromWire);
    return;
  }
  switch (command) {
    case kIdentifyGuestCommand:
      *length = 1;
      break;
    case kOpenHostedFileCommand:
      Put16(request, kNoEngineRef);
      request[2] = request[3] = 0;
      Put16(request + 4, int16_t(kOpenNetworkError));
      *length = 6;
      break;
    case 47:
    case 48:
    case 49:
    case 50:
    case 51:
      request[0] = kFailedAdministrationReply;
      *length = 1;
      break;
    default:
      *length = 0;
      FatalFileError(result);
      break;
  }
}
