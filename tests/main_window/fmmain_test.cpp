// The main window as the operator meets it: its frame, the top panel's
// controls, the start labels and the start line, the exit question and the
// exit line, the About box, and the failures of writing the work log.

#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "main_window/fmmain.h"
#include "platform/rtl/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/testing.h"
#include "platform/ui/virtualscheduler.h"
#include "tests/support/testutil.h"

namespace {

namespace t = ui::testing;
using ui::TRect;

// Compared whole with the box that Выход and the close box both raise, so any change to its
// wording fails every exit test here.
const std::string kQuestion = "Закрыть приложение с потерей всех несохраненных данных?";
// Every file-error box in these tests ends with this suffix, so expected error texts are built as
// the error's own sentence plus kTail.
const std::string kTail = "\r\rPress OK to ignore and risk data corruption.\rPress Cancel to kill the program.";
// The fixture's clock, shown in the program's day-month-short-year form, and ended with CR LF as
// the log file keeps it.
const std::string kStartLine = "Старт программы: 5-3-10 14:07:09\r\n";

// Each test runs in its own temporary directory, so "days.log" and "session" are read by relative
// name and start absent.
class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before the form is made so a halt asked for during creation or showing is recorded
    // in halts_ instead of ending the test process.
    ui::SetHaltHandler([this](int code) { halts_.push_back(code); });
    ui::Application->CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
    // Showing and then pumping events lets the first-show work finish before any test body runs.
    Form1->Show();
    t::PumpEvents();
  }
  // Form1 is deleted before the halt handler goes, and a nonzero count of pending box scripts
  // means a test scripted an answer to a box that never came.
  void TearDown() override {
    delete Form1;
    Form1 = nullptr;
    ui::SetHaltHandler(nullptr);
    EXPECT_EQ(t::PendingBoxScripts(), 0);
    t::ClearBoxScripts();
  }
  // Answers the next exit question, after the clock moved on by ms while it was up.
  void AnswerQuestion(ui::TModalResult answer, std::int64_t ms = 0) {
    // The scripted answer stands in for the operator; advancing the scheduler inside it models
    // time spent on the open box, so with ms 5000 the exit line reads 14:07:14, not 14:07:09.
    t::ScriptNextBox([this, answer, ms](const ui::TBoxInfo& info) {
      EXPECT_EQ(info.Kind, ui::TBoxKind::Question);
      EXPECT_EQ(info.Title, "Information");
      EXPECT_EQ(info.Text, kQuestion);
      scheduler_.Advance(ms);
      return answer;
    });
  }
  std::string Log() const { return testutil::ReadFile("days.log"); }
  bool SessionExists() const { return std::filesystem::exists("session"); }

  testutil::TempDir dir_;
  // Time stays fixed unless a test advances the scheduler, which is why every start and exit line
  // can be compared exactly.
  rtl::ManualClock clock_{rtl::LocalMillisecondsOf(2010, 3, 5, 14, 7, 9)};
  // Built from clock_, so it must stay declared after it: members are constructed in declaration
  // order.
  ui::TVirtualScheduler scheduler_{clock_};
  // Exit codes the program asked to halt with, in order; empty means it went on running.
  std::vector<int> halts_;
};

// On a 1280 by 1024 desktop the frame stands at 234, 276; its 471 height less the 446 client
// height leaves 25 for the menu bar.
TEST_F(MainWindow, ShowsTheVersionCaptionInAFixedFrameCentredOnTheDesktop) {
  EXPECT_EQ(t::WindowTitle(Form1), "Ponvik. Версия 0.0.1a");
  const t::TShownFrame frame = t::ShownFrame(Form1);
  EXPECT_FALSE(frame.Resizable);
  EXPECT_FALSE(frame.Maximize);
  EXPECT_TRUE(frame.Minimize);
  EXPECT_TRUE(frame.Close);
  EXPECT_EQ(t::WindowFrame(Form1), (TRect{(1280 - 812) / 2, (1024 - 471) / 2, 812, 471}));
  EXPECT_EQ(Form1->ClientWidth(), 812);
  EXPECT_EQ(Form1->ClientHeight(), 446);
  EXPECT_EQ(ui::Application->MainForm(), Form1);
}

