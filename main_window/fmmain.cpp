/*
 * The main window of a six-table time and money tracker. It registers the embedded bytes of its
 * layout and images as named resources, then publishes its controls and event handlers by name in
 * Published, under the same "TFORM1" name the layout bytes carry. Each table's controls and start
 * value are located through the member-pointer rows of kStations; Station(n) turns one row into a
 * tables::TableStation, and every per-table handler just hands that, plus TariffAndTotals for a
 * button press, to a tables function. Start and exit lines go to "days.log", and btnlogClick shows
 * the newest 50 of its lines in a modal log window.
 */
#include "main_window/fmmain.h"

#include <cstddef>

#include "platform/rtl/sysutils.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/resources.h"
#include "work_log/FmLogu.h"
#include "work_log/worklog.h"

// Byte arrays and their sizes, defined outside this unit; each pair is handed to one of the
// registrars below together with a resource name.
extern const unsigned char fmmain_layout[];
extern const std::size_t fmmain_layout_size;
extern const unsigned char fmmain_log_button[];
extern const std::size_t fmmain_log_button_size;
extern const unsigned char fmmain_menu_file[];
extern const std::size_t fmmain_menu_file_size;
extern const unsigned char fmmain_menu_exit[];
extern const std::size_t fmmain_menu_exit_size;
extern const unsigned char fmmain_menu_quest[];
extern const std::size_t fmmain_menu_quest_size;
extern const unsigned char fmmain_menu_about[];
extern const std::size_t fmmain_menu_about_size;
extern const unsigned char fmmain_table_button[];
extern const std::size_t fmmain_table_button_size;

namespace {
// Namespace-scope constants, so each registrar's constructor runs during static initialization,
// before main starts. "TFORM1" is the same name Published gives to TPublished, which ties the
// layout to this class.
const ui::TResourceRegistrar kLayout("TFORM1", fmmain_layout, fmmain_layout_size);
const ui::TResourceRegistrar kLogButton("log_button", fmmain_log_button, fmmain_log_button_size);
const ui::TResourceRegistrar kMenuFile("menu_file", fmmain_menu_file, fmmain_menu_file_size);
const ui::TResourceRegistrar kMenuExit("menu_exit", fmmain_menu_exit, fmmain_menu_exit_size);
const ui::TResourceRegistrar kMenuQuest("menu_quest", fmmain_menu_quest, fmmain_menu_quest_size);
const ui::TResourceRegistrar kMenuAbout("menu_about", fmmain_menu_about, fmmain_menu_about_size);
const ui::TResourceRegistrar kTableButton("table_button", fmmain_table_button, fmmain_table_button_size);
}  // namespace

// Null until main's Application->CreateForm(Form1) fills it.
TForm1* Form1 = nullptr;

// One start value per table, kept outside the form so that kStations can hold their addresses;
// Station passes the one for table n on as *m.Start.
double Start_1 = 0, Start_2 = 0, Start_3 = 0, Start_4 = 0, Start_5 = 0, Start_6 = 0;

namespace {

// Where each table's members and start value are.
struct StationMembers {
  // Pointers to members, not to controls, so one constant row can name a table's controls for
  // whatever form object Station applies it to with this->*.
  ui::TLabel* TForm1::*tbl;
  ui::TBitBtn* TForm1::*btn;
  ui::TSpinEdit* TForm1::*edmin;
  ui::TEdit* TForm1::*edPeriod;
  ui::TLabel* TForm1::*lbStatus;
  ui::TEdit* TForm1::*edmRez;
  ui::TEdit* TForm1::*eddRez;
  ui::TTimer* TForm1::*T;
  ui::TTimer* TForm1::*Tend;
  double* Start;
};

// Row n-1 describes table n, and each row must name only that table's members; a row with a wrong
// number would make one table's handlers drive another table's controls.
const StationMembers kStations[6] = {
    {&TForm1::tbl_1, &TForm1::btn_1, &TForm1::edmin_1, &TForm1::edPeriod_1, &TForm1::lbStatus_1,
     &TForm1::edmRez_1, &TForm1::eddRez_1, &TForm1::T_1, &TForm1::Tend_1, &Start_1},
    {&TForm1::tbl_2, &TForm1::btn_2, &TForm1::edmin_2, &TForm1::edPeriod_2, &TForm1::lbStatus_2,
     &TForm1::edmRez_2, &TForm1::eddRez_2, &TForm1::T_2, &TForm1::Tend_2, &Start_2},
    {&TForm1::tbl_3, &TForm1::btn_3, &TForm1::edmin_3, &TForm1::edPeriod_3, &TForm1::lbStatus_3,
     &TForm1::edmRez_3, &TForm1::eddRez_3, &TForm1::T_3, &TForm1::Tend_3, &Start_3},
    {&TForm1::tbl_4, &TForm1::btn_4, &TForm1::edmin_4, &TForm1::edPeriod_4, &TForm1::lbStatus_4,
     &TForm1::edmRez_4, &TForm1::eddRez_4, &TForm1::T_4, &TForm1::Tend_4, &Start_4},
    {&TForm1::tbl_5, &TForm1::btn_5, &TForm1::edmin_5, &TForm1::edPeriod_5, &TForm1::lbStatus_5,
     &TForm1::edmRez_5, &TForm1::eddRez_5, &TForm1::T_5, &TForm1::Tend_5, &Start_5},
    {&TForm1::tbl_6, &TForm1::btn_6, &TForm1::edmin_6, &TForm1::edPeriod_6, &TForm1::lbStatus_6,
     &TForm1::edmRez_6, &TForm1::eddRez_6, &TForm1::T_6, &TForm1::Tend_6, &Start_6},
};

}  // namespace

