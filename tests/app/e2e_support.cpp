/*
 * Test helpers that drive the program from outside. Shell commands run through popen, mostly
 * xdotool, to find windows by title, click and press keys. Window contents are read with Xlib into
 * 0xRRGGBB pictures, which can be compared box by box or kept as PPM files. Every wait polls
 * kPolls times, kPollPause apart, about ten seconds in all. Program forks the binary and reaps it
 * either in Wait or by killing it on destruction.
 */
#include "tests/app/e2e_support.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

// Last: Xlib defines macros such as None, Bool and Status.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace e2e {
namespace {

using namespace std::chrono_literals;

// Two hundred polls, 50 ms apart.
constexpr int kPolls = 200;
constexpr auto kPollPause = 50ms;

}  // namespace

// Standard error is discarded. If popen fails, the result is "". Every trailing LF is stripped,
// not just one.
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

// xdotool prints one window id per line; empty lines are skipped.
std::vector<std::string> Windows(const std::string& pattern, bool visibleOnly) {
  std::vector<std::string> ids;
  std::istringstream in(
      Output(std::string("xdotool search ") + (visibleOnly ? "--onlyvisible " : "") + "--name '" + pattern + "'"));
  for (std::string id; std::getline(in, id);)
    if (!id.empty()) ids.push_back(id);
  return ids;
}

std::string WaitForWindow(const std::string& pattern) {
  for (int i = 0; i < kPolls; ++i) {
    const auto ids = Windows(pattern);
    if (!ids.empty()) return ids.front();
    std::this_thread::sleep_for(kPollPause);
  }
  return "";
}

bool WaitUntilGone(const std::string& pattern) {
  for (int i = 0; i < kPolls; ++i) {
    if (Windows(pattern).empty()) return true;
    std::this_thread::sleep_for(kPollPause);
  }
  return false;
}

void ClickAt(const std::string& window, int x, int y) {
  Xdotool("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
}

// The pauses are fixed and are not polls. The Return key is sent to the question window found, not
// to the focused one.
bool CloseThroughTheMenu(const std::string& mainWindow) {
  ClickAt(mainWindow, kFileMenuX, kFileMenuY);
  std::this_thread::sleep_for(300ms);  // the menu drops down
  ClickAt(mainWindow, kExitItemX, kExitItemY);
  const std::string question = WaitForWindow(kQuestionTitle);
  if (question.empty()) return false;
  std::this_thread::sleep_for(300ms);  // the box takes the keyboard
  Xdotool("key --window " + question + " Return");
  return true;
}

// Reads the KEY=value lines of --shell output. Other keys, such as WINDOW and SCREEN, are ignored,
// and a key that is not present leaves 0.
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

// Each call opens and closes its own display connection. window must be a decimal id, as xdotool
// prints it. Pixels are stored row by row, matching At(x, y) = pixels[y * width + x]. They are
// masked to 24 bits so that bits above blue, green and red do not spoil comparisons.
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

// Each pixel becomes three bytes. For example, 0x336699 is written as 0x33, 0x66, 0x99, because
// the char casts keep only the low eight bits.
void Keep(const Picture& picture, const std::string& name) {
  const char* dir = std::getenv("PONVIK_SCREENSHOTS");
  if (!dir || picture.width == 0) return;
  std::ofstream out(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
  out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
  for (unsigned px : picture.pixels)
    out << static_cast<char>(px >> 16) << static_cast<char>(px >> 8) << static_cast<char>(px);
}

// At checks no bounds, so the box must lie inside both pictures.
int DifferingPixels(const Picture& a, const Picture& b, const Box& box) {
  int n = 0;
  for (int y = box.y; y < box.y + box.height; ++y)
    for (int x = box.x; x < box.x + box.width; ++x) n += a.At(x, y) != b.At(x, y);
  return n;
}

// The child keeps the test's working directory. If exec fails, it leaves with 127 through _exit,
// which skips the parent's destructors and atexit handlers.
Program::Program() {
  pid_ = ::fork();
  if (pid_ == 0) {
    ::execl(PONVIK_BINARY, "ponvik", static_cast<char*>(nullptr));
    _exit(127);
  }
}

// Killing and reaping leaves no zombie behind. This is skipped once Wait has reaped the child, or
// when fork failed and pid_ is -1.
Program::~Program() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

// Polls without blocking. Once the child is reaped, pid_ = -1 keeps the destructor from killing
// another process. A death by signal gives -1. On timeout, pid_ is kept, so the destructor kills
// the child.
int Program::Wait() {
  for (int i = 0; i < kPolls; ++i) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(kPollPause);
  }
  return -1;
}

}  // namespace e2e
