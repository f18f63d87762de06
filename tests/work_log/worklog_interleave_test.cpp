// Another process acting on the work log between an open and its lock. The
// test program puts its own flock() in front of the system's, so the other
// party's step happens exactly there; a second open of the file in this
// process stands for the other process (flock locks belong to the open file,
// so two opens exclude each other as two processes do).

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutil.h"
#include "tests/platform/rtl/filetestutil.h"
#include "tests/support/testutil.h"
#include "work_log/worklog.h"

namespace {

// Runs once, at the next flock(), before the lock is asked for.
std::function<void()> g_beforeLock;

}  // namespace

extern "C" int flock(int fd, int operation) {
  if (auto step = std::move(g_beforeLock)) {
    g_beforeLock = nullptr;
    step();
  }
  return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

namespace {

const std::string kOther = "Старт программы: 5-3-10 12:00:00";
const std::string kOurs = "Завершение программы: 5-3-10 18:00:01 ИТОГ: 42.5 рублей | 01:00:00 минут";

TEST(WorkLogBetweenOpenAndLock, TheLogRemovedMeanwhileIsMadeAnew) {
  // The log was made by another append that failed and removed it again while
  // we were opening it: our line must reach the log that the name shows, not
  // the removed one.
  struct Case {
    const char* what;
    std::function<void()> run;
    std::string after;
  } cases[] = {
      {"append", [] { AppendLogLine(kOurs, "days.log"); }, kOurs + "\r\n"},
      {"emptying", [] { rtl::RewriteTextFile("./days.log"); }, ""},
  };
  for (const Case& c : cases) {
    testutil::TempDir dir;
    testutil::WriteFile("days.log", "");
    g_beforeLock = [] { std::filesystem::remove("days.log"); };
    c.run();
    EXPECT_TRUE(std::filesystem::exists("days.log")) << c.what;
    EXPECT_EQ(testutil::ReadFile("days.log"), c.after) << c.what;
  }
}

TEST(WorkLogBetweenOpenAndLock, ALineWrittenRightAfterOurCreationIsKept) {
  // We create the log; before our lock another append finds it and writes its
  // line. Ours follows it; and when ours then fails, the other line stays: the
  // log is no longer ours to remove.
  testutil::TempDir dir;
  g_beforeLock = [] { AppendLogLine(kOther, "days.log"); };
  AppendLogLine(kOurs, "days.log");
  EXPECT_EQ(testutil::ReadFile("days.log"), kOther + "\r\n" + kOurs + "\r\n");

  std::filesystem::remove("days.log");
  const int rc = testutil::RunInChild(
      [] {
        // Files may grow to just past the other line: ours cannot be stored.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit lim{kOther.size() + 10, kOther.size() + 10};
        return ::setrlimit(RLIMIT_FSIZE, &lim) == 0 ? 0 : 120;
      },
      [] {
        g_beforeLock = [] { AppendLogLine(kOther, "days.log"); };
        return filetest::ThrowsWith<rtl::EWriteError>([] { AppendLogLine(kOurs, "days.log"); },
                                                      "Unable to write to file \"days.log\"");
      });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(testutil::ReadFile("days.log"), kOther + "\r\n");
}

TEST(WorkLogBetweenOpenAndLock, ALockTakenMeanwhileIsTheOpenError) {
  testutil::TempDir dir;
  int other = -1;
  g_beforeLock = [&] {
    other = ::open("days.log", O_RDONLY | O_CLOEXEC);
    ::syscall(SYS_flock, other, LOCK_EX | LOCK_NB);
  };
  EXPECT_EQ(filetest::ThrowsWith<rtl::EFOpenError>([] { AppendLogLine(kOurs, "days.log"); },
                                                   "Unable to open file \"days.log\""),
            0);
  ::close(other);
  // The log we made stays, empty, for the process that holds it.
  EXPECT_TRUE(std::filesystem::exists("days.log"));
  EXPECT_EQ(testutil::ReadFile("days.log"), "");
}

}  // namespace
