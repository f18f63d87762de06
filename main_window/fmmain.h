/*
 * Declares the main window's form: pointers to its controls, which the stored layout fills in, the
 * handlers wired to them, and two private helpers that gather controls into the reference records
 * of the shared table code. Each of the six tables has nine controls with the suffix _1 to _6: the
 * title tbl, the button btn, the pre-paid spin edit edmin, edPeriod, lbStatus, the minutes edmRez,
 * the money eddRez, the refresh timer T and the blink timer Tend. Together with the global Start,
 * these carry the names of the members of tables::TableStation. The settings FirstTarif,
 * Stoimost1Min and cbxOkrugl and the totals edRezultatRub and edRezultatM likewise carry the names
 * of the members of tables::TariffAndTotals.
 */
#pragma once
// The main window: the settings and totals panel, the six tables below it,
// the menu, and the property storage that keeps the three settings.

#include "main_window/table_station.h"
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/propstorage.h"
#include "platform/ui/spin.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/timers.h"

class TForm1 : public ui::TForm {
 public:
  using ui::TForm::TForm;

  // Published fields (the stored layout TFORM1 fills them).
  ui::TBitBtn* btn_1 = nullptr;
  ui::TBitBtn* btn_2 = nullptr;
  ui::TBitBtn* btn_3 = nullptr;
  ui::TBitBtn* btn_4 = nullptr;
  ui::TBitBtn* btn_5 = nullptr;
  ui::TBitBtn* btn_6 = nullptr;
  // When checked, each release adds one minute to the shown minutes before they are charged, so a
  // 12-minute visit bills 13.
  ui::TCheckBox* cbxOkrugl = nullptr;
  ui::TEdit* eddRez_2 = nullptr;
  ui::TEdit* eddRez_3 = nullptr;
  ui::TEdit* eddRez_4 = nullptr;
  ui::TEdit* eddRez_5 = nullptr;
  ui::TEdit* eddRez_6 = nullptr;
  ui::TSpinEdit* edmin_2 = nullptr;
  ui::TSpinEdit* edmin_3 = nullptr;
  ui::TSpinEdit* edmin_4 = nullptr;
  ui::TSpinEdit* edmin_5 = nullptr;
  ui::TSpinEdit* edmin_6 = nullptr;
  ui::TEdit* edmRez_2 = nullptr;
  ui::TEdit* edmRez_3 = nullptr;
  ui::TEdit* edmRez_4 = nullptr;
  ui::TEdit* edmRez_5 = nullptr;
  ui::TEdit* edmRez_6 = nullptr;
  ui::TEdit* edPeriod_2 = nullptr;
  ui::TEdit* edPeriod_3 = nullptr;
  ui::TEdit* edPeriod_4 = nullptr;
  ui::TEdit* edPeriod_5 = nullptr;
  ui::TEdit* edPeriod_6 = nullptr;
  // The money total: each release reads its text as a number and writes back that number plus the
  // visit's money.
  ui::TEdit* edRezultatRub = nullptr;
  // The time total in "hh:nn:ss", with hours not cut at 24. Each release parses it with
  // visit::DurationSeconds, which throws rtl::EConvertError on any other form, so the text must
  // keep that shape.
  ui::TEdit* edRezultatM = nullptr;
  ui::TEdit* edPeriod_1 = nullptr;
  ui::TEdit* eddRez_1 = nullptr;
  ui::TEdit* edmRez_1 = nullptr;
  // Charged once when a table is occupied, and added to the minutes measured at that moment times
  // Stoimost1Min.
  ui::TFloatSpinEdit* FirstTarif = nullptr;
  ui::TGroupBox* GroupBox10 = nullptr;
  ui::TGroupBox* GroupBox11 = nullptr;
  ui::TGroupBox* GroupBox12 = nullptr;
  ui::TGroupBox* GroupBox13 = nullptr;
  ui::TGroupBox* GroupBox14 = nullptr;
  ui::TGroupBox* GroupBox15 = nullptr;
  ui::TGroupBox* GroupBox16 = nullptr;
  ui::TGroupBox* GroupBox17 = nullptr;
  ui::TGroupBox* GroupBox18 = nullptr;
  ui::TGroupBox* GroupBox19 = nullptr;
  ui::TGroupBox* GroupBox4 = nullptr;
  ui::TSpeedButton* btnlog = nullptr;
  ui::TGroupBox* GroupBox5 = nullptr;
  ui::TGroupBox* GroupBox6 = nullptr;
  ui::TGroupBox* GroupBox7 = nullptr;
  ui::TGroupBox* GroupBox8 = nullptr;
  ui::TGroupBox* GroupBox9 = nullptr;
  ui::TLabel* Label12 = nullptr;
  ui::TLabel* Label13 = nullptr;
  ui::TLabel* Label14 = nullptr;
  ui::TLabel* Label15 = nullptr;
  ui::TLabel* Label16 = nullptr;
  ui::TLabel* Label17 = nullptr;
  ui::TLabel* Label18 = nullptr;
  ui::TLabel* Label19 = nullptr;
  ui::TLabel* Label20 = nullptr;
  ui::TLabel* Label21 = nullptr;
  ui::TLabel* lbStatus_2 = nullptr;
  ui::TLabel* lbStatus_3 = nullptr;
  ui::TLabel* lbStatus_4 = nullptr;
  ui::TLabel* lbStatus_5 = nullptr;
  ui::TLabel* lbStatus_6 = nullptr;
  ui::TMenuItem* mAbout = nullptr;
  ui::TMenuItem* mquest = nullptr;
  ui::TLabel* StartDate = nullptr;
  ui::TLabel* StartTime = nullptr;
  ui::TMainMenu* MainMenu1 = nullptr;
  ui::TMenuItem* mExit = nullptr;
  ui::TMenuItem* mFile = nullptr;
  ui::TFloatSpinEdit* Stoimost1Min = nullptr;
  ui::TGroupBox* GroupBox1 = nullptr;
  ui::TGroupBox* GroupBox2 = nullptr;
  ui::TGroupBox* GroupBox3 = nullptr;
  ui::TLabel* Label1 = nullptr;
  ui::TLabel* Label10 = nullptr;
  ui::TLabel* Label11 = nullptr;
  ui::TLabel* Label2 = nullptr;
  ui::TLabel* lbStatus_1 = nullptr;
  // tbl_1 to tbl_6 are the table titles: their font colour shows whether a table is free or
  // occupied, and their background blinks during the alert.
  ui::TLabel* tbl_1 = nullptr;
  ui::TLabel* Label3 = nullptr;
  ui::TLabel* tbl_2 = nullptr;
  ui::TLabel* tbl_3 = nullptr;
  ui::TLabel* tbl_6 = nullptr;
  ui::TLabel* tbl_5 = nullptr;
  ui::TLabel* tbl_4 = nullptr;
  ui::TLabel* Label9 = nullptr;
  ui::TPanel* Panel1 = nullptr;
  ui::TPanel* Panel10 = nullptr;
  ui::TPanel* Panel12 = nullptr;
  ui::TPanel* Panel13 = nullptr;
  ui::TPanel* Panel2 = nullptr;
  ui::TPanel* Panel3 = nullptr;
  ui::TPanel* Panel4 = nullptr;
  ui::TPanel* Panel5 = nullptr;
  ui::TPanel* Panel6 = nullptr;
  ui::TPanel* Panel7 = nullptr;
  ui::TPanel* Panel8 = nullptr;
  ui::TPanel* Panel9 = nullptr;
  // Table 1's pre-paid minutes; 0 means none and clears the status, the blink and the title
  // background.
  ui::TSpinEdit* edmin_1 = nullptr;
  ui::TTimer* Tend_2 = nullptr;
  ui::TTimer* Tend_3 = nullptr;
  ui::TTimer* Tend_4 = nullptr;
  ui::TTimer* Tend_5 = nullptr;
  ui::TTimer* Tend_6 = nullptr;
  // Enabled exactly while table 1 is occupied; tables::ButtonClick tests this flag to choose
  // between occupy and release.
  ui::TTimer* T_1 = nullptr;
  // Table 1's blink timer, on only while its pre-paid minutes have run out. Turning it off does
  // not restore the title background, so tables::UpdateStatus and Release reset it themselves.
  ui::TTimer* Tend_1 = nullptr;
  ui::TTimer* T_2 = nullptr;
  ui::TTimer* T_3 = nullptr;
  ui::TTimer* T_4 = nullptr;
  ui::TTimer* T_5 = nullptr;
  ui::TTimer* T_6 = nullptr;
  ui::TXMLPropStorage* XMLPropStorage1 = nullptr;

