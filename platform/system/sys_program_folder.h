// The folder of the running program, for loading its satellites from there only.
#pragma once

#include <string>

// The folder with a trailing separator; empty when the system cannot say.
std::string ProgramFolder();
// folder + baseName + extension, or empty when baseName is empty or holds a separator
// (a library is named, never given as a path).
std::string ProgramFilePath(const char* baseName, const char* extension);
