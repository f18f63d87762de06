// The log window in the real program: ponvik started in a directory of its
// own on an X server of its own, driven with xdotool as an operator would, and
// its window read back in pictures taken from the X server.

#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/e2e_support.h"
#include "tests/support/testutil.h"

namespace {

using namespace std::chrono_literals;
using e2e::Box;
using e2e::Picture;

// Where the main window's controls are, in its own coordinates: the menu bar
// is 25 pixels high; the log button is 24 x 24 at 660, 31 of the client area.
constexpr int kLogButtonX = 660 + 12, kLogButtonY = 25 + 31 + 12;
// The log window's buttons, 90 x 30 at 436, 205 ("Закрыть") and 324, 205 ("Очистить").
constexpr int kCloseX = 436 + 45, kClearX = 324 + 45, kButtonsY = 205 + 15;

const char* const kLogTitle = "^Просмотр лога работы$";

// Inside the list's frame, and the size line.
constexpr Box kListInside{4, 4, 525, 192};
constexpr Box kSizeLine{7, 221, 297, 14};

bool Dark(unsigned px) { return (px >> 16 & 0xFF) < 0x80 && (px >> 8 & 0xFF) < 0x80 && (px & 0xFF) < 0x80; }

// The bands of rows in the box that hold text (dark pixels): one per line shown.
int TextBands(const Picture& p, const Box& box) {
  int bands = 0;
  bool inBand = false;
  for (int y = box.y; y < box.y + box.height; ++y) {
    bool dark = false;
    for (int x = box.x; x < box.x + box.width && !dark; ++x) dark = Dark(p.At(x, y));
    if (dark && !inBand) ++bands;
    inBand = dark;
  }
  return bands;
}

// Waits until the file holds these bytes; whether it came to that.
bool WaitForFile(const std::string& name, const std::string& bytes) {
  for (int i = 0; i < 200; ++i) {
    if (testutil::ReadFile(name) == bytes) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

TEST(LogWindowEndToEnd, OpensOverTheMainWindowEmptiesTheLogAndCloses) {
  testutil::TempDir dir;
  testutil::WriteFile("days.log", "Старт программы: 5-3-10 12:00:00\r\n");
  e2e::Program program;
  const std::string main = e2e::WaitForWindow(e2e::kMainTitle);
  ASSERT_NE(main, "") << "the main window did not come";
  // The start line has been appended.
  const std::string started = testutil::ReadFile("days.log");
  ASSERT_TRUE(started.starts_with("Старт программы: 5-3-10 12:00:00\r\nСтарт программы: ")) << started;

  e2e::ClickAt(main, kLogButtonX, kLogButtonY);
  std::string log = e2e::WaitForWindow(kLogTitle);
  ASSERT_NE(log, "") << "the log window did not come";
  const e2e::Geometry mainAt = e2e::GeometryOf(main), logAt = e2e::GeometryOf(log);
  EXPECT_EQ(logAt.width, 533);
  EXPECT_EQ(logAt.height, 241);
  EXPECT_NEAR(logAt.x + logAt.width / 2, mainAt.x + mainAt.width / 2, 1);
  EXPECT_NEAR(logAt.y + logAt.height / 2, mainAt.y + mainAt.height / 2, 1);

  // The list shows the two lines, the old one and this run's start line.
  std::this_thread::sleep_for(300ms);
  const Picture full = e2e::TakePicture(log);
  e2e::Keep(full, "log-window-full");
  ASSERT_EQ(full.width, 533);
  ASSERT_EQ(full.height, 241);
  EXPECT_EQ(TextBands(full, kListInside), 2);
  EXPECT_EQ(TextBands(full, kSizeLine), 1);

  // The main window takes no click meanwhile: its menu does not drop down.
  const std::size_t shown = e2e::Windows("").size();
  e2e::ClickAt(main, e2e::kFileMenuX, e2e::kFileMenuY);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(e2e::Windows("").size(), shown);
  EXPECT_EQ(e2e::Windows(kLogTitle).size(), 1u);

  // "Очистить", then OK (the question's default button) empties the file.
  e2e::ClickAt(log, kClearX, kButtonsY);
  ASSERT_NE(e2e::WaitForWindow(e2e::kQuestionTitle), "") << "the question did not come";
  e2e::Xdotool("key Return");
  EXPECT_TRUE(WaitForFile("days.log", "")) << testutil::ReadFile("days.log");
  ASSERT_TRUE(e2e::WaitUntilGone(e2e::kQuestionTitle));
  EXPECT_EQ(e2e::Windows(kLogTitle).size(), 1u) << "the log window should stay open";
  // The list is empty now, and the size line changed (to 0 bytes).
  std::this_thread::sleep_for(300ms);
  const Picture emptied = e2e::TakePicture(log);
  e2e::Keep(emptied, "log-window-emptied");
  ASSERT_EQ(emptied.width, 533);
  EXPECT_EQ(TextBands(emptied, kListInside), 0);
  EXPECT_GT(e2e::DifferingPixels(full, emptied, kSizeLine), 0);

  // "Закрыть" ends it; the button opens a fresh one, which "Закрыть" ends again.
  e2e::ClickAt(log, kCloseX, kButtonsY);
  EXPECT_TRUE(e2e::WaitUntilGone(kLogTitle));
  e2e::ClickAt(main, kLogButtonX, kLogButtonY);
  log = e2e::WaitForWindow(kLogTitle);
  ASSERT_NE(log, "") << "the log window did not come again";
  e2e::ClickAt(log, kCloseX, kButtonsY);
  EXPECT_TRUE(e2e::WaitUntilGone(kLogTitle));

  // "Файл", "Выход", OK: the program ends, and the emptied log holds the exit line alone.
  ASSERT_TRUE(e2e::CloseThroughTheMenu(main)) << "the exit question did not come";
  EXPECT_EQ(program.Wait(), 0);
  const std::string ended = testutil::ReadFile("days.log");
  EXPECT_TRUE(ended.starts_with("Завершение программы: ")) << ended;
  EXPECT_TRUE(ended.ends_with(" ИТОГ: 0 рублей | 00:00:00 минут\r\n")) << ended;
  EXPECT_EQ(ended.find("\r\n"), ended.size() - 2) << ended;
}

}  // namespace
