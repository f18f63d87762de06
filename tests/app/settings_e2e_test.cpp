// The settings file with the real program: ponvik started in a directory of
// its own on an X server of its own, driven with xdotool as an operator would.
// A changed setting survives into the next run; a file that cannot be read
// stops the start before any main window exists.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/testutil.h"

namespace {

using namespace std::chrono_literals;

// Where the main window's controls are, in its own coordinates: the menu bar
// is 25 pixels high; in the client area "Стоимость 1 минуты" is the spin edit
// of 96 x 26 at 193, 34 and "Округлять" the check box at 437, 12.
constexpr int kCostX = 193 + 30, kCostY = 25 + 34 + 13;
constexpr int kRoundingX = 437 + 8, kRoundingY = 25 + 12 + 11;
constexpr int kFileMenuX = 30, kFileMenuY = 12;
// "Выход", the first item of the menu that drops below "Файл".
constexpr int kExitItemX = 40, kExitItemY = 40;

const char* const kMainTitle = "^Ponvik\\. Версия 0\\.0\\.1a$";
const char* const kErrorTitle = "^Ponvik$";
const char* const kQuestionTitle = "^Information$";

// Runs a shell command and gives what it wrote, without the last line end.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[512];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

void Xdotool(const std::string& args) { Output("xdotool " + args); }

// The windows whose title matches the pattern: the mapped ones, or all that exist.
std::vector<std::string> Windows(const std::string& pattern, bool visibleOnly = true) {
  std::vector<std::string> ids;
  std::istringstream in(
      Output(std::string("xdotool search ") + (visibleOnly ? "--onlyvisible " : "") + "--name '" + pattern + "'"));
  for (std::string id; std::getline(in, id);)
    if (!id.empty()) ids.push_back(id);
  return ids;
}

// Waits up to ten seconds for one visible window of that title; "" if none came.
std::string WaitForWindow(const std::string& pattern) {
  for (int i = 0; i < 200; ++i) {
    const auto ids = Windows(pattern);
    if (!ids.empty()) return ids.front();
    std::this_thread::sleep_for(50ms);
  }
  return "";
}

void ClickAt(const std::string& window, int x, int y) {
  Xdotool("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
  std::this_thread::sleep_for(200ms);
}

// "Файл", "Выход", then OK, the exit question's default button.
void CloseThroughTheMenu(const std::string& main) {
  ClickAt(main, kFileMenuX, kFileMenuY);
  std::this_thread::sleep_for(300ms);
  ClickAt(main, kExitItemX, kExitItemY);
  const std::string question = WaitForWindow(kQuestionTitle);
  ASSERT_NE(question, "") << "the exit question did not come";
  std::this_thread::sleep_for(200ms);
  Xdotool("key --window " + question + " Return");
}

// The program, started in the working directory; killed if a test leaves it running.
class Program {
 public:
  Program() {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::execl(PONVIK_BINARY, "ponvik", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Program() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  // The exit code, once the program has ended within ten seconds; -1 otherwise.
  int Wait() {
    for (int i = 0; i < 200; ++i) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(50ms);
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
};

// The file as the program writes it, with these three attribute texts.
std::string Session(const std::string& first, const std::string& checked, const std::string& cost) {
  return "<?xml version=\"1.0\"?>\n<CONFIG>\n  <TApplication>\n    <Form1 FirstTarif_Value=\"" + first +
         "\" cbxOkrugl_Checked=\"" + checked + "\" Stoimost1Min_Value=\"" + cost +
         "\"/>\n  </TApplication>\n</CONFIG>\n";
}

// A modification time long past, so that any rewrite of the file shows.
constexpr time_t kAged = 978307200;

void Age(const std::string& name) {
  const struct timespec times[2] = {{kAged, 0}, {kAged, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0) << name;
}

bool IsAged(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 && st.st_mtim.tv_sec == kAged && st.st_mtim.tv_nsec == 0;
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

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

TEST(SettingsEndToEnd, AChangedSettingIsKeptIntoTheNextRunWhichLeavesTheFileAlone) {
  testutil::TempDir dir;
  {
    Program run1;
    const std::string main = WaitForWindow(kMainTitle);
    ASSERT_NE(main, "") << "the main window did not come";
    std::this_thread::sleep_for(300ms);
    // "Стоимость 1 минуты": into the field, everything selected, 1.5, on to the next control.
    ClickAt(main, kCostX, kCostY);
    Xdotool("key ctrl+a");
    Xdotool("type 1.5");
    Xdotool("key Tab");
    std::this_thread::sleep_for(200ms);
    ClickAt(main, kRoundingX, kRoundingY);  // "Округлять" ticked
    EXPECT_NE(::access("session", F_OK), 0) << "nothing is written before the close";
    CloseThroughTheMenu(main);
    ASSERT_EQ(run1.Wait(), 0);
  }
  EXPECT_EQ(testutil::ReadFile("session"), Session("0", "1", "1.5"));
  std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(StartsWith(lines[0], "Старт программы: ")) << lines[0];
  EXPECT_TRUE(StartsWith(lines[1], "Завершение программы: ")) << lines[1];

  Age("session");
  {
    Program run2;
    const std::string main = WaitForWindow(kMainTitle);
    ASSERT_NE(main, "") << "the main window did not come in the second run";
    std::this_thread::sleep_for(300ms);
    CloseThroughTheMenu(main);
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
    Program program;
    const std::string box = WaitForWindow(kErrorTitle);
    ASSERT_NE(box, "") << "the error box did not come";
    EXPECT_TRUE(Windows(kMainTitle, false).empty()) << "a main window exists behind the error box";
    EXPECT_EQ(Windows(kErrorTitle).size(), 1u);
    std::this_thread::sleep_for(200ms);
    Xdotool("key --window " + box + " " + c.key);
    EXPECT_EQ(program.Wait(), c.code);
    EXPECT_EQ(testutil::ReadFile("session"), c.file);
    EXPECT_TRUE(IsAged("session"));
    const std::string log = testutil::ReadFile("days.log");
    EXPECT_TRUE(StartsWith(log, "Старт программы: ")) << log;
    EXPECT_EQ(log.find("\r\n"), log.size() - 2) << log;
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