// Positions are relative to the parent: Panel13 spans 1 to 541 and Panel12 541 to 811, leaving a
// one-pixel border each side of the 812-wide Panel1.
TEST_F(MainWindow, TopPanelControlsStandAtTheirStoredPixels) {
  struct Case {
    ui::TControl* control;
    TRect expected;
  } cases[] = {
      {Form1->Panel1, {0, 0, 812, 68}},        {Form1->Panel12, {541, 1, 270, 66}},
      {Form1->Panel13, {1, 1, 540, 66}},       {Form1->Panel2, {0, 68, 812, 378}},
      {Form1->edRezultatRub, {9, 27, 106, 29}}, {Form1->btnlog, {119, 30, 24, 24}},
      {Form1->edRezultatM, {146, 27, 106, 29}}, {Form1->Label9, {7, 11, 176, 17}},
      {Form1->FirstTarif, {192, 4, 96, 26}},   {Form1->Label2, {7, 40, 176, 17}},
      {Form1->Stoimost1Min, {192, 33, 96, 26}}, {Form1->GroupBox4, {293, 0, 138, 59}},
      {Form1->StartDate, {8, 3, 120, 14}},     {Form1->StartTime, {8, 22, 120, 14}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->GetName());
    EXPECT_EQ(t::Allocation(c.control), c.expected);
  }
  // Controls that size themselves to their text keep their place and are
  // at least their stored size.
  const Case autosized[] = {{Form1->Label1, {33, 4, 56, 20}},
                            {Form1->Label3, {170, 4, 57, 20}},
                            {Form1->cbxOkrugl, {436, 11, 80, 22}}};
  // These grow to fit their text as the font renders it, so only the position is exact and the
  // size is a lower bound.
  for (const Case& c : autosized) {
    SCOPED_TRACE(c.control->GetName());
    const TRect a = t::Allocation(c.control);
    EXPECT_EQ(a.Left, c.expected.Left);
    EXPECT_EQ(a.Top, c.expected.Top);
    EXPECT_GE(a.Width, c.expected.Width);
    EXPECT_GE(a.Height, c.expected.Height);
  }
}

TEST_F(MainWindow, TopPanelShowsItsCaptionsInTheirFonts) {
  struct Case {
    ui::TControl* control;
    std::string text;
    int px;
    bool bold;
  } cases[] = {
      {Form1->Label1, "РУБЛИ", 16, true},
      {Form1->Label3, "ВРЕМЯ", 16, true},
      {Form1->edRezultatRub, "0", 16, true},
      {Form1->edRezultatM, "00:00:00", 16, true},
      {Form1->Label9, "Первая тарификация: ", 13, true},
      {Form1->FirstTarif, "0.00", 13, false},
      {Form1->Label2, "Стоимость 1 минуты: ", 13, true},
      {Form1->Stoimost1Min, "0.00", 13, false},
      {Form1->GroupBox4, "Запуск программы", 11, true},
      {Form1->StartDate, "Дата: 5-3-10", 11, true},
      {Form1->StartTime, "Время: 14:07:09", 11, true},
      {Form1->cbxOkrugl, "Округлять", 11, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->GetName());
    EXPECT_EQ(t::ShownText(c.control), c.text);
    EXPECT_EQ(t::ShownFont(c.control).PixelSize, c.px);
    EXPECT_EQ(t::ShownFont(c.control).Bold, c.bold);
  }
  EXPECT_EQ(Form1->Font.Height(), -11);
  EXPECT_FALSE(Form1->cbxOkrugl->Checked());
  EXPECT_EQ(Form1->FirstTarif->Value(), 0);
  EXPECT_EQ(Form1->FirstTarif->MaxValue(), 999999);
  EXPECT_EQ(Form1->Stoimost1Min->DecimalPlaces(), 2);
  EXPECT_EQ(Form1->Label1->Alignment(), ui::taCenter);
  EXPECT_EQ(Form1->edRezultatRub->Alignment(), ui::taCenter);
  EXPECT_EQ(Form1->edRezultatRub->Color(), ui::clForm);
  EXPECT_TRUE(Form1->edRezultatRub->ReadOnly());
  EXPECT_FALSE(Form1->edRezultatM->CanFocus());
  EXPECT_EQ(Form1->mFile->Caption(), "Файл");
  EXPECT_EQ(Form1->mExit->Caption(), "Выход");
  EXPECT_EQ(Form1->mquest->Caption(), "");
  EXPECT_EQ(Form1->mAbout->Caption(), "О программе");
  for (ui::TMenuItem* item : {Form1->mFile, Form1->mExit, Form1->mquest, Form1->mAbout}) {
    EXPECT_EQ(item->Bitmap.Width(), 16);
    EXPECT_EQ(item->Bitmap.Height(), 16);
  }
  EXPECT_EQ(Form1->btnlog->Glyph.Width(), 24);
  EXPECT_EQ(Form1->XMLPropStorage1->FileName(), "./session");
  // The three properties listed here are the ones written to and restored from ./session.
  EXPECT_EQ(Form1->SessionProperties(), "cbxOkrugl.Checked;FirstTarif.Value;Stoimost1Min.Value");
}

