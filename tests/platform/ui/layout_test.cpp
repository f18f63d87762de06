// The stored-layout reader and the align pass: the pixel placement of a
// window laid out like the main window (menu, top panel, two rows of table
// panels), read back from the toolkit's allocations, and the reader's errors.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/layout.h"
#include "platform/ui/menus.h"
#include "platform/ui/resources.h"
#include "platform/ui/spin.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/testing.h"
#include "platform/ui/timers.h"

namespace {

using ui::TRect;

// Stored layout shaped like the main window. The menu takes the strip above the client area,
// Panel1 docks at the top and Panel2 fills the rest. Panel2 is split into Panel4, the upper row,
// and Panel3, the lower row docked at the bottom. Each row holds a left, a right and a middle
// table panel. Only table 1 carries the full set of controls. Controls with no Align keep their
// stored Left, Top, Width and Height.
const char kTables[] = R"(object Tables: TTablesForm
  Width = 812
  Height = 471
  Menu = Menu1
  object Panel1: TPanel
    Align = alTop
    Height = 68
  end
  object Panel2: TPanel
    Top = 68
    Align = alClient
    object Panel3: TPanel
      Top = 188
      Height = 189
      Align = alBottom
      object Panel6: TPanel
        Width = 269
        Align = alLeft
      end
      object Panel8: TPanel
        Left = 540
        Width = 269
        Align = alRight
      end
      object Panel10: TPanel
        Align = alClient
        object GroupBox14: TGroupBox
          Height = 72
          Align = alBottom
          Caption = 'Итог'
        end
      end
    end
    object Panel4: TPanel
      Top = 1
      Align = alClient
      object Panel5: TPanel
        Width = 269
        Align = alLeft
        object tbl_1: TLabel
          Top = 1
          Height = 20
          Align = alTop
          Alignment = taCenter
          Caption = 'СТОЛ 1'
          Font.Height = -16
          Font.Style = [fsBold]
          Font.Color = clGreen
          ParentColor = False
        end
        object btn_1: TBitBtn
          Top = 21
          Height = 30
          Align = alTop
          Caption = 'ЗАНЯТЬ'
        end
        object Label11: TLabel
          Left = 17
          Top = 55
          Width = 74
          Height = 17
          AutoSize = False
          Caption = 'Минуты'
        end
        object Label10: TLabel
          Left = 110
          Top = 55
          Width = 142
          Height = 17
          AutoSize = False
          Caption = 'Период'
        end
        object edmin_1: TSpinEdit
          Left = 17
          Top = 76
          Width = 74
          Height = 25
          MaxValue = 999999
        end
        object edPeriod_1: TEdit
          Left = 110
          Top = 76
          Width = 142
          Height = 25
          ReadOnly = True
          TabStop = False
        end
        object lbStatus_1: TLabel
          Left = 17
          Top = 101
          Width = 235
          Height = 14
          AutoSize = False
        end
        object GroupBox1: TGroupBox
          Height = 72
          Align = alBottom
          Caption = 'Итог'
          object GroupBox2: TGroupBox
            Width = 123
            Align = alLeft
            Caption = 'Время'
            object edmRez_1: TEdit
              Height = 29
              Align = alBottom
              Text = '0'
            end
          end
          object GroupBox3: TGroupBox
            Left = 123
            Align = alClient
            Caption = 'Деньги (руб)'
            object eddRez_1: TEdit
              Height = 29
              Align = alBottom
              Text = '0'
            end
          end
        end
      end
      object Panel7: TPanel
        Left = 540
        Width = 269
        Align = alRight
      end
      object Panel9: TPanel
        Align = alClient
        object GroupBox5: TGroupBox
          Height = 72
          Align = alBottom
          object GroupBox6: TGroupBox
            Width = 123
            Align = alLeft
          end
          object GroupBox7: TGroupBox
            Align = alClient
            object eddRez_2: TEdit
              Height = 29
              Align = alBottom
            end
          end
        end
      end
    end
  end
  object Menu1: TMainMenu
    object mFile: TMenuItem
      Caption = 'Файл'
    end
  end
end
)";
// Registers the text under the name that Published() gives as the form's resource. Subtracting one
// from sizeof leaves out the array's terminating NUL.
const ui::TResourceRegistrar kTablesLayout("TTABLESFORM", reinterpret_cast<const unsigned char*>(kTables),
                                           sizeof kTables - 1);

