// A thesaurus engine that only records the commands it is given, for the order of calls.
#include <cstdint>
#include <cstring>
#include <string>

namespace {
std::string gCommands;
}

extern "C" __attribute__((stdcall)) int32_t wordfinder(uint8_t* block) {
  int16_t command;
  std::memcpy(&command, block, 2);
  if (!gCommands.empty()) gCommands += ",";
  gCommands += std::to_string(command);
  const int32_t open = command == 32 ? 1 : 0;
  if (command == 32 || command == 37) std::memcpy(block + 292, &open, 4);
  const int16_t ok = 0;
  std::memcpy(block, &ok, 2);
  return 0;
}

extern "C" __attribute__((stdcall)) const char* RecordedCommands() { return gCommands.c_str(); }
