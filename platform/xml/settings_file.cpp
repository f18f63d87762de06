#include "platform/xml/settings_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace xml {

namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now and tells whether the close reported no error.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

[[noreturn]] void CannotOpen(const std::string& fileName) {
  throw rtl::EFOpenError("Unable to open file \"" + fileName + "\"");
}

[[noreturn]] void CannotCreate(const std::string& fileName) {
  throw rtl::EFCreateError("Unable to create file \"" + fileName + "\"");
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The process's file-creation mask, read without changing it where the
// kernel tells it.
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8)) & 0777;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// The path that is really replaced: the target of a symbolic link that leads
// to a regular file, otherwise the name itself.
std::string ReplacedPath(const std::string& fileName) {
  struct stat st {};
  if (::lstat(fileName.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return fileName;
  if (::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return fileName;
  char* resolved = ::realpath(fileName.c_str(), nullptr);
  if (resolved == nullptr) return fileName;
  std::string path = resolved;
  std::free(resolved);
  return path;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::optional<std::string> ReadSettingsFile(const std::string& fileName) {
  Fd fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) {
    if (errno == ENOENT) return std::nullopt;
    CannotOpen(fileName);
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) CannotOpen(fileName);
  // Only another process's exclusive lock stops the reading; a file system
  // that offers no locks is read all the same.
  if (::flock(fd.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) CannotOpen(fileName);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      CannotOpen(fileName);
    }
    if (n == 0) break;
    bytes.append(buffer.data(), static_cast<std::size_t>(n));
  }
  return bytes;
}

void WriteSettingsFile(const std::string& fileName, std::string_view bytes) {
  const std::string target = ReplacedPath(fileName);
  struct stat old {};
  bool exists = false;
  if (::stat(target.c_str(), &old) == 0) {
    exists = true;
    if (!S_ISREG(old.st_mode)) CannotCreate(fileName);
    // A file the process may not write stays as it is, even though the
    // directory would allow replacing it.
    Fd probe(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (probe.get() < 0) CannotCreate(fileName);
  } else if (errno != ENOENT) {
    CannotCreate(fileName);
  }

  std::string temp = DirectoryOf(target) + "/." + BaseNameOf(target) + ".XXXXXX";
  Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (fd.get() < 0) CannotCreate(fileName);
  bool ok = WriteAll(fd.get(), bytes);
  ok = ok && ::fchmod(fd.get(), exists ? (old.st_mode & 07777) : (0666 & ~CurrentUmask())) == 0;
  if (ok && exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
    // Keeping the owner is a courtesy that only a privileged process can offer.
    if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
    }
  }
  ok = ok && ::fsync(fd.get()) == 0;
  ok = fd.Close() && ok;
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    CannotCreate(fileName);
  }
  // The rename itself reaches the disk with the directory.
  Fd dir(::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace xml
