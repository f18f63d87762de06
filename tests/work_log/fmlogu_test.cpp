// The log window in the program's own process, on a real X server: opened
// through the main window's log button, driven through the toolkit, read back
// from the widgets.

#include "work_log/FmLogu.h"

#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/fmmain.h"
#include "platform/rtl/clock.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/resources.h"
#include "platform/ui/testing.h"
#include "platform/ui/timers.h"
#include "tests/support/testutil.h"
#include "work_log/worklog.h"

namespace {

namespace uit = ui::testing;
using Lines = std::vector<std::string>;

constexpr unsigned kTab = 0xff09;
constexpr unsigned kEscape = 0xff1b;
constexpr unsigned kSpace = 0x20;

const char* const kQuestion = "Очистить лог-файл?";

// Work-log lines as the program writes them, numbered so that none is like
// another and their order is not the alphabet's.
std::string LogLine(int n) {
  return (n % 2 ? "Старт программы: " : "Завершение программы: ") + std::to_string(n % 28 + 1) +
         "-3-10 12:" + std::to_string(10 + n % 50) + ":0" + std::to_string(n % 10);
}
// Lines first..last, each ended by CR LF, as the file holds them.
std::string LogOf(int first, int last) {
  std::string bytes;
  for (int n = first; n <= last; ++n) bytes += LogLine(n) + "\r\n";
  return bytes;
}
// The lines last down to first: what the list should show for LogOf(first, last).
Lines NewestFirst(int last, int first) {
  Lines lines;
  for (int n = last; n >= first; --n) lines.push_back(LogLine(n));
  return lines;
}

std::string SizeLine(std::int64_t size) { return "Размер лог-файла: " + std::to_string(size) + " байт"; }

// The items of the list as the list box holds them.
Lines ListOf(TFmLog* form) {
  Lines lines;
  for (int i = 0; i < form->lbLog->Items.Count(); ++i) lines.push_back(form->lbLog->Items.Get(i));
  return lines;
}

// Runs the event loop until done() holds or ten seconds have passed; whether
// it came to hold.
bool RunLoopUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 10000 && !done(); ++i) {
    ui::Application->ProcessMessages();
    ::usleep(1000);
  }
  return done();
}

// How many log windows exist (the application owns them while they do).
int LogWindowCount() {
  int count = 0;
  for (int i = 0; i < ui::Application->ComponentCount(); ++i)
    if (dynamic_cast<TFmLog*>(ui::Application->Components(i))) ++count;
  return count;
}

// The main window, made once for the whole program in a directory of its own
// (its creation appends the start line there) and shown, as at start-up.
class MainWindowEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    dir_ = std::make_unique<testutil::TempDir>();
    ui::Application->CreateForm(Form1);
    Form1->Show();
    uit::PumpEvents();
  }
  void TearDown() override {
    delete Form1;
    Form1 = nullptr;
    dir_.reset();
  }

 private:
  std::unique_ptr<testutil::TempDir> dir_;
};
// Registered before main() runs; set up once the toolkit has started.
const ::testing::Environment* const kMainWindow = ::testing::AddGlobalTestEnvironment(new MainWindowEnvironment);

class LogWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::SetHaltHandler([](int code) { ADD_FAILURE() << "the program would end with code " << code; });
  }
  void TearDown() override {
    EXPECT_EQ(uit::PendingBoxScripts(), 0) << "a box that was expected did not come";
    uit::ClearBoxScripts();
    ui::SetHaltHandler({});
    EXPECT_EQ(FmLog, nullptr);
    EXPECT_EQ(LogWindowCount(), 0);
  }

  // Presses the log button and expects the log window; see OpenLogWindow.
  void ShowLogWindow(const std::function<void(TFmLog*)>& inside) {
    EXPECT_TRUE(OpenLogWindow(inside)) << "the log window was not shown";
  }

  // Presses the log button. Once the log window is up, inside runs in its
  // modal loop, as the operator's actions would; the window must then end
  // (inside closes it). Returns whether the window was shown at all.
  bool OpenLogWindow(const std::function<void(TFmLog*)>& inside) {
    bool shown = false;
    int waited = 0;
    // A real-time timer of GLib's main loop, so it runs in the nested loops
    // even while a test keeps the main window's timers on a virtual clock.
    ui::TScheduler* const installed = &ui::CurrentScheduler();
    ui::SetScheduler(nullptr);
    ui::TScheduler* const glib = &ui::CurrentScheduler();
    ui::TTimer poll(nullptr);
    poll.Interval = 5;
    ui::SetScheduler(installed == glib ? nullptr : installed);
    poll.OnTimer = [&](ui::TObject*) {
      if (!FmLog || !FmLog->Showing()) return;
      if (!shown) {
        shown = true;
        uit::PumpEvents();
        inside(FmLog);
        return;
      }
      if (++waited == 400) {
        ADD_FAILURE() << "the log window stayed open";
        FmLog->Close();
      }
    };
    uit::Click(Form1->btnlog);
    return shown;
  }

  // Presses "Очистить" with the question's answer scripted.
  static void ClearAnswering(TFmLog* form, ui::TModalResult answer) {
    uit::ScriptNextBox([answer](const ui::TBoxInfo& box) {
      EXPECT_EQ(box.Kind, ui::TBoxKind::Question);
      EXPECT_EQ(box.Title, "Information");
      EXPECT_EQ(box.Text, kQuestion);
      return answer;
    });
    uit::Click(form->btnClear);
  }

  testutil::TempDir dir_;
};

// ------------------------------------------------------------------ the window

TEST_F(LogWindowTest, WindowIsTheStoredDialogCentredOverTheMainWindow) {
  testutil::WriteFile("days.log", LogOf(1, 3));
  ShowLogWindow([](TFmLog* form) {
    EXPECT_EQ(uit::WindowTitle(form), "Просмотр лога работы");
    const uit::TShownFrame frame = uit::ShownFrame(form);
    EXPECT_FALSE(frame.Resizable);
    EXPECT_TRUE(frame.DialogHint);
    EXPECT_TRUE(frame.Close);
    EXPECT_FALSE(frame.Maximize);
    EXPECT_TRUE(uit::WindowModal(form));

    const ui::TRect window = uit::WindowFrame(form);
    EXPECT_EQ(window.Width, 533);
    EXPECT_EQ(window.Height, 241);
    EXPECT_EQ(form->ClientWidth(), 533);
    EXPECT_EQ(form->ClientHeight(), 241);
    const ui::TRect main = uit::WindowFrame(Form1);
    EXPECT_NEAR(window.Left + window.Width / 2, main.Left + main.Width / 2, 1);
    EXPECT_NEAR(window.Top + window.Height / 2, main.Top + main.Height / 2, 1);

    struct Placed {
      ui::TControl* control;
      ui::TRect bounds;
    };
    const Placed placed[] = {
        {form->Panel1, {0, 200, 533, 41}},   {form->Label1, {7, 5, 297, 14}},
        {form->logfilesize, {7, 21, 297, 14}}, {form->btnClose, {436, 5, 90, 30}},
        {form->btnClear, {324, 5, 90, 30}},  {form->Panel2, {0, 0, 533, 200}},
        {form->lbLog, {1, 1, 531, 198}},
    };
    for (const Placed& p : placed) {
      SCOPED_TRACE(p.control->GetName());
      EXPECT_EQ(uit::Allocation(p.control), p.bounds);
    }

    struct Lettered {
      ui::TControl* control;
      std::string text;
      bool bold;
    };
    const Lettered lettered[] = {
        {form->Label1, "Показано последние 50 записей", true},
        {form->logfilesize, SizeLine(static_cast<std::int64_t>(LogOf(1, 3).size())), true},
        {form->btnClose, "Закрыть", false},
        {form->btnClear, "Очистить", false},
    };
    for (const Lettered& l : lettered) {
      SCOPED_TRACE(l.control->GetName());
      EXPECT_EQ(uit::ShownText(l.control), l.text);
      EXPECT_EQ(uit::ShownFont(l.control).PixelSize, 11);
      EXPECT_EQ(uit::ShownFont(l.control).Bold, l.bold);
    }
    EXPECT_EQ(uit::ShownFont(form->lbLog).PixelSize, 11);
    uit::Click(form->btnClose);
  });
}

