// A table in the real program: ponvik started in a directory of its own on an
// X server of its own; table 1's button clicked with xdotool to occupy and,
// a few seconds later, to release; two pictures of the window taken between
// show the period advancing; the exit line holds the visit's totals.

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/app/e2e_support.h"
#include "tests/support/testutil.h"

namespace {

using namespace std::chrono_literals;
using e2e::Box;
using e2e::Picture;

// Window coordinates: the menu bar is 25 high, Panel2 stands at 0, 68 of the
// client area, Panel4 at 1, 1 in it and table 1's panel at 1, 1 in that.
constexpr int kPanelX = 2, kPanelY = 25 + 68 + 2;
constexpr Box kTitle{kPanelX + 1, kPanelY + 1, 267, 20};
constexpr Box kButton{kPanelX + 1, kPanelY + 21, 267, 30};
constexpr Box kPeriod{kPanelX + 110, kPanelY + 76, 142, 25};

const char* const kSession =
    "<?xml version=\"1.0\"?>\n"
    "<CONFIG>\n"
    "  <TApplication>\n"
    "    <Form1 FirstTarif_Value=\"10\" cbxOkrugl_Checked=\"1\" Stoimost1Min_Value=\"1.5\"/>\n"
    "  </TApplication>\n"
    "</CONFIG>\n";

// A click at the middle of the box.
void ClickMiddle(const std::string& window, const Box& b) {
  e2e::ClickAt(window, b.x + b.width / 2, b.y + b.height / 2);
}

// How many pixels of the box have that colour.
int PixelsOf(const Picture& p, const Box& box, unsigned colour) {
  int n = 0;
  for (int y = box.y; y < box.y + box.height; ++y)
    for (int x = box.x; x < box.x + box.width; ++x) n += p.At(x, y) == colour;
  return n;
}

TEST(TablesEndToEnd, OccupyRunAndReleaseTableOne) {
  testutil::TempDir dir;
  testutil::WriteFile("session", kSession);  // charge 10, 1.5 a minute, rounding
  e2e::Program program;
  const std::string main = e2e::WaitForWindow(e2e::kMainTitle);
  ASSERT_NE(main, "") << "the main window did not come";
  std::this_thread::sleep_for(300ms);
  const Picture free = e2e::TakePicture(main);
  e2e::Keep(free, "free");
  ASSERT_EQ(free.width, 812);
  EXPECT_GT(PixelsOf(free, kTitle, 0x008000), 20) << "the title of a free table is green";

  ClickMiddle(main, kButton);  // occupy
  std::this_thread::sleep_for(600ms);
  const Picture first = e2e::TakePicture(main);
  std::this_thread::sleep_for(2500ms);
  const Picture second = e2e::TakePicture(main);
  e2e::Keep(first, "occupied-first");
  e2e::Keep(second, "occupied-second");
  ASSERT_EQ(second.width, 812);
  EXPECT_GT(PixelsOf(first, kTitle, 0xFF0000), 20) << "the title of an occupied table is red";
  EXPECT_GT(e2e::DifferingPixels(free, first, kPeriod), 50) << "the occupy writes the period";
  EXPECT_GT(e2e::DifferingPixels(first, second, kPeriod), 10) << "the period did not advance";
  EXPECT_EQ(e2e::DifferingPixels(first, second, kTitle), 0);

  ClickMiddle(main, kButton);  // release: 0 minutes, 1 with rounding
  std::this_thread::sleep_for(600ms);
  const Picture released = e2e::TakePicture(main);
  e2e::Keep(released, "released");
  EXPECT_GT(PixelsOf(released, kTitle, 0x008000), 20) << "the title of a free table is green";

  ASSERT_TRUE(e2e::CloseThroughTheMenu(main)) << "the exit question did not come";
  EXPECT_EQ(program.Wait(), 0);

  const std::string log = testutil::ReadFile("days.log");
  const std::string::size_type exit = log.find("Завершение программы: ");
  ASSERT_NE(exit, std::string::npos) << log;
  const std::string tail = " ИТОГ: 11.5 рублей | 00:01:00 минут\r\n";
  EXPECT_EQ(log.size() - tail.size(), log.rfind(tail)) << log;
  EXPECT_EQ(testutil::ReadFile("session"), kSession);  // the same settings: left untouched
}

}  // namespace
