// The three settings of the main window and "./session": restored at the
// first showing, before the window is visible; saved at each confirmed close
// after the exit line, and only when a text in the file differs; the failures
// of both steps as the operator meets them.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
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
#include "tests/support/sessionfile.h"
#include "tests/support/testutil.h"

namespace {

namespace t = ui::testing;
using testutil::Age;
using testutil::IsAged;
using testutil::Session;

const std::string kQuestion = "Закрыть приложение с потерей всех несохраненных данных?";
const std::string kTail = "\r\rPress OK to ignore and risk data corruption.\rPress Cancel to kill the program.";
const std::string kStartLine = "Старт программы: 5-3-10 14:07:09\r\n";
const std::string kExitLine = "Завершение программы: 5-3-10 14:07:09 ИТОГ: 0 рублей | 00:00:00 минут\r\n";

// Rounding ticked, a first-tariff charge of 10 and a minute that costs 1.5.
const std::string kExample = Session("10", "1", "1.5");

bool Exists(const std::string& name) {
  struct stat st {};
  return ::lstat(name.c_str(), &st) == 0;
}

// What the three settings' controls show, read back from their widgets.
struct Shown {
  bool ticked;
  std::string first, cost;
  bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << "{ticked " << s.ticked << ", \"" << s.first << "\", \"" << s.cost << "\"}";
}
Shown ShownSettings() {
  return {t::ShownChecked(Form1->cbxOkrugl), t::ShownText(Form1->FirstTarif), t::ShownText(Form1->Stoimost1Min)};
}

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    oldMask_ = ::umask(022);
    ui::SetHaltHandler([this](int code) { halts_.push_back(code); });
  }
  void TearDown() override {
    Quit();
    ui::SetHaltHandler(nullptr);
    EXPECT_EQ(t::PendingBoxScripts(), 0);
    t::ClearBoxScripts();
    ::umask(oldMask_);
  }

  // The file as another run or another program left it, aged.
  void Given(const std::string& bytes) {
    testutil::WriteFile("session", bytes);
    Age("session");
  }
  std::string Contents() const { return testutil::ReadFile("session"); }
  std::string Log() const { return testutil::ReadFile("days.log"); }

  // Starts a run: the window is made and shown as the program does it.
  void Start() {
    ui::Application->CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
    Form1->Show();
    t::PumpEvents();
  }
  // Ends a run's window, whether or not it was closed.
  void Quit() {
    delete Form1;
    Form1 = nullptr;
  }
  // Answers the next exit question.
  void AnswerQuestion(ui::TModalResult answer) {
    t::ScriptNextBox([answer](const ui::TBoxInfo& info) {
      EXPECT_EQ(info.Text, kQuestion);
      return answer;
    });
  }
  // "Файл", "Выход", OK.
  void ConfirmClose() {
    AnswerQuestion(ui::mrOK);
    t::Choose(Form1->mExit);
  }
  // Answers the next error box with OK and gives its text.
  void AnswerErrorWithOk(std::string& text) {
    t::ScriptNextBox([&text](const ui::TBoxInfo& info) {
      EXPECT_EQ(info.Kind, ui::TBoxKind::Error);
      EXPECT_EQ(info.Title, "Ponvik");
      text = info.Text;
      return ui::mrOK;
    });
  }

  testutil::TempDir dir_;
  rtl::ManualClock clock_{rtl::LocalMillisecondsOf(2010, 3, 5, 14, 7, 9)};
  ui::TVirtualScheduler scheduler_{clock_};
  std::vector<int> halts_;

 private:
  mode_t oldMask_ = 0;
};

TEST_F(Settings, AFirstRunShowsTheStoredDefaultsAndTheFirstCloseWritesThe155ByteFile) {
  Start();
  EXPECT_EQ(ShownSettings(), (Shown{false, "0.00", "0.00"}));
  EXPECT_FALSE(Form1->cbxOkrugl->Checked());
  EXPECT_EQ(Form1->FirstTarif->Value(), 0);
  EXPECT_EQ(Form1->Stoimost1Min->Value(), 0);
  EXPECT_FALSE(Exists("session"));  // restoring creates nothing

  ConfirmClose();
  EXPECT_EQ(Contents(), Session("0", "0", "0"));
  EXPECT_EQ(Contents().size(), 155u);
  EXPECT_EQ(Log(), kStartLine + kExitLine);
  EXPECT_TRUE(ui::Application->Terminated());
}

