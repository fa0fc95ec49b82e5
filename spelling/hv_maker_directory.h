// Where the maker directory is, given what the system says (no file system of its own,
// so the rules are tested with a fake one).
#pragma once

#include <functional>
#include <string>

struct MakerDirectoryChoice {
  std::string directory;      // empty: ask the user
  bool writeToIni = false;    // a directory found by search is recorded in HALVARD.INI
};

// recorded: the ini's [Halvard] "Halvard Directory"; windowsDir: the Windows folder;
// moduleDir: the module's folder (with or without a trailing backslash).
// Tried in order: the recorded directory, HALVARD in the Windows folder, HALVARD at the
// root of the Windows folder's drive (C when it has no drive letter), HALVARD in the
// module's folder.
MakerDirectoryChoice ChooseMakerDirectory(const std::string& recorded, const std::string& windowsDir,
                                          const std::string& moduleDir,
                                          const std::function<bool(const std::string&)>& isDirectory);
// The root used when the user cancels: the Windows folder's drive, or "C:\".
std::string MakerDirectoryFallback(const std::string& windowsDir);
