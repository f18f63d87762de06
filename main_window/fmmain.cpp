#include "main_window/fmmain.h"

#include <cstddef>

#include "platform/rtl/sysutils.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/resources.h"
#include "work_log/worklog.h"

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

namespace {
const ui::TResourceRegistrar kLayout("TFORM1", fmmain_layout, fmmain_layout_size);
const ui::TResourceRegistrar kLogButton("log_button", fmmain_log_button, fmmain_log_button_size);
const ui::TResourceRegistrar kMenuFile("menu_file", fmmain_menu_file, fmmain_menu_file_size);
const ui::TResourceRegistrar kMenuExit("menu_exit", fmmain_menu_exit, fmmain_menu_exit_size);
const ui::TResourceRegistrar kMenuQuest("menu_quest", fmmain_menu_quest, fmmain_menu_quest_size);
const ui::TResourceRegistrar kMenuAbout("menu_about", fmmain_menu_about, fmmain_menu_about_size);
}  // namespace

TForm1* Form1 = nullptr;

const ui::TPublishedTable& TForm1::Published() {
  static const auto table = ui::TPublished<TForm1>("TForm1", "TFORM1")
                                .Field("cbxOkrugl", &TForm1::cbxOkrugl)
                                .Field("edRezultatRub", &TForm1::edRezultatRub)
                                .Field("edRezultatM", &TForm1::edRezultatM)
                                .Field("FirstTarif", &TForm1::FirstTarif)
                                .Field("GroupBox4", &TForm1::GroupBox4)
                                .Field("btnlog", &TForm1::btnlog)
                                .Field("mAbout", &TForm1::mAbout)
                                .Field("mquest", &TForm1::mquest)
                                .Field("StartDate", &TForm1::StartDate)
                                .Field("StartTime", &TForm1::StartTime)
                                .Field("MainMenu1", &TForm1::MainMenu1)
                                .Field("mExit", &TForm1::mExit)
                                .Field("mFile", &TForm1::mFile)
                                .Field("Stoimost1Min", &TForm1::Stoimost1Min)
                                .Field("Label1", &TForm1::Label1)
                                .Field("Label2", &TForm1::Label2)
                                .Field("Label3", &TForm1::Label3)
                                .Field("Label9", &TForm1::Label9)
                                .Field("Panel1", &TForm1::Panel1)
                                .Field("Panel12", &TForm1::Panel12)
                                .Field("Panel13", &TForm1::Panel13)
                                .Field("Panel2", &TForm1::Panel2)
                                .Field("XMLPropStorage1", &TForm1::XMLPropStorage1)
                                .Handler("btnlogClick", &TForm1::btnlogClick)
                                .Handler("FormClose", &TForm1::FormClose)
                                .Handler("FormCloseQuery", &TForm1::FormCloseQuery)
                                .Handler("FormCreate", &TForm1::FormCreate)
                                .Handler("mAboutClick", &TForm1::mAboutClick)
                                .Handler("mExitClick", &TForm1::mExitClick);
  return table;
}

void TForm1::btnlogClick(ui::TObject*) {}

void TForm1::FormClose(ui::TObject*, ui::TCloseAction&) {
  AppendLogLine("Завершение программы: " + rtl::DateTimeToStr(rtl::Now()) + " ИТОГ: " +
                    edRezultatRub->Text + " рублей | " + edRezultatM->Text + " минут",
                "days.log");
}

void TForm1::FormCloseQuery(ui::TObject*, bool& CanClose) {
  CanClose = ui::MessageDlg("Закрыть приложение с потерей всех несохраненных данных?",
                            ui::mtInformation, ui::mbOK | ui::mbCancel, 0) == ui::mrOK;
}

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

void TForm1::mExitClick(ui::TObject*) { Close(); }