// n must be 1 to 6, since kStations[n - 1] is indexed without a check; Station(3), for example,
// uses row 2 and so tbl_3, btn_3 and the rest up to Tend_3 and Start_3. Every control pointer is
// dereferenced, so the layout must have set all nine before any table handler runs.
tables::TableStation TForm1::Station(int n) {
  const StationMembers& m = kStations[n - 1];
  return tables::TableStation{*(this->*m.tbl),    *(this->*m.btn),    *(this->*m.edmin),
                              *(this->*m.edPeriod), *(this->*m.lbStatus), *(this->*m.edmRez),
                              *(this->*m.eddRez), *(this->*m.T),      *(this->*m.Tend),
                              *m.Start};
}

// The tariff, cost per minute, rounding box and the two total fields are shared by all six tables;
// the button handlers build this bundle again on each press.
tables::TariffAndTotals TForm1::TariffAndTotals() {
  return tables::TariffAndTotals{*FirstTarif, *Stoimost1Min, *cbxOkrugl, *edRezultatRub, *edRezultatM};
}

// Built on the first call only, as a function-local static, and returned by reference for the rest
// of the run. Each Field pairs the name the layout uses with a member pointer, and each Handler
// does the same for an event method, so a name here has to match the layout's spelling exactly.
const ui::TPublishedTable& TForm1::Published() {
  static const auto table = ui::TPublished<TForm1>("TForm1", "TFORM1")
                                .Field("btn_1", &TForm1::btn_1)
                                .Field("btn_2", &TForm1::btn_2)
                                .Field("btn_3", &TForm1::btn_3)
                                .Field("btn_4", &TForm1::btn_4)
                                .Field("btn_5", &TForm1::btn_5)
                                .Field("btn_6", &TForm1::btn_6)
                                .Field("cbxOkrugl", &TForm1::cbxOkrugl)
                                .Field("eddRez_2", &TForm1::eddRez_2)
                                .Field("eddRez_3", &TForm1::eddRez_3)
                                .Field("eddRez_4", &TForm1::eddRez_4)
                                .Field("eddRez_5", &TForm1::eddRez_5)
                                .Field("eddRez_6", &TForm1::eddRez_6)
                                .Field("edmin_2", &TForm1::edmin_2)
                                .Field("edmin_3", &TForm1::edmin_3)
                                .Field("edmin_4", &TForm1::edmin_4)
                                .Field("edmin_5", &TForm1::edmin_5)
                                .Field("edmin_6", &TForm1::edmin_6)
                                .Field("edmRez_2", &TForm1::edmRez_2)
                                .Field("edmRez_3", &TForm1::edmRez_3)
                                .Field("edmRez_4", &TForm1::edmRez_4)
                                .Field("edmRez_5", &TForm1::edmRez_5)
                                .Field("edmRez_6", &TForm1::edmRez_6)
                                .Field("edPeriod_2", &TForm1::edPeriod_2)
                                .Field("edPeriod_3", &TForm1::edPeriod_3)
                                .Field("edPeriod_4", &TForm1::edPeriod_4)
                                .Field("edPeriod_5", &TForm1::edPeriod_5)
                                .Field("edPeriod_6", &TForm1::edPeriod_6)
                                .Field("edRezultatRub", &TForm1::edRezultatRub)
                                .Field("edRezultatM", &TForm1::edRezultatM)
                                .Field("edPeriod_1", &TForm1::edPeriod_1)
                                .Field("eddRez_1", &TForm1::eddRez_1)
                                .Field("edmRez_1", &TForm1::edmRez_1)
                                .Field("FirstTarif", &TForm1::FirstTarif)
                                .Field("GroupBox10", &TForm1::GroupBox10)
                                .Field("GroupBox11", &TForm1::GroupBox11)
                                .Field("GroupBox12", &TForm1::GroupBox12)
                                .Field("GroupBox13", &TForm1::GroupBox13)
                                .Field("GroupBox14", &TForm1::GroupBox14)
                                .Field("GroupBox15", &TForm1::GroupBox15)
                                .Field("GroupBox16", &TForm1::GroupBox16)
                                .Field("GroupBox17", &TForm1::GroupBox17)
                                .Field("GroupBox18", &TForm1::GroupBox18)
                                .Field("GroupBox19", &TForm1::GroupBox19)
                                .Field("GroupBox4", &TForm1::GroupBox4)
                                .Field("btnlog", &TForm1::btnlog)
                                .Field("GroupBox5", &TForm1::GroupBox5)
                                .Field("GroupBox6", &TForm1::GroupBox6)
                                .Field("GroupBox7", &TForm1::GroupBox7)
                                .Field("GroupBox8", &TForm1::GroupBox8)
                                .Field("GroupBox9", &TForm1::GroupBox9)
                                .Field("Label12", &TForm1::Label12)
                                .Field("Label13", &TForm1::Label13)
                                .Field("Label14", &TForm1::Label14)
                                .Field("Label15", &TForm1::Label15)
                                .Field("Label16", &TForm1::Label16)
                                .Field("Label17", &TForm1::Label17)
                                .Field("Label18", &TForm1::Label18)
                                .Field("Label19", &TForm1::Label19)
                                .Field("Label20", &TForm1::Label20)
                                .Field("Label21", &TForm1::Label21)
                                .Field("lbStatus_2", &TForm1::lbStatus_2)
                                .Field("lbStatus_3", &TForm1::lbStatus_3)
                                .Field("lbStatus_4", &TForm1::lbStatus_4)
                                .Field("lbStatus_5", &TForm1::lbStatus_5)
                                .Field("lbStatus_6", &TForm1::lbStatus_6)
                                .Field("mAbout", &TForm1::mAbout)
                                .Field("mquest", &TForm1::mquest)
                                .Field("StartDate", &TForm1::StartDate)
                                .Field("StartTime", &TForm1::StartTime)
                                .Field("MainMenu1", &TForm1::MainMenu1)
                                .Field("mExit", &TForm1::mExit)
                                .Field("mFile", &TForm1::mFile)
                                .Field("Stoimost1Min", &TForm1::Stoimost1Min)
                                .Field("GroupBox1", &TForm1::GroupBox1)
                                .Field("GroupBox2", &TForm1::GroupBox2)
                                .Field("GroupBox3", &TForm1::GroupBox3)
                                .Field("Label1", &TForm1::Label1)
                                .Field("Label10", &TForm1::Label10)
                                .Field("Label11", &TForm1::Label11)
                                .Field("Label2", &TForm1::Label2)
                                .Field("lbStatus_1", &TForm1::lbStatus_1)
                                .Field("tbl_1", &TForm1::tbl_1)
                                .Field("Label3", &TForm1::Label3)
                                .Field("tbl_2", &TForm1::tbl_2)
                                .Field("tbl_3", &TForm1::tbl_3)
                                .Field("tbl_6", &TForm1::tbl_6)
                                .Field("tbl_5", &TForm1::tbl_5)
                                .Field("tbl_4", &TForm1::tbl_4)
                                .Field("Label9", &TForm1::Label9)
                                .Field("Panel1", &TForm1::Panel1)
                                .Field("Panel10", &TForm1::Panel10)
                                .Field("Panel12", &TForm1::Panel12)
                                .Field("Panel13", &TForm1::Panel13)
                                .Field("Panel2", &TForm1::Panel2)
                                .Field("Panel3", &TForm1::Panel3)
                                .Field("Panel4", &TForm1::Panel4)
                                .Field("Panel5", &TForm1::Panel5)
                                .Field("Panel6", &TForm1::Panel6)
                                .Field("Panel7", &TForm1::Panel7)
                                .Field("Panel8", &TForm1::Panel8)
                                .Field("Panel9", &TForm1::Panel9)
                                .Field("edmin_1", &TForm1::edmin_1)
                                .Field("Tend_2", &TForm1::Tend_2)
                                .Field("Tend_3", &TForm1::Tend_3)
                                .Field("Tend_4", &TForm1::Tend_4)
                                .Field("Tend_5", &TForm1::Tend_5)
                                .Field("Tend_6", &TForm1::Tend_6)
                                .Field("T_1", &TForm1::T_1)
                                .Field("Tend_1", &TForm1::Tend_1)
                                .Field("T_2", &TForm1::T_2)
                                .Field("T_3", &TForm1::T_3)
                                .Field("T_4", &TForm1::T_4)
                                .Field("T_5", &TForm1::T_5)
                                .Field("T_6", &TForm1::T_6)
                                .Field("XMLPropStorage1", &TForm1::XMLPropStorage1)
                                .Handler("btnlogClick", &TForm1::btnlogClick)
                                .Handler("FormClose", &TForm1::FormClose)
                                .Handler("FormCloseQuery", &TForm1::FormCloseQuery)
                                .Handler("FormCreate", &TForm1::FormCreate)
                                .Handler("mAboutClick", &TForm1::mAboutClick)
                                .Handler("mExitClick", &TForm1::mExitClick)
                                .Handler("edmin_1Change", &TForm1::edmin_1Change)
                                .Handler("btn_1Click", &TForm1::btn_1Click)
                                .Handler("T_1Timer", &TForm1::T_1Timer)
                                .Handler("Tend_1Timer", &TForm1::Tend_1Timer)
                                .Handler("edmin_2Change", &TForm1::edmin_2Change)
                                .Handler("btn_2Click", &TForm1::btn_2Click)
                                .Handler("T_2Timer", &TForm1::T_2Timer)
                                .Handler("Tend_2Timer", &TForm1::Tend_2Timer)
                                .Handler("edmin_3Change", &TForm1::edmin_3Change)
                                .Handler("btn_3Click", &TForm1::btn_3Click)
                                .Handler("T_3Timer", &TForm1::T_3Timer)
                                .Handler("Tend_3Timer", &TForm1::Tend_3Timer)
                                .Handler("edmin_4Change", &TForm1::edmin_4Change)
                                .Handler("btn_4Click", &TForm1::btn_4Click)
                                .Handler("T_4Timer", &TForm1::T_4Timer)
                                .Handler("Tend_4Timer", &TForm1::Tend_4Timer)
                                .Handler("edmin_5Change", &TForm1::edmin_5Change)
                                .Handler("btn_5Click", &TForm1::btn_5Click)
                                .Handler("T_5Timer", &TForm1::T_5Timer)
                                .Handler("Tend_5Timer", &TForm1::Tend_5Timer)
                                .Handler("edmin_6Change", &TForm1::edmin_6Change)
                                .Handler("btn_6Click", &TForm1::btn_6Click)
                                .Handler("T_6Timer", &TForm1::T_6Timer)
                                .Handler("Tend_6Timer", &TForm1::Tend_6Timer);
  // A reference to the static table, so callers share the one copy built above.
  return table;
}

