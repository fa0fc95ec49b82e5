// The engine record layer, the file command dispatcher and the network poll, recorded.
#include <cstring>

#include "engine_record_layer.h"
#include "fakes.h"
#include "file_commands.h"
#include "host_guest_protocol.h"

int16_t CurrentGuestId = 0;

namespace fakes {

namespace {
std::map<std::pair<int8_t, std::string>, std::string> gRecords;
std::map<int8_t, std::string> gNames;
}  // namespace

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

void SendFileCommand(void* buffer, FileNumber fileNumber, uint8_t command, int16_t* length) {
  const unsigned char* request = static_cast<const unsigned char*>(buffer);
  int16_t reference;
  std::memcpy(&reference, request, sizeof reference);
  Log().push_back("SendFileCommand " + std::to_string(fileNumber) + " " + std::to_string(command) +
                  " ref " + std::to_string(reference) + " len " + std::to_string(*length));
  *length = 0;
}

void FatalFileError(int32_t code) { Log().push_back("FatalFileError " + std::to_string(code)); }

void NetworkPoll(int16_t flags) { Log().push_back("NetworkPoll " + std::to_string(flags)); }
