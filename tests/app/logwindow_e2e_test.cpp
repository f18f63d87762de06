// The log window in the real program: ponvik started in a directory of its
// own on an X server of its own, driven with xdotool as an operator would, and
// its window read back in pictures taken from the X server.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

// After the test framework: Xlib defines macros such as None and Bool.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/support/testutil.h"

namespace {

using namespace std::chrono_literals;

// Where the main window's controls are, in its own coordinates: the menu bar
// is 25 pixels high; the log button is 24 x 24 at 660, 31 of the client area.
constexpr int kLogButtonX = 660 + 12, kLogButtonY = 25 + 31 + 12;
constexpr int kFileMenuX = 30, kFileMenuY = 12;
// "Выход", the first item of the menu that drops below "Файл".
constexpr int kExitItemX = 40, kExitItemY = 40;
// The log window's buttons, 90 x 30 at 436, 205 ("Закрыть") and 324, 205 ("Очистить").
constexpr int kCloseX = 436 + 45, kClearX = 324 + 45, kButtonsY = 205 + 15;

const char* const kMainTitle = "^Ponvik\\. Версия 0\\.0\\.1a$";
const char* const kLogTitle = "^Просмотр лога работы$";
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

// The visible windows whose title matches the pattern.
std::vector<std::string> VisibleWindows(const std::string& pattern) {
  std::vector<std::string> ids;
  std::istringstream in(Output("xdotool search --onlyvisible --name '" + pattern + "'"));
  for (std::string id; std::getline(in, id);)
    if (!id.empty()) ids.push_back(id);
  return ids;
}

// Waits up to ten seconds for one visible window of that title; "" if none came.
std::string WaitForWindow(const std::string& pattern) {
  for (int i = 0; i < 200; ++i) {
    const auto ids = VisibleWindows(pattern);
    if (!ids.empty()) return ids.front();
    std::this_thread::sleep_for(50ms);
  }
  return "";
}

bool WaitUntilGone(const std::string& pattern) {
  for (int i = 0; i < 200; ++i) {
    if (VisibleWindows(pattern).empty()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};
Geometry GeometryOf(const std::string& window) {
  Geometry g;
  std::istringstream in(Output("xdotool getwindowgeometry --shell " + window));
  for (std::string line; std::getline(in, line);) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const int value = std::atoi(line.c_str() + eq + 1);
    if (key == "X") g.x = value;
    if (key == "Y") g.y = value;
    if (key == "WIDTH") g.width = value;
    if (key == "HEIGHT") g.height = value;
  }
  return g;
}

void ClickAt(const std::string& window, int x, int y) {
  Xdotool("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
          " click 1");
}

// A picture of a window's contents, 0xRRGGBB a pixel.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned> pixels;
  unsigned At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

Picture TakePicture(const std::string& window) {
  Picture p;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return p;
  XWindowAttributes attributes;
  const Window w = static_cast<Window>(std::stoul(window));
  if (XGetWindowAttributes(display, w, &attributes)) {
    if (XImage* image = XGetImage(display, w, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap)) {
      p.width = attributes.width;
      p.height = attributes.height;
      for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) p.pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFFu);
      XDestroyImage(image);
    }
  }
  XCloseDisplay(display);
  return p;
}