void TForm1::btnlogClick(ui::TObject*) {
  // One log window at a time: a press that comes while one is open does nothing.
  if (FmLog) return;
  ui::Application->CreateForm(FmLog);
  // The window is freed when its modal showing ends, and at once when filling
  // its list fails (it is then never shown).
  struct Release {
    // The destructor of this local object runs on every way out of the method from here on,
    // including an exception from ReadLastLines or ShowModal, so FmLog is always deleted and set
    // back to null and the guard at the top lets the next press open a window.
    ~Release() {
      delete FmLog;
      FmLog = nullptr;
    }
  } release;
  // Emptied first so the list ends up holding only what ReadLastLines puts into it.
  FmLog->lbLog->Items.Clear();
  // A relative name, so the file is looked up in the current working directory; it is the same
  // file FormCreate and FormClose append to.
  ReadLastLines(50, FmLog->lbLog->Items, "days.log");
  FmLog->ShowModal();
}

// The totals are taken as the text now standing in the two result fields, not computed again, so
// whatever those fields show is what the exit line records.
void TForm1::FormClose(ui::TObject*, ui::TCloseAction&) {
  AppendLogLine("Завершение программы: " + rtl::DateTimeToStr(rtl::Now()) + " ИТОГ: " +
                    edRezultatRub->Text + " рублей | " + edRezultatM->Text + " минут",
                "days.log");
}

