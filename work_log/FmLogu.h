#pragma once
// The log window: the newest lines of the work log, newest at the top, the
// log file's size, and the emptying of the log.

#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"

class TFmLog : public ui::TForm {
 public:
  using ui::TForm::TForm;

  // Published fields (the stored layout TFMLOG fills them).
  ui::TBitBtn* btnClear = nullptr;
  ui::TBitBtn* btnClose = nullptr;
  ui::TLabel* Label1 = nullptr;
  ui::TLabel* logfilesize = nullptr;
  ui::TListBox* lbLog = nullptr;
  ui::TPanel* Panel1 = nullptr;
  ui::TPanel* Panel2 = nullptr;

  // Published handlers.
  void btnClearClick(ui::TObject* Sender);
  void btnCloseClick(ui::TObject* Sender);
  void FormCreate(ui::TObject* Sender);

  static const ui::TPublishedTable& Published();
};

// The log window while it exists: set by the main window's log button when it
// creates the window, and reset when the window is freed.
extern TFmLog* FmLog;
