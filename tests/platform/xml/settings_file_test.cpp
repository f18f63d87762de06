/*
 * Checks how xml::WriteSettingsFile and xml::ReadSettingsFile treat the file on disk: new files,
 * replaced files, symbolic links, and names that cannot be read. Each test runs in a fresh
 * temporary working directory, with the creation mask set to 022 and restored afterwards.
 */
#include "platform/xml/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/rtl/exceptions.h"
#include "tests/support/testutil.h"

namespace {

// Keeps the permission, setuid, setgid and sticky bits and drops the file type. When stat fails,
// the failure is recorded and the zeroed mode 0 comes back.
mode_t ModeOf(const std::string& name) {
  struct stat st {};
  EXPECT_EQ(::stat(name.c_str(), &st), 0) << name;
  return st.st_mode & 07777;
}

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override { oldMask_ = ::umask(022); }
  void TearDown() override { ::umask(oldMask_); }
  testutil::TempDir dir_;

 private:
  mode_t oldMask_ = 0;
};

TEST_F(SettingsFileTest, ANewFileGets0666LessTheCreationMask) {
  const struct {
    mode_t mask;
    mode_t mode;
  } cases[] = {{022, 0644}, {027, 0640}, {077, 0600}, {0, 0666}};
  // The file is removed first because an existing file keeps its old bits, as the next test shows,
  // so each mask must create the file anew; for example, mask 027 gives 0666 & ~027 = 0640.
  for (const auto& c : cases) {
    ::unlink("session");
    ::umask(c.mask);
    xml::WriteSettingsFile("./session", "<CONFIG/>\n");
    EXPECT_EQ(ModeOf("session"), c.mode) << "umask " << std::oct << c.mask;
    EXPECT_EQ(testutil::ReadFile("session"), "<CONFIG/>\n");
  }
}

TEST_F(SettingsFileTest, AReplacedFileKeepsItsPermissionBits) {
  // 0666 is more than mask 022 lets a new file have (0644), so those bits can only come from the
  // replaced file.
  for (mode_t mode : {0604, 0600, 0666}) {
    testutil::WriteFile("session", "old");
    ASSERT_EQ(::chmod("session", mode), 0);
    xml::WriteSettingsFile("./session", "new");
    EXPECT_EQ(testutil::ReadFile("session"), "new");
    EXPECT_EQ(ModeOf("session"), mode);
  }
}

TEST_F(SettingsFileTest, ALinkToARegularFileIsFollowedAndStaysALink) {
  ASSERT_EQ(::mkdir("real", 0755), 0);
  testutil::WriteFile("real/settings.xml", "old");
  ASSERT_EQ(::symlink("real/settings.xml", "session"), 0);
  xml::WriteSettingsFile("./session", "new");
  EXPECT_EQ(testutil::ReadFile("real/settings.xml"), "new");
  struct stat st {};
  ASSERT_EQ(::lstat("session", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(*xml::ReadSettingsFile("./session"), "new");
}

TEST_F(SettingsFileTest, ReadingAMissingFileGivesNothing) {
  EXPECT_FALSE(xml::ReadSettingsFile("./session").has_value());
  ASSERT_EQ(::symlink("nowhere", "session"), 0);  // a dangling link is no file either
  EXPECT_FALSE(xml::ReadSettingsFile("./session").has_value());
}

TEST_F(SettingsFileTest, WhatIsNoReadableRegularFileCannotBeOpened) {
  ASSERT_EQ(::mkdir("dir", 0755), 0);
  ASSERT_EQ(::mkfifo("fifo", 0666), 0);  // opened without waiting for a writer
  for (const char* name : {"dir", "fifo"}) {
    try {
      xml::ReadSettingsFile(name);
      ADD_FAILURE() << name << " was read";
    } catch (const rtl::EFOpenError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Unable to open file \"") + name + "\"");
    }
  }
  testutil::WriteFile("session", "<CONFIG/>");
  ASSERT_EQ(::chmod("session", 0200), 0);
  // Runs as the unprivileged user, because root reads past permission bits. The child exits 0 on
  // the expected message, 2 on another message and 1 when nothing is thrown; a result of 120 means
  // the user could not be taken.
  EXPECT_EQ(testutil::RunUnprivileged([] {
              try {
                xml::ReadSettingsFile("./session");
              } catch (const rtl::EFOpenError& e) {
                return std::string(e.what()) == "Unable to open file \"./session\"" ? 0 : 2;
              }
              return 1;
            }),
            0);
}

}  // namespace
