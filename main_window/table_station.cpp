#include "main_window/table_station.h"

#include <cstdint>
#include <string>

#include "main_window/visit_arithmetic.h"
#include "platform/rtl/sysutils.h"

namespace tables {

namespace {

// The milliseconds that the table's visit has run, by a new clock reading;
// 0 on a free table, which has no running visit.
std::int64_t ElapsedMs(const TableStation& s) {
  if (!s.T.Enabled) return 0;
  return visit::ElapsedMilliseconds(s.Start, rtl::Now());
}

std::string PeriodText(const TableStation& s) {
  return rtl::TimeToStr(s.Start) + " - " + rtl::TimeToStr(rtl::Now());
}

}  // namespace

void ButtonClick(const TableStation& s, const TariffAndTotals& w) {
  if (s.T.Enabled) {
    Release(s, w);
  } else {
    Occupy(s, w);
  }
}

void Occupy(const TableStation& s, const TariffAndTotals& w) {
  s.Start = rtl::Now();
  s.eddRez.Text = rtl::FloatToStr(visit::OpeningCharge(
      w.FirstTarif.Value, visit::VisitMinutes(s.Start, rtl::Now()), w.Stoimost1Min.Value));
  s.edmRez.Text = rtl::IntToStr(visit::VisitMinutes(s.Start, rtl::Now()));
  s.edPeriod.Text = PeriodText(s);
  s.T.Enabled = true;
  s.btn.Caption = kReleaseCaption;
  s.tbl.Font.Color = ui::clRed;
}

void Release(const TableStation& s, const TariffAndTotals& w) {
  // From here on no tick writes the minutes: the release charges those that
  // the last tick (or the occupy) showed.
  s.T.Enabled = false;
  if (w.cbxOkrugl.Checked) s.edmRez.Text = rtl::IntToStr(rtl::StrToInt(s.edmRez.Text) + 1);

  s.eddRez.Text = rtl::FloatToStr(visit::VisitMoney(rtl::StrToFloat(s.edmRez.Text), w.Stoimost1Min.Value,
                                                    rtl::StrToFloat(s.eddRez.Text)));
  w.edRezultatRub.Text = rtl::FloatToStr(
      visit::MoneyTotal(rtl::StrToFloat(w.edRezultatRub.Text), rtl::StrToFloat(s.eddRez.Text)));
  w.edRezultatM.Text = visit::AddToTimeTotal(w.edRezultatM.Text, rtl::StrToInt(s.edmRez.Text));

  // The quiet look of a free table; setting the value runs no change handler.
  s.edmin.Value = 0;
  s.edmin.Color = ui::clWindow;
  s.Tend.Enabled = false;
  s.tbl.Color = ui::clNone;
  s.lbStatus.Caption = "";
  s.Start = 0;
  s.btn.Caption = kOccupyCaption;
  s.tbl.Font.Color = ui::clGreen;
}

void SecondTick(const TableStation& s) {
  s.edmRez.Text = rtl::IntToStr(visit::VisitMinutes(s.Start, rtl::Now()));
  s.edPeriod.Text = PeriodText(s);
  UpdateStatus(s);
}

void PrepaidMinutesChange(const TableStation& s) {
  s.edmin.Color = s.edmin.Value != 0 ? ui::clGreen : ui::clWindow;
  UpdateStatus(s);
}

void UpdateStatus(const TableStation& s) {
  const std::int64_t prepaid = s.edmin.Value;
  if (prepaid == 0) {
    // No pre-paid minutes: no status, no blink, no background.
    s.lbStatus.Font.Color = ui::clGreen;
    s.lbStatus.Caption = "";
    s.tbl.Color = ui::clNone;
    s.Tend.Enabled = false;
  } else if (prepaid <= ElapsedMs(s) / visit::kMsPerMinute) {
    s.lbStatus.Caption = kExpiredStatus;
    s.lbStatus.Font.Color = ui::clRed;
    s.Tend.Enabled = true;  // a blink already running keeps its rhythm
  } else {
    s.lbStatus.Caption = kRemainingStatus + visit::RemainingText(prepaid, ElapsedMs(s));
    s.lbStatus.Font.Color = ui::clGreen;
    s.Tend.Enabled = false;
    s.tbl.Color = ui::clNone;
  }
}

void BlinkTick(const TableStation& s) { s.tbl.Color = s.tbl.Color == ui::clNone ? ui::clBlue : ui::clNone; }

}  // namespace tables
