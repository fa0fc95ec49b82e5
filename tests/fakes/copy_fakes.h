// What Save a Copy and Recover need of owners not built yet, for their tests: the sharing
// state of a file, the new database store, and (natively) the free space of a disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace copyfakes {

// The calls of SetFileSharing (singleUser, file), as "SetFileSharing 1" lines.
std::vector<std::string>& Calls();
// Natively, the free space DiskFreeSpaceOf reports: a fixed answer, or (bytes < 0) the real
// free space of the file system the target lies on; fails when unavailable is set. (The
// Windows build asks the system.)
void SetFreeSpace(int64_t bytes, bool unavailable = false);

}  // namespace copyfakes