// Only an OK answer lets the window close; Cancel, or any other result of the dialog, sets
// CanClose to false and the form stays open.
void TForm1::FormCloseQuery(ui::TObject*, bool& CanClose) {
  CanClose = ui::MessageDlg("Закрыть приложение с потерей всех несохраненных данных?",
                            ui::mtInformation, ui::mbOK | ui::mbCancel, 0) == ui::mrOK;
}

// The caption, date and time are set once here; the start line written to "days.log" is the one
// the exit line from FormClose follows.
void TForm1::FormCreate(ui::TObject*) {
  Caption = "Ponvik. Версия 0.0.1a";
  StartDate->Caption = "Дата: " + rtl::DateToStr(rtl::Date());
  StartTime->Caption = "Время: " + rtl::TimeToStr(rtl::Time());
  AppendLogLine("Старт программы: " + rtl::DateTimeToStr(rtl::Now()), "days.log");
}

void TForm1::mAboutClick(ui::TObject*) {
  ui::ShowMessage(
      "Разработчик: Ponvik\r\n"
      "Учёт времени за столами интернет-кафе: шесть столов, время и деньги каждого посещения.");
}

// Close is called on the form rather than ending the application directly.
void TForm1::mExitClick(ui::TObject*) { Close(); }

// Each table has four one-line handlers: the minutes edit, the button, the one-second timer T and
// the timer Tend, each picking its station with Station(n); only the button also receives the
// shared tariff and totals.
void TForm1::edmin_1Change(ui::TObject*) { tables::PrepaidMinutesChange(Station(1)); }
void TForm1::btn_1Click(ui::TObject*) { tables::ButtonClick(Station(1), TariffAndTotals()); }
void TForm1::T_1Timer(ui::TObject*) { tables::SecondTick(Station(1)); }
void TForm1::Tend_1Timer(ui::TObject*) { tables::BlinkTick(Station(1)); }

