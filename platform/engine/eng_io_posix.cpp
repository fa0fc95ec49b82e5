// POSIX side of the file seam.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <string>

#include "engine.h"
#include "eng_io.h"

namespace eng {

struct OsFile {
  int fd;
};

// The writing flag only picks the fallback for an errno not listed; the listed ones map the same
// way for reads and writes.
static int MapErrno(int e, bool writing) {
  switch (e) {
    case ENOENT:
    case ENOTDIR:
      return kEngNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return kEngWritePerm;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kEngDiskFull;
    case ENOMEM:
      return kEngNoMemory;
    case EEXIST:
      return kEngDuplicate;
    default:
      return writing ? kEngWriteError : kEngReadError;
  }
}

int OsOpenFile(const char* path, bool write, bool create, OsFile** out) {
  int flags = write ? O_RDWR : O_RDONLY;
  // O_EXCL makes creation fail on an existing name, reported as kEngDuplicate, instead of opening
  // the file already there.
  if (create) flags |= O_CREAT | O_EXCL;
  int fd = ::open(path, flags | O_CLOEXEC, 0644);
  if (fd < 0) return MapErrno(errno, create);
  struct stat st;
  // A directory, pipe or device can open without error, so the type is checked before a handle is
  // made.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return kEngNotOurs;
  }
  *out = new (std::nothrow) OsFile{fd};
  if (!*out) {
    ::close(fd);
    return kEngNoMemory;
  }
  return 0;
}

// The OsFile is freed even when close reports an error, so the handle must not be used or closed
// again after a failure. Null counts as already closed.
int OsCloseFile(OsFile* file) {
  if (!file) return 0;
  int r = ::close(file->fd);
  delete file;
  return r == 0 ? 0 : kEngWriteError;
}

// Reaching the end of the file is not an error: 4096 bytes asked at offset 8000 of a 10000-byte
// file return 0 with *got at 2000. On a read error *got is not set.
int OsReadAt(OsFile* file, int64_t offset, void* buffer, int32_t count, int32_t* got) {
  int32_t done = 0;
  while (done < count) {
    ssize_t n = ::pread(file->fd, static_cast<char*>(buffer) + done, count - done, offset + done);
    if (n < 0) {
      // A signal interrupted the call before any byte moved, so the same piece is tried again.
      if (errno == EINTR) continue;
      return kEngReadError;
    }
    if (n == 0) break;
    done += static_cast<int32_t>(n);
  }
  *got = done;
  return 0;
}

// The hook is asked once for the whole request, before the first byte. A real error can come after
// some pieces were written, so a failed call may leave the range partly changed.
int OsWriteAt(OsFile* file, int64_t offset, const void* buffer, int32_t count) {
  if (int f = IoFault(IoOp::Write, offset, count)) return f;
  int32_t done = 0;
  while (done < count) {
    ssize_t n =
        ::pwrite(file->fd, static_cast<const char*>(buffer) + done, count - done, offset + done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return MapErrno(errno, true);
    }
    done += static_cast<int32_t>(n);
  }
  return 0;
}

int OsSync(OsFile* file) {
  if (int f = IoFault(IoOp::Sync, 0, 0)) return f;
  return ::fsync(file->fd) == 0 ? 0 : MapErrno(errno, true);
}

int OsFileSize(OsFile* file, int64_t* size) {
  struct stat st;
  if (fstat(file->fd, &st) != 0) return kEngReadError;
  *size = st.st_size;
  return 0;
}

int OsTruncate(OsFile* file, int64_t size) {
  // The hook receives the new size in its offset argument.
  if (int f = IoFault(IoOp::Truncate, size, 0)) return f;
  return ::ftruncate(file->fd, size) == 0 ? 0 : MapErrno(errno, true);
}

int OsLockFile(OsFile* file, bool exclusive) {
  // Open-file-description locks: owned by this descriptor, not by the process, so a second
  // open of the same file here conflicts and closing some other descriptor keeps the lock.
  struct flock fl {};
  fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  // A length of 0 from offset 0 covers the file to its end, however far it grows later.
  fl.l_len = 0;
  // Open-file-description locks require a zero pid; fcntl rejects the call otherwise.
  fl.l_pid = 0;
  if (::fcntl(file->fd, F_OFD_SETLK, &fl) == 0) return 0;
  return (errno == EACCES || errno == EAGAIN) ? kEngBusy : kEngReadError;
}

int OsFileIdentity(OsFile* file, uint64_t* high, uint64_t* low) {
  struct stat st;
  if (fstat(file->fd, &st) != 0) return kEngReadError;
  *high = uint64_t(st.st_dev);
  *low = uint64_t(st.st_ino);
  return 0;
}

int OsSyncDirectoryOf(const char* path) {
  std::string dir(path);
  size_t slash = dir.find_last_of('/');
  // "data/a.db" gives "data", "/a.db" gives "/", and a bare "a.db" gives the current directory.
  dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : dir.substr(0, slash));
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;  // nothing to sync through (a directory we may not open)
  // EINVAL means the file system cannot sync a directory, which counts as success.
  int r = ::fsync(fd) == 0 || errno == EINVAL ? 0 : MapErrno(errno, true);
  ::close(fd);
  return r;
}

int OsDeletePath(const char* path) { return ::unlink(path) == 0 ? 0 : MapErrno(errno, true); }
// An existing file at the target name is replaced, as POSIX rename does.
int OsRenamePath(const char* from, const char* to) {
  return ::rename(from, to) == 0 ? 0 : MapErrno(errno, true);
}
bool OsPathExists(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0;
}

}  // namespace eng
