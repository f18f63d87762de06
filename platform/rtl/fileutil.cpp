#include "platform/rtl/fileutil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/rtl/filestream.h"

namespace rtl {

bool FileExists(const std::string& name) {
  struct stat st {};
  // lstat: a symbolic link is an entry under the name even when it dangles.
  return ::lstat(name.c_str(), &st) == 0;
}

std::int64_t FileSize(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

EInOutError InOutError(int systemError) {
  switch (systemError) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EWOULDBLOCK:
      return EInOutError("Access denied", 5);
    case ENOSPC:
    case EIO:
    case EDQUOT:
    case EFBIG:
      return EInOutError("Disk Full", 101);
    case ENOENT:
      return EInOutError("File not found", 2);
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return EInOutError("Path not found", 3);
    case EMFILE:
    case ENFILE:
      return EInOutError("Too many open files", 4);
    default:
      return EInOutError("Unknown error code: " + std::to_string(systemError), systemError);
  }
}

namespace {

// Closes the descriptor on every path unless it was closed already.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  // 0, or the error number that closing reported.
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    // After EINTR the descriptor is closed on Linux; nothing was lost.
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
  }

 private:
  int fd_;
};

}  // namespace

void RewriteTextFile(const std::string& name) {
  // Step one: open from the start, creating the file when missing. The content
  // is cut only once the lock is held, not by O_TRUNC at the open; a file that
  // this call creates is locked before another process can append to it.
  // O_CREAT for an entry that exists: a dangling link's target is made, as an
  // ordinary open for writing would.
  const TExclusiveOpen open = OpenExclusive(name, O_WRONLY | O_CREAT, O_WRONLY);
  if (open.fd < 0) throw InOutError(open.error);
  Descriptor file(open.fd);

  struct stat st {};
  if (::fstat(file.Get(), &st) != 0) throw InOutError(errno);
  // Devices and pipes have no length to cut, as with O_TRUNC.
  if (S_ISREG(st.st_mode)) {
    int rc;
    do {
      rc = ::ftruncate(file.Get(), 0);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) throw InOutError(errno);
  }

  // Step two: close, and check what closing reports.
  if (const int err = file.Close(); err != 0) throw InOutError(err);
}

bool DeleteFile(const std::string& name) { return ::unlink(name.c_str()) == 0; }

}  // namespace rtl
