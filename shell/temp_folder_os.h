// What the temporary folder needs of the file system, one file per platform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The system's temporary folder (may lack a trailing separator); empty when none.
std::string SystemTempFolder();
bool IsExistingFolder(const char* path);
// Creates a new file (never an existing one), read and write, shared for reading, with the
// temporary and random-access attributes; true when made. The file is closed again.
bool CreateProbeFile(const char* path);
// True when another process has the file open for writing (a read-only open that refuses
// to share writing fails); opens nothing for writing itself.
bool FileHeldForWriting(const char* path);
// The names (no folder) of the files in folder whose names end in ".TMP" in any case.
std::vector<std::string> TempFileNamesIn(const char* folder);
