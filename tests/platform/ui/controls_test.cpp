// Controls as the toolkit shows them: spin edits' range and change events,
// colours and fonts read back from the widgets, focus order, window frames,
// list boxes, modal forms and GLib timers in the loop.

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"

#include <gdk/gdkkeysyms.h>

#include <unistd.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/resources.h"
#include "platform/ui/spin.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/testing.h"
#include "platform/ui/timers.h"

namespace {

using ui::testing::PumpEvents;

// Each test gets a fresh, shown 400x300 form. The unique_ptr deletes it when the test ends.
class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<ui::TForm>(nullptr);
    form_->SetBounds(10, 10, 400, 300);
    form_->Show();
  }
  template <class C>
  C* Add(int left, int top, int width, int height) {
    // Controls are created with the form as owner and placed directly on it. The tests never
    // delete them themselves.
    auto* c = new C(form_.get());
    c->Parent = form_.get();
    c->SetBounds(left, top, width, height);
    return c;
  }
  // The controls that the next presses of Tab focus, one a press.
  std::vector<ui::TControl*> FocusedByTabs(std::size_t presses) {
    // Each press of Tab is followed by a read of the focused control, so the vector lists focus
    // after press 1, press 2, and so on.
    std::vector<ui::TControl*> order;
    for (std::size_t i = 0; i < presses; ++i) {
      ui::testing::SendKey(form_.get(), GDK_Tab);
      order.push_back(ui::testing::FocusedControl(form_.get()));
    }
    return order;
  }
  std::unique_ptr<ui::TForm> form_;
};

// Values outside 0..MaxValue are held at the nearest bound: 1000000 gives 999999 and -5 gives 0.
// The shown text follows the value, and assignments from the program fire no OnChange.
TEST_F(Controls, SpinEditHoldsValuesWithinItsRangeWithoutChangeEvents) {
  auto* spin = Add<ui::TSpinEdit>(10, 10, 74, 25);
  spin->MaxValue = 999999;
  int changes = 0;
  spin->OnChange = [&](ui::TObject*) { ++changes; };
  struct Case {
    int set, held;
  } cases[] = {{5, 5}, {1000000, 999999}, {-5, 0}, {999999, 999999}, {0, 0}};
  for (const Case& c : cases) {
    spin->Value = c.set;
    EXPECT_EQ(spin->Value(), c.held);
    EXPECT_EQ(ui::testing::ShownText(spin), std::to_string(c.held));
  }
  EXPECT_EQ(changes, 0);
}

// Two steps up from 0 report 1 and 2, and typing 9 reports 9. Three steps from 9 stop at 10 and
// report only 10. Typing 123 is held at 10 and reports nothing, since the value did not change.
TEST_F(Controls, SpinEditReportsOnlyTheOperatorsChanges) {
  auto* spin = Add<ui::TSpinEdit>(10, 10, 74, 25);
  spin->MaxValue = 10;
  std::vector<int> seen;
  spin->OnChange = [&](ui::TObject*) { seen.push_back(spin->Value()); };
  ui::testing::SpinSteps(spin, 2);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  ui::testing::TypeAndEnter(spin, "9");
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 9}));
  ui::testing::SpinSteps(spin, 3);  // stops at the maximum
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 9, 10}));
  ui::testing::TypeAndEnter(spin, "123");
  EXPECT_EQ(spin->Value(), 10);
  ui::testing::TypeAndEnter(spin, "abc");  // not a number: the field keeps its value
  EXPECT_EQ(spin->Value(), 10);
  ui::testing::TypeAndEnter(spin, "4");
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 9, 10, 4}));
  spin->Value = 4;  // the value it holds: nothing happens
  spin->Value = 7;  // set by the program: no event
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 9, 10, 4}));
  EXPECT_EQ(ui::testing::ShownText(spin), "7");
}

