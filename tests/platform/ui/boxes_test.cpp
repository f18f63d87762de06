// The standard boxes and the dispatcher: titles, texts, buttons, default
// buttons and answers of the question, message and error boxes (scripted and
// pressed for real), the error box's text, and how failures in handlers, in
// OnCreate and outside every handler end or let the program go on.

#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/buttons.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/forms.h"
#include "platform/ui/resources.h"
#include "platform/ui/testing.h"
#include "platform/ui/timers.h"
#include "platform/ui/virtualscheduler.h"

namespace {

namespace t = ui::testing;

// The question that Ask shows; several tests compare the box's text against it.
const std::string kQuestion = "Закрыть приложение с потерей всех несохраненных данных?";
// The two lines ErrorBoxText puts after the message and its full stop, split by lone '\r'
// characters. An empty message gets only this tail, as the cases below show.
const std::string kTail = "\r\rPress OK to ignore and risk data corruption.\rPress Cancel to kill the program.";

// MessageDlg with mtInformation and OK|Cancel. The tests expect the title "Information", the
// information icon, the buttons "_OK" and "Cancel" with "_OK" as the default, and the kind
// Question.
ui::TModalResult Ask() { return ui::MessageDlg(kQuestion, ui::mtInformation, ui::mbOK | ui::mbCancel, 0); }

// Records the program's end instead of ending the test program.
class Boxes : public ::testing::Test {
 protected:
  // The halt handler records each exit code in halts_ instead of ending the process. This lets a
  // test check, for example, that Cancel asked for code 0.
  void SetUp() override {
    ui::SetHaltHandler([this](int code) { halts_.push_back(code); });
  }
  void TearDown() override {
    // Removing the handler keeps later tests, such as the RealEnd ones, from having their halts
    // swallowed by a dead fixture.
    ui::SetHaltHandler(nullptr);
    // A script that no box consumed would answer a box in the next test. The count must be zero,
    // and ClearBoxScripts drops any leftovers so one failure does not spread.
    EXPECT_EQ(t::PendingBoxScripts(), 0);
    t::ClearBoxScripts();
  }
  std::vector<int> halts_;
};

// Cases: a full stop is added unless the message already ends with one. An empty message gets no
// stop and only kTail. A trailing blank is kept and the stop goes after it.
TEST(ErrorBoxText, AddsTheFullStopAndTheTwoLines) {
  struct Case {
    const char* message;
    std::string text;
  } cases[] = {
      {"Unable to create file \"days.log\"", "Unable to create file \"days.log\"." + kTail},
      {"Access denied", "Access denied." + kTail},
      {"Already ends.", "Already ends." + kTail},
      {"", kTail},
      {"Ends with a blank ", "Ends with a blank ." + kTail},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::ErrorBoxText(c.message), c.text) << c.message;
}

// Scripts are used in the order they were queued: the first Ask gets the first one. The first
// script reads BoxText while it runs, which shows the box is still displayed when its script is
// called.
TEST_F(Boxes, ScriptedAnswersSeeTheBoxWhileItIsUp) {
  std::vector<ui::TBoxInfo> seen;
  t::ScriptNextBox([&](const ui::TBoxInfo& info) {
    seen.push_back(info);
    EXPECT_EQ(t::BoxText(), kQuestion);  // the box is really up
    return ui::mrOK;
  });
  t::ScriptNextBox([&](const ui::TBoxInfo& info) {
    seen.push_back(info);
    return ui::mrCancel;
  });
  EXPECT_EQ(Ask(), ui::mrOK);
  EXPECT_EQ(Ask(), ui::mrCancel);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].Kind, ui::TBoxKind::Question);
  EXPECT_EQ(seen[0].Title, "Information");
  EXPECT_EQ(seen[0].Text, kQuestion);
  // Once both answers have returned, no box is left up.
  EXPECT_EQ(t::CurrentBox(), nullptr);
}

