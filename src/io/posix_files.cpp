/*
 * Carries out the platform's file operations with POSIX calls and turns errno into the door's own
 * error numbers. Operations that take a name resolve it first and report 3 when the resulting path
 * is empty; the others work on a handle from OpenFile or on a standard stream. Opens, reads and
 * writes interrupted by a signal are repeated, so a signal does not show up as a file error.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "io/posix_platform.h"

namespace peltaris {

// The writing flag matters only for EIO; an errno without a case of its own becomes 162.
uint16_t DoorErrorNumber(int error, bool writing) {
  switch (error) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR: return 5;
    case EBADF: return 6;
    case ENOSPC:
    case EDQUOT: return 101;
    case EROFS: return 150;
    case ENXIO:
    case ENODEV: return 152;
    case EIO: return writing ? 160 : 161;
    default: return 162;
  }
}

namespace {

constexpr unsigned kPathRoom = 1024;

uint16_t ReadError() { return DoorErrorNumber(errno, false); }
uint16_t WriteError() { return DoorErrorNumber(errno, true); }

int Flags(OpenMode mode) {
  switch (mode) {
    case OpenMode::kRead: return O_RDONLY;
    case OpenMode::kReadWrite: return O_RDWR;
    case OpenMode::kAppend: return O_RDWR | O_APPEND;
    case OpenMode::kCreate: return O_RDWR | O_CREAT | O_TRUNC;
    // O_EXCL joins the check and the creation in one step, so of two processes creating the same
    // name only one succeeds.
    case OpenMode::kCreateNew: return O_RDWR | O_CREAT | O_EXCL | O_APPEND;
    case OpenMode::kCreateUnnamed: return O_RDWR | O_TMPFILE | O_APPEND;
  }
  return O_RDONLY;
}

}  // namespace

int AboveStandardHandles(int fd) {
  // The system gives out the lowest free number, which is 0 to 2 if a standard stream was closed.
  // Such a file is moved to 3 or above, since CloseText leaves the lower handles open.
  if (fd > 2) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  // The close may change errno, and the caller reports the one from fcntl.
  const int saved = errno;
  close(fd);
  errno = saved;
  return moved;
}

uint16_t PosixPlatform::OpenFile(const char* name, OpenMode mode, Handle* handle) {
  char path[kPathRoom];
  const bool found = ResolveName(name, path, sizeof path);
  if (path[0] == '\0') return 3;  // no room for such a path
  // Resolving ignores letter case, so a name that differs only in case counts as taken, which open
  // itself would not notice.
  if (found && (mode == OpenMode::kCreateNew || mode == OpenMode::kCreateUnnamed)) return kFileExists;
  if (mode == OpenMode::kCreateUnnamed) {
    // The file comes to be in the directory that the name points into.
    char* slash = std::strrchr(path, '/');
    if (slash == nullptr) {
      std::memcpy(path, ".", 2);
    } else {
      // "data/log" is cut to "data", but "/log" keeps its slash and becomes "/".
      slash[slash == path ? 1 : 0] = '\0';
    }
  }

  int fd;
  do {
    fd = open(path, Flags(mode) | O_NOCTTY | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0 && errno == EEXIST) return kFileExists;
  if (fd < 0) return DoorErrorNumber(errno, mode != OpenMode::kRead);

  struct stat info;
  // Opening a directory for reading succeeds, so it has to be refused here.
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    close(fd);
    return 5;  // a directory is no file
  }
  fd = AboveStandardHandles(fd);
  if (fd < 0) return DoorErrorNumber(errno, false);
  *handle = fd;
  return 0;
}

uint16_t PosixPlatform::ReadFile(Handle handle, uint8_t* bytes, uint32_t count, uint32_t* got) {
  *got = 0;
  for (;;) {
    const ssize_t n = read(handle, bytes, count);
    if (n >= 0) {
      *got = static_cast<uint32_t>(n);
      return 0;
    }
    if (errno != EINTR) return ReadError();
  }
}

uint16_t PosixPlatform::WriteFile(Handle handle, const uint8_t* bytes, uint32_t count,
                                  uint32_t* written) {
  *written = 0;
  while (*written < count) {
    const ssize_t n = write(handle, bytes + *written, count - *written);
    if (n > 0) {
      *written += static_cast<uint32_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A non-blocking handle (a board's socket) is waited on, not dropped.
      pollfd waiter = {handle, POLLOUT, 0};
      // Waits without a time limit. The result is not looked at, because the repeated write shows
      // whether the handle works.
      poll(&waiter, 1, -1);
      continue;
    }
    // The count so far stays in written, and Flush reports a short count on a disk file as 101.
    if (n == 0) return 0;
    return WriteError();
  }
  return 0;
}

uint16_t PosixPlatform::ReadFileAt(Handle handle, uint64_t offset, uint8_t* bytes, uint32_t count,
                                   uint32_t* got) {
  *got = 0;
  for (;;) {
    const ssize_t n = pread(handle, bytes, count, static_cast<off_t>(offset));
    if (n >= 0) {
      *got = static_cast<uint32_t>(n);
      return 0;
    }
    if (errno != EINTR) return ReadError();
  }
}

uint16_t PosixPlatform::FileSize(Handle handle, uint64_t* size) {
  struct stat info;
  if (fstat(handle, &info) != 0) return ReadError();
  *size = static_cast<uint64_t>(info.st_size);
  return 0;
}

uint16_t PosixPlatform::TruncateFile(Handle handle, uint64_t size) {
  if (ftruncate(handle, static_cast<off_t>(size)) != 0) return WriteError();
  return 0;
}

uint16_t PosixPlatform::CloseFile(Handle handle) {
  // An interrupted close is not repeated: on Linux the descriptor is already released, and its
  // number may belong to another file by then.
  if (close(handle) != 0 && errno != EINTR) return WriteError();
  return 0;
}

uint16_t PosixPlatform::DeleteFile(const char* name) {
  char path[kPathRoom];
  ResolveName(name, path, sizeof path);
  if (path[0] == '\0') return 3;
  if (unlink(path) != 0) return DoorErrorNumber(errno, true);
  return 0;
}

uint16_t PosixPlatform::NameFile(Handle handle, const char* name) {
  char path[kPathRoom];
  if (ResolveName(name, path, sizeof path)) return kFileExists;
  if (path[0] == '\0') return 3;
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", handle);
  // The file has no path of its own, so it is linked through its /proc entry; AT_SYMLINK_FOLLOW
  // makes the link lead to the file and not to that entry. A name taken since the check above
  // still fails with EEXIST.
  if (linkat(AT_FDCWD, self, AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno == EEXIST) return kFileExists;
  return DoorErrorNumber(errno, true);
}

uint16_t PosixPlatform::DeviceTest(Handle handle, bool* isDevice) {
  struct stat info;
  if (fstat(handle, &info) != 0) return ReadError();
  *isDevice = !S_ISREG(info.st_mode);
  return 0;
}

}  // namespace peltaris