TEST_F(Settings, TheExampleIsRestoredAtTheFirstShowingBeforeTheWindowIsVisible) {
  Given(kExample);
  ASSERT_EQ(kExample.size(), 158u);
  ui::Application->CreateForm(Form1);
  ASSERT_NE(Form1, nullptr);
  // The window is made and its start line written; restoring waits for the showing.
  EXPECT_EQ(Log(), kStartLine);
  EXPECT_EQ(ShownSettings(), (Shown{false, "0.00", "0.00"}));

  // A later step of the first showing finds the settings restored and the window not yet on screen.
  bool visible = true;
  Shown restored{};
  Form1->AddHandlerFirstShow([&] {
    visible = t::WindowShown(Form1);
    restored = ShownSettings();
  });
  Form1->Show();
  t::PumpEvents();
  EXPECT_FALSE(visible);
  EXPECT_EQ(restored, (Shown{true, "10.00", "1.50"}));
  EXPECT_TRUE(t::WindowShown(Form1));
  EXPECT_EQ(ShownSettings(), (Shown{true, "10.00", "1.50"}));
  EXPECT_TRUE(Form1->cbxOkrugl->Checked());
  EXPECT_EQ(Form1->FirstTarif->Value(), 10);
  EXPECT_EQ(Form1->Stoimost1Min->Value(), 1.5);
  EXPECT_EQ(Contents(), kExample);
  EXPECT_TRUE(IsAged("session"));  // restoring never writes

  // Restoring happens once in a run: showing the window again reads nothing.
  Given(Session("20", "0", "3"));
  Form1->Hide();
  Form1->Show();
  t::PumpEvents();
  EXPECT_EQ(ShownSettings(), (Shown{true, "10.00", "1.50"}));
}

TEST_F(Settings, TheTablesChargeWithTheRestoredSettings) {
  Given(kExample);
  Start();
  auto* btn = dynamic_cast<ui::TBitBtn*>(Form1->FindComponent("btn_1"));
  auto* minutes = dynamic_cast<ui::TEdit*>(Form1->FindComponent("edmRez_1"));
  auto* money = dynamic_cast<ui::TEdit*>(Form1->FindComponent("eddRez_1"));
  ASSERT_TRUE(btn && minutes && money) << "table 1 is not on the window";
  t::Click(btn);
  EXPECT_EQ(money->Text(), "10");  // the first-tariff charge
  scheduler_.Advance((7 * 60 + 32) * 1000);
  EXPECT_EQ(minutes->Text(), "7");
  t::Click(btn);
  // Rounding adds a minute: 8 × 1.5 + 10.
  EXPECT_EQ(minutes->Text(), "8");
  EXPECT_EQ(money->Text(), "22");
  EXPECT_EQ(Form1->edRezultatRub->Text(), "22");
  EXPECT_EQ(Form1->edRezultatM->Text(), "00:08:00");
}

