/*
 * Tests the file routines by their effects: FileExists and FileSize on each kind of directory
 * entry, RewriteTextFile emptying or creating a file, and the EInOutError message and code each
 * failure is turned into. Each test makes its entries by relative name next to a fresh
 * testutil::TempDir. Checks that need fewer rights, a private mount or a full descriptor table run
 * in a child process, which reports through its exit code. RewriteFailsWith gives that code, and
 * callers add 10 or 20 to tell which of several checks failed.
 */
#include "platform/rtl/fileutil.h"

#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/platform/rtl/filetestutil.h"
#include "tests/support/testutil.h"

namespace {

// 0 when RewriteTextFile(name) raises EInOutError with message and code.
int RewriteFailsWith(const std::string& name, const std::string& message, int code) {
  // Returns an int so that it can serve directly as a child's exit code: 0 on a match, 3 for a
  // wrong message or code (printed), 2 for any other exception, 1 when nothing is thrown.
  try {
    rtl::RewriteTextFile(name);
  } catch (const rtl::EInOutError& e) {
    // Both must match, so a right text with a wrong number such as ("Access denied", 2) still
    // gives 3.
    if (e.what() == message && e.ErrorCode == code) return 0;
    std::fprintf(stderr, "got \"%s\" (%d)\n", e.what(), e.ErrorCode);
    return 3;
  } catch (...) {
    return 2;
  }
  return 1;
}

TEST(FileExists, AnyEntryUnderTheName) {
  testutil::TempDir dir;
  testutil::WriteFile("file", "x");
  std::filesystem::create_directory("dir");
  ::symlink("missing-target", "dangling");
  ::symlink("file", "link");
  ::mkfifo("fifo", 0666);
  // A dangling link counts as existing, so it is the entry that is tested, not its target. A file
  // used as a directory ("file/x") and the empty name give false.
  struct Case {
    const char* name;
    bool exists;
  } cases[] = {{"file", true},    {"./file", true},   {"dir", true},     {"dangling", true},
               {"link", true},    {"fifo", true},     {"missing", false}, {"dir/missing", false},
               {"file/x", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(rtl::FileExists(c.name), c.exists) << c.name;
}

TEST(FileSize, BytesAsStoredOrMinusOne) {
  testutil::TempDir dir;
  testutil::WriteFile("abc.log", "abc\r\n");
  testutil::WriteFile("cyr.log", "Старт\r\n");  // five letters of two bytes each
  testutil::WriteFile("empty.log", "");
  ::symlink("cyr.log", "link.log");
  ::symlink("missing", "dangling.log");
  // Sizes count stored bytes: "abc\r\n" is 5, and five two-byte letters plus "\r\n" is 12. A link
  // reports its target's size, and a dangling link gives -1 like a missing name.
  struct Case {
    const char* name;
    std::int64_t size;
  } cases[] = {{"abc.log", 5},       {"cyr.log", 12},  {"empty.log", 0},
               {"link.log", 12},     {"dangling.log", -1}, {"missing.log", -1}};
  for (const Case& c : cases) EXPECT_EQ(rtl::FileSize(c.name), c.size) << c.name;
}

TEST(FileSize, LargerThanFourGibibytes) {
  testutil::TempDir dir;
  // 5 << 30 is 5368709120, above 2^32; a size kept in 32 bits would wrap to 1073741824.
  constexpr std::int64_t k5GiB = std::int64_t{5} << 30;
  testutil::WriteFile("days.log", "");
  ASSERT_EQ(::truncate("days.log", k5GiB), 0);  // sparse: takes no disk
  EXPECT_EQ(rtl::FileSize("days.log"), k5GiB);
  EXPECT_EQ(rtl::FileSize("./days.log"), k5GiB);
}

TEST(FileSize, MinusOneWithoutAccessToTheDirectory) {
  testutil::TempDir dir;
  std::filesystem::create_directory("closed");
  testutil::WriteFile("closed/days.log", "abc\r\n");
  ::chmod("closed", 0700);
  // With mode 0700, the directory's owner is the only one who can search it. The child's exit code
  // is 0 only when FileSize returned -1.
  const int rc = testutil::RunUnprivileged([] { return rtl::FileSize("closed/days.log") == -1 ? 0 : 1; });
  EXPECT_EQ(rc, 0);
}

TEST(RewriteTextFile, EmptiesAPresentFileInPlace) {
  testutil::TempDir dir;
  testutil::WriteFile("days.log", "Старт программы: 5-3-10 12:00:00\r\n");
  ::chmod("days.log", 0640);
  struct stat before {};
  ASSERT_EQ(::stat("days.log", &before), 0);
  rtl::RewriteTextFile("./days.log");
  struct stat after {};
  ASSERT_EQ(::stat("days.log", &after), 0);
  EXPECT_EQ(after.st_size, 0);
  EXPECT_EQ(after.st_ino, before.st_ino);  // the same file, not a replacement
  // Emptying keeps the permission bits that were set before.
  EXPECT_EQ(after.st_mode & 07777, 0640u);
}

TEST(RewriteTextFile, CreatesAMissingFileWithTheModeLessTheUmask) {
  struct Case {
    mode_t umask;
    mode_t expected;
  } cases[] = {{022, 0644}, {077, 0600}};
  // A new file gets 0666 less the umask: 0666 & ~022 is 0644, and 0666 & ~077 is 0600.
  for (const Case& c : cases) {
    testutil::TempDir dir;
    const mode_t old = ::umask(c.umask);
    rtl::RewriteTextFile("./days.log");
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat("days.log", &st), 0);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_mode & 07777, c.expected);
  }
}

TEST(RewriteTextFile, ADeviceUnderTheNameIsLeftAsItIs) {
  testutil::TempDir dir;
  ASSERT_EQ(::symlink("/dev/null", "days.log"), 0);
  // The only check is that a link to a character device is accepted without an exception.
  EXPECT_NO_THROW(rtl::RewriteTextFile("days.log"));
}

TEST(RewriteTextFile, RefusedAccessIsAccessDenied) {
  testutil::TempDir dir;
  testutil::WriteFile("days.log", "line\r\n");
  ::chmod("days.log", 0444);
  std::filesystem::create_directory("ro");
  ::chmod("ro", 0555);
  std::filesystem::create_directory("dir.log");
  const int rc = testutil::RunUnprivileged([] {
    // Exit code 13, for example, means the read-only file gave the wrong message or code.
    if (int r = RewriteFailsWith("./days.log", "Access denied", 5)) return 10 + r;     // read-only file
    if (int r = RewriteFailsWith("ro/days.log", "Access denied", 5)) return 20 + r;    // unwritable directory
    return 0;
  });
  EXPECT_EQ(rc, 0);
  // Run in this process with its full rights, to show that a directory is refused regardless of
  // privilege.
  EXPECT_EQ(RewriteFailsWith("dir.log", "Access denied", 5), 0);  // a directory, even for root
  // Failed attempts must leave the content untouched and create nothing.
  EXPECT_EQ(testutil::ReadFile("days.log"), "line\r\n");
  EXPECT_FALSE(std::filesystem::exists("ro/days.log"));
}

TEST(RewriteTextFile, ReadOnlyFileSystemIsAccessDenied) {
  testutil::TempDir dir;
  std::filesystem::create_directory("mnt");
  const int rc = filetest::RunOnScratchFs(dir.File("mnt"), "size=64k", MS_RDONLY,
                                          [] { return RewriteFailsWith("./days.log", "Access denied", 5); });
  // 77 comes only from the mount setup, never from RewriteFailsWith's codes 0 to 3.
  if (rc == filetest::kNoScratchFs) GTEST_SKIP() << "no private mount namespace here";
  EXPECT_EQ(rc, 0);
}

TEST(RewriteTextFile, ALockHeldByAnotherProcessIsAccessDenied) {
  testutil::TempDir dir;
  testutil::WriteFile("days.log", "line\r\n");
  // The exclusive flock lives in another process, so this process's attempt meets it as a
  // conflict. After Release, the same call succeeds.
  testutil::ChildLock other("days.log", LOCK_EX);
  ASSERT_TRUE(other.Held());
  EXPECT_EQ(RewriteFailsWith("./days.log", "Access denied", 5), 0);
  EXPECT_EQ(testutil::ReadFile("days.log"), "line\r\n");
  other.Release();
  rtl::RewriteTextFile("./days.log");
  EXPECT_EQ(rtl::FileSize("days.log"), 0);
}

TEST(RewriteTextFile, NoRoomForANewFileIsDiskFull) {
  // A file system whose only inode is its root directory: creating fails
  // with ENOSPC. (Cutting a present file to 0 bytes needs no room, so this
  // is the way the emptying meets a full disk.)
  testutil::TempDir dir;
  std::filesystem::create_directory("mnt");
  const int rc = filetest::RunOnScratchFs(dir.File("mnt"), "size=64k,nr_inodes=1", 0,
                                          [] { return RewriteFailsWith("./days.log", "Disk Full", 101); });
  if (rc == filetest::kNoScratchFs) GTEST_SKIP() << "no private mount namespace here";
  EXPECT_EQ(rc, 0);
}

TEST(RewriteTextFile, RemovedWorkingDirectoryIsFileNotFound) {
  testutil::TempDir dir;
  std::filesystem::create_directory("gone");
  ASSERT_EQ(::chdir("gone"), 0);
  // The working directory is removed by its full path, so "./days.log" has no directory left to
  // resolve in, which gives "File not found" with code 2.
  ASSERT_EQ(::rmdir(dir.File("gone").c_str()), 0);
  const int rc = RewriteFailsWith("./days.log", "File not found", 2);
  // The working directory is restored before the check, so a failure still leaves later tests in
  // the temp directory.
  ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
  EXPECT_EQ(rc, 0);
}

TEST(RewriteTextFile, AFileOnThePathIsPathNotFound) {
  testutil::TempDir dir;
  testutil::WriteFile("plain", "x");
  // A plain file used as a directory gives "Path not found" with code 3, not "File not found".
  EXPECT_EQ(RewriteFailsWith("plain/days.log", "Path not found", 3), 0);
}

TEST(RewriteTextFile, NoFreeDescriptorIsTooManyOpenFiles) {
  testutil::TempDir dir;
  testutil::WriteFile("days.log", "line\r\n");
  // The same kind of failure once first, with descriptors to spare: a
  // sanitized build checks the error's type when it first meets it, and that
  // check itself needs a free descriptor.
  ASSERT_EQ(RewriteFailsWith("missing/days.log", "File not found", 2), 0);
  const int rc =
      filetest::RunWithNoFreeDescriptor([] { return RewriteFailsWith("./days.log", "Too many open files", 4); });
  EXPECT_EQ(rc, 0);
  // The failed open must not have emptied the file.
  EXPECT_EQ(testutil::ReadFile("days.log"), "line\r\n");
}

TEST(InOutError, CausesThatNoTestCanProvoke) {
  // EIO and an exceeded quota need failing hardware or quotas; the last row
  // is the text for any cause without a text of its own.
  struct Case {
    int error;
    const char* message;
    int code;
  } cases[] = {{EIO, "Disk Full", 101}, {EDQUOT, "Disk Full", 101}, {EXDEV, "Unknown error code: 18", 18}};
  for (const Case& c : cases) {
    const rtl::EInOutError e = rtl::InOutError(c.error);
    EXPECT_STREQ(e.what(), c.message) << c.error;
    EXPECT_EQ(e.ErrorCode, c.code) << c.error;
  }
}

}  // namespace
