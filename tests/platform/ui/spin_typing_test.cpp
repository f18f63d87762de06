// Numbers typed into spin edits outside their range are held as the nearer
// bound, with one change event when the value held changes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/buttons.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/spin.h"
#include "platform/ui/testing.h"

namespace {

class TypedSpin : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<ui::TForm>(nullptr);
    form_->SetBounds(10, 10, 300, 200);
    form_->Show();
  }
  template <class C>
  C* Add() {
    auto* c = new C(form_.get());
    c->Parent = form_.get();
    c->SetBounds(10, 10, 96, 26);
    c->MaxValue = 999999;
    return c;
  }
  std::unique_ptr<ui::TForm> form_;
};

TEST_F(TypedSpin, WholeNumbersOutsideTheRangeAreHeldAsTheNearerBound) {
  auto* spin = Add<ui::TSpinEdit>();
  std::vector<int> seen;
  spin->OnChange = [&](ui::TObject*) { seen.push_back(spin->Value()); };
  struct Case {
    const char* typed;
    int held;
  } cases[] = {{"1000000", 999999}, {"5", 5}, {"-5", 0}, {"999999999999", 999999}, {"2000000", 999999},
               {"abc", 999999}, {"12.6", 13}};
  for (const Case& c : cases) {
    ui::testing::TypeAndEnter(spin, c.typed);
    EXPECT_EQ(spin->Value(), c.held) << c.typed;
    EXPECT_EQ(ui::testing::ShownText(spin), std::to_string(c.held)) << c.typed;
  }
  // A typed value that is held as the value already there raises nothing.
  EXPECT_EQ(seen, (std::vector<int>{999999, 5, 0, 999999, 13}));
}

TEST_F(TypedSpin, AmountsOutsideTheRangeAreHeldAsTheNearerBound) {
  auto* spin = Add<ui::TFloatSpinEdit>();
  int changes = 0;
  spin->OnChange = [&](ui::TObject*) { ++changes; };
  ui::testing::TypeAndEnter(spin, "1234567.5");
  EXPECT_EQ(spin->Value(), 999999);
  EXPECT_EQ(ui::testing::ShownText(spin), "999999.00");
  ui::testing::TypeAndEnter(spin, "-0.5");
  EXPECT_EQ(spin->Value(), 0);
  EXPECT_EQ(ui::testing::ShownText(spin), "0.00");
  EXPECT_EQ(changes, 2);
}

}  // namespace

// A number typed into the focused spin edit and not yet taken (no Enter, the
// focus still in the field) is taken before an action that leaves the focus
// where it is reaches the program: a menu item, the window's close box, a
// button that takes no focus. A button that takes the focus takes it too.
namespace {

class TypedThenActed : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<ui::TForm>(nullptr);
    form_->SetBounds(10, 10, 320, 200);
    auto* menu = new ui::TMainMenu(form_.get());
    auto* file = new ui::TMenuItem(form_.get());
    file->Caption = "File";
    menu->Add(file);
    item_ = new ui::TMenuItem(form_.get());
    item_->Caption = "Item";
    file->Add(item_);
    form_->Menu = menu;
    amount_ = Add<ui::TFloatSpinEdit>(10);
    minutes_ = Add<ui::TSpinEdit>(40);
    speed_ = new ui::TSpeedButton(form_.get());
    speed_->Parent = form_.get();
    speed_->SetBounds(10, 80, 30, 30);
    button_ = new ui::TBitBtn(form_.get());
    button_->Parent = form_.get();
    button_->SetBounds(50, 80, 80, 30);
    button_->Caption = "Button";
    item_->OnClick = [this](ui::TObject*) { Seen("item"); };
    speed_->OnClick = [this](ui::TObject*) { Seen("speed"); };
    button_->OnClick = [this](ui::TObject*) { Seen("button"); };
    // The close box asks; the window stays.
    form_->OnCloseQuery = [this](ui::TObject*, bool& canClose) {
      Seen("close");
      canClose = false;
    };
    form_->Show();
    ui::testing::PumpEvents();
  }
  template <class C>
  C* Add(int top) {
    auto* c = new C(form_.get());
    c->Parent = form_.get();
    c->SetBounds(10, top, 96, 26);
    c->MaxValue = 999;
    c->OnChange = [this, c](ui::TObject*) { Seen(c == static_cast<ui::TControl*>(amount_) ? "amount" : "minutes"); };
    return c;
  }
  void Seen(const std::string& what) {
    seen_.push_back(what + " " + ui::testing::ShownText(amount_) + " " + ui::testing::ShownText(minutes_));
  }

  struct Action {
    const char* what;
    void (*act)(TypedThenActed&);
    bool takesFocus;  // the field is left, as with Tab
  };
  // The menu item chosen, the close box, and real pointer clicks on the buttons.
  static const std::vector<Action>& Actions() {
    static const std::vector<Action> actions = {
        {"item", [](TypedThenActed& f) { ui::testing::Choose(f.item_); }, false},
        {"close", [](TypedThenActed& f) { ui::testing::CloseWindow(f.form_.get()); }, false},
        {"speed", [](TypedThenActed& f) { ui::testing::ClickWithPointer(f.speed_); }, false},
        {"button", [](TypedThenActed& f) { ui::testing::ClickWithPointer(f.button_); }, true},
    };
    return actions;
  }

  std::unique_ptr<ui::TForm> form_;
  ui::TMenuItem* item_ = nullptr;
  ui::TFloatSpinEdit* amount_ = nullptr;
  ui::TSpinEdit* minutes_ = nullptr;
  ui::TSpeedButton* speed_ = nullptr;
  ui::TBitBtn* button_ = nullptr;
  std::vector<std::string> seen_;
};