// A close at which every text in the file is still the one the program would
// write leaves the file alone: neither its bytes nor its modification time change.
TEST_F(Settings, AConfirmedCloseThatChangesNoTextLeavesTheFileAlone) {
  struct Case {
    const char* what;
    std::string file;
    std::function<void()> operate;
  } cases[] = {
      {"nothing changed", kExample, [] {}},
      {"rounding ticked and unticked", kExample,
       [] {
         t::Click(Form1->cbxOkrugl);
         t::Click(Form1->cbxOkrugl);
       }},
      {"an amount stepped up and back", kExample,
       [] {
         t::SpinSteps(Form1->FirstTarif, 3);
         t::SpinSteps(Form1->FirstTarif, -3);
       }},
      {"the same amount typed anew", kExample, [] { t::TypeAndEnter(Form1->Stoimost1Min, "1.50"); }},
      // Amounts that a double holds only approximately read back to the same text.
      {"33.33 typed anew, and 0.7", Session("33.33", "0", "0.7"),
       [] { t::TypeAndEnter(Form1->FirstTarif, "33.33"); }},
      {"12.34 and the largest amount", Session("12.34", "1", "999999"), [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Given(c.file);
    Start();
    c.operate();
    ConfirmClose();
    EXPECT_TRUE(ui::Application->Terminated());
    EXPECT_EQ(Contents(), c.file);
    EXPECT_TRUE(IsAged("session"));
    Quit();
  }
}

TEST_F(Settings, TheExitQuestionAnsweredCancelSavesNothingAndALaterCloseSavesTheChange) {
  Given(kExample);
  Start();
  t::Click(Form1->cbxOkrugl);
  t::TypeAndEnter(Form1->FirstTarif, "12");
  AnswerQuestion(ui::mrCancel);
  t::Choose(Form1->mExit);
  EXPECT_EQ(Contents(), kExample);
  EXPECT_TRUE(IsAged("session"));
  EXPECT_EQ(Log(), kStartLine);

  ConfirmClose();
  EXPECT_EQ(Contents(), Session("12", "0", "1.5"));
}

// A number typed into a setting without Enter, the focus still in the field,
// is taken before the menu item or the close box acts, and saved at the close.
TEST_F(Settings, ANumberTypedWithoutEnterIsSavedAtTheClose) {
  struct Case {
    const char* what;
    ui::TFloatSpinEdit* TForm1::*field;
    const char* typed;
    bool closeBox;  // the window's close box, else "Файл", "Выход"
    std::string saved;
  } cases[] = {
      {"a cost of a minute, then Exit", &TForm1::Stoimost1Min, "2.5", false, Session("10", "1", "2.5")},
      {"a first-tariff charge, then Exit", &TForm1::FirstTarif, "12,75", false, Session("12.75", "1", "1.5")},
      {"a cost of a minute, then the close box", &TForm1::Stoimost1Min, "0.35", true, Session("10", "1", "0.35")},
      {"beyond the range, then Exit", &TForm1::Stoimost1Min, "1000000", false, Session("10", "1", "999999")},
      {"not a number, then the close box", &TForm1::FirstTarif, "1x", true, kExample},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Given(kExample);
    Start();
    t::TypeWithoutEnter(Form1->*c.field, c.typed);
    ASSERT_EQ(t::ShownText(Form1->*c.field), c.typed);
    AnswerQuestion(ui::mrOK);
    if (c.closeBox)
      t::CloseWindow(Form1);
    else
      t::Choose(Form1->mExit);
    EXPECT_TRUE(ui::Application->Terminated());
    EXPECT_EQ(Contents(), c.saved);
    Quit();
  }
}

// The typed cost is the one that a release bills after the menu, even when
// the focus never leaves the field.
TEST_F(Settings, ACostTypedWithoutEnterIsBilledAfterAMenuItem) {
  Given(kExample);
  Start();
  auto* btn = dynamic_cast<ui::TBitBtn*>(Form1->FindComponent("btn_1"));
  auto* money = dynamic_cast<ui::TEdit*>(Form1->FindComponent("eddRez_1"));
  ASSERT_TRUE(btn && money) << "table 1 is not on the window";
  t::Click(btn);
  scheduler_.Advance((4 * 60 + 10) * 1000);
  t::TypeWithoutEnter(Form1->Stoimost1Min, "3");
  t::ScriptNextBox([](const ui::TBoxInfo&) { return ui::mrOK; });
  t::Choose(Form1->mAbout);
  EXPECT_EQ(Form1->Stoimost1Min->Value(), 3);
  EXPECT_EQ(t::FocusedControl(Form1), Form1->Stoimost1Min);
  t::Click(btn);  // the toolkit's click: the focus stays in the field
  // Rounding adds a minute: 5 × 3 + 10.
  EXPECT_EQ(money->Text(), "25");
  EXPECT_EQ(Form1->edRezultatRub->Text(), "25");
}

// What the operator enters is written at the close in the program's own
// texts, and the next run gets the same values back and leaves the file alone.
TEST_F(Settings, AChangedSettingIsWrittenAtTheCloseAndComesBackInTheNextRun) {
  Start();
  t::TypeAndEnter(Form1->FirstTarif, "33.33");
  t::SpinSteps(Form1->Stoimost1Min, 2);
  t::Click(Form1->cbxOkrugl);
  EXPECT_FALSE(Exists("session"));  // nothing reaches the file before the close
  ConfirmClose();
  EXPECT_EQ(Contents(), Session("33.33", "1", "2"));
  Quit();

  Age("session");
  Start();
  EXPECT_EQ(ShownSettings(), (Shown{true, "33.33", "2.00"}));
  EXPECT_EQ(Form1->FirstTarif->Value(), 33.33);
  ConfirmClose();
  EXPECT_EQ(Contents(), Session("33.33", "1", "2"));
  EXPECT_TRUE(IsAged("session"));
}

// Texts that the program would not write itself: restored as far as they
// read, limited by the controls, and replaced by the program's own texts at
// the next close.
TEST_F(Settings, TextsOfOtherWritersAreRestoredWithinTheLimitsAndRewrittenAtTheClose) {
  struct Case {
    std::string first, checked, cost;  // in the file
    Shown shown;                       // after restoring
    std::string saved;                 // the file after the close
  } cases[] = {
      {"2000000", "2", "-5", {true, "999999.00", "0.00"}, Session("999999", "1", "0")},
      {" 12.5 ", "256", "10.0", {false, "12.50", "10.00"}, Session("12.5", "0", "10")},
      {"1e3", "true", "12,5", {false, "1000.00", "0.00"}, Session("1000", "0", "0")},
      {"", "-1", "\t0.25\n", {true, "0.00", "0.25"}, Session("0", "1", "0.25")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.first + "\" \"" + c.checked + "\" \"" + c.cost + "\"");
    Given(Session(c.first, c.checked, c.cost));
    Start();
    EXPECT_EQ(ShownSettings(), c.shown);
    ConfirmClose();
    EXPECT_EQ(Contents(), c.saved);
    Quit();
  }
}

// The settings stand on CONFIG, TApplication (the application object, which
// has no name), Form1 (the window's name), names compared exactly; values
// elsewhere in the file are neither read nor touched.
TEST_F(Settings, TheSettingsStandOnTheElementsOfTheApplicationAndTheWindow) {
  Given("<?xml version=\"1.0\"?>\n<CONFIG>\n"
        "  <Form1 FirstTarif_Value=\"5\" cbxOkrugl_Checked=\"1\" Stoimost1Min_Value=\"7\"/>\n"
        "  <tapplication>\n    <Form1 FirstTarif_Value=\"6\"/>\n  </tapplication>\n"
        "  <TApplication>\n    <TForm1 FirstTarif_Value=\"8\"/>\n    <form1 FirstTarif_Value=\"9\"/>\n"
        "  </TApplication>\n</CONFIG>\n");
  Start();
  EXPECT_EQ(ShownSettings(), (Shown{false, "0.00", "0.00"}));
  ConfirmClose();
  EXPECT_EQ(Contents(),
            "<?xml version=\"1.0\"?>\n<CONFIG>\n"
            "  <Form1 FirstTarif_Value=\"5\" cbxOkrugl_Checked=\"1\" Stoimost1Min_Value=\"7\"/>\n"
            "  <tapplication>\n    <Form1 FirstTarif_Value=\"6\"/>\n  </tapplication>\n"
            "  <TApplication>\n    <TForm1 FirstTarif_Value=\"8\"/>\n    <form1 FirstTarif_Value=\"9\"/>\n"
            "    <Form1 FirstTarif_Value=\"0\" cbxOkrugl_Checked=\"0\" Stoimost1Min_Value=\"0\"/>\n"
            "  </TApplication>\n</CONFIG>\n");
}

// A settings file that cannot be read stops the start at the first showing:
// the error box comes with no window behind it, OK ends the program with 217,
// and the file and the work log hold what they held.
TEST_F(Settings, AnUnreadableFileEndsTheStartAndStaysAsItWas) {
  struct Case {
    const char* what;
    std::string file;
    std::string message;  // "" for a message that only needs to begin with prefix
    std::string prefix;
    bool locked;  // another open file holds an exclusive lock on it
  } cases[] = {
      {"empty", "", "In 'file:./session' (line 1 pos 1): Root element is missing." + kTail, "", false},
      {"cut off in a tag", kExample.substr(0, 70), "", "In 'file:./session' (line 4 pos ", false},
      {"root config", "<?xml version=\"1.0\"?>\n<config/>\n", "XML file has wrong root element name." + kTail, "",
       false},
      {"locked", kExample, "Unable to open file \"./session\"." + kTail, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("days.log");
    halts_.clear();
    Given(c.file);
    int lock = -1;
    if (c.locked) {
      lock = ::open("session", O_RDONLY);
      ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    }
    ui::Application->CreateForm(Form1);
    std::string error;
    bool windowBehind = true;
    t::ScriptNextBox([&](const ui::TBoxInfo& info) {
      EXPECT_EQ(info.Kind, ui::TBoxKind::Error);
      EXPECT_EQ(info.Title, "Ponvik");
      windowBehind = t::WindowShown(Form1);
      error = info.Text;
      return ui::mrOK;
    });
    ui::Application->Run();
    if (lock >= 0) ::close(lock);
    if (!c.message.empty()) {
      EXPECT_EQ(error, c.message);
    } else {
      EXPECT_EQ(error.rfind(c.prefix, 0), 0u) << error;
      EXPECT_NE(error.find(kTail), std::string::npos) << error;
    }
    EXPECT_FALSE(windowBehind);
    EXPECT_FALSE(t::WindowShown(Form1));
    EXPECT_EQ(halts_, (std::vector<int>{217}));
    EXPECT_EQ(Contents(), c.file);
    EXPECT_TRUE(IsAged("session"));
    EXPECT_EQ(Log(), kStartLine);
    Quit();
  }
}

// Runs body in a child process of this test program, with its own connection
// to the display, whose effective user is one that permission bits stop; the
// child ends with body's result, and what went wrong is on its error output.
void ExpectInUnprivilegedChild(const std::function<int()>& body) {
  EXPECT_EXIT(
      {
        const std::filesystem::path dir = std::filesystem::current_path();
        int rc = 100;
        if (::setegid(testutil::kUnprivilegedGid) == 0 && ::seteuid(testutil::kUnprivilegedUid) == 0) rc = body();
        // Privileges back, to clear away the child's working directory.
        if (::seteuid(0) == 0 && ::setegid(0) == 0) {
          std::error_code ec;
          std::filesystem::current_path("/", ec);
          std::filesystem::remove_all(dir, ec);
        }
        std::fflush(nullptr);
        _exit(rc);
      },
      ::testing::ExitedWithCode(0), "");
}

// Whether the process's effective user may write the file.
bool Writable(const std::string& name) { return ::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0; }

// Collects what went wrong in the child process.
struct ChildChecks {
  int failures = 0;
  void Expect(bool ok, const std::string& what) {
    if (ok) return;
    ++failures;
    std::fprintf(stderr, "failed: %s\n", what.c_str());
  }
};

TEST_F(Settings, AFileMadeReadOnlyWhileTheProgramRunsFailsOnlyTheCloseThatChangesIt) {
  ExpectInUnprivilegedChild([this] {
    ChildChecks check;
    Given(kExample);
    check.Expect(Writable("session"), "the file is writable at the start");
    Start();
    ::chmod("session", 0444);
    check.Expect(!Writable("session"), "the file is read-only");
    ConfirmClose();
    check.Expect(ui::Application->Terminated(), "a close without a change ends the program");
    check.Expect(Contents() == kExample && IsAged("session"), "the file is untouched");
    return check.failures;
  });
}

TEST_F(Settings, AChangedSettingAtAReadOnlyFileKeepsTheWindowOpenAndEachCloseTriesAgain) {
  ExpectInUnprivilegedChild([this] {
    ChildChecks check;
    Given(kExample);
    Start();
    ::chmod("session", 0444);
    t::Click(Form1->cbxOkrugl);
    const std::string cannotCreate = "Unable to create file \"./session\"." + kTail;
    for (int close = 1; close <= 2; ++close) {
      const std::string n = " (close " + std::to_string(close) + ")";
      std::string error;
      AnswerQuestion(ui::mrOK);
      AnswerErrorWithOk(error);
      t::Choose(Form1->mExit);
      check.Expect(error == cannotCreate, "the error box reads \"" + error + "\"" + n);
      check.Expect(!ui::Application->Terminated() && t::WindowShown(Form1), "the window stays open" + n);
      std::string log = kStartLine;
      for (int i = 0; i < close; ++i) log += kExitLine;
      check.Expect(Log() == log, "the log holds a further exit line" + n);
      check.Expect(Contents() == kExample && IsAged("session"), "the file is untouched" + n);
      check.Expect(halts_.empty(), "the program goes on" + n);
    }
    // Once the file may be written again, the next confirmed close saves and ends.
    ::chmod("session", 0644);
    ConfirmClose();
    check.Expect(ui::Application->Terminated(), "the close ends the program");
    check.Expect(Contents() == Session("10", "0", "1.5"), "the change is saved");
    check.Expect(Log() == kStartLine + kExitLine + kExitLine + kExitLine, "three exit lines");
    check.Expect(t::PendingBoxScripts() == 0, "every box came");
    return check.failures;
  });
}

}  // namespace