TEST_F(LogWindowTest, EachButtonHasAPictureOfItsOwnWithTransparency) {
  ShowLogWindow([](TFmLog* form) {
    for (ui::TBitBtn* button : {form->btnClose, form->btnClear}) {
      SCOPED_TRACE(button->GetName());
      ASSERT_FALSE(button->Glyph.Empty());
      EXPECT_EQ(button->Glyph.Width(), 24);
      EXPECT_EQ(button->Glyph.Height(), 24);
      // The PNG header: 8 bits a channel, colour type 6 (red, green, blue, alpha).
      const std::string_view png = ui::FindResource(button->Glyph.ResourceName());
      ASSERT_GT(png.size(), 26u);
      EXPECT_EQ(png.substr(12, 4), "IHDR");
      EXPECT_EQ(static_cast<int>(png[24]), 8);
      EXPECT_EQ(static_cast<int>(png[25]), 6);
    }
    EXPECT_NE(form->btnClose->Glyph.ResourceName(), form->btnClear->Glyph.ResourceName());
    EXPECT_NE(ui::FindResource(form->btnClose->Glyph.ResourceName()),
              ui::FindResource(form->btnClear->Glyph.ResourceName()));
    uit::Click(form->btnClose);
  });
}

// The focus starts in the list's panel: the first Tab reaches the list, the
// following ones go on in the tab order.
TEST_F(LogWindowTest, FirstTabReachesTheListThenFollowsTheTabOrder) {
  testutil::WriteFile("days.log", LogOf(1, 3));
  ShowLogWindow([](TFmLog* form) {
    EXPECT_EQ(uit::FocusedControl(form), nullptr);
    const ui::TControl* expected[] = {form->lbLog, form->btnClose, form->btnClear, form->lbLog};
    for (const ui::TControl* next : expected) {
      uit::SendKey(form, kTab);
      EXPECT_EQ(uit::FocusedControl(form), next) << "expected " << next->GetName();
    }
    uit::Click(form->btnClose);
  });
}

// ---------------------------------------------------------------- its contents

