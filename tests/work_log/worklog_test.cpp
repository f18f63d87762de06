#include "work_log/worklog.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutil.h"
#include "platform/rtl/strings.h"
#include "tests/platform/rtl/filetestutil.h"
#include "tests/support/testutil.h"

namespace {

using Lines = std::vector<std::string>;

// The file's lines, oldest first, split over the whole content at once: CR LF
// is one line end, any other CR or LF one each, and bytes after the last line
// end are one more line.
Lines SplitWhole(const std::string& bytes) {
  Lines lines;
  std::string current;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') {
      current += c;
      continue;
    }
    lines.push_back(current);
    current.clear();
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

// What ReadLastLines should give into an empty list: the newest count lines.
Lines Newest(const std::string& bytes, std::size_t count) {
  Lines all = SplitWhole(bytes);
  Lines out(all.rbegin(), all.rend());
  if (out.size() > count) out.resize(count);
  return out;
}

Lines Read(int count, const std::string& name = "days.log") {
  rtl::TStringList list;
  ReadLastLines(count, list, name);
  return list.Items();
}

// Work-log lines as the program writes them, numbered so none is like another.
std::string StartLine(int n) {
  return "Старт программы: " + std::to_string(n % 28 + 1) + "-3-10 12:" + std::to_string(10 + n % 50) + ":00";
}
std::string ExitLine(int n) {
  return "Завершение программы: 5-3-10 18:00:01 ИТОГ: " + std::to_string(n * 7) +
         ".5 рублей | 05:12:00 минут";
}
std::string LogLine(int n) { return n % 2 ? ExitLine(n) : StartLine(n); }

// A log of whole CR LF lines, padded with a last line of ASCII to exactly size
// bytes.
std::string LogOfSize(std::size_t size) {
  std::string bytes;
  for (int n = 0;; ++n) {
    const std::string line = LogLine(n) + "\r\n";
    if (bytes.size() + line.size() + 3 > size) break;
    bytes += line;
  }
  bytes += std::string(size - bytes.size() - 2, 'x') + "\r\n";
  return bytes;
}

// ---------------------------------------------------------------- appending

TEST(AppendLogLine, AddsTheTextAndCrLfAtTheEnd) {
  struct Case {
    const char* what;
    bool exists;
    std::string before;
    std::string text;
    std::string after;
  } cases[] = {
      {"one letter, missing file", false, "", "A", "A\r\n"},
      {"empty text", true, "x\r\n", "", "x\r\n\r\n"},
      {"empty text, missing file", false, "", "", "\r\n"},
      {"no final line end", true, "Старт", " программы", "Старт программы\r\n"},
      {"empty file", true, "", StartLine(1), StartLine(1) + "\r\n"},
      {"after lines", true, StartLine(1) + "\r\n", ExitLine(2), StartLine(1) + "\r\n" + ExitLine(2) + "\r\n"},
      {"zero byte kept", false, "", std::string("a\0b", 3), std::string("a\0b\r\n", 5)},
  };
  for (const Case& c : cases) {
    testutil::TempDir dir;
    if (c.exists) testutil::WriteFile("days.log", c.before);
    AppendLogLine(c.text, "days.log");
    EXPECT_EQ(testutil::ReadFile("days.log"), c.after) << c.what;
  }
}

TEST(AppendLogLine, LineAfterATextWithoutLineEndReadsAsOne) {
  testutil::TempDir dir;
  testutil::WriteFile("days.log", "first\r\nhalf");
  AppendLogLine("-line", "days.log");
  EXPECT_EQ(Read(50), (Lines{"half-line", "first"}));
}

TEST(AppendLogLine, CreatedFileGetsTheModeLessTheUmask) {
  struct Case {
    mode_t umask;
    mode_t expected;
  } cases[] = {{022, 0644}, {027, 0640}};
  for (const Case& c : cases) {
    testutil::TempDir dir;
    const mode_t old = ::umask(c.umask);
    AppendLogLine("A", "days.log");
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat("days.log", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.expected) << std::oct << c.umask;
  }
}

TEST(AppendLogLine, OpenFailuresLeaveTheFileAsItWas) {
  testutil::TempDir dir;
  std::filesystem::create_directory("dir.log");
  ::symlink("missing-target", "dangling.log");
  for (const std::string name : {"dir.log", "dangling.log"}) {
    EXPECT_EQ(filetest::ThrowsWith<rtl::EFOpenError>([&] { AppendLogLine("A", name); },
                                                     "Unable to open file \"" + name + "\""),
              0)
        << name;
  }
  EXPECT_TRUE(std::filesystem::is_empty("dir.log"));
  EXPECT_FALSE(std::filesystem::exists("missing-target"));  // a link's target is not made
}

TEST(AppendLogLine, PermissionsStopAnUnprivilegedProcess) {
  testutil::TempDir dir;
  testutil::WriteFile("days.log", "line\r\n");
  ::chmod("days.log", 0444);
  std::filesystem::create_directory("ro");
  ::chmod("ro", 0555);
  const int rc = testutil::RunUnprivileged([] {
    if (int r = filetest::ThrowsWith<rtl::EFOpenError>([] { AppendLogLine("A", "days.log"); },
                                                       "Unable to open file \"days.log\""))
      return 10 + r;
    if (int r = filetest::ThrowsWith<rtl::EFCreateError>([] { AppendLogLine("A", "./ro/days.log"); },
                                                         "Unable to create file \"./ro/days.log\""))
      return 20 + r;
    return 0;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(testutil::ReadFile("days.log"), "line\r\n");
  EXPECT_FALSE(std::filesystem::exists("ro/days.log"));
}

TEST(AppendLogLine, RemovedWorkingDirectoryIsACreateError) {
  testutil::TempDir dir;
  std::filesystem::create_directory("gone");
  ASSERT_EQ(::chdir("gone"), 0);
  ASSERT_EQ(::rmdir(dir.File("gone").c_str()), 0);
  const int rc = filetest::ThrowsWith<rtl::EFCreateError>([] { AppendLogLine("A", "days.log"); },
                                                          "Unable to create file \"days.log\"");
  ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
  EXPECT_EQ(rc, 0);
}

TEST(AppendLogLine, FullDiskIsAWriteError) {
  testutil::TempDir dir;
  ASSERT_EQ(::symlink("/dev/full", "days.log"), 0);
  EXPECT_EQ(filetest::ThrowsWith<rtl::EWriteError>([] { AppendLogLine(StartLine(1), "days.log"); },
                                                   "Unable to write to file \"days.log\""),
            0);
}

TEST(AppendLogLine, DiskFillingUpMidLineLeavesNoPartOfIt) {
  // A 16 KiB file system: the first 10 bytes of the line fit, the rest not.
  testutil::TempDir dir;
  std::filesystem::create_directory("mnt");
  const int rc = filetest::RunOnScratchFs(dir.File("mnt"), "size=16k", 0, [] {
    const std::string before = std::string(16384 - 12, 'x') + "\r\n";
    testutil::WriteFile("days.log", before);
    if (int r = filetest::ThrowsWith<rtl::EWriteError>([] { AppendLogLine(ExitLine(3), "days.log"); },
                                                       "Unable to write to file \"days.log\""))
      return r;
    if (testutil::ReadFile("days.log") != before) return 4;
    // Once there is room again, the next line follows the old content directly.
    ::truncate("days.log", 100);
    AppendLogLine("next", "days.log");
    return testutil::ReadFile("days.log") == before.substr(0, 100) + "next\r\n" ? 0 : 5;
  });
  if (rc == filetest::kNoScratchFs) GTEST_SKIP() << "no private mount namespace here";
  EXPECT_EQ(rc, 0);
}

TEST(AppendLogLine, DiskFullAtTheFirstLineLeavesNoFile) {
  // A 16 KiB file system already full: the log can be created, but no byte of
  // its first line fits. Before the append there was no file; so after it.
  testutil::TempDir dir;
  std::filesystem::create_directory("mnt");
  const int rc = filetest::RunOnScratchFs(dir.File("mnt"), "size=16k", 0, [] {
    testutil::WriteFile("filler", std::string(16384, 'x'));
    if (int r = filetest::ThrowsWith<rtl::EWriteError>([] { AppendLogLine(StartLine(1), "days.log"); },
                                                       "Unable to write to file \"days.log\""))
      return r;
    if (std::filesystem::exists("days.log")) return 4;
    // An existing empty log stays, empty, after the same failure.
    testutil::WriteFile("empty.log", "");
    if (int r = filetest::ThrowsWith<rtl::EWriteError>([] { AppendLogLine(StartLine(1), "empty.log"); },
                                                       "Unable to write to file \"empty.log\""))
      return 10 + r;
    return std::filesystem::exists("empty.log") && testutil::ReadFile("empty.log").empty() ? 0 : 5;
  });
  if (rc == filetest::kNoScratchFs) GTEST_SKIP() << "no private mount namespace here";
  EXPECT_EQ(rc, 0);
}

// ---------------------------------------------------------------- two processes at once

// Runs each task in a child process of its own, all let go at the same moment;
// a task's result is 0 when its routine succeeded and 1 when it raised an
// error. Returns the children's exit codes in the order of the tasks.
std::vector<int> RunTogether(const std::vector<std::function<void()>>& tasks) {
  int start[2];
  if (::pipe(start) != 0) return {};
  std::vector<pid_t> pids;
  for (const auto& task : tasks) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(start[1]);
      char c;
      (void)!::read(start[0], &c, 1);  // returns once the parent closes its end
      try {
        task();
      } catch (const rtl::Exception&) {
        _exit(1);
      } catch (...) {
        _exit(2);
      }
      _exit(0);
    }
    pids.push_back(pid);
  }
  ::close(start[0]);
  ::close(start[1]);
  std::vector<int> codes;
  for (pid_t pid : pids) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
  return codes;
}

// The lines that the file holds, sorted; a byte after the last CR LF, or any
// line end other than CR LF, gives "<torn>".
Lines WholeLinesSorted(const std::string& bytes) {
  Lines lines = SplitWhole(bytes);
  std::string joined;
  for (const std::string& l : lines) joined += l + "\r\n";
  if (joined != bytes) return {"<torn>"};
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(WorkLogRace, TwoAppendsToAMissingLogKeepBothLinesOrReportAnError) {
  testutil::TempDir dir;
  const std::string a = StartLine(1), b = ExitLine(2);
  for (int round = 0; round < 1000; ++round) {
    std::filesystem::remove("days.log");
    const std::vector<int> codes =
        RunTogether({[&] { AppendLogLine(a, "days.log"); }, [&] { AppendLogLine(b, "days.log"); }});
    ASSERT_EQ(codes.size(), 2u);
    ASSERT_LE(codes[0], 1) << "round " << round;
    ASSERT_LE(codes[1], 1) << "round " << round;
    Lines kept;
    if (codes[0] == 0) kept.push_back(a);
    if (codes[1] == 0) kept.push_back(b);
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(WholeLinesSorted(testutil::ReadFile("days.log")), kept) << "round " << round;
  }
}

TEST(WorkLogRace, EmptyingBesideAnAppendToAMissingLog) {
  // Either may come first, or one may meet the other's lock and report it; the
  // log is never torn, an emptying that succeeded leaves a log, and a line
  // whose append succeeded is gone only when an emptying succeeded too.
  testutil::TempDir dir;
  const std::string a = StartLine(1);
  for (int round = 0; round < 500; ++round) {
    std::filesystem::remove("days.log");
    const std::vector<int> codes =
        RunTogether({[&] { AppendLogLine(a, "days.log"); }, [] { rtl::RewriteTextFile("./days.log"); }});
    ASSERT_EQ(codes.size(), 2u);
    ASSERT_LE(codes[0], 1) << "round " << round;
    ASSERT_LE(codes[1], 1) << "round " << round;
    const bool appended = codes[0] == 0, emptied = codes[1] == 0;
    const Lines lines = WholeLinesSorted(testutil::ReadFile("days.log"));
    if (emptied) {
      ASSERT_TRUE(std::filesystem::exists("days.log")) << "round " << round;
      ASSERT_TRUE(lines.empty() || (appended && lines == Lines{a})) << "round " << round;
    } else {
      ASSERT_EQ(lines, appended ? Lines{a} : Lines{}) << "round " << round;
    }
  }
}

TEST(WorkLogRace, AFailedFirstLineNeverTakesAnotherProcesssLine) {
  // One append that cannot fit (it creates the log, then finds the disk full and
  // removes the log again) beside one that fits: the short line is kept
  // whenever its append reported success.
  testutil::TempDir dir;
  std::filesystem::create_directory("mnt");
  const int rc = filetest::RunOnScratchFs(dir.File("mnt"), "size=64k", 0, [] {
    const std::string huge(1 << 20, 'h'), small = StartLine(1);
    for (int round = 0; round < 300; ++round) {
      std::filesystem::remove("days.log");
      const std::vector<int> codes =
          RunTogether({[&] { AppendLogLine(huge, "days.log"); }, [&] { AppendLogLine(small, "days.log"); }});
      if (codes.size() != 2 || codes[0] != 1 || codes[1] > 1) return 10;
      const bool present = std::filesystem::exists("days.log");
      const std::string bytes = present ? testutil::ReadFile("days.log") : "";
      if (codes[1] == 0 && bytes != small + "\r\n") {
        std::fprintf(stderr, "round %d: %zu bytes\n", round, bytes.size());
        return 11;
      }
      if (codes[1] == 1 && !bytes.empty()) return 12;
    }
    return 0;
  });
  if (rc == filetest::kNoScratchFs) GTEST_SKIP() << "no private mount namespace here";
  EXPECT_EQ(rc, 0);
}

// ---------------------------------------------------------------- reading

TEST(ReadLastLines, SmallFiles) {
  struct Case {
    const char* what;
    std::string bytes;
    int count;
    Lines expected;
  } cases[] = {
      {"empty file", "", 50, {}},
      {"a lone CR LF", "\r\n", 50, {""}},
      {"CR LF lines", "a\r\nb\r\n", 50, {"b", "a"}},
      {"no final line end", "a\r\nb", 50, {"b", "a"}},
      {"LF only", "a\nb\n", 50, {"b", "a"}},
      {"CR only", "a\rb\r", 50, {"b", "a"}},
      {"CR LF CR LF at the end", "a\r\n\r\n", 50, {"", "a"}},
      {"LF CR is two line ends", "a\n\rb", 50, {"b", "", "a"}},
      {"zero byte is ordinary", std::string("a\0b\r\n", 5), 50, {std::string("a\0b", 3)}},
      {"count 1", "a\r\nb\r\nc\r\n", 1, {"c"}},
      {"count 2", "a\r\nb\r\nc\r\n", 2, {"c", "b"}},
      {"Cyrillic", StartLine(1) + "\r\n" + ExitLine(2) + "\r\n", 50, {ExitLine(2), StartLine(1)}},
  };
  for (const Case& c : cases) {
    testutil::TempDir dir;
    testutil::WriteFile("days.log", c.bytes);
    EXPECT_EQ(Read(c.count), c.expected) << c.what;
  }
}

TEST(ReadLastLines, MissingFileLeavesTheListUntouched) {
  testutil::TempDir dir;
  rtl::TStringList list;
  list.Add("kept");
  ReadLastLines(50, list, "days.log");
  EXPECT_EQ(list.Items(), Lines{"kept"});
}

TEST(ReadLastLines, AppendsAfterWhatTheListHoldsUntilItHoldsCount) {
  testutil::TempDir dir;
  testutil::WriteFile("days.log", "a\r\nb\r\nc\r\nd\r\n");
  rtl::TStringList list;
  list.Add("kept");
  ReadLastLines(3, list, "days.log");
  EXPECT_EQ(list.Items(), (Lines{"kept", "d", "c"}));
  ReadLastLines(3, list, "days.log");  // full already: nothing more
  EXPECT_EQ(list.Count(), 3);
}

TEST(ReadLastLines, SixtyLinesWithCountFifty) {
  testutil::TempDir dir;
  std::string bytes;
  for (int n = 1; n <= 60; ++n) bytes += "line " + std::to_string(n) + "\r\n";
  testutil::WriteFile("days.log", bytes);
  Lines expected;
  for (int n = 60; n >= 11; --n) expected.push_back("line " + std::to_string(n));
  EXPECT_EQ(Read(50), expected);
}

TEST(ReadLastLines, FilesAroundTheBlockSize) {
  for (std::size_t size : {3999u, 4000u, 4001u, 7999u, 8000u, 8001u, 12000u}) {
    testutil::TempDir dir;
    const std::string bytes = LogOfSize(size);
    ASSERT_EQ(bytes.size(), size);
    testutil::WriteFile("days.log", bytes);
    EXPECT_EQ(Read(100000), Newest(bytes, 100000)) << size;
    EXPECT_EQ(Read(50), Newest(bytes, 50)) << size;
  }
}

TEST(ReadLastLines, LongLinesAreDeliveredWhole) {
  const std::string a3999(3999, 'a'), a4000(4000, 'a'), b4000(4000, 'b'), c12345(12345, 'c');
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"3999 bytes after the first line", "first\r\n" + a3999 + "\r\nlast\r\n"},
      {"3999 bytes, the last line", "first\r\n" + a3999 + "\r\n"},
      {"4000-byte first line", a4000 + "\r\nsecond\r\n"},
      {"4000-byte first line alone", a4000 + "\r\n"},
      {"4000 bytes after the first line", "first\r\n" + b4000 + "\r\nlast\r\n"},
      {"4000 bytes, LF ended", "first\n" + b4000 + "\nlast\n"},
      {"12345 bytes in the middle", "first\r\n" + c12345 + "\r\nlast\r\n"},
      {"one line of 12345 bytes, no line end", c12345},
      {"two long lines", c12345 + "\r" + b4000 + "\n" + a3999},
  };
  for (const Case& c : cases) {
    testutil::TempDir dir;
    testutil::WriteFile("days.log", c.bytes);
    EXPECT_EQ(Read(50), Newest(c.bytes, 50)) << c.what;
  }
}