// The value 33.33 reads back exactly, while the text always shows two decimals with a point. Typed
// "12,5" is taken as 12.5, and one step down gives 11.5, a step of 1. Only those two operator
// changes count.
TEST_F(Controls, FloatSpinEditShowsTwoDecimalsWithAPointAndKeepsTheValue) {
  auto* spin = Add<ui::TFloatSpinEdit>(10, 10, 96, 26);
  spin->MaxValue = 999999;
  int changes = 0;
  spin->OnChange = [&](ui::TObject*) { ++changes; };
  spin->Value = 1.5;
  EXPECT_EQ(ui::testing::ShownText(spin), "1.50");
  spin->Value = 33.33;
  EXPECT_EQ(spin->Value(), 33.33);
  spin->Value = 2e6;
  EXPECT_EQ(spin->Value(), 999999);
  EXPECT_EQ(changes, 0);
  ui::testing::TypeAndEnter(spin, "12,5");
  EXPECT_EQ(spin->Value(), 12.5);
  ui::testing::SpinSteps(spin, -1);
  EXPECT_EQ(spin->Value(), 11.5);
  EXPECT_EQ(changes, 2);
}

// ShownBackground gives -1 when nothing is painted, otherwise 0xRRGGBB. For example, clBlue reads
// as 0x0000FF, clGreen as 0x008000 and clRed as 0xFF0000.
TEST_F(Controls, LabelPaintsABackgroundOnlyWithAColour) {
  auto* label = Add<ui::TLabel>(10, 10, 100, 20);
  label->Caption = "СТОЛ 1";
  EXPECT_EQ(label->Color(), ui::clNone);
  EXPECT_EQ(ui::testing::ShownBackground(label), -1);
  label->Color = ui::clBlue;
  EXPECT_EQ(label->Color(), ui::clBlue);
  EXPECT_EQ(ui::testing::ShownBackground(label), 0x0000FF);
  label->Color = ui::clNone;
  EXPECT_EQ(ui::testing::ShownBackground(label), -1);
  label->Font.Color = ui::clGreen;
  EXPECT_EQ(ui::testing::ShownTextColor(label), 0x008000);
  label->Font.Color = ui::clRed;
  EXPECT_EQ(ui::testing::ShownTextColor(label), 0xFF0000);
  EXPECT_EQ(ui::testing::ShownText(label), "СТОЛ 1");
}

// Both labels get a 16-pixel bold caption. The auto-sized one keeps its left edge and widens past
// 100, and its widget allocation matches Width. The fixed one keeps exactly 33,40,10,5.
TEST_F(Controls, AnAutoSizedLabelGrowsToItsTextAndAFixedOneKeepsItsSize) {
  auto* grows = Add<ui::TLabel>(33, 4, 10, 5);
  auto* fixed = Add<ui::TLabel>(33, 40, 10, 5);
  fixed->AutoSize = false;
  for (ui::TLabel* l : {grows, fixed}) {
    l->Font.Height = -16;
    l->Font.Style = ui::fsBold;
    l->Caption = "Время истекло!!!!";
  }
  EXPECT_EQ(grows->Left(), 33);
  EXPECT_GT(grows->Width(), 100);
  EXPECT_GE(grows->Height(), 16);
  EXPECT_EQ(ui::testing::Allocation(grows).Width, grows->Width());
  EXPECT_EQ(fixed->BoundsRect(), (ui::TRect{33, 40, 10, 5}));
  grows->Caption = "x";  // never shrinks below the size it has
  EXPECT_GT(grows->Width(), 100);
}

TEST_F(Controls, EditBackgroundGoesGreenAndBackToTheThemesFieldColour) {
  auto* spin = Add<ui::TSpinEdit>(10, 10, 74, 25);
  auto* plain = Add<ui::TEdit>(10, 40, 74, 25);
  // The plain edit's background gives the theme's field colour to compare against.
  const int themeField = ui::testing::ShownBackground(plain);
  EXPECT_EQ(ui::testing::ShownBackground(spin), themeField);
  spin->Color = ui::clGreen;
  EXPECT_EQ(ui::testing::ShownBackground(spin), 0x008000);
  // Setting clWindow reads back as clWindow but is painted as the theme's field colour, not a
  // fixed RGB value.
  spin->Color = ui::clWindow;
  EXPECT_EQ(spin->Color(), ui::clWindow);
  EXPECT_EQ(ui::testing::ShownBackground(spin), themeField);
  auto* result = Add<ui::TEdit>(10, 70, 74, 25);
  result->Color = ui::clForm;
  result->Font.Color = ui::clBlue;
  EXPECT_NE(ui::testing::ShownBackground(result), themeField);
  EXPECT_EQ(ui::testing::ShownTextColor(result), 0x0000FF);
}

