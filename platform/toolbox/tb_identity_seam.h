// Seam: the user's name, folder tests and the program's folder.
#pragma once

#include <string>

namespace tb {
std::string SystemUserName();
bool FolderExists(const std::string& path);
// The folder of the running program, without a trailing separator.
std::string ProgramFolder();
}  // namespace tb
