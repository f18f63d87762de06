#pragma once
// File streams: one open file descriptor, owned by the object and closed by its
// destructor. Positions and sizes are 64-bit byte offsets. Failures raise the
// stream errors of exceptions.h, naming the file exactly as the caller gave it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/exceptions.h"

namespace rtl {

// How a stream opens its file.
enum class TFileMode {
  OpenRead,       // an existing file, for reading only
  OpenWrite,      // an existing file, for writing only; its content is kept
  OpenReadWrite,  // an existing file, for reading and writing; its content is kept
  Create,         // created when missing, emptied when present; reading and writing
  CreateNew,      // created; fails when anything exists under the name already
};

// The advisory whole-file lock (flock) taken right after the file is opened,
// asked for without waiting.
enum class TFileLock {
  None,
  Shared,     // others may read alongside; fails while someone holds Exclusive
  Exclusive,  // fails while anyone else holds a lock of either kind
};

enum class TSeekOrigin { Beginning, Current, End };

class TFileStream {
 public:
  // Opens or creates fileName. A created file gets the permission bits 0666
  // less the umask. A lock held by another process fails the open with
  // EFOpenError; a file system that refuses locks for any other reason leaves
  // the stream unlocked. A directory under the name fails the open.
  // Errors: EFOpenError "Unable to open file "<name>"" for the Open modes and a
  // lock conflict, EFCreateError "Unable to create file "<name>"" for the Create
  // modes.
  TFileStream(const std::string& fileName, TFileMode mode, TFileLock lock = TFileLock::None);
  ~TFileStream();

  TFileStream(TFileStream&& other) noexcept;
  TFileStream& operator=(TFileStream&& other) noexcept;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  // Opens fileName for writing under an exclusive lock, creating it (for
  // reading and writing, 0666 less the umask) when nothing exists under the
  // name; see OpenExclusive. *created tells whether this call made the file.
  // Errors: EFCreateError when the file cannot be created, EFOpenError when an
  // existing one cannot be opened or another process holds a lock on it.
  static TFileStream OpenOrCreateExclusive(const std::string& fileName, bool* created);

  const std::string& FileName() const { return fileName_; }
  int Handle() const { return fd_; }
  // Whether the lock asked for is held (false when none was asked for, or when
  // the file system refused it).
  bool Locked() const { return locked_; }
  bool IsRegularFile() const;

  // The file's size in bytes. EStreamError when it cannot be examined.
  std::int64_t Size() const;
  std::int64_t Position() const;
  // Moves the position; returns the new one. EStreamError when the file cannot
  // be positioned (a pipe, or a negative result).
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin = TSeekOrigin::Beginning);

  // Reads at the position until count bytes are in buffer or the file ends;
  // returns the number read (fewer than count only at the end of the file).
  // EStreamError "Unable to read from file "<name>"" on a read failure.
  std::size_t Read(void* buffer, std::size_t count);

  // Writes every byte at the position, going on after short writes and
  // interrupted calls. EWriteError "Unable to write to file "<name>"" when the
  // system stores no more (full disk, I/O error); part of the bytes may then be
  // stored already.
  void WriteAll(const void* buffer, std::size_t count);
  void WriteAll(std::string_view bytes) { WriteAll(bytes.data(), bytes.size()); }

  // Cuts or extends the file to size bytes; false when the system refuses
  // (a device, an I/O error). The position is not moved.
  bool Truncate(std::int64_t size) noexcept;

  // Closes the file, reporting what the system reports on closing: for a
  // stream that was written to, EWriteError when the close fails. The
  // destructor closes silently.
  void Close();

 private:
  TFileStream(const std::string& fileName, int fd, bool locked);
  [[noreturn]] void Fail(const char* what) const;

  std::string fileName_;
  int fd_ = -1;
  bool locked_ = false;
  bool written_ = false;
};

// What OpenExclusive found.
struct TExclusiveOpen {
  int fd = -1;           // the open descriptor, or -1 on failure
  int error = 0;         // on failure the system error number; EWOULDBLOCK: locked by another process
  bool created = false;  // the file was made by this call; on failure: the creation failed
  bool locked = false;   // the lock is held (false where the file system has no locks)
};

// Opens name under an exclusive advisory lock asked for without waiting. An
// entry found under the name is opened with existingFlags (O_WRONLY, say); when
// nothing is there, the file is created with createFlags and O_EXCL, so one
// made meanwhile by another process is opened instead of replaced. Once the
// lock is held, the name must still denote the locked file: one that another
// process removed or replaced in between is let go, and the name opened afresh.
// So whoever writes under the lock writes to the file that the name shows, and
// a created file is locked before anything is written to it. A directory under
// the name fails with EISDIR.
TExclusiveOpen OpenExclusive(const std::string& name, int existingFlags, int createFlags);

}  // namespace rtl