// No control holds the focus at the start, so the first Tab lands on the first setting.
TEST_F(MainWindow, FocusStartsNowhereAndTabReachesTheSettingsInOrder) {
  EXPECT_EQ(t::FocusedControl(Form1), nullptr);
  std::vector<ui::TControl*> order;
  for (int i = 0; i < 3; ++i) {
    t::SendKey(Form1, GDK_Tab);
    order.push_back(t::FocusedControl(Form1));
  }
  EXPECT_EQ(order, (std::vector<ui::TControl*>{Form1->FirstTarif, Form1->Stoimost1Min, Form1->cbxOkrugl}));
}

// Written once at creation; a second start line would mean the form logged again on showing.
TEST_F(MainWindow, TheStartLineIsAppendedOnce) { EXPECT_EQ(Log(), kStartLine); }

// The session file appears only on a confirmed close; the window stays shown while the application
// is marked terminated.
TEST_F(MainWindow, ConfirmedExitAppendsTheExitLineSavesAndEnds) {
  AnswerQuestion(ui::mrOK, 5000);  // the line takes the time at the answer
  t::Choose(Form1->mExit);
  EXPECT_EQ(Log(), kStartLine + "Завершение программы: 5-3-10 14:07:14 ИТОГ: 0 рублей | 00:00:00 минут\r\n");
  EXPECT_TRUE(SessionExists());
  EXPECT_TRUE(ui::Application->Terminated());
  EXPECT_TRUE(t::WindowShown(Form1));  // neither hidden nor freed before the end
}

// The exit totals are copied from the two fields' text, so setting Text directly, with no table
// used, is enough to drive them.
TEST_F(MainWindow, TheExitLineTakesTheTotalsAsTheirFieldsShowThem) {
  Form1->edRezultatRub->Text = "37.5";
  Form1->edRezultatM->Text = "01:02:03";
  AnswerQuestion(ui::mrOK);
  t::CloseWindow(Form1);
  EXPECT_EQ(Log(), kStartLine + "Завершение программы: 5-3-10 14:07:09 ИТОГ: 37.5 рублей | 01:02:03 минут\r\n");
}