TEST(ReadLastLines, ALongLineBeyondTheCountIsNeverReached) {
  testutil::TempDir dir;
  std::string bytes = std::string(100000, 'z') + "\r\n";
  for (int n = 0; n < 50; ++n) bytes += LogLine(n) + "\r\n";
  testutil::WriteFile("days.log", bytes);
  const Lines got = Read(50);
  EXPECT_EQ(got, Newest(bytes, 50));
  EXPECT_EQ(got.back(), LogLine(0));
}

// The reading holds at most 64 KiB for one line: a longer one ends it, after
// the newer lines, whether it is the file's first line or not.
TEST(ReadLastLines, ALineOverSixtyFourKiBEndsTheReading) {
  constexpr std::size_t kMax = 64 * 1024;
  const std::string fits(kMax, 'f'), over(kMax + 1, 'o');
  const std::string newer = "newer\r\nnewest\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    Lines shown;
  } cases[] = {
      {"64 KiB in the middle", "first\r\n" + fits + "\r\n" + newer, {"newest", "newer", fits, "first"}},
      {"64 KiB, the first line", fits + "\r\n" + newer, {"newest", "newer", fits}},
      {"64 KiB alone, no line end", fits, {fits}},
      {"one byte more in the middle", "first\r\n" + over + "\r\n" + newer, {"newest", "newer"}},
      {"one byte more, the first line", over + "\r\n" + newer, {"newest", "newer"}},
      {"one byte more alone, no line end", over, {}},
      {"one byte more, the newest line", "first\r\n" + over, {}},
      {"one byte more, LF ended", "first\n" + over + "\n" + "newest\n", {"newest"}},
  };
  for (const Case& c : cases) {
    testutil::TempDir dir;
    testutil::WriteFile("days.log", c.bytes);
    EXPECT_EQ(Read(50), c.shown) << c.what;
  }
}

