#pragma once
// The main window: the settings and totals panel, the six tables below it,
// the menu, and the property storage that keeps the three settings.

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
  ui::TCheckBox* cbxOkrugl = nullptr;
  ui::TEdit* edRezultatRub = nullptr;
  ui::TEdit* edRezultatM = nullptr;
  ui::TFloatSpinEdit* FirstTarif = nullptr;
  ui::TGroupBox* GroupBox4 = nullptr;
  ui::TSpeedButton* btnlog = nullptr;
  ui::TMenuItem* mAbout = nullptr;
  ui::TMenuItem* mquest = nullptr;
  ui::TLabel* StartDate = nullptr;
  ui::TLabel* StartTime = nullptr;
  ui::TMainMenu* MainMenu1 = nullptr;
  ui::TMenuItem* mExit = nullptr;
  ui::TMenuItem* mFile = nullptr;
  ui::TFloatSpinEdit* Stoimost1Min = nullptr;
  ui::TLabel* Label1 = nullptr;
  ui::TLabel* Label2 = nullptr;
  ui::TLabel* Label3 = nullptr;
  ui::TLabel* Label9 = nullptr;
  ui::TPanel* Panel1 = nullptr;
  ui::TPanel* Panel12 = nullptr;
  ui::TPanel* Panel13 = nullptr;
  ui::TPanel* Panel2 = nullptr;
  ui::TXMLPropStorage* XMLPropStorage1 = nullptr;

  // Published handlers.
  void btnlogClick(ui::TObject* Sender);
  void FormClose(ui::TObject* Sender, ui::TCloseAction& CloseAction);
  void FormCloseQuery(ui::TObject* Sender, bool& CanClose);
  void FormCreate(ui::TObject* Sender);
  void mAboutClick(ui::TObject* Sender);
  void mExitClick(ui::TObject* Sender);

  static const ui::TPublishedTable& Published();
};

extern TForm1* Form1;
