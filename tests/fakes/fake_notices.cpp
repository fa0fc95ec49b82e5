// Notices to the other users, recorded (linked as an object, so that it stands in for the
// record layer's own; the tests of the protocol itself link the real one).
#include "fakes.h"
#include "host_guest_protocol.h"

void NotifyOtherUsers(FileNumber fileNumber, uint8_t type, const unsigned char* text) {
  fakes::Log().push_back("NotifyOtherUsers " + std::to_string(fileNumber) + " " +
                         std::to_string(type) + " " + fakes::Text(text));
}
