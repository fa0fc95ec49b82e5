// What the host side of the guest protocol calls and is not built yet, recorded: notices to
// the other users and the open-file search.
#include <cstring>

#include "fake_transports.h"
#include "fakes.h"
#include "host_guest_protocol.h"
#include "open_files.h"

namespace fakes {

namespace {
std::vector<std::pair<std::string, FileRecord*>> gOpenFiles;
}

void AddOpenFile(const std::string& name, FileRecord* file) { gOpenFiles.push_back({name, file}); }
void ClearOpenFiles() { gOpenFiles.clear(); }

}  // namespace fakes

using fakes::Log;

void NotifyOtherUsers(FileNumber fileNumber, uint8_t type, const unsigned char* text) {
  Log().push_back("NotifyOtherUsers " + std::to_string(fileNumber) + " " + std::to_string(type) +
                  " " + fakes::Text(text));
}

FileRecord* FindOpenFileByNumber(FileNumber fileNumber) {
  for (auto& entry : fakes::gOpenFiles)
    if (entry.second->mainFile == fileNumber) return entry.second;
  return nullptr;
}

FileRecord* FindOpenFileByName(ConstStr255Param name) {
  std::string wanted = fakes::Text(name).substr(0, 31);
  for (auto& [fileName, file] : fakes::gOpenFiles)
    if (fileName.substr(0, 31) == wanted) return file;
  return nullptr;
}