// Damage that a crash or a disk can leave before the newest lines: a long run
// without a line end, even one of several GiB, ends the reading at once, and
// the lines after it are listed as always.
TEST(ReadLastLines, AHugeRegionWithoutLineEndBeforeTheNewestLines) {
  std::string newest;
  for (int n = 1; n <= 49; ++n) newest += LogLine(n) + "\r\n";
  const Lines expected = Newest(newest, 50);
  struct Case {
    const char* what;
    std::int64_t zeros;        // a sparse region of zero bytes, then a line end
    std::size_t letters;       // or a line of this many letters
  } cases[] = {
      {"a 30 MB line", 0, 30'000'000},
      {"1 GiB of zero bytes", std::int64_t{1} << 30, 0},
      {"5 GiB of zero bytes", std::int64_t{5} << 30, 0},
  };
  for (const Case& c : cases) {
    testutil::TempDir dir;
    if (c.zeros > 0) {
      testutil::WriteFile("days.log", "");
      ASSERT_EQ(::truncate("days.log", static_cast<off_t>(c.zeros)), 0);
      std::ofstream out("days.log", std::ios::binary | std::ios::app);
      out << "\r\n" << newest;
    } else {
      testutil::WriteFile("days.log", "first\r\n" + std::string(c.letters, 'L') + "\r\n" + newest);
    }
    EXPECT_EQ(Read(50), expected) << c.what;
  }
}