// The reader binds each layout object to the published member of the same name. It fails when a
// layout component has no field or a field has no component, so these pointers and the layout
// above must change together.
class TTablesForm : public ui::TForm {
 public:
  using ui::TForm::TForm;
  ui::TPanel *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr,
             *Panel5 = nullptr, *Panel6 = nullptr, *Panel7 = nullptr, *Panel8 = nullptr,
             *Panel9 = nullptr, *Panel10 = nullptr;
  ui::TLabel *tbl_1 = nullptr, *Label11 = nullptr, *Label10 = nullptr, *lbStatus_1 = nullptr;
  ui::TBitBtn* btn_1 = nullptr;
  ui::TSpinEdit* edmin_1 = nullptr;
  ui::TEdit *edPeriod_1 = nullptr, *edmRez_1 = nullptr, *eddRez_1 = nullptr, *eddRez_2 = nullptr;
  ui::TGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr, *GroupBox3 = nullptr,
                *GroupBox5 = nullptr, *GroupBox6 = nullptr, *GroupBox7 = nullptr,
                *GroupBox14 = nullptr;
  ui::TMainMenu* Menu1 = nullptr;
  ui::TMenuItem* mFile = nullptr;

  // The table is built once, on first call. The second constructor argument names the resource
  // registered above, and each Field entry pairs a layout object name with the member the reader
  // fills.
  static const ui::TPublishedTable& Published() {
    static const auto table = ui::TPublished<TTablesForm>("TTablesForm", "TTABLESFORM")
                                  .Field("Panel1", &TTablesForm::Panel1)
                                  .Field("Panel2", &TTablesForm::Panel2)
                                  .Field("Panel3", &TTablesForm::Panel3)
                                  .Field("Panel4", &TTablesForm::Panel4)
                                  .Field("Panel5", &TTablesForm::Panel5)
                                  .Field("Panel6", &TTablesForm::Panel6)
                                  .Field("Panel7", &TTablesForm::Panel7)
                                  .Field("Panel8", &TTablesForm::Panel8)
                                  .Field("Panel9", &TTablesForm::Panel9)
                                  .Field("Panel10", &TTablesForm::Panel10)
                                  .Field("tbl_1", &TTablesForm::tbl_1)
                                  .Field("Label11", &TTablesForm::Label11)
                                  .Field("Label10", &TTablesForm::Label10)
                                  .Field("lbStatus_1", &TTablesForm::lbStatus_1)
                                  .Field("btn_1", &TTablesForm::btn_1)
                                  .Field("edmin_1", &TTablesForm::edmin_1)
                                  .Field("edPeriod_1", &TTablesForm::edPeriod_1)
                                  .Field("edmRez_1", &TTablesForm::edmRez_1)
                                  .Field("eddRez_1", &TTablesForm::eddRez_1)
                                  .Field("eddRez_2", &TTablesForm::eddRez_2)
                                  .Field("GroupBox1", &TTablesForm::GroupBox1)
                                  .Field("GroupBox2", &TTablesForm::GroupBox2)
                                  .Field("GroupBox3", &TTablesForm::GroupBox3)
                                  .Field("GroupBox5", &TTablesForm::GroupBox5)
                                  .Field("GroupBox6", &TTablesForm::GroupBox6)
                                  .Field("GroupBox7", &TTablesForm::GroupBox7)
                                  .Field("GroupBox14", &TTablesForm::GroupBox14)
                                  .Field("Menu1", &TTablesForm::Menu1)
                                  .Field("mFile", &TTablesForm::mFile);
    return table;
  }
};