// The box is driven through its own button, key or close box rather than a scripted result; asked
// checks it was the exit question before answering, and the same window is reused, so each case
// also shows that the previous one left it able to ask again.
TEST_F(MainWindow, TheExitQuestionAnsweredOtherwiseChangesNothing) {
  struct Case {
    const char* how;
    std::function<void()> answer;
  } cases[] = {
      {"Cancel", [] { t::PressBoxButton("Cancel"); }},
      {"Escape", [] { t::SendKeyToBox(GDK_Escape); }},
      {"its close box", [] { t::CloseBoxWindow(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    bool asked = false;
    t::WhenNextBoxIsUp([&] {
      asked = t::BoxText() == kQuestion && t::BoxTitle() == "Information";
      c.answer();
    });
    t::Choose(Form1->mExit);
    EXPECT_TRUE(asked);
    EXPECT_EQ(Log(), kStartLine);
    EXPECT_FALSE(SessionExists());
    EXPECT_FALSE(ui::Application->Terminated());
    EXPECT_TRUE(t::WindowShown(Form1));
  }
}

// The same window is closed twice; the first close's termination does not stop the second from
// asking and logging, so the unadvanced clock gives two identical exit lines.
TEST_F(MainWindow, TheMenuAndTheCloseBoxCloseAlike) {
  struct Case {
    const char* how;
    std::function<void()> close;
  } cases[] = {{"Выход", [] { t::Choose(Form1->mExit); }}, {"close box", [] { t::CloseWindow(Form1); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    t::WhenNextBoxIsUp([] { t::PressBoxButton("_OK"); });
    c.close();
    EXPECT_TRUE(ui::Application->Terminated());
  }
  const std::string exitLine = "Завершение программы: 5-3-10 14:07:09 ИТОГ: 0 рублей | 00:00:00 минут\r\n";
  EXPECT_EQ(Log(), kStartLine + exitLine + exitLine);
}

TEST_F(MainWindow, AnUnwritableLogAtTheCloseKeepsTheWindowOpen) {
  std::filesystem::remove("days.log");
  // Replacing the file with a directory makes the append at the close fail.
  std::filesystem::create_directory("days.log");  // appending to it fails
  AnswerQuestion(ui::mrOK);
  std::string error;
  t::ScriptNextBox([&](const ui::TBoxInfo& info) {
    EXPECT_EQ(info.Kind, ui::TBoxKind::Error);
    EXPECT_EQ(info.Title, "Ponvik");
    error = info.Text;
    return ui::mrOK;
  });
  // Scripts answer boxes in the order they were queued: first the question, then the error box.
  t::Choose(Form1->mExit);
  EXPECT_EQ(error, "Unable to open file \"days.log\"." + kTail);
  EXPECT_FALSE(SessionExists());
  EXPECT_FALSE(ui::Application->Terminated());
  EXPECT_TRUE(halts_.empty());
  // The next request asks again.
  AnswerQuestion(ui::mrCancel);
  t::Choose(Form1->mExit);
}

TEST_F(MainWindow, SettingsThatCannotBeWrittenKeepTheWindowOpenAfterTheExitLine) {
  // A directory named "session" cannot be written as a file; the exit line is appended before the
  // save fails, so the log already holds it.
  std::filesystem::create_directory("session");  // the settings file cannot be written
  AnswerQuestion(ui::mrOK);
  std::string error;
  t::ScriptNextBox([&](const ui::TBoxInfo& info) {
    EXPECT_EQ(info.Kind, ui::TBoxKind::Error);
    error = info.Text;
    return ui::mrOK;
  });
  t::Choose(Form1->mExit);
  EXPECT_EQ(error.rfind("Unable to ", 0), 0u) << error;
  const std::string exitLine = "Завершение программы: 5-3-10 14:07:09 ИТОГ: 0 рублей | 00:00:00 минут\r\n";
  EXPECT_EQ(Log(), kStartLine + exitLine);
  EXPECT_FALSE(ui::Application->Terminated());
  EXPECT_TRUE(halts_.empty());
  // A later confirmed close appends a further exit line.
  AnswerQuestion(ui::mrOK);
  // Answers the save error of the second close, which fails the same way and adds a further exit
  // line.
  t::ScriptNextBox([](const ui::TBoxInfo&) { return ui::mrOK; });
  t::Choose(Form1->mExit);
  EXPECT_EQ(Log(), kStartLine + exitLine + exitLine);
}

TEST_F(MainWindow, AboutShowsTheMakerInAMessageBox) {
  ui::TBoxInfo seen{};
  t::ScriptNextBox([&](const ui::TBoxInfo& info) {
    seen = info;
    return ui::mrOK;
  });
  t::Choose(Form1->mAbout);
  EXPECT_EQ(seen.Kind, ui::TBoxKind::Message);
  EXPECT_EQ(seen.Title, "Ponvik");
  EXPECT_EQ(seen.Text.rfind("Разработчик: ", 0), 0u);
  EXPECT_NE(seen.Text.find("\r\n"), std::string::npos);
}

// A settings file that cannot be read stops the start at the first showing.
TEST(BadSettings, EndTheProgramBeforeTheWindowIsShown) {
  struct Case {
    ui::TModalResult answer;
    int code;
  } cases[] = {{ui::mrOK, 217}, {ui::mrCancel, 0}};
  for (const Case& c : cases) {
    testutil::TempDir dir;
    rtl::ManualClock clock{rtl::LocalMillisecondsOf(2010, 3, 5, 14, 7, 9)};
    ui::TVirtualScheduler scheduler{clock};
    std::vector<int> halts;
    ui::SetHaltHandler([&](int code) { halts.push_back(code); });
    testutil::WriteFile("session", "<?xml version=\"1.0\"?>\n<config/>\n");
    ui::Application->CreateForm(Form1);
    std::string error;
    t::ScriptNextBox([&](const ui::TBoxInfo& info) {
      error = info.Text;
      return c.answer;
    });
    // Run performs the first showing, where the settings are read, so the error box comes before
    // the window is shown.
    ui::Application->Run();
    EXPECT_EQ(error, "XML file has wrong root element name." + kTail);
    EXPECT_EQ(halts, (std::vector<int>{c.code}));
    EXPECT_FALSE(t::WindowShown(Form1));
    delete Form1;
    Form1 = nullptr;
    ui::SetHaltHandler(nullptr);
  }
}

// Started where "days.log" cannot be created: a removed working directory.
class UnwritableStart : public ::testing::Test {
 protected:
  // Entering a new directory and then removing it leaves a working directory in which no file can
  // be created.
  void SetUp() override {
    std::filesystem::create_directory("gone");
    std::filesystem::current_path("gone");
    std::filesystem::remove(std::filesystem::current_path());
    ui::SetHaltHandler([this](int code) { halts_.push_back(code); });
  }
  void TearDown() override {
    delete Form1;
    Form1 = nullptr;
    ui::SetHaltHandler(nullptr);
    // Back in the fixture's directory before dir_ is destroyed, so its cleanup starts from a
    // directory that exists.
    std::filesystem::current_path(dir_.Path());
  }
  testutil::TempDir dir_;
  rtl::ManualClock clock_{rtl::LocalMillisecondsOf(2010, 3, 5, 14, 7, 9)};
  ui::TVirtualScheduler scheduler_{clock_};
  std::vector<int> halts_;
};

// At the start the log is created; at a close the message speaks of opening it instead.
const std::string kCannotCreate = "Unable to create file \"days.log\"." + kTail;

TEST_F(UnwritableStart, AfterOkTheWindowIsShownWithItsDateAndTime) {
  std::string error;
  // The error comes during CreateForm, before any showing, so the answer must be set up before the
  // form is made.
  t::WhenNextBoxIsUp([&] {
    error = t::BoxText();
    EXPECT_EQ(t::BoxTitle(), "Ponvik");
    t::PressBoxButton("_OK");
  });
  ui::Application->CreateForm(Form1);
  EXPECT_EQ(error, kCannotCreate);
  Form1->Show();
  EXPECT_TRUE(t::WindowShown(Form1));
  EXPECT_EQ(t::WindowTitle(Form1), "Ponvik. Версия 0.0.1a");
  EXPECT_EQ(t::ShownText(Form1->StartDate), "Дата: 5-3-10");
  EXPECT_EQ(t::ShownText(Form1->StartTime), "Время: 14:07:09");
  EXPECT_TRUE(halts_.empty());
}

TEST_F(UnwritableStart, AfterCancelTheProgramEndsWithCodeZero) {
  t::ScriptNextBox([](const ui::TBoxInfo& info) {
    EXPECT_EQ(info.Text, kCannotCreate);
    return ui::mrCancel;
  });
  ui::Application->CreateForm(Form1);
  EXPECT_EQ(halts_, (std::vector<int>{0}));
}

// Without a handler the real halt runs; EXPECT_EXIT runs the block in a child, where returning
// from CreateForm would reach _exit(3), so code 0 shows the process ended inside it.
TEST_F(UnwritableStart, AfterCancelTheRealProcessEndsBeforeAnyWindowIsShown) {
  ui::SetHaltHandler(nullptr);
  EXPECT_EXIT(
      {
        t::WhenNextBoxIsUp([] { t::PressBoxButton("Cancel"); });
        ui::Application->CreateForm(Form1);
        Form1->Show();
        _exit(3);  // not reached
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