// Keeps a picture as a PPM file in the directory PONVIK_SCREENSHOTS names, if any.
void Keep(const Picture& p, const std::string& name) {
  const char* dir = std::getenv("PONVIK_SCREENSHOTS");
  if (!dir || p.width == 0) return;
  std::ofstream out(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
  out << "P6\n" << p.width << " " << p.height << "\n255\n";
  for (unsigned px : p.pixels)
    out << static_cast<char>(px >> 16) << static_cast<char>(px >> 8) << static_cast<char>(px);
}

struct Box {
  int x, y, width, height;
};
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

int DifferingPixels(const Picture& a, const Picture& b, const Box& box) {
  int n = 0;
  for (int y = box.y; y < box.y + box.height; ++y)
    for (int x = box.x; x < box.x + box.width; ++x) n += a.At(x, y) != b.At(x, y);
  return n;
}

bool WaitForFile(const std::string& name, const std::string& bytes) {
  for (int i = 0; i < 200; ++i) {
    if (testutil::ReadFile(name) == bytes) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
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

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }
bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

TEST(LogWindowEndToEnd, OpensOverTheMainWindowEmptiesTheLogAndCloses) {
  testutil::TempDir dir;
  testutil::WriteFile("days.log", "Старт программы: 5-3-10 12:00:00\r\n");
  Program program;
  const std::string main = WaitForWindow(kMainTitle);
  ASSERT_NE(main, "") << "the main window did not come";
  // The start line has been appended.
  const std::string started = testutil::ReadFile("days.log");
  ASSERT_TRUE(StartsWith(started, "Старт программы: 5-3-10 12:00:00\r\nСтарт программы: ")) << started;

  ClickAt(main, kLogButtonX, kLogButtonY);
  std::string log = WaitForWindow(kLogTitle);
  ASSERT_NE(log, "") << "the log window did not come";
  const Geometry mainAt = GeometryOf(main), logAt = GeometryOf(log);
  EXPECT_EQ(logAt.width, 533);
  EXPECT_EQ(logAt.height, 241);
  EXPECT_NEAR(logAt.x + logAt.width / 2, mainAt.x + mainAt.width / 2, 1);
  EXPECT_NEAR(logAt.y + logAt.height / 2, mainAt.y + mainAt.height / 2, 1);

  // The list shows the two lines, the old one and this run's start line.
  std::this_thread::sleep_for(300ms);
  const Picture full = TakePicture(log);
  Keep(full, "log-window-full");
  ASSERT_EQ(full.width, 533);
  ASSERT_EQ(full.height, 241);
  EXPECT_EQ(TextBands(full, kListInside), 2);
  EXPECT_EQ(TextBands(full, kSizeLine), 1);

  // The main window takes no click meanwhile: its menu does not drop down.
  const std::size_t shown = VisibleWindows("").size();
  ClickAt(main, kFileMenuX, kFileMenuY);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(VisibleWindows("").size(), shown);
  EXPECT_EQ(VisibleWindows(kLogTitle).size(), 1u);

  // "Очистить", then OK (the question's default button) empties the file.
  ClickAt(log, kClearX, kButtonsY);
  ASSERT_NE(WaitForWindow(kQuestionTitle), "") << "the question did not come";
  Xdotool("key Return");
  EXPECT_TRUE(WaitForFile("days.log", "")) << testutil::ReadFile("days.log");
  ASSERT_TRUE(WaitUntilGone(kQuestionTitle));
  EXPECT_EQ(VisibleWindows(kLogTitle).size(), 1u) << "the log window should stay open";
  // The list is empty now, and the size line changed (to 0 bytes).
  std::this_thread::sleep_for(300ms);
  const Picture emptied = TakePicture(log);
  Keep(emptied, "log-window-emptied");
  ASSERT_EQ(emptied.width, 533);
  EXPECT_EQ(TextBands(emptied, kListInside), 0);
  EXPECT_GT(DifferingPixels(full, emptied, kSizeLine), 0);

  // "Закрыть" ends it; the button opens a fresh one, which "Закрыть" ends again.
  ClickAt(log, kCloseX, kButtonsY);
  EXPECT_TRUE(WaitUntilGone(kLogTitle));
  ClickAt(main, kLogButtonX, kLogButtonY);
  log = WaitForWindow(kLogTitle);
  ASSERT_NE(log, "") << "the log window did not come again";
  ClickAt(log, kCloseX, kButtonsY);
  EXPECT_TRUE(WaitUntilGone(kLogTitle));

  // "Файл", "Выход", OK: the program ends, and the emptied log holds the exit line alone.
  ClickAt(main, kFileMenuX, kFileMenuY);
  std::this_thread::sleep_for(300ms);
  ClickAt(main, kExitItemX, kExitItemY);
  ASSERT_NE(WaitForWindow(kQuestionTitle), "") << "the exit question did not come";
  Xdotool("key Return");
  EXPECT_EQ(program.Wait(), 0);
  const std::string ended = testutil::ReadFile("days.log");
  EXPECT_TRUE(StartsWith(ended, "Завершение программы: ")) << ended;
  EXPECT_TRUE(EndsWith(ended, " ИТОГ: 0 рублей | 00:00:00 минут\r\n")) << ended;
  EXPECT_EQ(ended.find("\r\n"), ended.size() - 2) << ended;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