class AlignPass : public ::testing::Test {
 protected:
  // Construct reads the registered layout into the fields. Show comes after it so the toolkit has
  // allocations for every control when the tests compare pixels.
  void SetUp() override {
    form_ = new TTablesForm(ui::Application);
    form_->Construct(TTablesForm::Published());
    form_->Show();
  }
  void TearDown() override { delete form_; }
  TTablesForm* form_ = nullptr;
};

// The stored 471 is the outer window height. The menu bar takes 471 - 446 = 25 pixels, so the
// client area is 812 by 446 while the frame keeps the stored size.
TEST_F(AlignPass, ClientAreaLiesBelowTheMenuBar) {
  EXPECT_EQ(form_->ClientWidth(), 812);
  EXPECT_EQ(form_->ClientHeight(), 446);
  const TRect frame = ui::testing::WindowFrame(form_);
  EXPECT_EQ(frame.Width, 812);
  EXPECT_EQ(frame.Height, 471);
}

TEST_F(AlignPass, EveryControlStandsAtItsPixels) {
  // Expected rectangles are left, top, width and height relative to the parent. Panel2 gets 446 -
  // 68 = 378 high. Inside its 1-pixel border, Panel3 docks at 378 - 1 - 189 = 188, and Panel4
  // fills 187 rows, 812 - 2 = 810 wide. Panel9 fills the gap between Panel5's right edge (1 + 269
  // = 270) and Panel7 (540), so it is 540 - 270 = 270 wide.
  struct Case {
    const char* name;
    ui::TControl* control;
    // A group box lays children out in its size less 4 across and 15 down. GroupBox1, 267 by 72 at
    // top 185 - 1 - 72 = 112, gives 263 by 57, so GroupBox3 is 263 - 123 = 140 wide. GroupBox2's
    // 119 by 42 puts edmRez_1 at 42 - 29 = 13. In the 270-wide middle column, GroupBox5 is 268
    // wide, GroupBox7 is 264 - 123 = 141 and eddRez_2 is 137.
    TRect expected;
  } cases[] = {
      {"Panel1", form_->Panel1, {0, 0, 812, 68}},
      {"Panel2", form_->Panel2, {0, 68, 812, 378}},
      {"Panel4 (upper row)", form_->Panel4, {1, 1, 810, 187}},
      {"Panel3 (lower row)", form_->Panel3, {1, 188, 810, 189}},
      {"Panel5 (table 1)", form_->Panel5, {1, 1, 269, 185}},
      {"Panel9 (table 2)", form_->Panel9, {270, 1, 270, 185}},
      {"Panel7 (table 3)", form_->Panel7, {540, 1, 269, 185}},
      {"Panel6 (table 4)", form_->Panel6, {1, 1, 269, 187}},
      {"Panel10 (table 5)", form_->Panel10, {270, 1, 270, 187}},
      {"Panel8 (table 6)", form_->Panel8, {540, 1, 269, 187}},
      {"tbl_1", form_->tbl_1, {1, 1, 267, 20}},
      {"btn_1", form_->btn_1, {1, 21, 267, 30}},
      {"Label11", form_->Label11, {17, 55, 74, 17}},
      {"Label10", form_->Label10, {110, 55, 142, 17}},
      {"edmin_1", form_->edmin_1, {17, 76, 74, 25}},
      {"edPeriod_1", form_->edPeriod_1, {110, 76, 142, 25}},
      {"lbStatus_1", form_->lbStatus_1, {17, 101, 235, 14}},
      {"GroupBox1 (upper row)", form_->GroupBox1, {1, 112, 267, 72}},
      {"GroupBox14 (lower row)", form_->GroupBox14, {1, 114, 268, 72}},
      {"GroupBox2", form_->GroupBox2, {0, 0, 123, 57}},
      {"GroupBox3", form_->GroupBox3, {123, 0, 140, 57}},
      {"GroupBox5 (middle)", form_->GroupBox5, {1, 112, 268, 72}},
      {"GroupBox6 (middle)", form_->GroupBox6, {0, 0, 123, 57}},
      {"GroupBox7 (middle)", form_->GroupBox7, {123, 0, 141, 57}},
      {"edmRez_1", form_->edmRez_1, {0, 13, 119, 29}},
      {"eddRez_1", form_->eddRez_1, {0, 13, 136, 29}},
      {"eddRez_2 (middle)", form_->eddRez_2, {0, 13, 137, 29}},
  };
  // Each control is checked twice: BoundsRect is the control's own record and Allocation is where
  // the toolkit placed it. A pass that updates only one of them fails here.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.control->BoundsRect(), c.expected);
    EXPECT_EQ(ui::testing::Allocation(c.control), c.expected);
  }
}

