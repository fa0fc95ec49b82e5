/*
 * Chooses the maker directory by trying candidates in order through the caller's isDirectory. A
 * recorded directory that still exists wins; otherwise the first match is returned with writeToIni
 * set. An empty result leaves asking the user to the caller.
 */
#include "hv_maker_directory.h"

namespace {

std::string Joined(const std::string& folder, const char* name) {
  if (folder.empty()) return name;
  return folder + (folder.back() == '\\' ? "" : "\\") + name;
}

char DriveOf(const std::string& windowsDir) {
  return windowsDir.size() >= 2 && windowsDir[1] == ':' ? windowsDir[0] : 'C';
}

}  // namespace

MakerDirectoryChoice ChooseMakerDirectory(const std::string& recorded, const std::string& windowsDir,
                                          const std::string& moduleDir,
                                          const std::function<bool(const std::string&)>& isDirectory) {
  if (!recorded.empty() && isDirectory(recorded)) return {recorded, false};
  // "D:\WINNT" and "E:\APP" give D:\WINNT\HALVARD, D:\HALVARD and E:\APP\HALVARD. An empty
  // moduleDir must give an empty entry, since Joined would make it a relative "HALVARD".
  const std::string candidates[] = {
    Joined(windowsDir, "HALVARD"),
    std::string(1, DriveOf(windowsDir)) + ":\\HALVARD",
    moduleDir.empty() ? std::string() : Joined(moduleDir, "HALVARD"),
  };
  for (const std::string& c : candidates)
    if (!c.empty() && isDirectory(c)) return {c, true};
  return {};
}

std::string MakerDirectoryFallback(const std::string& windowsDir) {
  return std::string(1, DriveOf(windowsDir)) + ":\\";
}