// A negative Font.Height is a pixel size: -11 gives 11 px. The untouched label keeps ParentFont,
// while setting the bold label's font clears it.
TEST_F(Controls, FontsHaveTheStoredPixelHeightAndWeight) {
  form_->Font.Height = -11;
  auto* inherits = Add<ui::TLabel>(10, 10, 100, 20);
  auto* bold = Add<ui::TLabel>(10, 40, 100, 20);
  bold->Font.Height = -16;
  bold->Font.Style = ui::fsBold;
  auto* edit = Add<ui::TEdit>(10, 70, 100, 29);
  edit->Font.Height = -13;
  auto* list = Add<ui::TListBox>(10, 100, 100, 60);
  list->Font.Height = -12;
  EXPECT_TRUE(inherits->ParentFont());
  EXPECT_FALSE(bold->ParentFont());
  struct Case {
    ui::TControl* control;
    int px;
    bool bold;
  } cases[] = {{inherits, 11, false}, {bold, 16, true}, {edit, 13, false}, {list, 12, false}};
  for (const Case& c : cases) {
    const auto f = ui::testing::ShownFont(c.control);
    EXPECT_EQ(f.PixelSize, c.px);
    EXPECT_EQ(f.Bold, c.bold);
  }
  form_->Font.Height = -20;  // reaches the controls that take the parent's font
  EXPECT_EQ(ui::testing::ShownFont(inherits).PixelSize, 20);
  // The bold label set its own font, so the form's change does not reach it.
  EXPECT_EQ(ui::testing::ShownFont(bold).PixelSize, 16);
}

// The expected order: button (TabOrder 0 inside the panel), then first (1 inside the panel), then
// third (2 on the form), then back to button. The panel comes first because its TabOrder 1 is
// below third's 2. readOnly has TabOrder 0 but no TabStop, so it is skipped.
TEST_F(Controls, TabFollowsTabOrderAndSkipsFieldsThatTakeNoFocus) {
  auto* panel = Add<ui::TPanel>(0, 0, 400, 100);
  panel->TabOrder = 1;
  auto* third = Add<ui::TEdit>(10, 110, 80, 25);
  third->TabOrder = 2;
  auto* readOnly = Add<ui::TEdit>(100, 110, 80, 25);
  readOnly->ReadOnly = true;
  readOnly->TabStop = false;
  readOnly->TabOrder = 0;
  auto* first = new ui::TSpinEdit(form_.get());
  first->Parent = panel;
  first->SetBounds(10, 10, 80, 25);
  first->TabOrder = 1;
  auto* button = new ui::TBitBtn(form_.get());
  button->Parent = panel;
  button->SetBounds(100, 10, 80, 30);
  button->TabOrder = 0;
  EXPECT_FALSE(readOnly->CanFocus());
  form_->ActiveControl = button;
  PumpEvents();
  EXPECT_EQ(ui::testing::FocusedControl(form_.get()), button);
  EXPECT_EQ(FocusedByTabs(3), (std::vector<ui::TControl*>{first, third, button}));
}

