// The network poll, recorded (linked as an object, so that it stands in for the record
// layer's own; the tests of the protocol itself link the real one).
#include "fakes.h"
#include "host_guest_protocol.h"

namespace fakes {
extern void (*gPollHook)();
}

void NetworkPoll(int16_t flags) {
  if (fakes::gPollHook != nullptr) {  // a test that counts polls does not log each one
    fakes::gPollHook();
    return;
  }
  fakes::Log().push_back("NetworkPoll " + std::to_string(flags));
}
