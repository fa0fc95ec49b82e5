// The network poll, recorded.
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

using fakes::Log;

void fakes::SetNetworkPollHook(void (*hook)()) { fakes::gPollHook = hook; }

void NetworkPoll(int16_t flags) {
  if (fakes::gPollHook != nullptr) {  // a test that counts polls does not log each one
    fakes::gPollHook();
    return;
  }
  Log().push_back("NetworkPoll " + std::to_string(flags));
}