// A container as the active control holds no focus itself: the first Tab goes
// to its first control in tab order, not to the window's first one; without a
// control that takes the focus inside, the window's own order applies.
TEST_F(Controls, FirstTabEntersTheActiveContainerThenFollowsTheTabOrder) {
  auto* upper = Add<ui::TPanel>(0, 0, 400, 100);
  upper->TabOrder = 0;
  auto* lower = Add<ui::TPanel>(0, 100, 400, 100);
  lower->TabOrder = 1;
  auto* empty = Add<ui::TPanel>(0, 200, 400, 100);
  empty->TabOrder = 2;
  // The lambda returns the control with its own type, so SetBounds on the group box can be called
  // afterwards.
  auto put = [&](ui::TWinControl* parent, auto* control, int left, int tabOrder) {
    control->Parent = parent;
    control->SetBounds(left, 10, 80, 30);
    control->TabOrder = tabOrder;
    return control;
  };
  ui::TControl* upperEdit = put(upper, new ui::TEdit(form_.get()), 10, 0);
  ui::TControl* lowerButton = put(lower, new ui::TBitBtn(form_.get()), 10, 1);
  // Inside a group box inside the panel: the first control in tab order is found
  // at any depth.
  auto* group = put(lower, new ui::TGroupBox(form_.get()), 200, 0);
  // The group box is enlarged from put's 80x30 so the edit placed at left 10 fits inside it.
  group->SetBounds(200, 10, 150, 60);
  ui::TControl* lowerEdit = put(group, new ui::TEdit(form_.get()), 10, 0);

  // With lower active, the first Tab goes to the group box (TabOrder 0 in lower) and so to
  // lowerEdit, then to lowerButton, then on to upper. The empty panel has nothing that takes
  // focus, so the window's order starts at upperEdit.
  struct Case {
    const char* name;
    ui::TControl* active;
    std::vector<ui::TControl*> tabs;
  } cases[] = {
      {"lower panel", lower, {lowerEdit, lowerButton, upperEdit, lowerEdit}},
      {"upper panel", upper, {upperEdit, lowerEdit, lowerButton, upperEdit}},
      {"panel without a focusable control", empty, {upperEdit, lowerEdit, lowerButton}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form_->ActiveControl = c.active;
    PumpEvents();
    // The active container itself holds no focus before the first Tab.
    EXPECT_EQ(ui::testing::FocusedControl(form_.get()), nullptr);
    EXPECT_EQ(FocusedByTabs(c.tabs.size()), c.tabs);
  }
}

// SetFocus and a pointer click both leave focus elsewhere, because the field is read-only and has
// no TabStop.
TEST_F(Controls, ReadOnlyFieldWithoutTabStopTakesNoFocusWhenClicked) {
  auto* edit = Add<ui::TEdit>(10, 10, 80, 25);
  edit->ReadOnly = true;
  edit->TabStop = false;
  edit->SetFocus();
  ui::testing::ClickWithPointer(edit);
  EXPECT_NE(ui::testing::FocusedControl(form_.get()), edit);
}

// Both kinds of click fire OnClick with the button as sender. Clicking the box, which the program
// had checked, unchecks it and fires one change.
TEST_F(Controls, ButtonsAndCheckBoxesReportClicks) {
  auto* button = Add<ui::TBitBtn>(10, 10, 100, 30);
  button->Caption = "ЗАНЯТЬ";
  auto* box = Add<ui::TCheckBox>(10, 50, 100, 22);
  int clicks = 0, changes = 0;
  button->OnClick = [&](ui::TObject* sender) {
    EXPECT_EQ(sender, button);
    ++clicks;
  };
  box->OnChange = [&](ui::TObject*) { ++changes; };
  ui::testing::ClickWithPointer(button);
  ui::testing::Click(button);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(ui::testing::ShownText(button), "ЗАНЯТЬ");
  box->Checked = true;  // set by the program: no event
  EXPECT_EQ(changes, 0);
  ui::testing::Click(box);
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(changes, 1);
}

TEST_F(Controls, ListBoxItemsAreItsRows) {
  auto* list = Add<ui::TListBox>(0, 0, 300, 200);
  rtl::TStrings& items = list->Items;
  items.Add("первая");
  items.Add("second");
  EXPECT_EQ(items.Count(), 2);
  EXPECT_EQ(items[0], "первая");
  EXPECT_EQ(items[1], "second");
  // Reading past the last row (index 2 of 2) throws rtl::Exception.
  EXPECT_THROW(items.Get(2), rtl::Exception);
  items.Clear();
  EXPECT_EQ(items.Count(), 0);
}

// Expected flags are in TShownFrame order: Resizable, Minimize, Maximize, Close, DialogHint. A
// bsDialog frame has no minimize or maximize even when the icons ask for them.
TEST(Frames, SingleFrameCannotBeResizedOrMaximised) {
  struct Case {
    ui::TFormBorderStyle style;
    ui::TBorderIcons icons;
    ui::testing::TShownFrame expected;
  } cases[] = {
      {ui::bsSingle, ui::biSystemMenu | ui::biMinimize, {false, true, false, true, false}},
      {ui::bsDialog, ui::biSystemMenu | ui::biMinimize | ui::biMaximize, {false, false, false, true, true}},
      {ui::bsSizeable, ui::biSystemMenu | ui::biMinimize | ui::biMaximize, {true, true, true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    ui::TForm form(nullptr);
    form.BorderStyle = c.style;
    form.BorderIcons = c.icons;
    form.SetBounds(0, 0, 200, 100);
    form.Show();
    const ui::testing::TShownFrame f = ui::testing::ShownFrame(&form);
    EXPECT_EQ(f.Resizable, c.expected.Resizable);
    EXPECT_EQ(f.Minimize, c.expected.Minimize);
    EXPECT_EQ(f.Maximize, c.expected.Maximize);
    EXPECT_EQ(f.Close, c.expected.Close);
    EXPECT_EQ(f.DialogHint, c.expected.DialogHint);
  }
}

// A main form and a dialog over it, from small stored layouts.
const char kMainLayout[] =
    "object Main: TMainTest\n  Width = 600\n  Height = 400\n  Position = poDesktopCenter\n"
    "  object Button1: TBitBtn\n    Left = 10\n    Top = 10\n    Width = 80\n    Height = 30\n"
    "    OnClick = Button1Click\n  end\nend\n";
// The dialog centres itself over the main form and has an OnClose handler that counts closings.
const char kDialogLayout[] =
    "object Dialog: TDialogTest\n  Width = 200\n  Height = 100\n  BorderStyle = bsDialog\n"
    "  Position = poMainFormCenter\n  OnClose = FormClose\nend\n";
const ui::TResourceRegistrar kMainReg("MAINTEST", reinterpret_cast<const unsigned char*>(kMainLayout),
                                      sizeof kMainLayout - 1);
const ui::TResourceRegistrar kDialogReg("DIALOGTEST", reinterpret_cast<const unsigned char*>(kDialogLayout),
                                        sizeof kDialogLayout - 1);

// The published names match the MAINTEST layout: "Button1" and "Button1Click".
class TMainTest : public ui::TForm {
 public:
  using ui::TForm::TForm;
  ui::TBitBtn* Button1 = nullptr;
  int clicks = 0;
  void Button1Click(ui::TObject*) { ++clicks; }
  static const ui::TPublishedTable& Published() {
    static const auto t = ui::TPublished<TMainTest>("TMainTest", "MAINTEST")
                              .Field("Button1", &TMainTest::Button1)
                              .Handler("Button1Click", &TMainTest::Button1Click);
    return t;
  }
};

class TDialogTest : public ui::TForm {
 public:
  using ui::TForm::TForm;
  int closes = 0;
  // Close and the close box both reach this handler with caHide as the proposed action.
  void FormClose(ui::TObject*, ui::TCloseAction& action) {
    ++closes;
    EXPECT_EQ(action, ui::caHide);
  }
  static const ui::TPublishedTable& Published() {
    static const auto t =
        ui::TPublished<TDialogTest>("TDialogTest", "DIALOGTEST").Handler("FormClose", &TDialogTest::FormClose);
    return t;
  }
};

// Runs the event loop until done() holds.
template <class F>
void RunLoopUntil(F done) {
  // The loop sleeps 1 ms between rounds so timers can come due without a busy spin.
  while (!done()) {
    ui::Application->ProcessMessages();
    usleep(1000);
  }
}

// CreateForm makes the first form the main form. TearDown deletes the dialog before the main form;
// either pointer may be null.
class ModalForms : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Application->CreateForm(main_);
    main_->Show();
    PumpEvents();
  }
  void TearDown() override {
    delete dialog_;
    delete main_;
  }
  // Runs action inside the dialog's modal loop, from a GLib timer tick.
  ui::TModalResult ShowModalAnd(std::function<void()> action) {
    ui::Application->CreateForm(dialog_);
    ui::TTimer timer(nullptr);
    timer.Interval = 1;
    // The tick disables the timer first, so the action runs once. PumpEvents lets the dialog
    // appear before the action acts on it. The timer is local and lives until ShowModal returns.
    timer.OnTimer = [&](ui::TObject*) {
      timer.Enabled = false;
      PumpEvents();
      action();
    };
    return dialog_->ShowModal();
  }
  TMainTest* main_ = nullptr;
  TDialogTest* dialog_ = nullptr;
};

TEST_F(ModalForms, MainFormIsCentredOnTheDesktopAndTheDialogOverIt) {
  EXPECT_EQ(ui::Application->MainForm(), main_);
  // The expected frames assume a 1280x1024 desktop. The main form sits at (680/2, 624/2) = (340,
  // 312). The dialog is centred over it at 340 + (600-200)/2 = 540 and 312 + (400-100)/2 = 462.
  EXPECT_EQ(ui::testing::WindowFrame(main_), (ui::TRect{(1280 - 600) / 2, (1024 - 400) / 2, 600, 400}));
  ui::TRect dialogFrame;
  bool modal = false;
  ShowModalAnd([&] {
    dialogFrame = ui::testing::WindowFrame(dialog_);
    modal = ui::testing::WindowModal(dialog_);
    dialog_->ModalResult = ui::mrOK;
  });
  EXPECT_TRUE(modal);
  EXPECT_EQ(dialogFrame, (ui::TRect{340 + 200, 312 + 150, 200, 100}));
  EXPECT_FALSE(ui::testing::WindowShown(dialog_));
}

// Each way of closing gets a fresh dialog. Close() and the close box both end with mrCancel and
// run FormClose once, while setting ModalResult ends with that result.
TEST_F(ModalForms, CloseAndTheCloseBoxEndTheModalShowingWithCancel) {
  EXPECT_EQ(ShowModalAnd([&] { dialog_->Close(); }), ui::mrCancel);
  EXPECT_EQ(dialog_->closes, 1);
  delete dialog_;
  dialog_ = nullptr;
  EXPECT_EQ(ShowModalAnd([&] { ui::testing::CloseWindow(dialog_); }), ui::mrCancel);
  EXPECT_EQ(dialog_->closes, 1);
  delete dialog_;
  dialog_ = nullptr;
  EXPECT_EQ(ShowModalAnd([&] { dialog_->ModalResult = ui::mrOK; }), ui::mrOK);
}

// While the dialog is modal, a click on the main form is not delivered, but the timer keeps
// ticking. After the dialog closes, the same click counts.
TEST_F(ModalForms, TheMainFormTakesNoClickWhileItsTimersGoOn) {
  int ticks = 0;
  ui::TTimer timer(nullptr);
  timer.Interval = 2;
  timer.OnTimer = [&](ui::TObject*) { ++ticks; };
  ShowModalAnd([&] {
    ui::testing::ClickWithPointer(main_->Button1);
    const int before = ticks;
    RunLoopUntil([&] { return ticks >= before + 3; });
    dialog_->Close();
  });
  EXPECT_EQ(main_->clicks, 0);
  ui::testing::ClickWithPointer(main_->Button1);
  EXPECT_EQ(main_->clicks, 1);
}

// The 1 ms timer disables itself on its third tick. The 2 ms watch timer keeps the loop running
// until 20 of its own ticks, leaving time for any stray extra tick to show.
TEST(GLibTimers, ATimerSwitchedOffInItsTickTicksNoMore) {
  ui::TTimer timer(nullptr);
  ui::TTimer watch(nullptr);
  int ticks = 0, watched = 0;
  timer.Interval = 1;
  timer.OnTimer = [&](ui::TObject*) {
    if (++ticks == 3) timer.Enabled = false;
  };
  watch.Interval = 2;
  watch.OnTimer = [&](ui::TObject*) { ++watched; };
  RunLoopUntil([&] { return watched >= 20; });
  EXPECT_EQ(ticks, 3);
}

}  // namespace
