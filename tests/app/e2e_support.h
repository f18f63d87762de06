#pragma once
// Driving the real ponvik from outside, as an operator would: the program
// started in the working directory, its windows found by their titles, clicks
// and keys sent with xdotool, pictures of a window taken from the X server.
// Every wait gives up after about ten seconds.

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace e2e {

// Window titles, as patterns for xdotool's search.
inline const char* const kMainTitle = "^Ponvik\\. Версия 0\\.0\\.1a$";
inline const char* const kQuestionTitle = "^Information$";

// "Файл" in the main window's menu bar, in the window's own coordinates, and
// "Выход", the first item of the menu that drops below it.
inline constexpr int kFileMenuX = 30, kFileMenuY = 12;
inline constexpr int kExitItemX = 40, kExitItemY = 40;

// Runs a shell command and gives what it wrote, without the last line end.
std::string Output(const std::string& command);

// Runs xdotool with these arguments.
void Xdotool(const std::string& args);

// The windows whose title matches the pattern: the mapped ones, or all that exist.
std::vector<std::string> Windows(const std::string& pattern, bool visibleOnly = true);

// Waits for one visible window of that title; "" if none came.
std::string WaitForWindow(const std::string& pattern);

// Waits until no visible window has that title; whether it came to that.
bool WaitUntilGone(const std::string& pattern);

// A click of the first pointer button at x, y of the window.
void ClickAt(const std::string& window, int x, int y);

// "Файл", "Выход", then OK (Return), the exit question's default button.
// False when the question did not come.
[[nodiscard]] bool CloseThroughTheMenu(const std::string& mainWindow);

// A window's place and size on the screen.
struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};
Geometry GeometryOf(const std::string& window);

// A rectangle in a window's own coordinates.
struct Box {
  int x, y, width, height;
};

// A picture of a window's contents, 0xRRGGBB a pixel; empty when it could not be had.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned> pixels;
  unsigned At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};
Picture TakePicture(const std::string& window);

// Keeps a picture as a PPM file in the directory PONVIK_SCREENSHOTS names, if any.
void Keep(const Picture& picture, const std::string& name);

// How many pixels of the box differ between the two pictures.
int DifferingPixels(const Picture& a, const Picture& b, const Box& box);

// The program, started in the working directory; killed if a test leaves it running.
class Program {
 public:
  Program();
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The exit code, once the program has ended; -1 if it did not end in time
  // or did not end by exiting.
  int Wait();

 private:
  pid_t pid_ = -1;
};

}  // namespace e2e
