// A thesaurus engine that only records the commands it is given, for the order of calls and
// what a lookup was handed.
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
  // A lookup also records how long its word is and the file name in the field after it.
  if (command == 65) {
    const char* word = reinterpret_cast<const char*>(block + 2);
    const char* file = reinterpret_cast<const char*>(block + 130);
    gCommands += ":" + std::to_string(strnlen(word, 128)) + ":" + std::string(file, strnlen(file, 128));
  }
  const int32_t open = command == 32 ? 1 : 0;
  if (command == 32 || command == 37) std::memcpy(block + 292, &open, 4);
  const int16_t ok = 0;
  std::memcpy(block, &ok, 2);
  return 0;
}

extern "C" __attribute__((stdcall)) const char* RecordedCommands() { return gCommands.c_str(); }
