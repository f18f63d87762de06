#pragma once
// Helpers for the tests of file routines: a lock held by another process, a
// small file system of our own in a child process, and checks of an expected
// exception that a child process can report through its exit code.

#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace filetest {

// A child process that holds an flock of the given kind (LOCK_SH or LOCK_EX)
// on a file until the object is destroyed.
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

  bool Held() const { return held_; }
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

// Exit code of RunOnScratchFs when this machine does not let us mount.
inline constexpr int kNoScratchFs = 77;

// Runs body in a child process with a private mount namespace in which a tmpfs
// with the given options and flags is mounted on dir (an existing, empty
// directory) and made the working directory. Returns body's result, or
// kNoScratchFs when the namespace or the mount cannot be had.
inline int RunOnScratchFs(const std::string& dir, const std::string& options, unsigned long flags,
                          const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", dir.c_str(), "tmpfs", flags, options.c_str()) != 0 || ::chdir(dir.c_str()) != 0)
      _exit(kNoScratchFs);
    int rc = 121;
    try {
      rc = body();
    } catch (...) {
      rc = 122;
    }
    _exit(rc);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs body in a child process whose open-file limit is already reached, so
// its next open fails with EMFILE. Returns body's result.
inline int RunWithNoFreeDescriptor(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int lowest = ::dup(0);  // the lowest free descriptor number
    if (lowest < 0) _exit(120);
    ::close(lowest);
    rlimit lim{};
    ::getrlimit(RLIMIT_NOFILE, &lim);
    lim.rlim_cur = static_cast<rlim_t>(lowest);
    if (::setrlimit(RLIMIT_NOFILE, &lim) != 0) _exit(120);
    int rc = 121;
    try {
      rc = body();
    } catch (...) {
      rc = 122;
    }
    _exit(rc);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// 0 when fn throws E with exactly message; 1 when it throws nothing, 2 for
// another exception, 3 for another message (printed, for the test's log).
template <class E, class Fn>
int ThrowsWith(Fn&& fn, const std::string& message) {
  try {
    fn();
  } catch (const E& e) {
    if (e.what() == message) return 0;
    std::fprintf(stderr, "message: %s\n", e.what());
    return 3;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "other exception: %s\n", e.what());
    return 2;
  }
  return 1;
}

}  // namespace filetest
