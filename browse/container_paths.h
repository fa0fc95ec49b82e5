// Which file a container's file-reference part may make the program open: only an existing
// regular file on a local disk. Device names (CON, NUL, COM1 ...) and device paths (\\.\,
// \\?\) are refused outright; a network path is taken only when the user agrees.
#pragma once

#include <cstdint>

enum class ContainerPathVerdict {
  kOpen,      // an existing regular local file
  kAsk,       // a network path: open only after the user agrees
  kRefused,   // a device, a missing file, a folder, an empty or malformed path
};

// path: zero-terminated, in the Windows character set.
ContainerPathVerdict JudgeContainerPath(const char* path);
// Whether the name (the last part of a path, its extension ignored) is a device's.
bool IsDeviceName(const char* path);