  // Published handlers.
  void btnlogClick(ui::TObject* Sender);
  void FormClose(ui::TObject* Sender, ui::TCloseAction& CloseAction);
  void FormCloseQuery(ui::TObject* Sender, bool& CanClose);
  void FormCreate(ui::TObject* Sender);
  void mAboutClick(ui::TObject* Sender);
  void mExitClick(ui::TObject* Sender);
  // Table 1's four handlers. The tables namespace has one routine for each such event
  // (PrepaidMinutesChange, ButtonClick, SecondTick and BlinkTick), and the same four handlers
  // repeat for tables 2 to 6.
  void edmin_1Change(ui::TObject* Sender);
  void btn_1Click(ui::TObject* Sender);
  void T_1Timer(ui::TObject* Sender);
  void Tend_1Timer(ui::TObject* Sender);
  void edmin_2Change(ui::TObject* Sender);
  void btn_2Click(ui::TObject* Sender);
  void T_2Timer(ui::TObject* Sender);
  void Tend_2Timer(ui::TObject* Sender);
  void edmin_3Change(ui::TObject* Sender);
  void btn_3Click(ui::TObject* Sender);
  void T_3Timer(ui::TObject* Sender);
  void Tend_3Timer(ui::TObject* Sender);
  void edmin_4Change(ui::TObject* Sender);
  void btn_4Click(ui::TObject* Sender);
  void T_4Timer(ui::TObject* Sender);
  void Tend_4Timer(ui::TObject* Sender);
  void edmin_5Change(ui::TObject* Sender);
  void btn_5Click(ui::TObject* Sender);
  void T_5Timer(ui::TObject* Sender);
  void Tend_5Timer(ui::TObject* Sender);
  void edmin_6Change(ui::TObject* Sender);
  void btn_6Click(ui::TObject* Sender);
  void T_6Timer(ui::TObject* Sender);
  void Tend_6Timer(ui::TObject* Sender);

  static const ui::TPublishedTable& Published();

 private:
  // One table's members and start value, for the shared table code.
  tables::TableStation Station(int n);
  // The returned record holds references to this form's controls, so it must not outlive the form.
  tables::TariffAndTotals TariffAndTotals();
};

extern TForm1* Form1;

// Each table's start: the date and time of the occupy, 0 while it is free.
extern double Start_1, Start_2, Start_3, Start_4, Start_5, Start_6;
