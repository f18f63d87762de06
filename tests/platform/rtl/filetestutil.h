#pragma once
// Helpers for the tests of file routines: a small file system of our own in a
// child process, a child process with no free file descriptor, and checks of
// an expected exception that a child process can report through its exit code.
// A lock held by another process is testutil::ChildLock.

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "tests/support/testutil.h"

namespace filetest {

// Exit code of RunOnScratchFs when this machine does not let us mount.
inline constexpr int kNoScratchFs = 77;

// Runs body in a child process with a private mount namespace in which a tmpfs
// with the given options and flags is mounted on dir (an existing, empty
// directory) and made the working directory. Returns body's result, or
// kNoScratchFs when the namespace or the mount cannot be had.
inline int RunOnScratchFs(const std::string& dir, const std::string& options, unsigned long flags,
                          const std::function<int()>& body) {
  return testutil::RunInChild(
      [&] {
        const bool mounted = ::unshare(CLONE_NEWNS) == 0 &&
                             ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                             ::mount("tmpfs", dir.c_str(), "tmpfs", flags, options.c_str()) == 0 &&
                             ::chdir(dir.c_str()) == 0;
        return mounted ? 0 : kNoScratchFs;
      },
      body);
}

// Runs body in a child process whose open-file limit is already reached, so
// its next open fails with EMFILE. Returns body's result (120 when the limit
// could not be set).
inline int RunWithNoFreeDescriptor(const std::function<int()>& body) {
  return testutil::RunInChild(
      [] {
        const int lowest = ::dup(0);  // the lowest free descriptor number
        if (lowest < 0) return 120;
        ::close(lowest);
        rlimit lim{};
        ::getrlimit(RLIMIT_NOFILE, &lim);
        lim.rlim_cur = static_cast<rlim_t>(lowest);
        return ::setrlimit(RLIMIT_NOFILE, &lim) != 0 ? 120 : 0;
      },
      body);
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
