// The record layer's state the fakes reset, and the hook of the recorded network poll
// (fake_network_poll.cpp).
#include "engine_record_layer.h"
#include "fakes.h"
#include "host_guest_protocol.h"

namespace fakes {

void (*gPollHook)() = nullptr;

void ResetRecords() {
  CurrentGuestId = 0;
  EngineBusyCount = 0;  // a fatal exit in an earlier test stopped the engine, which serves no guest
  gPollHook = nullptr;
}

}  // namespace fakes

void fakes::SetNetworkPollHook(void (*hook)()) { fakes::gPollHook = hook; }