TEST(ReadLastLines, LineEndsOnTheBlockBoundary) {
  // The newest block is the last 4000 bytes; each case puts different bytes
  // right at its start, after the prefix.
  auto file = [](const std::string& prefix, const std::string& boundary) {
    return prefix + boundary + std::string(4000 - boundary.size() - 8, 'x') + "\r\nlast\r\n";
  };
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"an empty line begins the block", file("older\r\n", "\r\n")},
      {"an empty LF line begins the block", file("older\n", "\n")},
      {"a line cut right before its CR LF", file("older", "\r\n")},
      {"a line cut right before its LF", file("older", "\n")},
      {"CR LF split by the block start", file("older\r", "\n")},
      {"LF then CR: two line ends", file("older\n", "\r")},
      {"CR then CR: two line ends", file("older\r", "\r")},
      {"the block starts on a line's first byte", file("older\r\n", "y")},
      {"the block starts on a line's last byte", file("older\r\nyy", "y\r\n")},
  };
  for (const Case& c : cases) {
    testutil::TempDir dir;
    testutil::WriteFile("days.log", c.bytes);
    EXPECT_EQ(Read(50), Newest(c.bytes, 50)) << c.what;
  }
}

TEST(ReadLastLines, MultiByteCharactersAreNeverCut) {
  // Lines of two-byte letters at every offset against the 4000-byte blocks.
  for (int shift = 0; shift < 4; ++shift) {
    testutil::TempDir dir;
    std::string bytes(static_cast<std::size_t>(shift), '.');
    for (int n = 0; bytes.size() < 20000; ++n) bytes += LogLine(n) + "\r\n";
    testutil::WriteFile("days.log", bytes);
    const Lines got = Read(1000);
    EXPECT_EQ(got, Newest(bytes, 1000)) << shift;
  }
}

