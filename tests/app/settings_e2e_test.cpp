// The settings file with the real program: ponvik started in a directory of
// its own on an X server of its own, driven with xdotool as an operator would.
// A changed setting survives into the next run; a file that cannot be read
// stops the start before any main window exists.

#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/e2e_support.h"
#include "tests/support/sessionfile.h"
#include "tests/support/testutil.h"

namespace {

using namespace std::chrono_literals;
using testutil::Age;
using testutil::IsAged;
using testutil::Session;

// Where the main window's controls are, in its own coordinates: the menu bar
// is 25 pixels high; in the client area "Стоимость 1 минуты" is the spin edit
// of 96 x 26 at 193, 34 and "Округлять" the check box at 437, 12.
constexpr int kCostX = 193 + 30, kCostY = 25 + 34 + 13;
constexpr int kRoundingX = 437 + 8, kRoundingY = 25 + 12 + 11;

const char* const kErrorTitle = "^Ponvik$";

// A click, then a pause for the program to take it.
void ClickAndSettle(const std::string& window, int x, int y) {
  e2e::ClickAt(window, x, y);
  std::this_thread::sleep_for(200ms);
}

// The work-log lines, each without its CR LF; a line not so ended is kept as it is.
std::vector<std::string> LogLines() {
  const std::string log = testutil::ReadFile("days.log");
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < log.size()) {
    const std::size_t end = log.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(log.substr(at));
      break;
    }
    lines.push_back(log.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

TEST(SettingsEndToEnd, AChangedSettingIsKeptIntoTheNextRunWhichLeavesTheFileAlone) {
  testutil::TempDir dir;
  {
    e2e::Program run1;
    const std::string main = e2e::WaitForWindow(e2e::kMainTitle);
    ASSERT_NE(main, "") << "the main window did not come";
    std::this_thread::sleep_for(300ms);
    // "Стоимость 1 минуты": into the field, everything selected, 1.5, on to the next control.
    ClickAndSettle(main, kCostX, kCostY);
    e2e::Xdotool("key ctrl+a");
    e2e::Xdotool("type 1.5");
    e2e::Xdotool("key Tab");
    std::this_thread::sleep_for(200ms);
    ClickAndSettle(main, kRoundingX, kRoundingY);  // "Округлять" ticked
    EXPECT_NE(::access("session", F_OK), 0) << "nothing is written before the close";
    ASSERT_TRUE(e2e::CloseThroughTheMenu(main)) << "the exit question did not come";
    ASSERT_EQ(run1.Wait(), 0);
  }
  EXPECT_EQ(testutil::ReadFile("session"), Session("0", "1", "1.5"));
  std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("Старт программы: ")) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("Завершение программы: ")) << lines[1];

  Age("session");
  {
    e2e::Program run2;
    const std::string main = e2e::WaitForWindow(e2e::kMainTitle);
    ASSERT_NE(main, "") << "the main window did not come in the second run";
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(e2e::CloseThroughTheMenu(main)) << "the exit question did not come";
    ASSERT_EQ(run2.Wait(), 0);
  }
  EXPECT_EQ(testutil::ReadFile("session"), Session("0", "1", "1.5"));
  EXPECT_TRUE(IsAged("session")) << "the second run rewrote the file";
  EXPECT_EQ(LogLines().size(), 4u);
}

// A settings file that cannot be read: the error box titled "Ponvik" is the
// only window (the main window does not exist), OK (Return) ends the program
// with 217 and Cancel (Escape) with 0; the file is unchanged and the work log
// holds the start line alone.
TEST(SettingsEndToEnd, AnUnreadableFileStopsTheStartWithNoMainWindow) {
  struct Case {
    const char* what;
    std::string file;
    const char* key;
    int code;
  } cases[] = {
      {"empty, OK", "", "Return", 217},
      {"empty, Cancel", "", "Escape", 0},
      {"root config, OK", "<?xml version=\"1.0\"?>\n<config/>\n", "Return", 217},
      {"root config, Cancel", "<?xml version=\"1.0\"?>\n<config/>\n", "Escape", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testutil::TempDir dir;
    testutil::WriteFile("session", c.file);
    Age("session");
    e2e::Program program;
    const std::string box = e2e::WaitForWindow(kErrorTitle);
    ASSERT_NE(box, "") << "the error box did not come";
    EXPECT_TRUE(e2e::Windows(e2e::kMainTitle, false).empty()) << "a main window exists behind the error box";
    EXPECT_EQ(e2e::Windows(kErrorTitle).size(), 1u);
    std::this_thread::sleep_for(200ms);
    e2e::Xdotool("key --window " + box + " " + c.key);
    EXPECT_EQ(program.Wait(), c.code);
    EXPECT_EQ(testutil::ReadFile("session"), c.file);
    EXPECT_TRUE(IsAged("session"));
    const std::string log = testutil::ReadFile("days.log");
    EXPECT_TRUE(log.starts_with("Старт программы: ")) << log;
    EXPECT_EQ(log.find("\r\n"), log.size() - 2) << log;
  }
}

}  // namespace
