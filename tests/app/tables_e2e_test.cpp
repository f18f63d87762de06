// A table in the real program: ponvik started in a directory of its own on an
// X server of its own; table 1's button clicked with xdotool to occupy and,
// a few seconds later, to release; two pictures of the window taken between
// show the period advancing; the exit line holds the visit's totals.

#include <gtest/gtest.h>
// After GoogleTest: the X headers define macros (None, Bool) that its own
// names would meet.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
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

#include "tests/support/testutil.h"

namespace {

using namespace std::chrono_literals;

// Window coordinates: the menu bar is 25 high, Panel2 stands at 0, 68 of the
// client area, Panel4 at 1, 1 in it and table 1's panel at 1, 1 in that.
constexpr int kPanelX = 2, kPanelY = 25 + 68 + 2;
struct Box {
  int x, y, width, height;
};
constexpr Box kTitle{kPanelX + 1, kPanelY + 1, 267, 20};
constexpr Box kButton{kPanelX + 1, kPanelY + 21, 267, 30};
constexpr Box kPeriod{kPanelX + 110, kPanelY + 76, 142, 25};
constexpr int kFileMenuX = 30, kFileMenuY = 12, kExitItemX = 40, kExitItemY = 40;

const char* const kMainTitle = "^Ponvik\\. Версия 0\\.0\\.1a$";
const char* const kQuestionTitle = "^Information$";

const char* const kSession =
    "<?xml version=\"1.0\"?>\n"
    "<CONFIG>\n"
    "  <TApplication>\n"
    "    <Form1 FirstTarif_Value=\"10\" cbxOkrugl_Checked=\"1\" Stoimost1Min_Value=\"1.5\"/>\n"
    "  </TApplication>\n"
    "</CONFIG>\n";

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

std::string WaitForWindow(const std::string& pattern) {
  for (int i = 0; i < 200; ++i) {
    std::istringstream in(Output("xdotool search --onlyvisible --name '" + pattern + "'"));
    std::string id;
    if (std::getline(in, id) && !id.empty()) return id;
    std::this_thread::sleep_for(50ms);
  }
  return "";
}

void ClickAt(const std::string& window, int x, int y) {
  Output("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
         " click 1");
}
void ClickMiddle(const std::string& window, const Box& b) {
  ClickAt(window, b.x + b.width / 2, b.y + b.height / 2);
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
  const Window w = static_cast<Window>(std::stoul(window));
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, w, &attributes)) {
    XImage* image = XGetImage(display, w, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image) {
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
  for (unsigned px : p.pixels) out << static_cast<char>(px >> 16) << static_cast<char>(px >> 8) << static_cast<char>(px);
}

int DifferingPixels(const Picture& a, const Picture& b, const Box& box) {
  int n = 0;
  for (int y = box.y; y < box.y + box.height; ++y)
    for (int x = box.x; x < box.x + box.width; ++x) n += a.At(x, y) != b.At(x, y);
  return n;
}
int PixelsOf(const Picture& p, const Box& box, unsigned colour) {
  int n = 0;
  for (int y = box.y; y < box.y + box.height; ++y)
    for (int x = box.x; x < box.x + box.width; ++x) n += p.At(x, y) == colour;
  return n;
}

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

TEST(TablesEndToEnd, OccupyRunAndReleaseTableOne) {
  testutil::TempDir dir;
  testutil::WriteFile("session", kSession);  // charge 10, 1.5 a minute, rounding
  Program program;
  const std::string main = WaitForWindow(kMainTitle);
  ASSERT_NE(main, "") << "the main window did not come";
  std::this_thread::sleep_for(300ms);
  const Picture free = TakePicture(main);
  Keep(free, "free");
  ASSERT_EQ(free.width, 812);
  EXPECT_GT(PixelsOf(free, kTitle, 0x008000), 20) << "the title of a free table is green";

  ClickMiddle(main, kButton);  // occupy
  std::this_thread::sleep_for(600ms);
  const Picture first = TakePicture(main);
  std::this_thread::sleep_for(2500ms);
  const Picture second = TakePicture(main);
  Keep(first, "occupied-first");
  Keep(second, "occupied-second");
  ASSERT_EQ(second.width, 812);
  EXPECT_GT(PixelsOf(first, kTitle, 0xFF0000), 20) << "the title of an occupied table is red";
  EXPECT_GT(DifferingPixels(free, first, kPeriod), 50) << "the occupy writes the period";
  EXPECT_GT(DifferingPixels(first, second, kPeriod), 10) << "the period did not advance";
  EXPECT_EQ(DifferingPixels(first, second, kTitle), 0);

  ClickMiddle(main, kButton);  // release: 0 minutes, 1 with rounding
  std::this_thread::sleep_for(600ms);
  const Picture released = TakePicture(main);
  Keep(released, "released");
  EXPECT_GT(PixelsOf(released, kTitle, 0x008000), 20) << "the title of a free table is green";

  ClickAt(main, kFileMenuX, kFileMenuY);
  std::this_thread::sleep_for(300ms);
  ClickAt(main, kExitItemX, kExitItemY);
  const std::string question = WaitForWindow(kQuestionTitle);
  ASSERT_NE(question, "") << "the exit question did not come";
  std::this_thread::sleep_for(300ms);
  Output("xdotool key --window " + question + " Return");
  EXPECT_EQ(program.Wait(), 0);

  const std::string log = testutil::ReadFile("days.log");
  const std::string::size_type exit = log.find("Завершение программы: ");
  ASSERT_NE(exit, std::string::npos) << log;
  const std::string tail = " ИТОГ: 11.5 рублей | 00:01:00 минут\r\n";
  EXPECT_EQ(log.size() - tail.size(), log.rfind(tail)) << log;
  EXPECT_EQ(testutil::ReadFile("session"), kSession);  // the same settings: left untouched
}

}  // namespace