// GroupBox2's client area is 123 - 4 = 119 by 57 - 15 = 42. A panel's ClientWidth stays its full
// 269, while AlignRect, where docked children go, is inset one pixel on each side: 267 wide and
// 185 - 2 = 183 high.
TEST_F(AlignPass, GroupBoxClientAreaIsInsetByItsFrame) {
  EXPECT_EQ(form_->GroupBox2->ClientWidth(), 119);
  EXPECT_EQ(form_->GroupBox2->ClientHeight(), 42);
  EXPECT_EQ(form_->Panel5->ClientWidth(), 269);
  EXPECT_EQ(form_->Panel5->AlignRect(), (TRect{1, 1, 267, 183}));
}

// Setting Width realigns at once, with no explicit align call. tbl_1 widens to 300 - 2 = 298.
// Panel9 now starts at 1 + 300 = 301 and shrinks to 540 - 301 = 239, since Panel7 keeps its place.
// The toolkit allocation follows.
TEST_F(AlignPass, ResizingAParentRealignsItsDockedChildren) {
  form_->Panel5->Width = 300;
  EXPECT_EQ(form_->tbl_1->BoundsRect(), (TRect{1, 1, 298, 20}));
  EXPECT_EQ(form_->Panel9->BoundsRect(), (TRect{301, 1, 239, 185}));
  EXPECT_EQ(ui::testing::Allocation(form_->btn_1), (TRect{1, 21, 298, 30}));
  // Hiding tbl_1 frees its slot at the top, so btn_1 moves up to top 1.
  form_->tbl_1->Visible = false;
  EXPECT_EQ(form_->btn_1->BoundsRect(), (TRect{1, 1, 298, 30}));
}

// ------------------------------------------------------------- reader errors

class TSmallForm : public ui::TForm {
 public:
  using ui::TForm::TForm;
  // A layout without a Timer1 object fails with the unbound-field error, which is why most error
  // cases append a timer object.
  ui::TLabel* Label1 = nullptr;
  ui::TTimer* Timer1 = nullptr;
  // Label1Click counts calls so a test can see OnClick bound to it. FormCloseQuery always refuses,
  // so CloseQuery returns false once it is bound.
  void Label1Click(ui::TObject*) { ++clicks; }
  void FormCloseQuery(ui::TObject*, bool& CanClose) { CanClose = false; }
  int clicks = 0;

  // Each Handler entry names a method that On... properties in the layout may refer to. The reader
  // checks the method's parameters against the event, as the "does not take (Sender)" case shows.
  static const ui::TPublishedTable& Published() {
    static const auto table = ui::TPublished<TSmallForm>("TSmallForm", "SMALL")
                                  .Field("Label1", &TSmallForm::Label1)
                                  .Field("Timer1", &TSmallForm::Timer1)
                                  .Handler("Label1Click", &TSmallForm::Label1Click)
                                  .Handler("FormCloseQuery", &TSmallForm::FormCloseQuery);
    return table;
  }
};

// Reads text into a fresh form and returns the reader's message, or an empty string when reading
// succeeds. A case that should fail but does not then shows up as a mismatch against its expected
// message.
std::string ReadError(const std::string& text) {
  TSmallForm form(nullptr);
  try {
    ui::ReadLayout(&form, TSmallForm::Published(), text, "SMALL");
  } catch (const ui::EReadError& e) {
    return e.Message();
  }
  return "";
}