// Table 2, wired like table 1 through row 1 of kStations.
void TForm1::edmin_2Change(ui::TObject*) { tables::PrepaidMinutesChange(Station(2)); }
void TForm1::btn_2Click(ui::TObject*) { tables::ButtonClick(Station(2), TariffAndTotals()); }
void TForm1::T_2Timer(ui::TObject*) { tables::SecondTick(Station(2)); }
void TForm1::Tend_2Timer(ui::TObject*) { tables::BlinkTick(Station(2)); }

// Table 3, through row 2 of kStations.
void TForm1::edmin_3Change(ui::TObject*) { tables::PrepaidMinutesChange(Station(3)); }
void TForm1::btn_3Click(ui::TObject*) { tables::ButtonClick(Station(3), TariffAndTotals()); }
void TForm1::T_3Timer(ui::TObject*) { tables::SecondTick(Station(3)); }
void TForm1::Tend_3Timer(ui::TObject*) { tables::BlinkTick(Station(3)); }

// Table 4, through row 3 of kStations.
void TForm1::edmin_4Change(ui::TObject*) { tables::PrepaidMinutesChange(Station(4)); }
void TForm1::btn_4Click(ui::TObject*) { tables::ButtonClick(Station(4), TariffAndTotals()); }
void TForm1::T_4Timer(ui::TObject*) { tables::SecondTick(Station(4)); }
void TForm1::Tend_4Timer(ui::TObject*) { tables::BlinkTick(Station(4)); }

// Table 5, through row 4 of kStations.
void TForm1::edmin_5Change(ui::TObject*) { tables::PrepaidMinutesChange(Station(5)); }
void TForm1::btn_5Click(ui::TObject*) { tables::ButtonClick(Station(5), TariffAndTotals()); }
void TForm1::T_5Timer(ui::TObject*) { tables::SecondTick(Station(5)); }
void TForm1::Tend_5Timer(ui::TObject*) { tables::BlinkTick(Station(5)); }

// Table 6, through the last row, index 5; these names must match the Handler entries in Published.
void TForm1::edmin_6Change(ui::TObject*) { tables::PrepaidMinutesChange(Station(6)); }
void TForm1::btn_6Click(ui::TObject*) { tables::ButtonClick(Station(6), TariffAndTotals()); }
void TForm1::T_6Timer(ui::TObject*) { tables::SecondTick(Station(6)); }
void TForm1::Tend_6Timer(ui::TObject*) { tables::BlinkTick(Station(6)); }