TEST_F(LogWindowTest, ListsTheNewestLinesNewestFirstAndTheSizeInBytes) {
  struct Case {
    const char* name;
    bool present;
    std::string bytes;
    Lines shown;
    std::int64_t size;
  };
  const Case cases[] = {
      {"missing", false, "", {}, -1},
      {"empty", true, "", {}, 0},
      {"three lines", true, LogOf(1, 3), NewestFirst(3, 1), static_cast<std::int64_t>(LogOf(1, 3).size())},
      {"exactly fifty", true, LogOf(1, 50), NewestFirst(50, 1), static_cast<std::int64_t>(LogOf(1, 50).size())},
      {"sixty lines", true, LogOf(1, 60), NewestFirst(60, 11), static_cast<std::int64_t>(LogOf(1, 60).size())},
      {"abc", true, "abc\r\n", {"abc"}, 5},
      {"Cyrillic letters", true, "абв\r\n", {"абв"}, 8},
      {"no line end at the end", true, "один\r\nдва", {"два", "один"}, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testutil::TempDir dir;
    if (c.present) testutil::WriteFile("days.log", c.bytes);
    Lines shown;
    std::string sizeLine, label;
    ShowLogWindow([&](TFmLog* form) {
      shown = ListOf(form);
      sizeLine = uit::ShownText(form->logfilesize);
      label = uit::ShownText(form->Label1);
      uit::Click(form->btnClose);
    });
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(sizeLine, SizeLine(c.size));
    EXPECT_EQ(label, "Показано последние 50 записей");
    // Looking changes nothing.
    EXPECT_EQ(std::filesystem::exists("days.log"), c.present);
    if (c.present) {
      EXPECT_EQ(testutil::ReadFile("days.log"), c.bytes);
    }
  }
}

TEST_F(LogWindowTest, ShowsTheFullSizeOfALogOverFourGibibytes) {
  // Sparse files: 5 000 000 000 bytes of nothing, then the lines. With only a
  // few lines, the reading reaches the zero bytes, one line of 5 GB that it
  // does not hold: the window still opens at once with the lines after it.
  struct Case {
    const char* what;
    std::string tail;
    Lines shown;
  } cases[] = {
      {"sixty lines", LogOf(1, 60), NewestFirst(60, 11)},
      {"a line end and three lines", "\r\n" + LogOf(1, 3), NewestFirst(3, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int64_t hole = 5'000'000'000;
    {
      const int fd = ::open("days.log", O_WRONLY | O_CREAT | O_TRUNC, 0666);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::pwrite(fd, c.tail.data(), c.tail.size(), hole), static_cast<ssize_t>(c.tail.size()));
      ::close(fd);
    }
    Lines shown;
    std::string sizeLine;
    ShowLogWindow([&](TFmLog* form) {
      shown = ListOf(form);
      sizeLine = uit::ShownText(form->logfilesize);
      uit::Click(form->btnClose);
    });
    EXPECT_EQ(sizeLine, SizeLine(hole + static_cast<std::int64_t>(c.tail.size())));
    EXPECT_EQ(shown, c.shown);
  }
}

// ------------------------------------------------------------------- emptying

TEST_F(LogWindowTest, OkOnTheRealQuestionEmptiesTheFileAndTheWindowStaysOpen) {
  testutil::WriteFile("days.log", LogOf(1, 7));
  std::string title, text, icon, defaultButton;
  std::vector<std::string> buttons;
  ShowLogWindow([&](TFmLog* form) {
    uit::WhenNextBoxIsUp([&] {
      title = uit::BoxTitle();
      text = uit::BoxText();
      icon = uit::BoxIconName();
      buttons = uit::BoxButtons();
      defaultButton = uit::BoxDefaultButton();
      uit::PressBoxButton("_OK");
    });
    uit::Click(form->btnClear);
    EXPECT_EQ(testutil::ReadFile("days.log"), "");
    EXPECT_EQ(ListOf(form), Lines{});
    EXPECT_EQ(uit::ShownText(form->logfilesize), SizeLine(0));
    EXPECT_TRUE(uit::WindowShown(form));
    EXPECT_EQ(form->ModalResult, ui::mrNone);
    uit::Click(form->btnClose);
  });
  EXPECT_EQ(title, "Information");
  EXPECT_EQ(text, kQuestion);
  EXPECT_EQ(icon, "information");
  EXPECT_EQ(buttons, (std::vector<std::string>{"_OK", "Cancel"}));
  EXPECT_EQ(defaultButton, "_OK");
  EXPECT_EQ(std::filesystem::file_size("days.log"), 0u);
}

TEST_F(LogWindowTest, OkWithTheFileMissingCreatesAnEmptyOne) {
  ASSERT_FALSE(std::filesystem::exists("days.log"));
  ShowLogWindow([](TFmLog* form) {
    EXPECT_EQ(uit::ShownText(form->logfilesize), SizeLine(-1));
    ClearAnswering(form, ui::mrOK);
    EXPECT_TRUE(std::filesystem::is_regular_file("days.log"));
    EXPECT_EQ(ListOf(form), Lines{});
    EXPECT_EQ(uit::ShownText(form->logfilesize), SizeLine(0));
    EXPECT_TRUE(uit::WindowShown(form));
    uit::Click(form->btnClose);
  });
  EXPECT_EQ(std::filesystem::file_size("days.log"), 0u);
}

TEST_F(LogWindowTest, QuestionNotAnsweredOkChangesNothing) {
  struct Way {
    const char* name;
    std::function<void()> answer;
  };
  const Way ways[] = {
      {"Cancel", [] { uit::PressBoxButton("Cancel"); }},
      {"Escape", [] { uit::SendKeyToBox(kEscape); }},
      {"its close box", [] { uit::CloseBoxWindow(); }},
  };
  const std::string bytes = LogOf(1, 4);
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    testutil::TempDir dir;
    testutil::WriteFile("days.log", bytes);
    ShowLogWindow([&](TFmLog* form) {
      bool asked = false;
      uit::WhenNextBoxIsUp([&] {
        asked = uit::BoxText() == kQuestion;
        way.answer();
      });
      uit::Click(form->btnClear);
      EXPECT_TRUE(asked);
      EXPECT_EQ(ListOf(form), NewestFirst(4, 1));
      EXPECT_EQ(uit::ShownText(form->logfilesize), SizeLine(static_cast<std::int64_t>(bytes.size())));
      EXPECT_TRUE(uit::WindowShown(form));
      uit::Click(form->btnClose);
    });
    EXPECT_EQ(testutil::ReadFile("days.log"), bytes);
  }
}

// A work log that cannot be emptied: the error box, and afterwards the window
// shows what it showed and still works.
TEST_F(LogWindowTest, FailedEmptyingIsReportedAndKeepsTheListAndSize) {
  struct Case {
    const char* name;
    // Makes the emptying fail; returns what undoes that, or nothing when it
    // cannot be undone in the window's life.
    std::function<std::function<void()>()> breakIt;
    const char* message;
  };
  std::unique_ptr<testutil::ChildLock> lock;
  const Case cases[] = {
      {"a directory under the name",
       [] {
         std::filesystem::rename("days.log", "days.old");
         std::filesystem::create_directory("days.log");
         return std::function<void()>([] {
           std::filesystem::remove("days.log");
           std::filesystem::rename("days.old", "days.log");
         });
       },
       "Access denied"},
      {"a lock held by another process",
       [&lock] {
         lock = std::make_unique<testutil::ChildLock>("days.log", LOCK_EX);
         EXPECT_TRUE(lock->Held());
         return std::function<void()>([&lock] { lock.reset(); });
       },
       "Access denied"},
      {"the working directory removed",
       [] {
         std::filesystem::remove_all(std::filesystem::current_path());
         return std::function<void()>();
       },
       "File not found"},
  };
  const std::string bytes = LogOf(1, 9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testutil::TempDir dir;
    testutil::WriteFile("days.log", bytes);
    std::string errorText, errorTitle;
    ShowLogWindow([&](TFmLog* form) {
      const std::function<void()> undo = c.breakIt();
      uit::ScriptNextBox([](const ui::TBoxInfo&) { return ui::mrOK; });
      uit::ScriptNextBox([&](const ui::TBoxInfo& box) {
        EXPECT_EQ(box.Kind, ui::TBoxKind::Error);
        errorTitle = box.Title;
        errorText = box.Text;
        return ui::mrOK;
      });
      uit::Click(form->btnClear);
      EXPECT_EQ(ListOf(form), NewestFirst(9, 1));
      EXPECT_EQ(uit::ShownText(form->logfilesize), SizeLine(static_cast<std::int64_t>(bytes.size())));
      EXPECT_TRUE(uit::WindowShown(form));
      if (undo) {
        undo();
        EXPECT_EQ(testutil::ReadFile("days.log"), bytes);
        ClearAnswering(form, ui::mrOK);
        EXPECT_EQ(ListOf(form), Lines{});
        EXPECT_EQ(uit::ShownText(form->logfilesize), SizeLine(0));
      }
      uit::Click(form->btnClose);
    });
    EXPECT_EQ(errorTitle, ui::Application->Title());
    EXPECT_EQ(errorText, std::string(c.message) +
                             ".\r\rPress OK to ignore and risk data corruption.\rPress Cancel to kill the program.");
  }
}

TEST_F(LogWindowTest, TooManyOpenFilesIsReportedAndTheWindowGoesOn) {
  const std::string bytes = LogOf(1, 5);
  testutil::WriteFile("days.log", bytes);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  std::string errorText;
  ShowLogWindow([&](TFmLog* form) {
    // The limit drops to the lowest free descriptor just before the answer,
    // and is back as soon as the error box is up.
    uit::ScriptNextBox([](const ui::TBoxInfo&) {
      const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
      ::close(lowest);
      rlimit tight{};
      ::getrlimit(RLIMIT_NOFILE, &tight);
      tight.rlim_cur = static_cast<rlim_t>(lowest);
      ::setrlimit(RLIMIT_NOFILE, &tight);
      return ui::mrOK;
    });
    uit::ScriptNextBox([&](const ui::TBoxInfo& box) {
      ::setrlimit(RLIMIT_NOFILE, &saved);
      errorText = box.Text;
      return ui::mrOK;
    });
    uit::Click(form->btnClear);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(ListOf(form), NewestFirst(5, 1));
    EXPECT_EQ(uit::ShownText(form->logfilesize), SizeLine(static_cast<std::int64_t>(bytes.size())));
    ClearAnswering(form, ui::mrOK);
    EXPECT_EQ(ListOf(form), Lines{});
    uit::Click(form->btnClose);
  });
  EXPECT_EQ(errorText, "Too many open files.\r\rPress OK to ignore and risk data corruption.\rPress Cancel to kill the program.");
}

// ---------------------------------------------------------- opening and ending

TEST_F(LogWindowTest, LogLockedWhenOpeningIsReportedAndNoWindowIsShown) {
  testutil::WriteFile("days.log", LogOf(1, 3));
  {
    testutil::ChildLock lock("days.log", LOCK_EX);
    ASSERT_TRUE(lock.Held());
    std::string errorText;
    uit::ScriptNextBox([&](const ui::TBoxInfo& box) {
      EXPECT_EQ(box.Kind, ui::TBoxKind::Error);
      errorText = box.Text;
      return ui::mrOK;
    });
    EXPECT_FALSE(OpenLogWindow([](TFmLog* form) { uit::Click(form->btnClose); }));
    EXPECT_EQ(errorText,
              "Unable to open file \"days.log\".\r\rPress OK to ignore and risk data corruption.\rPress "
              "Cancel to kill the program.");
    // The window that was made is gone again.
    EXPECT_EQ(FmLog, nullptr);
    EXPECT_EQ(LogWindowCount(), 0);
  }
  // The main window goes on: once the lock is gone the button opens the window.
  Lines shown;
  ShowLogWindow([&](TFmLog* form) {
    shown = ListOf(form);
    uit::Click(form->btnClose);
  });
  EXPECT_EQ(shown, NewestFirst(3, 1));
}

TEST_F(LogWindowTest, CloseButtonAndCloseBoxBothEndTheWindow) {
  struct Way {
    const char* name;
    std::function<void(TFmLog*)> close;
  };
  const Way ways[] = {
      {"Закрыть", [](TFmLog* form) { uit::Click(form->btnClose); }},
      {"Закрыть by pointer", [](TFmLog* form) { uit::ClickWithPointer(form->btnClose); }},
      {"the close box", [](TFmLog* form) { uit::CloseWindow(form); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    ui::TModalResult result = ui::mrNone;
    ShowLogWindow([&](TFmLog* form) {
      way.close(form);
      result = form->ModalResult;
    });
    EXPECT_EQ(result, ui::mrCancel);
    EXPECT_EQ(FmLog, nullptr);
    EXPECT_EQ(LogWindowCount(), 0);
  }
}

TEST_F(LogWindowTest, EachOpeningBuildsAFreshWindowThatReadsTheFileAnew) {
  testutil::WriteFile("days.log", LogOf(1, 6));
  ShowLogWindow([](TFmLog* form) {
    ClearAnswering(form, ui::mrOK);
    uit::Click(form->btnClose);
  });
  Lines shown{"not read"};
  std::string sizeLine;
  ShowLogWindow([&](TFmLog* form) {
    shown = ListOf(form);
    sizeLine = uit::ShownText(form->logfilesize);
    uit::Click(form->btnClose);
  });
  EXPECT_EQ(shown, Lines{});
  EXPECT_EQ(sizeLine, SizeLine(0));

  AppendLogLine(LogLine(7), "days.log");
  ShowLogWindow([&](TFmLog* form) {
    shown = ListOf(form);
    sizeLine = uit::ShownText(form->logfilesize);
    uit::Click(form->btnClose);
  });
  EXPECT_EQ(shown, Lines{LogLine(7)});
  EXPECT_EQ(sizeLine, SizeLine(static_cast<std::int64_t>(LogLine(7).size() + 2)));
}

// ------------------------------------------------- the main window behind it

TEST_F(LogWindowTest, MainWindowTakesNoClickOrKeyWhileTheWindowIsShown) {
  ui::TCheckBox* const box = Form1->cbxOkrugl;
  ui::TBitBtn* const table = Form1->btn_3;
  const bool before = box->Checked;
  // Without the log window the pointer and the keyboard reach the main window.
  uit::ClickWithPointer(box);
  ASSERT_NE(box->Checked(), before) << "a pointer click should tick the box";
  box->SetFocus();
  uit::SendKey(Form1, kSpace);
  ASSERT_EQ(box->Checked(), before) << "Space should untick the box";
  uit::ClickWithPointer(table);
  ASSERT_TRUE(Form1->T_3->Enabled()) << "a pointer click should occupy the table";
  uit::ClickWithPointer(table);
  ASSERT_FALSE(Form1->T_3->Enabled());

  ShowLogWindow([&](TFmLog* form) {
    uit::ClickWithPointer(box);
    uit::SendKey(Form1, kSpace);
    EXPECT_EQ(box->Checked(), before);
    uit::ClickWithPointer(table);
    EXPECT_FALSE(Form1->T_3->Enabled());
    // Nor does the log button reach: still this one window.
    uit::ClickWithPointer(Form1->btnlog);
    EXPECT_EQ(FmLog, form);
    EXPECT_EQ(LogWindowCount(), 1);
    // The main window looks as before: shown, not greyed.
    EXPECT_TRUE(uit::WindowShown(Form1));
    EXPECT_TRUE(Form1->GetEnabled());
    EXPECT_TRUE(uit::WindowShown(form));
    uit::Click(form->btnClose);
  });
  EXPECT_EQ(box->Checked(), before);
  EXPECT_FALSE(Form1->T_3->Enabled());
  // Once the window is gone the main window takes clicks again.
  uit::ClickWithPointer(box);
  EXPECT_NE(box->Checked(), before);
  uit::ClickWithPointer(box);
  EXPECT_EQ(box->Checked(), before);
}

// The tables' own timers, on GLib's main loop, tick inside the log window's
// modal loop; the clock that they read is set by the test.
TEST_F(LogWindowTest, TablesGoOnBehindTheWindow) {
  rtl::ManualClock clock(rtl::LocalMillisecondsOf(2010, 3, 5, 14, 0, 0));
  rtl::SetClock(&clock);
  struct Restore {
    ~Restore() {
      if (Form1->T_1->Enabled()) uit::Click(Form1->btn_1);
      if (Form1->T_2->Enabled()) uit::Click(Form1->btn_2);
      rtl::SetClock(nullptr);
    }
  } restore;
  // Table 1 runs without pre-paid minutes, table 2 with one.
  uit::TypeAndEnter(Form1->edmin_2, "1");
  uit::Click(Form1->btn_1);
  uit::Click(Form1->btn_2);
  ASSERT_TRUE(Form1->T_1->Enabled());
  ASSERT_TRUE(Form1->T_2->Enabled());
  ASSERT_EQ(uit::ShownText(Form1->edmRez_1), "0");

  ShowLogWindow([&](TFmLog* form) {
    clock.Advance(2 * 60000 + 5000);
    EXPECT_TRUE(RunLoopUntil([] { return uit::ShownText(Form1->edmRez_1) == "2"; }));
    EXPECT_EQ(uit::ShownText(Form1->edPeriod_1), "14:00:00 - 14:02:05");
    EXPECT_TRUE(RunLoopUntil([] { return uit::ShownText(Form1->lbStatus_2) == "Время истекло!!!!"; }));
    EXPECT_TRUE(Form1->Tend_2->Enabled());
    // The title blinks: blue, then no background, then blue again.
    for (const int background : {0x0000FF, -1, 0x0000FF}) {
      EXPECT_TRUE(RunLoopUntil([&] { return uit::ShownBackground(Form1->tbl_2) == background; }))
          << "background " << background;
    }
    EXPECT_TRUE(uit::WindowShown(form));
    uit::Click(form->btnClose);
  });
}

TEST_F(LogWindowTest, ASecondPressWhileTheWindowIsOpenMakesNoSecondWindow) {
  ShowLogWindow([](TFmLog* form) {
    // Should a second window come, it is closed again, so that the test ends.
    ui::TTimer watchdog(nullptr);
    watchdog.Interval = 500;
    watchdog.OnTimer = [form](ui::TObject*) {
      if (FmLog && FmLog != form) FmLog->Close();
    };
    Form1->btnlogClick(Form1->btnlog);
    EXPECT_EQ(FmLog, form);
    EXPECT_EQ(LogWindowCount(), 1);
    EXPECT_TRUE(uit::WindowShown(form));
    uit::Click(form->btnClose);
  });
}

}  // namespace
