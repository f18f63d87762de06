#pragma once
// The behaviour of a table, written once for all six: a station is a small
// record of references to one table's controls, timers and start value, and
// each of the main window's table handlers hands its own station to the
// routines below.
//
// A table is occupied exactly while its one-second timer T is on, and in alert
// exactly while its blink timer Tend is on. Start holds the date and time of
// the occupy (0 while the table is free); a visit's minutes are the whole
// minutes between it and the current date and time, so a visit across
// midnight or longer than a day counts all its minutes.

#include "platform/ui/buttons.h"
#include "platform/ui/spin.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/timers.h"

namespace tables {

inline constexpr const char* kOccupyCaption = "ЗАНЯТЬ";
inline constexpr const char* kReleaseCaption = "ОСВОБОДИТЬ";
inline constexpr const char* kExpiredStatus = "Время истекло!!!!";
inline constexpr const char* kRemainingStatus = "Осталось: ";

struct TableStation {
  ui::TLabel& tbl;        // the title: green while free, red while occupied; blinks in alert
  ui::TBitBtn& btn;       // occupies and releases
  ui::TSpinEdit& edmin;   // pre-paid minutes, 0 for none
  ui::TEdit& edPeriod;    // start time " - " latest time
  ui::TLabel& lbStatus;   // the time left or the expiry alert
  ui::TEdit& edmRez;      // whole minutes of the running or last visit
  ui::TEdit& eddRez;      // money of the running or last visit
  ui::TTimer& T;          // one-second refresh; on while occupied
  ui::TTimer& Tend;       // the title's blink; on while in alert
  double& Start;          // date and time of the occupy, 0 while free
};

// The window's settings, which the button reads, and its two totals, to which
// each release adds.
struct TariffAndTotals {
  ui::TFloatSpinEdit& FirstTarif;    // first-tariff charge
  ui::TFloatSpinEdit& Stoimost1Min;  // cost of one minute
  ui::TCheckBox& cbxOkrugl;          // rounding: one minute more on every visit
  ui::TEdit& edRezultatRub;          // money total
  ui::TEdit& edRezultatM;            // time total, hours not cut at 24
};

// The table's button: occupies a free table, releases an occupied one.
void ButtonClick(const TableStation& s, const TariffAndTotals& w);
void Occupy(const TableStation& s, const TariffAndTotals& w);
void Release(const TableStation& s, const TariffAndTotals& w);

// The one-second refresh of an occupied table: minutes, period, status.
void SecondTick(const TableStation& s);

// The operator changed the pre-paid minutes: the field's colour, then the
// status at once.
void PrepaidMinutesChange(const TableStation& s);

// Compares the pre-paid minutes with the visit's minutes and shows the time
// left, the expiry alert (with the blink) or, with no pre-paid minutes,
// nothing. A free table has no running visit: its elapsed time is 0.
void UpdateStatus(const TableStation& s);

// The blink of the title during the alert: blue, then no background, in turn.
void BlinkTick(const TableStation& s);

}  // namespace tables
