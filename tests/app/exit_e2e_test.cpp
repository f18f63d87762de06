// The real ponvik started in an empty directory and closed through "Файл",
// "Выход" and OK with real pointer and key events: it ends with exit code 0,
// its work log holds the start line and the exit line, and "./session" is written.

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/app/e2e_support.h"
#include "tests/support/testutil.h"

namespace {

using namespace std::chrono_literals;

TEST(ExitEndToEnd, TheMenuEndsTheProgramWithTheStartAndExitLinesLogged) {
  testutil::TempDir dir;
  e2e::Program program;
  const std::string main = e2e::WaitForWindow(e2e::kMainTitle);
  ASSERT_NE(main, "") << "the main window did not come";
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(e2e::CloseThroughTheMenu(main)) << "the exit question did not come";
  ASSERT_EQ(program.Wait(), 0) << "ponvik did not end with exit code 0";

  const std::string stamp = "[0-9]{1,2}-[0-9]{1,2}-[0-9]{2}( [0-9]{2}:[0-9]{2}:[0-9]{2})?";
  const std::regex log("Старт программы: " + stamp + "\r\nЗавершение программы: " + stamp +
                       " ИТОГ: 0 рублей \\| 00:00:00 минут\r\n");
  const std::string days = testutil::ReadFile("days.log");
  EXPECT_TRUE(std::regex_match(days, log)) << "unexpected days.log: " << days;
  EXPECT_TRUE(std::filesystem::is_regular_file("session")) << "./session was not written";
}

}  // namespace