// Enter answers OK because "_OK" is the default button. Escape and the window's close box answer
// Cancel, the same as pressing Cancel.
TEST_F(Boxes, QuestionBoxAnswersOkOnlyWhenOkIsPressed) {
  struct Case {
    const char* how;
    std::function<void()> answer;
    ui::TModalResult expected;
  } cases[] = {
      {"OK pressed", [] { t::PressBoxButton("_OK"); }, ui::mrOK},
      {"Enter on the default button", [] { t::SendKeyToBox(GDK_Return); }, ui::mrOK},
      {"Cancel pressed", [] { t::PressBoxButton("Cancel"); }, ui::mrCancel},
      {"Escape", [] { t::SendKeyToBox(GDK_Escape); }, ui::mrCancel},
      {"its close box", [] { t::CloseBoxWindow(); }, ui::mrCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // The callback captures c by reference. This holds because it runs during the Ask call of the
    // same loop iteration.
    t::WhenNextBoxIsUp([&] {
      EXPECT_EQ(t::BoxTitle(), "Information");
      EXPECT_EQ(t::BoxText(), kQuestion);
      EXPECT_EQ(t::BoxIconName(), "information");
      EXPECT_EQ(t::BoxButtons(), (std::vector<std::string>{"_OK", "Cancel"}));
      EXPECT_EQ(t::BoxDefaultButton(), "_OK");
      c.answer();
    });
    EXPECT_EQ(Ask(), c.expected);
  }
}

// ShowMessage titles its box with the application title, shows the text unchanged including
// "\r\n", and offers one "_OK". The second, scripted call checks that the same box reports its
// kind as Message.
TEST_F(Boxes, MessageBoxIsTitledWithTheApplicationTitleAndHasOneOk) {
  bool up = false;
  t::WhenNextBoxIsUp([&] {
    up = true;
    EXPECT_EQ(t::BoxTitle(), "Ponvik");
    EXPECT_EQ(t::BoxText(), "Разработчик: тест\r\nвторая строка");
    EXPECT_EQ(t::BoxIconName(), "information");
    EXPECT_EQ(t::BoxButtons(), (std::vector<std::string>{"_OK"}));
    EXPECT_EQ(t::BoxDefaultButton(), "_OK");
    t::PressBoxButton("_OK");
  });
  ui::ShowMessage("Разработчик: тест\r\nвторая строка");
  EXPECT_TRUE(up);
  t::ScriptNextBox([](const ui::TBoxInfo& info) {
    EXPECT_EQ(info.Kind, ui::TBoxKind::Message);
    EXPECT_EQ(info.Title, "Ponvik");
    return ui::mrOK;
  });
  ui::ShowMessage("x");
}

// ErrorBox uses the same title as ShowMessage, the error icon, OK and Cancel, and its text is the
// message plus "." plus kTail. Unlike the question box, there is no Enter case here.
TEST_F(Boxes, ErrorBoxShowsTheErrorIconOkAndCancel) {
  struct Case {
    const char* how;
    std::function<void()> answer;
    ui::TModalResult expected;
  } cases[] = {
      {"OK pressed", [] { t::PressBoxButton("_OK"); }, ui::mrOK},
      {"Cancel pressed", [] { t::PressBoxButton("Cancel"); }, ui::mrCancel},
      {"Escape", [] { t::SendKeyToBox(GDK_Escape); }, ui::mrCancel},
      {"its close box", [] { t::CloseBoxWindow(); }, ui::mrCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    t::WhenNextBoxIsUp([&] {
      EXPECT_EQ(t::BoxTitle(), "Ponvik");
      EXPECT_EQ(t::BoxText(), "Access denied." + kTail);
      EXPECT_EQ(t::BoxIconName(), "error");
      EXPECT_EQ(t::BoxButtons(), (std::vector<std::string>{"_OK", "Cancel"}));
      EXPECT_EQ(t::BoxDefaultButton(), "_OK");
      c.answer();
    });
    EXPECT_EQ(ui::ErrorBox("Access denied"), c.expected);
  }
}

// A window with a button, to click while a box is up.
const char kWindowLayout[] =
    "object W: TBoxTestForm\n  Width = 300\n  Height = 200\n  Position = poDesktopCenter\n"
    "  OnCreate = FormCreate\n"
    "  object Button1: TBitBtn\n    Left = 10\n    Top = 10\n    Width = 80\n    Height = 30\n"
    "    OnClick = Button1Click\n  end\nend\n";
// sizeof counts the string's terminating '\0', so 1 is subtracted and the registered layout is
// exactly its text.
const ui::TResourceRegistrar kWindowReg("BOXTEST", reinterpret_cast<const unsigned char*>(kWindowLayout),
                                        sizeof kWindowLayout - 1);

// The published table ties the names used in the BOXTEST layout to this class. When CreateForm
// loads the layout, that wires Button1, OnCreate and OnClick.
class TBoxTestForm : public ui::TForm {
 public:
  using ui::TForm::TForm;
  ui::TBitBtn* Button1 = nullptr;
  // This is static because FormCreate runs inside CreateForm, before the test holds the object and
  // could set a member. Dispatcher::TearDown resets it so it does not leak into other tests.
  static std::function<void()> onCreate;
  std::function<void()> onClick;
  int clicks = 0;
  // FormCreate adds one step before calling onCreate and one after. A value of 1 therefore means
  // onCreate threw and the rest of the handler was skipped.
  int createdSteps = 0;
  void FormCreate(ui::TObject*) {
    ++createdSteps;
    if (onCreate) onCreate();
    ++createdSteps;
  }
  void Button1Click(ui::TObject*) {
    ++clicks;
    if (onClick) onClick();
  }
  static const ui::TPublishedTable& Published() {
    static const auto table = ui::TPublished<TBoxTestForm>("TBoxTestForm", "BOXTEST")
                                  .Field("Button1", &TBoxTestForm::Button1)
                                  .Handler("FormCreate", &TBoxTestForm::FormCreate)
                                  .Handler("Button1Click", &TBoxTestForm::Button1Click);
    return table;
  }
};
std::function<void()> TBoxTestForm::onCreate;

// Each test gets a created, shown form. PumpEvents lets the window appear before any click.
class Dispatcher : public Boxes {
 protected:
  void SetUp() override {
    Boxes::SetUp();
    ui::Application->CreateForm(form_);
    form_->Show();
    t::PumpEvents();
  }
  void TearDown() override {
    // The form is deleted before Boxes::TearDown, so its check of pending scripts runs after the
    // window is gone.
    delete form_;
    TBoxTestForm::onCreate = nullptr;
    Boxes::TearDown();
  }
  TBoxTestForm* form_ = nullptr;
};

// A failure in a click handler is caught by the dispatcher and shown as an error box. Answering OK
// records no halt, and a second click still reaches the handler, so clicks counts both clicks: 2.
TEST_F(Dispatcher, AFailingClickIsReportedAndAfterOkTheProgramGoesOn) {
  form_->onClick = [] { throw rtl::EFCreateError("Unable to create file \"days.log\""); };
  std::vector<ui::TBoxInfo> seen;
  t::ScriptNextBox([&](const ui::TBoxInfo& info) {
    seen.push_back(info);
    return ui::mrOK;
  });
  t::ClickWithPointer(form_->Button1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Kind, ui::TBoxKind::Error);
  EXPECT_EQ(seen[0].Title, "Ponvik");
  EXPECT_EQ(seen[0].Text, "Unable to create file \"days.log\"." + kTail);
  EXPECT_TRUE(halts_.empty());
  form_->onClick = nullptr;
  t::ClickWithPointer(form_->Button1);
  EXPECT_EQ(form_->clicks, 2);
}

// A std::runtime_error, not an rtl exception, is reported with its what() text: "boom" becomes
// "boom." plus kTail.
TEST_F(Dispatcher, AFailureThatIsNoExceptionOfOursIsReportedToo) {
  form_->onClick = [] { throw std::runtime_error("boom"); };
  std::string text;
  t::ScriptNextBox([&](const ui::TBoxInfo& info) {
    text = info.Text;
    return ui::mrOK;
  });
  t::Click(form_->Button1);
  EXPECT_EQ(text, "boom." + kTail);
}

// Answering Cancel in the error box asks for a halt with code 0.
TEST_F(Dispatcher, CancelEndsTheProgramWithCodeZero) {
  form_->onClick = [] { throw rtl::Exception("Access denied"); };
  t::ScriptNextBox([](const ui::TBoxInfo&) { return ui::mrCancel; });
  t::Click(form_->Button1);
  EXPECT_EQ(halts_, (std::vector<int>{0}));
}

// Advancing the virtual clock by the timer's 1000 ms interval inside the first box fires one tick.
// That tick's failure halts with 0 at once, before the box is answered. After OK, halts_ still
// holds that single 0.
TEST_F(Dispatcher, AFurtherFailureWhileTheErrorBoxIsUpEndsTheProgram) {
  rtl::ManualClock clock(0);
  ui::TVirtualScheduler scheduler(clock);
  ui::TTimer timer(nullptr);
  timer.Interval = 1000;
  timer.OnTimer = [](ui::TObject*) { throw rtl::Exception("second failure"); };
  form_->onClick = [] { throw rtl::Exception("first failure"); };
  t::ScriptNextBox([&](const ui::TBoxInfo&) {
    scheduler.Advance(1000);  // the tick fails while this box is up
    EXPECT_EQ(halts_, (std::vector<int>{0}));
    return ui::mrOK;
  });
  t::Click(form_->Button1);
  EXPECT_EQ(halts_, (std::vector<int>{0}));
}

// While the question box is up, a click on the form does not reach it (clicks stays 0), but the
// virtual timer keeps ticking. Advancing 5000 ms yields 5 ticks, which means a 1000 ms interval is
// in effect without setting one.
TEST_F(Dispatcher, ABoxKeepsClicksFromOtherWindowsButTheirTimersGoOn) {
  rtl::ManualClock clock(0);
  ui::TVirtualScheduler scheduler(clock);
  ui::TTimer virtualTimer(nullptr);
  int virtualTicks = 0;
  virtualTimer.OnTimer = [&](ui::TObject*) { ++virtualTicks; };
  t::WhenNextBoxIsUp([&] {
    t::ClickWithPointer(form_->Button1);
    scheduler.Advance(5000);
    t::PressBoxButton("_OK");
  });
  EXPECT_EQ(Ask(), ui::mrOK);
  EXPECT_EQ(form_->clicks, 0);
  EXPECT_EQ(virtualTicks, 5);
}

// A real GLib timer at 2 ms. Inside the box, the loop processes messages and sleeps 1 ms between
// rounds until three ticks have arrived.
TEST_F(Dispatcher, GLibTimersTickInsideABox) {
  ui::TTimer timer(nullptr);
  timer.Interval = 2;
  int ticks = 0;
  timer.OnTimer = [&](ui::TObject*) { ++ticks; };
  t::WhenNextBoxIsUp([&] {
    while (ticks < 3) {
      ui::Application->ProcessMessages();
      usleep(1000);
    }
    t::PressBoxButton("Cancel");
  });
  EXPECT_EQ(Ask(), ui::mrCancel);
  EXPECT_GE(ticks, 3);
}

// The SetUp form is deleted so this creation starts fresh. The script reads form_ while the error
// box is up, and this shows CreateForm has stored the pointer before FormCreate runs.
TEST_F(Dispatcher, AFailureLeavingOnCreateIsReportedAndTheCreationGoesOn) {
  delete form_;
  form_ = nullptr;
  TBoxTestForm::onCreate = [] { throw rtl::EFCreateError("Unable to create file \"days.log\""); };
  std::string text;
  TBoxTestForm* seenInCreate = nullptr;
  t::ScriptNextBox([&](const ui::TBoxInfo& info) {
    text = info.Text;
    seenInCreate = form_;  // already stored before the construction
    return ui::mrOK;
  });
  ui::Application->CreateForm(form_);
  ASSERT_NE(form_, nullptr);
  EXPECT_EQ(seenInCreate, form_);
  EXPECT_EQ(form_->createdSteps, 1);  // the handler stays ended where it failed
  EXPECT_EQ(text, "Unable to create file \"days.log\"." + kTail);
  EXPECT_EQ(ui::Application->MainForm(), form_);
  EXPECT_TRUE(halts_.empty());
}

// A failure in a first-show handler during Run is reported. OK halts with 217 and Cancel with 0.
// Run returns because the halt is only recorded, and the window is never shown.
TEST_F(Dispatcher, AFailureAtTheFirstShowingEndsTheProgramWithoutTheLoop) {
  struct Case {
    ui::TModalResult answer;
    int code;
  } cases[] = {{ui::mrOK, 217}, {ui::mrCancel, 0}};
  for (const Case& c : cases) {
    // Each case rebuilds the form and clears halts_, so each case checks only its own code.
    delete form_;
    form_ = nullptr;
    halts_.clear();
    ui::Application->CreateForm(form_);
    form_->AddHandlerFirstShow([] { throw rtl::Exception("In 'file:./session' (line 1 pos 1): Root element is missing"); });
    std::string text;
    t::ScriptNextBox([&](const ui::TBoxInfo& info) {
      text = info.Text;
      return c.answer;
    });
    ui::Application->Run();  // returns: the halt is recorded, not carried out
    EXPECT_EQ(halts_, (std::vector<int>{c.code}));
    EXPECT_EQ(text, "In 'file:./session' (line 1 pos 1): Root element is missing." + kTail);
    EXPECT_FALSE(t::WindowShown(form_));
  }
}

// The real end of the process, in a child run of this test program.
TEST(RealEnd, CancelInTheErrorBoxEndsTheProcessWithCodeZero) {
  // EXPECT_EXIT runs the block in a child process. Escape means Cancel, which must end that
  // process with 0. The _exit(3) would show up as a wrong code if Dispatch returned.
  EXPECT_EXIT(
      {
        t::WhenNextBoxIsUp([] { t::SendKeyToBox(GDK_Escape); });
        ui::Dispatch([] { throw rtl::Exception("Access denied"); });
        _exit(3);  // not reached
      },
      ::testing::ExitedWithCode(0), "");
}

// HandleFatalException is called inside catch(...), for a failure that no dispatched handler
// caught. OK in its box must end the process with 217.
TEST(RealEnd, OkAfterAFailureOutsideEveryHandlerEndsWithCode217) {
  EXPECT_EXIT(
      {
        t::WhenNextBoxIsUp([] { t::PressBoxButton("_OK"); });
        try {
          throw rtl::Exception("Root element is missing");
        } catch (...) {
          ui::HandleFatalException();
        }
        _exit(3);  // not reached
      },
      ::testing::ExitedWithCode(217), "");
}

}  // namespace
