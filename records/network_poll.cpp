// One pass of network work, from the idle timer, the message loop and long loops. Kept
// alone in its file so that a test's recording poll can stand in for it.
#include "attention_notices.h"
#include "engine_record_layer.h"
#include "guest_sessions.h"
#include "host_call.h"
#include "host_guest_protocol.h"
#include "host_requests.h"
#include "network_timing.h"
#include "record_clock.h"
#include "record_layer_services.h"

void NetworkPoll(int16_t flags) {
  CallContext context{kOrdinaryCall, 0, RecordLayerTicks()};
  GuestRequestServed = true;
  if (NetworkRunning && NetworkEntryTable.NS_NetworkIdle != nullptr) {
    NetworkEntryTable.NS_NetworkIdle();
    if (EngineBusyCount == 0) {  // no local write in progress, no poll already serving
      ++EngineBusyCount;
      ReceiveNotices(&context);
      if (NetworkEntryTable.NS_OpenSessionReceived != nullptr)
        NetworkEntryTable.NS_OpenSessionReceived(AddGuestSession);
      for (;;) {
        const int32_t served = ServeGuestCalls();
        NetworkEntryTable.NS_NetworkIdle();
        if (served == 0 || uint32_t(RecordLayerTicks() - context.startTime) >= PollBudgetTicks)
          break;
      }
      --EngineBusyCount;
    }
  }
  if (HostRequestPending && (flags & 1) == 0) {
    HostRequestPending = false;
    if (!ShowPendingHostRequests()) HostRequestPending = true;  // no dialog yet: it waits
  }
  EndCallContext(&context);
}
