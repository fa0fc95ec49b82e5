// What the system knows about files by name: the current folder, a file's title, volume
// labels, short (8.3) paths, the logical drives and their kinds, network-universal names.
// Paths are zero-terminated in the Windows character set. Natively there are no drive
// letters: every query that needs one answers "unknown" (false, 0), so callers take the
// path they would take under Windows when the system cannot tell.
#pragma once

#include <cstdint>

// The process's current folder into buffer (size bytes); false when it does not fit or
// the system cannot say.
bool SysCurrentFolder(char* buffer, int32_t size);
// The title the system shows for a file's path (GetFileTitleA); false when it cannot.
bool SysFileTitle(const char* path, char* title, int32_t size);
// The label of the volume whose root is root (such as "C:\"); false when the volume has
// none or cannot be read. caseSensitive: whether its file system tells case apart.
bool SysVolumeLabel(const char* root, char* label, int32_t size, bool* caseSensitive);
// The short (8.3) form of an existing path; false when the system cannot give it.
bool SysShortPath(const char* path, char* shortPath, int32_t size);
// Bit n set: drive letter 'A' + n exists.
uint32_t SysLogicalDrives();
// The kind of the drive whose root is root: 1 removable or CD-ROM, 2 fixed or RAM disk,
// 3 remote, 4 no such drive or root, 0 the system cannot tell.
int16_t SysDriveType(const char* root);
// The network-universal name of a path on a connected network drive; false otherwise.
bool SysUniversalName(const char* path, char* universal, int32_t size);
