// A work log that another process cuts short while it is being read. The test
// program puts its own read() in front of the system's, so the cut happens
// exactly before a chosen block is read.

#include <sys/syscall.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rtl/strings.h"
#include "tests/support/testutil.h"
#include "work_log/worklog.h"

namespace {

std::function<void()> g_beforeRead;

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
  if (fd > 2 && g_beforeRead) g_beforeRead();
  return ::syscall(SYS_read, fd, buffer, count);
}

namespace {

using Lines = std::vector<std::string>;

std::string NumberedLines(int count) {
  std::string bytes;
  for (int n = 1; n <= count; ++n) bytes += "Старт программы: " + std::to_string(n) + "-3-10 12:00:00\r\n";
  return bytes;
}

TEST(ReadLastLines, FileCutShortWhileReadEndsWithTheLinesReadSoFar) {
  const std::string bytes = NumberedLines(300);  // about 11 blocks

  // What the newest block delivers: its lines, newest first, but for the first,
  // which it holds only in part.
  Lines newestBlock;
  const std::string block = bytes.substr(bytes.size() - 4000);
  for (std::size_t begin = block.find("\r\n") + 2; begin < block.size();) {
    const std::size_t end = block.find("\r\n", begin);
    newestBlock.insert(newestBlock.begin(), block.substr(begin, end - begin));
    begin = end + 2;
  }

  struct Case {
    const char* what;
    int cutBeforeRead;  // 1: before the newest block is read
    off_t cutTo;
  } cases[] = {
      {"emptied before the first block", 1, 0},
      {"cut inside the first block", 1, static_cast<off_t>(bytes.size() - 100)},
      {"emptied before the second block", 2, 0},
      {"cut inside the second block", 2, static_cast<off_t>(bytes.size() - 6000)},
  };
  for (const Case& c : cases) {
    testutil::TempDir dir;
    testutil::WriteFile("days.log", bytes);
    int reads = 0;
    g_beforeRead = [&] {
      if (++reads == c.cutBeforeRead) ::truncate("days.log", c.cutTo);
    };
    rtl::TStringList list;
    ReadLastLines(300, list, "days.log");
    g_beforeRead = nullptr;
    // The reading ends at the cut block; what came before it stays.
    EXPECT_EQ(list.Items(), c.cutBeforeRead == 1 ? Lines{} : newestBlock) << c.what;
    // No block after the cut one is read: at most one more read, which finds
    // the end of the file after a short one.
    EXPECT_LE(reads, c.cutBeforeRead + 1) << c.what;
  }
}

}  // namespace
