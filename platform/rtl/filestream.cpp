#include "platform/rtl/filestream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace rtl {

namespace {

std::string Quoted(const char* prefix, const std::string& name) {
  return std::string(prefix) + "\"" + name + "\"";
}

int OpenFlags(TFileMode mode) {
  switch (mode) {
    case TFileMode::OpenRead:
      return O_RDONLY;
    case TFileMode::OpenWrite:
      return O_WRONLY;
    case TFileMode::OpenReadWrite:
      return O_RDWR;
    case TFileMode::Create:
      return O_RDWR | O_CREAT | O_TRUNC;
    case TFileMode::CreateNew:
      return O_RDWR | O_CREAT | O_EXCL;
  }
  return O_RDONLY;
}

bool Creates(TFileMode mode) { return mode == TFileMode::Create || mode == TFileMode::CreateNew; }

// What OpenLocked gives: a descriptor, or -1 and the system error number
// (EWOULDBLOCK: another process holds a conflicting lock).
struct Opened {
  int fd = -1;
  int error = 0;
  bool locked = false;
};

// Opens name with flags, refuses a directory, and takes the lock asked for
// without waiting. O_NONBLOCK only for the open itself, so that a FIFO under
// the name cannot hang the program waiting for its other end. A file system
// that refuses locks for any other reason than another's lock leaves the file
// unlocked.
Opened OpenLocked(const std::string& name, int flags, TFileLock lock) {
  Opened result;
  int fd;
  do {
    fd = ::open(name.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    result.error = errno;
    return result;
  }
  auto fail = [&](int error) {
    ::close(fd);
    result.error = error;
    return result;
  };

  const int fl = ::fcntl(fd, F_GETFL);
  if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) < 0) return fail(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(errno);
  if (S_ISDIR(st.st_mode)) return fail(EISDIR);

  if (lock != TFileLock::None) {
    const int op = (lock == TFileLock::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    int rc;
    do {
      rc = ::flock(fd, op);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0 && errno == EWOULDBLOCK) return fail(EWOULDBLOCK);
    result.locked = rc == 0;
  }
  result.fd = fd;
  return result;
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, TFileMode mode, TFileLock lock) : fileName_(fileName) {
  const Opened opened = OpenLocked(fileName_, OpenFlags(mode), lock);
  if (opened.fd < 0) {
    // Another process's lock means the file is not ours now: always an open
    // failure, whatever the mode.
    if (Creates(mode) && opened.error != EWOULDBLOCK)
      throw EFCreateError(Quoted("Unable to create file ", fileName_));
    throw EFOpenError(Quoted("Unable to open file ", fileName_));
  }
  fd_ = opened.fd;
  locked_ = opened.locked;
}

TFileStream::TFileStream(const std::string& fileName, int fd, bool locked)
    : fileName_(fileName), fd_(fd), locked_(locked) {}

TFileStream TFileStream::OpenOrCreateExclusive(const std::string& fileName, bool* created) {
  const TExclusiveOpen open = OpenExclusive(fileName, O_WRONLY, O_RDWR);
  if (open.fd < 0) {
    if (open.created && open.error != EWOULDBLOCK) throw EFCreateError(Quoted("Unable to create file ", fileName));
    throw EFOpenError(Quoted("Unable to open file ", fileName));
  }
  if (created) *created = open.created;
  return TFileStream(fileName, open.fd, open.locked);
}

TExclusiveOpen OpenExclusive(const std::string& name, int existingFlags, int createFlags) {
  // Each pass either ends or finds that another process changed what stands
  // under the name since the pass began; a few passes are plenty for that.
  constexpr int kPasses = 8;
  TExclusiveOpen result;
  for (int pass = 0; pass < kPasses; ++pass) {
    struct stat entry {};
    const bool exists = ::lstat(name.c_str(), &entry) == 0;
    const Opened opened =
        OpenLocked(name, exists ? existingFlags : createFlags | O_CREAT | O_EXCL, TFileLock::Exclusive);
    if (opened.fd < 0) {
      // Made by someone else since the test, or removed since: look again.
      if (!exists && opened.error == EEXIST) continue;
      if (exists && opened.error == ENOENT && ::lstat(name.c_str(), &entry) != 0) continue;
      result.error = opened.error;
      result.created = !exists;
      return result;
    }

    // The file that the name denotes now, following links, must be the one
    // locked; else another process removed or replaced it meanwhile.
    struct stat held {}, named {};
    if (::fstat(opened.fd, &held) != 0 || ::stat(name.c_str(), &named) != 0 || named.st_dev != held.st_dev ||
        named.st_ino != held.st_ino) {
      ::close(opened.fd);
      continue;
    }
    result.fd = opened.fd;
    result.created = !exists;
    result.locked = opened.locked;
    return result;
  }
  result.error = EWOULDBLOCK;  // the name kept changing: as good as held by others
  return result;
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);  // closing also releases the lock
}

TFileStream::TFileStream(TFileStream&& other) noexcept
    : fileName_(std::move(other.fileName_)),
      fd_(std::exchange(other.fd_, -1)),
      locked_(std::exchange(other.locked_, false)),
      written_(std::exchange(other.written_, false)) {}

TFileStream& TFileStream::operator=(TFileStream&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fileName_ = std::move(other.fileName_);
    fd_ = std::exchange(other.fd_, -1);
    locked_ = std::exchange(other.locked_, false);
    written_ = std::exchange(other.written_, false);
  }
  return *this;
}

