// Pre-paid minutes typed without Enter, the focus still in the field: taken
// once before a menu item or the close box acts, and before a table button's
// pointer click (the button takes the focus); a field with nothing typed
// raises nothing.

#include <string>

#include "tests/main_window/tables_fixture.h"

namespace tables_test {
namespace {

const std::string kQuestion = "Закрыть приложение с потерей всех несохраненных данных?";

class TypedPrepaid : public Tables {
 public:
  // "О программе", its box answered with OK.
  void About() {
    t::ScriptNextBox([](const ui::TBoxInfo& info) {
      EXPECT_EQ(info.Kind, ui::TBoxKind::Message);
      return ui::mrOK;
    });
    t::Choose(Form1->mAbout);
  }
  // The close box, the exit question answered with Cancel: the window stays.
  void CloseBoxCancelled() {
    t::ScriptNextBox([](const ui::TBoxInfo& info) {
      EXPECT_EQ(info.Text, kQuestion);
      return ui::mrCancel;
    });
    t::CloseWindow(Form1);
    EXPECT_FALSE(ui::Application->Terminated());
  }
};

TEST_F(TypedPrepaid, AreTakenOnceBeforeAMenuItemOrTheCloseBox) {
  struct Case {
    const char* what;
    void (TypedPrepaid::*act)();
  } cases[] = {{"about", &TypedPrepaid::About}, {"close box", &TypedPrepaid::CloseBoxCancelled}};
  int n = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table& tb = Station(n++);
    Press(tb);
    Run(90 * kSecond);
    t::TypeWithoutEnter(tb.edmin, "5");
    EXPECT_EQ(tb.changes, 0);
    EXPECT_EQ(Shown(tb.lbStatus), "");
    (this->*c.act)();
    EXPECT_EQ(tb.changes, 1);
    EXPECT_EQ(tb.edmin->Value(), 5);
    EXPECT_EQ(Shown(tb.lbStatus), kRemaining + "00:03:30");
    EXPECT_EQ(t::ShownBackground(tb.edmin), kGreen);
    EXPECT_EQ(t::FocusedControl(Form1), tb.edmin);
    // The same action again finds nothing new typed.
    (this->*c.act)();
    EXPECT_EQ(tb.changes, 1);
    Run(kSecond);
    EXPECT_EQ(Shown(tb.lbStatus), kRemaining + "00:03:29");
  }
}

TEST_F(TypedPrepaid, AreTakenBeforeAPointerClickOfATableButton) {
  Table& tb = Station(4);
  t::TypeWithoutEnter(tb.edmin, "2");
  t::ClickWithPointer(tb.btn);
  EXPECT_EQ(tb.changes, 1);
  EXPECT_EQ(tb.edmin->Value(), 2);
  EXPECT_TRUE(tb.T->Enabled());
  EXPECT_EQ(t::FocusedControl(Form1), tb.btn);
  EXPECT_EQ(Shown(tb.lbStatus), kRemaining + "00:02:00");
  Run(kSecond);
  EXPECT_EQ(Shown(tb.lbStatus), kRemaining + "00:01:59");
}

TEST_F(TypedPrepaid, AFieldWithNothingTypedRaisesNothing) {
  Table& tb = Station(2);
  Press(tb);
  t::SpinSteps(tb.edmin, 3);  // three steps, three changes
  ASSERT_EQ(tb.changes, 3);
  Run(10 * kSecond);
  tb.edmin->SetFocus();
  t::PumpEvents();
  About();
  CloseBoxCancelled();
  EXPECT_EQ(tb.changes, 3);
  EXPECT_EQ(tb.edmin->Value(), 3);
  EXPECT_EQ(Shown(tb.lbStatus), kRemaining + "00:02:50");
  // Nor does a field that holds the focus in a free table.
  Table& other = Station(5);
  other.edmin->SetFocus();
  t::PumpEvents();
  About();
  EXPECT_EQ(other.changes, 0);
  EXPECT_EQ(Shown(other.lbStatus), "");
}

}  // namespace
}  // namespace tables_test