// A doubled quote inside a string reads back as one ('It''s' gives It's), and a // line is
// skipped. Negative numbers and sets of several elements are accepted. Components nest under the
// object they appear in, and the form is their owner.
TEST(LayoutReader, BindsFieldsHandlersAndProperties) {
  TSmallForm form(nullptr);
  ui::ReadLayout(&form, TSmallForm::Published(),
                 "object Small: TSmallForm\n"
                 "  Caption = 'It''s small'\n"
                 "  OnCloseQuery = FormCloseQuery\n"
                 "  // a comment line\n"
                 "  object Label1: TLabel\n"
                 "    Left = 5\n"
                 "    Top = -3\n"
                 "    Caption = 'Дата: '\n"
                 "    Font.Style = [fsBold, fsItalic]\n"
                 "    Font.Color = clRed\n"
                 "    OnClick = Label1Click\n"
                 "  end\n"
                 "  object Timer1: TTimer\n"
                 "    Enabled = False\n"
                 "    Interval = 500\n"
                 "  end\n"
                 "end\n",
                 "SMALL");
  ASSERT_NE(form.Label1, nullptr);
  EXPECT_EQ(form.GetName(), "Small");
  EXPECT_EQ(form.Caption(), "It's small");
  EXPECT_EQ(form.Label1->Caption(), "Дата: ");
  EXPECT_EQ(form.Label1->Left(), 5);
  EXPECT_EQ(form.Label1->Top(), -3);
  EXPECT_EQ(form.Label1->Font.Style(), ui::fsBold | ui::fsItalic);
  EXPECT_EQ(form.Label1->Font.Color(), ui::clRed);
  // After Font.Color is set in the layout, ParentFont reads false.
  EXPECT_FALSE(form.Label1->ParentFont());
  EXPECT_EQ(form.Label1->GetParent(), &form);
  EXPECT_EQ(form.Label1->Owner(), &form);
  ASSERT_NE(form.Timer1, nullptr);
  EXPECT_FALSE(form.Timer1->Enabled());
  EXPECT_EQ(form.Timer1->Interval(), 500);
  // Click goes through the OnClick binding to Label1Click, and CloseQuery goes through
  // OnCloseQuery to FormCloseQuery.
  form.Label1->Click();
  EXPECT_EQ(form.clicks, 1);
  EXPECT_FALSE(form.CloseQuery());
}

