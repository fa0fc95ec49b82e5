// The file command dispatcher and the network poll, recorded; requests answered with
// canned replies.
#include <cstring>

#include "fakes.h"
#include "file_commands.h"
#include "host_guest_protocol.h"

int16_t CurrentGuestId = 0;

namespace fakes {

namespace {
std::vector<std::string> gSent;
std::deque<std::string> gReplies;
}  // namespace

std::vector<std::string>& SentRequests() { return gSent; }
std::deque<std::string>& CannedReplies() { return gReplies; }

void ResetRecords() {
  gSent.clear();
  gReplies.clear();
  CurrentGuestId = 0;
}

}  // namespace fakes

using fakes::Log;

void SendFileCommand(void* buffer, FileNumber fileNumber, uint8_t command, int16_t* length) {
  unsigned char* request = static_cast<unsigned char*>(buffer);
  int16_t reference;
  std::memcpy(&reference, request, sizeof reference);
  Log().push_back("SendFileCommand " + std::to_string(fileNumber) + " " + std::to_string(command) +
                  " ref " + std::to_string(reference) + " len " + std::to_string(*length));
  fakes::gSent.emplace_back(reinterpret_cast<const char*>(request), size_t(*length));
  *length = 0;
  if (fakes::gReplies.empty()) return;
  const std::string reply = fakes::gReplies.front();
  fakes::gReplies.pop_front();
  std::memcpy(request, reply.data(), reply.size());
  *length = int16_t(reply.size());
}

void FatalFileError(int32_t code) { Log().push_back("FatalFileError " + std::to_string(code)); }

void NetworkPoll(int16_t flags) { Log().push_back("NetworkPoll " + std::to_string(flags)); }