TEST(ReadLastLines, MatchesTheWholeFileSplitOnAnyContent) {
  // Random logs: any mix of line ends, empty lines, lines near and over the
  // block size, Cyrillic text; read back with assorted counts.
  std::mt19937 rng(20100305);
  const std::string letters[] = {"a", "a", "a", "0", "Ж", "й"};
  const std::string ends[] = {"\r\n", "\r\n", "\r", "\n"};
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    const int lines = static_cast<int>(rng() % 60);
    for (int i = 0; i < lines; ++i) {
      const unsigned kind = rng() % 20;
      const std::size_t length = kind == 0   ? 3990 + rng() % 20  // about the block size
                                 : kind == 1 ? rng() % 9000       // often over it
                                 : kind < 5  ? 0                  // empty
                                             : rng() % 80;
      for (std::size_t j = 0; j < length; ++j) bytes += letters[rng() % 6];
      bytes += ends[rng() % 4];
    }
    if (rng() % 4 == 0) bytes += "tail";
    testutil::TempDir dir;
    testutil::WriteFile("days.log", bytes);
    const int count = 1 + static_cast<int>(rng() % 70);
    ASSERT_EQ(Read(count), Newest(bytes, static_cast<std::size_t>(count))) << "round " << round;
  }
}

TEST(ReadLastLines, EntriesThatAreNoRegularFileFailTheOpen) {
  testutil::TempDir dir;
  std::filesystem::create_directory("dir.log");
  ASSERT_EQ(::mkfifo("fifo.log", 0666), 0);
  ::symlink("missing-target", "dangling.log");
  for (const std::string name : {"dir.log", "fifo.log", "dangling.log"}) {
    rtl::TStringList list;
    EXPECT_EQ(filetest::ThrowsWith<rtl::EFOpenError>([&] { ReadLastLines(50, list, name); },
                                                     "Unable to open file \"" + name + "\""),
              0)
        << name;
    EXPECT_EQ(list.Count(), 0);
  }
}