TEST(LayoutReader, FailsLoudlyNamingTheLine) {
  const std::string head = "object Small: TSmallForm\n";
  const std::string timer = "  object Timer1: TTimer\n  end\n";
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"unknown class", head + "  object Label1: TLabelX\n  end\nend\n", "SMALL line 2: unknown class TLabelX"},
      {"unknown property",
       head + "  object Label1: TLabel\n    Colour = clRed\n  end\n" + timer + "end\n",
       "SMALL line 3: unknown property 'Colour' of TLabel 'Label1'"},
      {"property of another class",
       head + "  object Label1: TLabel\n    ReadOnly = True\n  end\n" + timer + "end\n",
       "SMALL line 3: unknown property 'ReadOnly' of TLabel 'Label1'"},
      {"component without field",
       head + "  object Label2: TLabel\n  end\nend\n",
       "SMALL line 2: 'Label2' (TLabel) has no published field in TSmallForm"},
      {"field of another class",
       head + "  object Label1: TEdit\n  end\nend\n",
       "SMALL line 2: the published field 'Label1' is a TLabel, not a TEdit"},
      {"unknown handler",
       head + "  object Label1: TLabel\n    OnClick = Label2Click\n  end\n" + timer + "end\n",
       "SMALL line 3: unknown handler 'Label2Click' of TSmallForm"},
      {"handler of another signature",
       head + "  object Label1: TLabel\n    OnClick = FormCloseQuery\n  end\n" + timer + "end\n",
       "SMALL line 3: the handler 'FormCloseQuery' does not take (Sender)"},
      {"unbound field", head + "  object Label1: TLabel\n  end\nend\n",
       "SMALL line 1: the published field 'Timer1' (TTimer) has no component"},
      {"unknown identifier",
       head + "  object Label1: TLabel\n    Align = alMiddle\n  end\n" + timer + "end\n",
       "SMALL line 3: 'alMiddle' is not one of the property's values"},
      {"wrong kind of value",
       head + "  object Label1: TLabel\n    Left = 'five'\n  end\n" + timer + "end\n",
       "SMALL line 3: expected a whole number"},
      {"unknown set element",
       head + "  object Label1: TLabel\n    Font.Style = [fsBold, fsHeavy]\n  end\n" + timer + "end\n",
       "SMALL line 3: 'fsHeavy' is not an element of the property's set"},
      {"unterminated string",
       head + "  object Label1: TLabel\n    Caption = 'open\n  end\n" + timer + "end\n",
       "SMALL line 3: unterminated string"},
      {"missing end", head + "  object Label1: TLabel\n" + timer + "end\n",
       "SMALL line 5: object 'Small' has no 'end'"},
      {"root of another class", "object Small: TOtherForm\nend\n",
       "SMALL line 1: the root object is a TOtherForm, the form class is TSmallForm"},
      {"control inside a timer",
       head + "  object Timer1: TTimer\n    object Label1: TLabel\n    end\n  end\nend\n",
       "SMALL line 3: Label1 (TLabel) cannot stand in Timer1"},
      {"duplicate name",
       head + "  object Label1: TLabel\n  end\n  object Label1: TLabel\n  end\nend\n",
       "SMALL line 4: a second component named 'Label1'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadError(c.text), c.message);
  }
}

class TPictureForm : public ui::TForm {
 public:
  using ui::TForm::TForm;
  ui::TBitBtn* Button1 = nullptr;
  static const ui::TPublishedTable& Published() {
    static const auto table =
        ui::TPublished<TPictureForm>("TPictureForm", "PICTURE").Field("Button1", &TPictureForm::Button1);
    return table;
  }
};

// The Glyph value names a picture resource that is not registered, so the error gives the resource
// name as well as the line.
TEST(LayoutReader, AMissingPictureIsAnError) {
  TPictureForm form(nullptr);
  try {
    ui::ReadLayout(&form, TPictureForm::Published(),
                   "object P: TPictureForm\n  object Button1: TBitBtn\n    Glyph = 'no_such_picture'\n"
                   "  end\nend\n",
                   "PICTURE");
    // Reached only if reading returned without throwing.
    FAIL() << "no error";
  } catch (const ui::EReadError& e) {
    EXPECT_EQ(e.Message(), "PICTURE line 3: Resource \"no_such_picture\" not found");
  }
}

// CreateForm stores the form before its construction and resets the
// reference when the construction fails.
class TBrokenForm : public ui::TForm {
 public:
  using ui::TForm::TForm;
  static const ui::TPublishedTable& Published() {
    static const auto table = ui::TPublished<TBrokenForm>("TBrokenForm", "BROKEN");
    return table;
  }
};

TEST(CreateForm, ResetsTheReferenceWhenConstructionFails) {
  // Width = x is not a whole number, so constructing the form throws. Being static, the registrar
  // registers the text only once, even if the test body runs again.
  static const char text[] = "object B: TBrokenForm\n  Width = x\nend\n";
  static const ui::TResourceRegistrar reg("BROKEN", reinterpret_cast<const unsigned char*>(text),
                                          sizeof text - 1);
  // ref starts as a non-null value so the test can see CreateForm set it back to nullptr. No main
  // form is left set after the failure.
  TBrokenForm* ref = reinterpret_cast<TBrokenForm*>(0x1);
  EXPECT_THROW(ui::Application->CreateForm(ref), ui::EReadError);
  EXPECT_EQ(ref, nullptr);
  EXPECT_EQ(ui::Application->MainForm(), nullptr);
}

}  // namespace
