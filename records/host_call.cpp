/*
 * Sends one file command to a host and turns the outcome into a reply in the caller's buffer.
 * While the transport waits it runs HostCallIdle, which finds the call's CallContext through the
 * 32-bit user value and may push a busy cursor. Afterwards CallHost delivers waiting notices, then
 * converts the reply or makes up a failure result, and EndCallContext takes the cursor away on
 * both paths.
 */
#include "host_call.h"

#include <cstring>

#include "file_command_serve.h"
#include "file_commands.h"
#include "request_swaps.h"
#include "attention_notices.h"
#include "cursor_stack.h"
#include "engine_record_layer.h"
#include "event_keys.h"
#include "host_guest_protocol.h"
#include "record_clock.h"

namespace {

constexpr uint8_t kFailedAdministrationReply = 0x80;
// The wait must exceed this: 60 elapsed ticks show nothing, 61 show the cursor. The unsigned
// difference survives a wrap of the counter: from 0xFFFFFFF0 to 0x30 is 64 ticks.
constexpr uint32_t kSlowCallTicks = 60;
constexpr uint8_t kHostCallCursor = 5;

}  // namespace

void NS_CALL HostCallIdle(uint32_t user) {
  // The transport reads what arrives (the reply too) only when it is given time.
  if (NetworkEntryTable.NS_NetworkIdle != nullptr) NetworkEntryTable.NS_NetworkIdle();
  CallContext* context = reinterpret_cast<CallContext*>(uintptr_t(user));
  if (context == nullptr) return;
  if (context->state == 0) {  // a wait that must not start serving another request
    ++EngineBusyCount;
    YieldToNetwork();
    --EngineBusyCount;
  } else if (context->state == kOrdinaryCall &&
             uint32_t(RecordLayerTicks() - context->startTime) > kSlowCallTicks) {
    // Pushed once per context, however often the transport idles, so that the single pop in
    // EndCallContext balances it.
    if (!context->busyCursor) {
      PushCursor(kHostCallCursor);
      context->busyCursor = 1;
    }
    AnimateCursor();
  }
}

// Clearing the flag makes a second call harmless to the cursor stack.
void EndCallContext(CallContext* context) {
  if (context->busyCursor) PopCursor();
  context->busyCursor = 0;
}

void CallHost(unsigned char* request, const FileNumberEntry& entry, uint8_t command,
              int16_t* length) {
  Put16(request, entry.EngineRef);
  request[2] = command;
  int32_t requestLength = *length;
  // A shorter length, even 0, still sends a whole header; a longer one is cut to the largest
  // request.
  if (requestLength < kFileRequestHeader) requestLength = kFileRequestHeader;
  if (requestLength > kFileRequestSize) requestLength = kFileRequestSize;
  CallContext context{kOrdinaryCall, 0, RecordLayerTicks()};
  // From here the buffer is in wire order, and a failed call does not convert it back.
  SwapRequest(request, requestLength, kToWire);
  uint16_t wireLength = uint16_t(requestLength);
  // Stands when the transport has no call entry, so that case takes the failure path below.
  int16_t result = kNetNoSession;
  if (NetworkEntryTable.NS_CallRemoteSession != nullptr)
    result =
        NetworkEntryTable.NS_CallRemoteSession(uint16_t(entry.HostSession), request, &wireLength,
                                               HostCallIdle, uint32_t(uintptr_t(&context)));
  // Notices that arrived during the call are delivered now.
  ReceiveNotices(&context);
  if (result == kNetNoErr) {
    // The length comes from the transport, so it is capped before SwapReply walks the buffer by
    // it.
    if (wireLength > kFileRequestSize) wireLength = kFileRequestSize;
    *length = int16_t(wireLength);
    SwapReply(request, command, wireLength, kFromWire);
    EndCallContext(&context);
    return;
  }
  // The cursor is popped before the switch because the default case ends the program.
  EndCallContext(&context);
  switch (command) {
    case kIdentifyGuestCommand:
      *length = 1;
      break;
    case kOpenHostedFileCommand:
      // Written in this machine's own order, since SwapReply is not run on a failed call.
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

// Passes the caller's context on, so a slow delivery can show the busy cursor too; the caller must
// therefore call EndCallContext afterwards, not before.
void ReceiveNotices(CallContext* context) {
  if (NetworkEntryTable.NS_AttnReceived == nullptr || InstalledNoticeHandler == nullptr) return;
  uint8_t buffer[kNoticeBufferSize];
  NetworkEntryTable.NS_AttnReceived(buffer, kNoticeBufferSize, InstalledNoticeHandler,
                                    HostCallIdle, uint32_t(uintptr_t(context)));
}
