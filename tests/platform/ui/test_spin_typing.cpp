// Numbers typed into spin edits outside their range are held as the nearer
// bound, with one change event when the value held changes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/forms.h"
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
