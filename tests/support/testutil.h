#pragma once
// Helpers shared by the test programs: a temporary working directory, files
// written and read whole, code run in a child process (without root's
// privileges, for one), and a lock held on a file by another process.

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace testutil {

// The uid and gid of "nobody", whom permission bits stop.
inline constexpr uid_t kUnprivilegedUid = 65534;
inline constexpr gid_t kUnprivilegedGid = 65534;

// A fresh directory under /tmp, made the working directory for the life of the
// object; the previous working directory is restored and the directory removed.
class TempDir {
 public:
  TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "ponvik-test-XXXXXX").string();
    path_ = mkdtemp(templ.data());
    ::chmod(path_.c_str(), 0777);  // so an unprivileged child may work in it
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
  std::filesystem::path old_;
};

inline void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs body in a forked child and returns the child's exit code: body's
// result, 122 when body throws, or 128 + signal number. The child first runs
// setUp and, when that gives other than 0, ends with setUp's result instead.
inline int RunInChild(const std::function<int()>& setUp, const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (const int failed = setUp(); failed != 0) _exit(failed);
    int rc = 121;
    try {
      rc = body();
    } catch (...) {
      rc = 122;
    }
    _exit(rc);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

// Runs body in a forked child that has dropped to the unprivileged user and
// returns the child's exit code (body's result; 120 when the user could not
// be taken), or 128 + signal number.
inline int RunUnprivileged(const std::function<int()>& body) {
  return RunInChild(
      [] {
        const bool dropped = setgroups(0, nullptr) == 0 && setgid(kUnprivilegedGid) == 0 &&
                             setuid(kUnprivilegedUid) == 0;
        return dropped ? 0 : 120;
      },
      body);
}

// A child process that holds an flock of the given kind (LOCK_SH or LOCK_EX)
// on a file until the object is destroyed or Release is called.
class ChildLock {
 public:
  ChildLock(const std::string& name, int kind) {
    int ready[2];
    int release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK);
      const char ok = (fd >= 0 && ::flock(fd, kind | LOCK_NB) == 0) ? '1' : '0';
      (void)!::write(ready[1], &ok, 1);
      char c;
      (void)!::read(release[0], &c, 1);  // returns when the parent closes its end
      _exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char ok = '0';
    held_ = ::read(ready[0], &ok, 1) == 1 && ok == '1';
    ::close(ready[0]);
  }
  ~ChildLock() { Release(); }
  ChildLock(const ChildLock&) = delete;
  ChildLock& operator=(const ChildLock&) = delete;

  // Whether the child got the lock.
  bool Held() const { return held_; }
  // The child lets go of the lock and ends.
  void Release() {
    if (release_ >= 0) ::close(release_);
    release_ = -1;
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool held_ = false;
};

}  // namespace testutil