TEST_F(TypedThenActed, TheTypedNumberIsTakenOnceBeforeTheAction) {
  for (const Action& a : Actions()) {
    SCOPED_TRACE(a.what);
    seen_.clear();
    amount_->Value = 0;
    ui::testing::TypeWithoutEnter(amount_, "2.5");
    ASSERT_EQ(ui::testing::ShownText(amount_), "2.5");
    EXPECT_EQ(amount_->Value(), 0);  // not taken yet
    a.act(*this);
    EXPECT_EQ(amount_->Value(), 2.5);
    EXPECT_EQ(seen_, (std::vector<std::string>{"amount 2.50 0", std::string(a.what) + " 2.50 0"}));
  }
}

TEST_F(TypedThenActed, ATypedNumberIsTakenAsLeavingTheFieldWouldTakeIt) {
  struct Case {
    const char* typed;
    int held;
    bool changes;
  } cases[] = {
      {"12", 12, true}, {"5000", 999, true}, {"-3", 0, true}, {"abc", 7, false}, {"7", 7, false}, {"", 7, false},
  };
  for (const Action& a : Actions()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(a.what) + " \"" + c.typed + "\"");
      minutes_->Value = 7;
      seen_.clear();
      ui::testing::TypeWithoutEnter(minutes_, c.typed);
      a.act(*this);
      EXPECT_EQ(minutes_->Value(), c.held);
      EXPECT_EQ(ui::testing::ShownText(minutes_), std::to_string(c.held));
      std::vector<std::string> expected;
      if (c.changes) expected.push_back("minutes 0.00 " + std::to_string(c.held));
      expected.push_back(std::string(a.what) + " 0.00 " + std::to_string(c.held));
      EXPECT_EQ(seen_, expected);
    }
  }
}

// A field that shows its value, as the program set it, is left alone.
TEST_F(TypedThenActed, AFieldWithNothingTypedIsLeftAlone) {
  for (const Action& a : Actions()) {
    SCOPED_TRACE(a.what);
    minutes_->SetFocus();
    minutes_->Value = 8;
    ui::testing::PumpEvents();
    ASSERT_EQ(ui::testing::FocusedControl(form_.get()), minutes_);
    seen_.clear();
    a.act(*this);
    EXPECT_EQ(minutes_->Value(), 8);
    EXPECT_EQ(seen_, (std::vector<std::string>{std::string(a.what) + " 0.00 8"}));
  }
  // Nor does a value with more decimals than the field shows lose them
  // (leaving the field takes the shown text, as it always did).
  for (const Action& a : Actions()) {
    if (a.takesFocus) continue;
    SCOPED_TRACE(a.what);
    amount_->SetFocus();
    amount_->Value = 1.234;
    ui::testing::PumpEvents();
    seen_.clear();
    a.act(*this);
    EXPECT_EQ(amount_->Value(), 1.234);
    EXPECT_EQ(seen_, (std::vector<std::string>{std::string(a.what) + " 1.23 8"}));
  }
}

// Only the window's own focused field: a number typed into another window's
// field waits until that field is left.
TEST_F(TypedThenActed, ANumberTypedInAnotherWindowWaits) {
  ui::TForm other(nullptr);
  other.SetBounds(340, 10, 200, 100);
  auto* spin = new ui::TSpinEdit(&other);
  spin->Parent = &other;
  spin->SetBounds(10, 10, 96, 26);
  int changes = 0;
  spin->OnChange = [&](ui::TObject*) { ++changes; };
  other.Show();
  ui::testing::TypeWithoutEnter(spin, "42");
  for (const Action& a : Actions()) {
    SCOPED_TRACE(a.what);
    a.act(*this);
  }
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(ui::testing::ShownText(spin), "42");
  EXPECT_EQ(spin->Value(), 0);
  ui::testing::CloseWindow(&other);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(spin->Value(), 42);
}

}  // namespace
