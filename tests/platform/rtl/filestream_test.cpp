/*
 * These tests check TFileStream, a file stream over a POSIX descriptor. They cover open and create
 * modes, positioned reads and writes with three seek origins, and the error types with messages
 * that quote the name as given. They also cover the created mode under the umask, advisory locks
 * against another process, close-on-exec, offsets past 32 bits, a full disk and moving. Each test
 * makes a testutil::TempDir and then uses relative names. filetest::ThrowsWith is compared with 0
 * when the expected exception and message come, and inside child lambdas its nonzero result
 * becomes part of the exit code.
 */
#include "platform/rtl/filestream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/platform/rtl/filetestutil.h"
#include "tests/support/testutil.h"

namespace {

using rtl::TFileLock;
using rtl::TFileMode;
using rtl::TFileStream;

std::string ReadAll(TFileStream& s) {
  // The buffer is sized from Size, the stream is seeked to 0, and the buffer is shrunk to what
  // Read returned. The position is left after the bytes read.
  std::string out(static_cast<std::size_t>(s.Size()), '\0');
  s.Seek(0);
  out.resize(s.Read(out.data(), out.size()));
  return out;
}

TEST(FileStream, OpenWriteKeepsContentAndWritesAtThePosition) {
  testutil::TempDir dir;
  testutil::WriteFile("f.txt", "hello world");
  {
    // OpenWrite keeps the 11 bytes and starts at position 0. Seeking to the end returns 11, and
    // three bytes take the position to 14. Seeking to 6 overwrites 'w' with 'W', after which
    // Seek(-2, Current) from 7 returns 5. The file ends "hello World!\r\n" with the CR LF written
    // as given.
    TFileStream s("f.txt", TFileMode::OpenWrite);
    EXPECT_EQ(s.Size(), 11);
    EXPECT_EQ(s.Position(), 0);
    EXPECT_EQ(s.Seek(0, rtl::TSeekOrigin::End), 11);
    s.WriteAll("!\r\n");
    EXPECT_EQ(s.Position(), 14);
    EXPECT_EQ(s.Seek(6), 6);
    s.WriteAll("W");
    EXPECT_EQ(s.Seek(-2, rtl::TSeekOrigin::Current), 5);
    s.Close();
  }
  EXPECT_EQ(testutil::ReadFile("f.txt"), "hello World!\r\n");
}

TEST(FileStream, ReadStopsAtTheEndOfTheFile) {
  testutil::TempDir dir;
  testutil::WriteFile("f.txt", "abcdef");
  TFileStream s("f.txt", TFileMode::OpenRead);
  char buf[16] = {};
  // From offset 2 of six bytes, a 3-byte read gives "cde", a 16-byte read returns the 1 byte left,
  // and a read at the end returns 0 with no exception.
  s.Seek(2);
  EXPECT_EQ(s.Read(buf, 3), 3u);
  EXPECT_EQ(std::string(buf, 3), "cde");
  EXPECT_EQ(s.Read(buf, sizeof buf), 1u);
  EXPECT_EQ(buf[0], 'f');
  EXPECT_EQ(s.Read(buf, sizeof buf), 0u);
}

TEST(FileStream, CreateEmptiesAnExistingFileAndCreateNewRefusesOne) {
  testutil::TempDir dir;
  testutil::WriteFile("f.txt", "old content");
  {
    TFileStream s("f.txt", TFileMode::Create);
    EXPECT_EQ(s.Size(), 0);
    s.WriteAll("new");
    EXPECT_EQ(ReadAll(s), "new");
  }
  EXPECT_EQ(testutil::ReadFile("f.txt"), "new");

  // An existing file, and a symbolic link whose target is missing, both stand
  // in the way of a new file; neither is touched.
  ::symlink("nowhere", "dangling");
  // CreateNew refuses both an existing file and a dangling symbolic link. It does not follow the
  // link to create "nowhere".
  for (const std::string name : {"f.txt", "dangling"}) {
    EXPECT_EQ(filetest::ThrowsWith<rtl::EFCreateError>([&] { TFileStream s(name, TFileMode::CreateNew); },
                                                       "Unable to create file \"" + name + "\""),
              0)
        << name;
  }
  EXPECT_EQ(testutil::ReadFile("f.txt"), "new");
  EXPECT_FALSE(std::filesystem::exists("nowhere"));
}

TEST(FileStream, CreatedFileGetsTheModeLessTheUmask) {
  struct Case {
    mode_t umask;
    mode_t expected;
  } cases[] = {{022, 0644}, {077, 0600}, {0, 0666}};
  testutil::TempDir dir;
  for (const Case& c : cases) {
    for (TFileMode mode : {TFileMode::Create, TFileMode::CreateNew}) {
      std::filesystem::remove("new.txt");
      // Created files get 0666 less the umask, so 022 gives 0644. The old umask is set back right
      // after each open so the change doesn't reach other tests.
      const mode_t old = ::umask(c.umask);
      { TFileStream s("new.txt", mode); }
      ::umask(old);
      struct stat st {};
      ASSERT_EQ(::stat("new.txt", &st), 0);
      EXPECT_EQ(st.st_mode & 07777, c.expected) << std::oct << c.umask;
    }
  }
}

TEST(FileStream, OpenFailuresNameTheFileAsGiven) {
  testutil::TempDir dir;
  std::filesystem::create_directory("sub");
  ::mkfifo("fifo", 0666);
  struct Case {
    std::string name;
    TFileMode mode;
  } cases[] = {
      {"./sub/../missing.txt", TFileMode::OpenRead},
      {"missing.txt", TFileMode::OpenWrite},
      {"sub", TFileMode::OpenRead},       // a directory is no file stream
      {"sub", TFileMode::OpenWrite},
      {"fifo", TFileMode::OpenWrite},     // a pipe with no reader: no hang, a failure
  };
  // Each failing open throws EFOpenError whose message quotes the name exactly as passed, for
  // example the unnormalised "./sub/../missing.txt". Creating in a missing directory throws
  // EFCreateError instead.
  for (const Case& c : cases) {
    EXPECT_EQ(filetest::ThrowsWith<rtl::EFOpenError>([&] { TFileStream s(c.name, c.mode); },
                                                     "Unable to open file \"" + c.name + "\""),
              0)
        << c.name;
  }
  EXPECT_EQ(filetest::ThrowsWith<rtl::EFCreateError>([] { TFileStream s("no/such/dir/f.txt", TFileMode::Create); },
                                                     "Unable to create file \"no/such/dir/f.txt\""),
            0);
}

TEST(FileStream, PermissionsStopAnUnprivilegedProcess) {
  testutil::TempDir dir;
  testutil::WriteFile("secret.txt", "x");
  ::chmod("secret.txt", 0600);
  std::filesystem::create_directory("locked");
  ::chmod("locked", 0555);
  // The codes 10 + r and 20 + r tell which of the two checks failed and how. A return of 0 means
  // both raised the expected error. The test then confirms that no file was left in "locked".
  const int rc = testutil::RunUnprivileged([] {
    if (int r = filetest::ThrowsWith<rtl::EFOpenError>([] { TFileStream s("secret.txt", TFileMode::OpenRead); },
                                                       "Unable to open file \"secret.txt\""))
      return 10 + r;
    if (int r = filetest::ThrowsWith<rtl::EFCreateError>([] { TFileStream s("locked/f.txt", TFileMode::Create); },
                                                         "Unable to create file \"locked/f.txt\""))
      return 20 + r;
    return 0;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_FALSE(std::filesystem::exists("locked/f.txt"));
}

TEST(FileStream, OpeningAPipeForReadingDoesNotWait) {
  testutil::TempDir dir;
  ASSERT_EQ(::mkfifo("fifo", 0666), 0);
  // Opening a FIFO for reading returns even with no writer, and the stream reports that it is not
  // a regular file.
  TFileStream s("fifo", TFileMode::OpenRead);
  EXPECT_FALSE(s.IsRegularFile());
}

// The lock another process holds, the lock asked for, whether the open succeeds.
struct LockCase {
  // held is the flock kind taken in another process, LOCK_SH or LOCK_EX. asked is the lock the
  // stream requests, and opens says whether the open is expected to succeed.
  int held;
  TFileLock asked;
  bool opens;
};

// Names the case in the test's name (by default it would show the struct's
// bytes, padding included, which differ from build to build).
void PrintTo(const LockCase& c, std::ostream* os) {
  *os << (c.held == LOCK_SH ? "shared" : "exclusive") << " held, "
      << (c.asked == TFileLock::Shared ? "shared" : "exclusive") << " asked";
}

class FileStreamLock : public testing::TestWithParam<LockCase> {};

TEST_P(FileStreamLock, ConflictingLockFailsTheOpen) {
  const LockCase& c = GetParam();
  testutil::TempDir dir;
  testutil::WriteFile("f.txt", "content");
  // ChildLock holds the lock in another process. For each of the three open modes, only a shared
  // request against a shared hold opens and reports Locked. The others throw EFOpenError, and the
  // content is never touched.
  testutil::ChildLock other("f.txt", c.held);
  ASSERT_TRUE(other.Held());
  for (TFileMode mode : {TFileMode::OpenRead, TFileMode::OpenWrite, TFileMode::OpenReadWrite}) {
    if (c.opens) {
      TFileStream s("f.txt", mode, c.asked);
      EXPECT_TRUE(s.Locked());
    } else {
      EXPECT_EQ(filetest::ThrowsWith<rtl::EFOpenError>([&] { TFileStream s("f.txt", mode, c.asked); },
                                                       "Unable to open file \"f.txt\""),
                0);
    }
  }
  EXPECT_EQ(testutil::ReadFile("f.txt"), "content");
}

// Of these four combinations only shared with shared opens, so a lock that cannot be had fails the
// open in every mode.
INSTANTIATE_TEST_SUITE_P(Kinds, FileStreamLock,
                         testing::Values(LockCase{LOCK_SH, TFileLock::Shared, true},
                                         LockCase{LOCK_SH, TFileLock::Exclusive, false},
                                         LockCase{LOCK_EX, TFileLock::Shared, false},
                                         LockCase{LOCK_EX, TFileLock::Exclusive, false}));

TEST(FileStream, LockIsHeldWhileOpenAndReleasedOnClose) {
  testutil::TempDir dir;
  testutil::WriteFile("f.txt", "content");
  {
    // While the stream holds an exclusive lock, a child cannot take even a shared one. After the
    // stream's scope ends, a child gets an exclusive lock, so closing the stream gave the lock up.
    TFileStream s("f.txt", TFileMode::OpenRead, TFileLock::Exclusive);
    ASSERT_TRUE(s.Locked());
    testutil::ChildLock other("f.txt", LOCK_SH);
    EXPECT_FALSE(other.Held());
  }
  testutil::ChildLock after("f.txt", LOCK_EX);
  EXPECT_TRUE(after.Held());
}

TEST(FileStream, DescriptorIsNotInheritedAcrossExec) {
  testutil::TempDir dir;
  testutil::WriteFile("f.txt", "x");
  TFileStream s("f.txt", TFileMode::OpenRead);
  // FD_CLOEXEC must be set on the stream's descriptor.
  EXPECT_NE(::fcntl(s.Handle(), F_GETFD) & FD_CLOEXEC, 0);
}

TEST(FileStream, OffsetsBeyondFourGibibytes) {
  testutil::TempDir dir;
  // 5 << 30 is 5 GiB, beyond any 32-bit offset. Truncate extends the file to that size, and "end"
  // fills its last 3 bytes, leaving the position at exactly 5 GiB. Read back from 4 bytes before
  // the end, the file gives one zero byte of the gap and then "end".
  constexpr std::int64_t k5GiB = std::int64_t{5} << 30;
  {
    TFileStream s("big.bin", TFileMode::Create);
    ASSERT_TRUE(s.Truncate(k5GiB));  // sparse: takes no disk
    EXPECT_EQ(s.Size(), k5GiB);
    EXPECT_EQ(s.Seek(k5GiB - 3), k5GiB - 3);
    s.WriteAll("end");
    EXPECT_EQ(s.Position(), k5GiB);
  }
  TFileStream s("big.bin", TFileMode::OpenRead);
  EXPECT_EQ(s.Size(), k5GiB);
  s.Seek(-4, rtl::TSeekOrigin::End);
  char buf[8] = {};
  ASSERT_EQ(s.Read(buf, sizeof buf), 4u);
  EXPECT_EQ(std::string(buf, 4), std::string("\0end", 4));
}

TEST(FileStream, FullDiskFailsTheWrite) {
  testutil::TempDir dir;
  // /dev/full opens for writing, but every write to it fails with ENOSPC. WriteAll then raises
  // EWriteError naming the link as given.
  ASSERT_EQ(::symlink("/dev/full", "full.txt"), 0);
  TFileStream s("full.txt", TFileMode::OpenWrite);
  EXPECT_EQ(filetest::ThrowsWith<rtl::EWriteError>([&] { s.WriteAll("abc"); }, "Unable to write to file \"full.txt\""),
            0);
}

TEST(FileStream, WriteStoresWhatFitsBeforeTheDiskFills) {
  testutil::TempDir dir;
  std::filesystem::create_directory("mnt");
  // On a 16 KiB scratch filesystem, 16374 bytes fit with 10 to spare. The 100-byte write raises
  // EWriteError, yet Size then reads 16384. Codes 4 and 5 tell a wrong size from a failed cut
  // back.
  const int rc = filetest::RunOnScratchFs(dir.File("mnt"), "size=16k", 0, [] {
    TFileStream s("f.bin", TFileMode::Create);
    s.WriteAll(std::string(16384 - 10, 'a'));
    if (int r = filetest::ThrowsWith<rtl::EWriteError>([&] { s.WriteAll(std::string(100, 'b')); },
                                                       "Unable to write to file \"f.bin\""))
      return r;
    // The ten bytes that fitted were stored; the stream can cut them back.
    if (s.Size() != 16384) return 4;
    if (!s.Truncate(16384 - 10) || s.Size() != 16384 - 10) return 5;
    return 0;
  });
  // kNoScratchFs means the scratch filesystem could not be set up here, so the test is skipped
  // rather than failed.
  if (rc == filetest::kNoScratchFs) GTEST_SKIP() << "no private mount namespace here";
  EXPECT_EQ(rc, 0);
}

TEST(FileStream, MovedStreamOwnsTheFile) {
  testutil::TempDir dir;
  testutil::WriteFile("f.txt", "x");
  TFileStream a("f.txt", TFileMode::OpenRead, TFileLock::Exclusive);
  // b takes a's descriptor and its lock, and a is left with handle -1. After b.Close, F_GETFD on
  // the old number fails, so the descriptor is closed.
  const int fd = a.Handle();
  TFileStream b(std::move(a));
  EXPECT_EQ(b.Handle(), fd);
  EXPECT_TRUE(b.Locked());
  EXPECT_EQ(a.Handle(), -1);  // NOLINT(bugprone-use-after-move): the moved-from state is defined
  b.Close();
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1);  // closed exactly once, by b
}

}  // namespace