TEST(ReadLastLines, UnreadableFileFailsTheOpen) {
  testutil::TempDir dir;
  testutil::WriteFile("days.log", "line\r\n");
  ::chmod("days.log", 0200);
  const int rc = testutil::RunUnprivileged([] {
    rtl::TStringList list;
    if (int r = filetest::ThrowsWith<rtl::EFOpenError>([&] { ReadLastLines(50, list, "./days.log"); },
                                                       "Unable to open file \"./days.log\""))
      return r;
    return list.Count() == 0 ? 0 : 4;
  });
  EXPECT_EQ(rc, 0);
}

// ---------------------------------------------------------------- both

TEST(WorkLog, ALockHeldByAnotherProcessFailsBothRoutines) {
  for (int kind : {LOCK_EX, LOCK_SH}) {
    testutil::TempDir dir;
    const std::string content = StartLine(1) + "\r\n";
    testutil::WriteFile("days.log", content);
    testutil::ChildLock other("days.log", kind);
    ASSERT_TRUE(other.Held());
    EXPECT_EQ(filetest::ThrowsWith<rtl::EFOpenError>([] { AppendLogLine("A", "days.log"); },
                                                     "Unable to open file \"days.log\""),
              0);
    rtl::TStringList list;
    EXPECT_EQ(filetest::ThrowsWith<rtl::EFOpenError>([&] { ReadLastLines(50, list, "./days.log"); },
                                                     "Unable to open file \"./days.log\""),
              0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(testutil::ReadFile("days.log"), content);
    other.Release();
    AppendLogLine("B", "days.log");
    EXPECT_EQ(Read(50), (Lines{"B", StartLine(1)}));
  }
}

}  // namespace
