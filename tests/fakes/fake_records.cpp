// The engine record layer and the network poll, recorded.
#include <cstring>

#include "engine_record_layer.h"
#include "fakes.h"
#include "host_guest_protocol.h"

namespace fakes {

namespace {
std::map<std::pair<int8_t, std::string>, std::string> gRecords;
std::map<int8_t, std::string> gNames;
}  // namespace
void (*gPollHook)() = nullptr;

std::map<std::pair<int8_t, std::string>, std::string>& Records() { return gRecords; }

void SetFileName(int8_t fileNumber, const char* name) {
  if (name == nullptr)
    gNames.erase(fileNumber);
  else
    gNames[fileNumber] = name;
}

void ResetRecords() {
  gRecords.clear();
  gNames.clear();
  CurrentGuestId = 0;
  gPollHook = nullptr;
}

}  // namespace fakes

using fakes::Log;

Boolean DbGet(FileNumber fileNumber, const unsigned char* key, unsigned char* value) {
  auto found = fakes::gRecords.find({fileNumber, fakes::Text(key)});
  Log().push_back("DbGet " + std::to_string(fileNumber));
  if (found == fakes::gRecords.end()) return false;
  value[0] = uint8_t(found->second.size());
  std::memcpy(value + 1, found->second.data(), found->second.size());
  return true;
}

Boolean DbPut(FileNumber fileNumber, const unsigned char* key, const unsigned char* value) {
  fakes::gRecords[{fileNumber, fakes::Text(key)}] = fakes::Text(value);
  Log().push_back("DbPut " + std::to_string(fileNumber));
  return true;
}

const char* DbFileName(FileNumber fileNumber) {
  auto found = fakes::gNames.find(fileNumber);
  return found == fakes::gNames.end() ? nullptr : found->second.c_str();
}

void DbStopEngine() { Log().push_back("DbStopEngine"); }

void fakes::SetNetworkPollHook(void (*hook)()) { fakes::gPollHook = hook; }

void NetworkPoll(int16_t flags) {
  if (fakes::gPollHook != nullptr) {  // a test that counts polls does not log each one
    fakes::gPollHook();
    return;
  }
  Log().push_back("NetworkPoll " + std::to_string(flags));
}