void TFileStream::Fail(const char* what) const { throw EStreamError(Quoted(what, fileName_)); }

bool TFileStream::IsRegularFile() const {
  struct stat st {};
  return fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
}

std::int64_t TFileStream::Size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) Fail("Unable to examine file ");
  return static_cast<std::int64_t>(st.st_size);
}

std::int64_t TFileStream::Position() const {
  const off_t pos = fd_ < 0 ? -1 : ::lseek(fd_, 0, SEEK_CUR);
  if (pos < 0) Fail("Unable to seek in file ");
  return static_cast<std::int64_t>(pos);
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const int whence = origin == TSeekOrigin::Beginning ? SEEK_SET : origin == TSeekOrigin::Current ? SEEK_CUR : SEEK_END;
  const off_t pos = fd_ < 0 ? -1 : ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (pos < 0) Fail("Unable to seek in file ");
  return static_cast<std::int64_t>(pos);
}

std::size_t TFileStream::Read(void* buffer, std::size_t count) {
  auto* out = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = fd_ < 0 ? -1 : ::read(fd_, out + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Unable to read from file ");
    }
    if (n == 0) break;  // end of file
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void TFileStream::WriteAll(const void* buffer, std::size_t count) {
  const auto* in = static_cast<const char*>(buffer);
  std::size_t done = 0;
  written_ = written_ || count > 0;
  while (done < count) {
    const ssize_t n = fd_ < 0 ? -1 : ::write(fd_, in + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that stores nothing of a non-empty request cannot make progress.
    if (n <= 0) throw EWriteError(Quoted("Unable to write to file ", fileName_));
    done += static_cast<std::size_t>(n);
  }
}

bool TFileStream::Truncate(std::int64_t size) noexcept {
  if (fd_ < 0 || size < 0) return false;
  int rc;
  do {
    rc = ::ftruncate(fd_, static_cast<off_t>(size));
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

void TFileStream::Close() {
  if (fd_ < 0) return;
  const int fd = std::exchange(fd_, -1);
  locked_ = false;
  // On Linux the descriptor is gone after close even when it reports EINTR;
  // that is no failure of the data. Any other error may mean lost bytes.
  if (::close(fd) != 0 && errno != EINTR && written_)
    throw EWriteError(Quoted("Unable to write to file ", fileName_));
}

}  // namespace rtl
