// The one seam between the engine and the operating system's files.
#pragma once
#include <stdint.h>

namespace eng {

struct OsFile;  // opaque, one per open file

enum class IoOp { Read, Write, Sync, Truncate };
// Test hook: called before every write, sync and truncate; a non-zero result makes the
// operation fail with that engine code without touching the file.
using IoFaultHook = int (*)(IoOp op, int64_t offset, int32_t count);
void SetIoFaultHook(IoFaultHook hook);
int IoFault(IoOp op, int64_t offset, int32_t count);

// All return 0 or an engine error code (engine.h).
int OsOpenFile(const char* path, bool write, bool create, OsFile** out);
int OsCloseFile(OsFile* file);
int OsReadAt(OsFile* file, int64_t offset, void* buffer, int32_t count, int32_t* got);
int OsWriteAt(OsFile* file, int64_t offset, const void* buffer, int32_t count);
int OsSync(OsFile* file);
int OsFileSize(OsFile* file, int64_t* size);
int OsTruncate(OsFile* file, int64_t size);
// Whole-file lock: exclusive for a writer, shared for a reader; kEngBusy when taken. It
// belongs to this one open file: another handle on the same file, in this process or any
// other, is refused, and closing another handle does not release it.
int OsLockFile(OsFile* file, bool exclusive);
// What names the file itself (device and inode, volume and file index), whatever its path.
int OsFileIdentity(OsFile* file, uint64_t* high, uint64_t* low);
// Makes a newly created name in the directory of `path` durable.
int OsSyncDirectoryOf(const char* path);
int OsDeletePath(const char* path);
int OsRenamePath(const char* from, const char* to);
bool OsPathExists(const char* path);

}  // namespace eng
