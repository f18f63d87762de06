#include "work_log/FmLogu.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/rtl/fileutil.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/resources.h"
#include "work_log/worklog.h"

extern const unsigned char fmlogu_layout[];
extern const std::size_t fmlogu_layout_size;
extern const unsigned char fmlogu_close_button[];
extern const std::size_t fmlogu_close_button_size;
extern const unsigned char fmlogu_clear_button[];
extern const std::size_t fmlogu_clear_button_size;

namespace {
const ui::TResourceRegistrar kLayout("TFMLOG", fmlogu_layout, fmlogu_layout_size);
const ui::TResourceRegistrar kCloseButton("log_close_button", fmlogu_close_button,
                                          fmlogu_close_button_size);
const ui::TResourceRegistrar kClearButton("log_clear_button", fmlogu_clear_button,
                                          fmlogu_clear_button_size);

// The window's own handlers name the work log so.
const char* const kLogFile = "./days.log";
// How many of the newest lines the list shows.
constexpr int kShownLines = 50;

// The size line: the log file's size in bytes as stored, -1 when it cannot be
// examined (missing, or its directory out of reach).
void ShowLogFileSize(ui::TLabel* label) {
  const std::int64_t size = rtl::FileSize(kLogFile);
  label->Caption = "Размер лог-файла: " + rtl::IntToStr(size) + " байт";
}
}  // namespace

TFmLog* FmLog = nullptr;

const ui::TPublishedTable& TFmLog::Published() {
  static const auto table = ui::TPublished<TFmLog>("TFmLog", "TFMLOG")
                                .Field("btnClear", &TFmLog::btnClear)
                                .Field("btnClose", &TFmLog::btnClose)
                                .Field("Label1", &TFmLog::Label1)
                                .Field("logfilesize", &TFmLog::logfilesize)
                                .Field("lbLog", &TFmLog::lbLog)
                                .Field("Panel1", &TFmLog::Panel1)
                                .Field("Panel2", &TFmLog::Panel2)
                                .Handler("btnClearClick", &TFmLog::btnClearClick)
                                .Handler("btnCloseClick", &TFmLog::btnCloseClick)
                                .Handler("FormCreate", &TFmLog::FormCreate);
  return table;
}

void TFmLog::btnClearClick(ui::TObject*) {
  if (ui::MessageDlg("Очистить лог-файл?", ui::mtInformation, ui::mbOK | ui::mbCancel, 0) !=
      ui::mrOK)
    return;
  // A failure here leaves the list and the size line as they were.
  rtl::RewriteTextFile(kLogFile);
  lbLog->Items.Clear();
  ReadLastLines(kShownLines, lbLog->Items, kLogFile);
  ShowLogFileSize(logfilesize);
}

void TFmLog::btnCloseClick(ui::TObject*) { Close(); }

void TFmLog::FormCreate(ui::TObject*) { ShowLogFileSize(logfilesize); }
