// Win32 side of the file seam.
#include <windows.h>

#include <new>

#include "engine.h"
#include "eng_io.h"

namespace eng {

struct OsFile {
  HANDLE h;
  int64_t pos;  // where the handle's file pointer stands; -1 when not known
};

static int MapError(DWORD e, bool writing) {
  switch (e) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
      return kEngNotFound;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return kEngBusy;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return kEngWritePerm;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return kEngDiskFull;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return kEngNoMemory;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return kEngDuplicate;
    default:
      return writing ? kEngWriteError : kEngReadError;
  }
}

int OsOpenFile(const char* path, bool write, bool create, OsFile** out) {
  DWORD access = GENERIC_READ | (write ? GENERIC_WRITE : 0);
  HANDLE h = CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         create ? CREATE_NEW : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return MapError(GetLastError(), create);
  if (GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    return kEngNotOurs;
  }
  *out = new (std::nothrow) OsFile{h, 0};
  if (!*out) {
    CloseHandle(h);
    return kEngNoMemory;
  }
  return 0;
}

int OsCloseFile(OsFile* file) {
  if (!file) return 0;
  BOOL ok = CloseHandle(file->h);
  delete file;
  return ok ? 0 : kEngWriteError;
}

// Seek, then a plain ReadFile/WriteFile: under Wine a call with an OVERLAPPED offset on a
// synchronous handle costs a round trip to the server (several times the I/O itself), while
// moving the file pointer does not. The pointer is remembered, so sequential runs (a scan, a
// commit's sorted pages) skip the seek. The engine drives each handle from one thread.
static bool SeekTo(OsFile* file, int64_t offset) {
  if (file->pos == offset) return true;
  LARGE_INTEGER li;
  li.QuadPart = offset;
  if (!SetFilePointerEx(file->h, li, nullptr, FILE_BEGIN)) {
    file->pos = -1;
    return false;
  }
  file->pos = offset;
  return true;
}

int OsReadAt(OsFile* file, int64_t offset, void* buffer, int32_t count, int32_t* got) {
  int32_t done = 0;
  while (done < count) {
    if (!SeekTo(file, offset + done)) return kEngReadError;
    DWORD n = 0;
    if (!ReadFile(file->h, static_cast<char*>(buffer) + done, count - done, &n, nullptr)) {
      file->pos = -1;
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      return kEngReadError;
    }
    file->pos += n;
    if (n == 0) break;
    done += static_cast<int32_t>(n);
  }
  *got = done;
  return 0;
}

int OsWriteAt(OsFile* file, int64_t offset, const void* buffer, int32_t count) {
  if (int f = IoFault(IoOp::Write, offset, count)) return f;
  int32_t done = 0;
  while (done < count) {
    if (!SeekTo(file, offset + done)) return MapError(GetLastError(), true);
    DWORD n = 0;
    if (!WriteFile(file->h, static_cast<const char*>(buffer) + done, count - done, &n, nullptr)) {
      file->pos = -1;
      return MapError(GetLastError(), true);
    }
    file->pos += n;
    if (n == 0) return kEngWriteError;
    done += static_cast<int32_t>(n);
  }
  return 0;
}

int OsSync(OsFile* file) {
  if (int f = IoFault(IoOp::Sync, 0, 0)) return f;
  return FlushFileBuffers(file->h) ? 0 : MapError(GetLastError(), true);
}

int OsFileSize(OsFile* file, int64_t* size) {
  LARGE_INTEGER li;
  if (!GetFileSizeEx(file->h, &li)) return kEngReadError;
  *size = li.QuadPart;
  return 0;
}

int OsTruncate(OsFile* file, int64_t size) {
  if (int f = IoFault(IoOp::Truncate, size, 0)) return f;
  file->pos = -1;
  if (!SeekTo(file, size) || !SetEndOfFile(file->h)) return MapError(GetLastError(), true);
  return 0;
}

int OsLockFile(OsFile* file, bool exclusive) {
  // A range far past any real data stands for the whole file, so reads stay unaffected.
  OVERLAPPED ov{};
  ov.Offset = 0xFFFFFF00u;
  ov.OffsetHigh = 0x7FFFFFFFu;
  DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  if (LockFileEx(file->h, flags, 0, 1, 0, &ov)) return 0;
  DWORD e = GetLastError();
  return (e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING) ? kEngBusy : kEngReadError;
}

int OsFileIdentity(OsFile* file, uint64_t* high, uint64_t* low) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file->h, &info)) return kEngReadError;
  *high = info.dwVolumeSerialNumber;
  *low = (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return 0;
}

// NTFS makes a new name durable with the file's own flush.
int OsSyncDirectoryOf(const char*) { return 0; }

int OsDeletePath(const char* path) {
  return DeleteFileA(path) ? 0 : MapError(GetLastError(), true);
}
int OsRenamePath(const char* from, const char* to) {
  return MoveFileA(from, to) ? 0 : MapError(GetLastError(), true);
}
bool OsPathExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

}  // namespace eng
