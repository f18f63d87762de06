#include "platform/ui/spin.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/ui/dispatch.h"
#include "platform/ui/gtkutil.h"

namespace ui {

TCustomSpinEdit::TCustomSpinEdit(TComponent* AOwner, int decimalPlaces)
    : TControl(AOwner), digits_(decimalPlaces) {
  GtkObject* adj = gtk_adjustment_new(value_, min_, max_, step_, step_ * 10, 0);
  adjustment_ = adj;
  GtkWidget* spin = gtk_spin_button_new(GTK_ADJUSTMENT(adj), step_, static_cast<guint>(digits_));
  gtk_spin_button_set_numeric(GTK_SPIN_BUTTON(spin), FALSE);
  gtk_spin_button_set_update_policy(GTK_SPIN_BUTTON(spin), GTK_UPDATE_IF_VALID);
  SetHandle(spin);
  detail::Connect(spin, "value-changed", G_CALLBACK(&TCustomSpinEdit::ValueChanged), this);
  detail::Connect(spin, "output", G_CALLBACK(&TCustomSpinEdit::Output), this);
  detail::Connect(spin, "input", G_CALLBACK(&TCustomSpinEdit::Input), this);
  SetColor(clWindow);
  SetParentColor(false);
  SetTabStop(true);
  Sync();
}

double TCustomSpinEdit::Normalize(double v) const { return v; }

void TCustomSpinEdit::SetValueFloat(double v) {
  v = std::clamp(Normalize(v), min_, std::max(min_, max_));
  if (v == value_) return;
  value_ = v;
  Sync();
}

void TCustomSpinEdit::SetRange(double min, double max) {
  min_ = Normalize(min);
  max_ = Normalize(max);
  value_ = std::clamp(value_, min_, std::max(min_, max_));
  Sync();
}

void TCustomSpinEdit::SetStep(double step) {
  step_ = step;
  Sync();
}

void TCustomSpinEdit::SetDigits(int digits) {
  digits_ = std::clamp(digits, 0, 20);
  gtk_spin_button_set_digits(GTK_SPIN_BUTTON(Handle()), static_cast<guint>(digits_));
  Sync();
}

// Puts the held value, range and step into the toolkit's field without
// raising OnChange.
void TCustomSpinEdit::Sync() {
  syncing_ = true;
  GtkSpinButton* spin = GTK_SPIN_BUTTON(Handle());
  gtk_spin_button_set_increments(spin, step_, step_ * 10);
  gtk_spin_button_set_range(spin, min_, std::max(min_, max_));
  gtk_spin_button_set_value(spin, value_);
  // The field shows the held value even when the toolkit kept its own.
  Output(Handle(), this);
  syncing_ = false;
}

void TCustomSpinEdit::ValueChanged(GtkWidget* w, void* self) {
  auto* spin = static_cast<TCustomSpinEdit*>(self);
  if (spin->syncing_) return;
  const double taken = spin->Normalize(gtk_spin_button_get_value(GTK_SPIN_BUTTON(w)));
  const double v = std::clamp(taken, spin->min_, std::max(spin->min_, spin->max_));
  if (v != gtk_spin_button_get_value(GTK_SPIN_BUTTON(w))) {
    spin->syncing_ = true;
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(w), v);
    spin->syncing_ = false;
  }
  if (v == spin->value_) return;
  spin->value_ = v;
  Dispatch([spin] {
    if (spin->OnChange) spin->OnChange(spin);
  });
}

namespace {
// The text the field shows for the value v (room for the largest double
// with the most decimals a field shows).
std::string FieldText(double v, int digits) {
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits);
  return res.ec == std::errc() ? std::string(buf, res.ptr) : std::string();
}
}  // namespace

void TCustomSpinEdit::CommitTypedText() {
  GtkSpinButton* spin = GTK_SPIN_BUTTON(Handle());
  // Only a text that is not the held value's own is taken: a held value with
  // more decimals than the field shows stays as it is.
  if (FieldText(gtk_spin_button_get_value(spin), digits_) == gtk_entry_get_text(GTK_ENTRY(spin))) return;
  gtk_spin_button_update(spin);
}

void detail::CommitFocusedSpinEdit(GtkWidget* window) {
  if (!window || !GTK_IS_WINDOW(window)) return;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
  if (!focus || !GTK_IS_SPIN_BUTTON(focus)) return;
  if (auto* spin = dynamic_cast<TCustomSpinEdit*>(static_cast<TControl*>(detail::ControlOf(focus))))
    spin->CommitTypedText();
}

// The field's text: the value with DecimalPlaces decimals and a point,
// whatever the locale.
int TCustomSpinEdit::Output(GtkWidget* w, void* self) {
  auto* spin = static_cast<TCustomSpinEdit*>(self);
  const std::string text = FieldText(gtk_spin_button_get_value(GTK_SPIN_BUTTON(w)), spin->digits_);
  if (text != gtk_entry_get_text(GTK_ENTRY(w))) gtk_entry_set_text(GTK_ENTRY(w), text.c_str());
  return TRUE;
}

// Reads the operator's text: a number with a point (a comma is taken as a
// point too), held as the nearer bound when it lies outside the range;
// anything else keeps the old value.
int TCustomSpinEdit::Input(GtkWidget* w, double* value, void* self) {
  auto* spin = static_cast<TCustomSpinEdit*>(self);
  std::string text = gtk_entry_get_text(GTK_ENTRY(w));
  std::replace(text.begin(), text.end(), ',', '.');
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  if (first == std::string::npos) return GTK_INPUT_ERROR;
  const char* b = text.data() + first;
  const char* e = text.data() + last + 1;
  if (*b == '+') ++b;
  double v = 0;
  auto res = std::from_chars(b, e, v);
  if (res.ec != std::errc() || res.ptr != e || !std::isfinite(v)) return GTK_INPUT_ERROR;
  *value = std::clamp(v, spin->min_, std::max(spin->min_, spin->max_));
  return TRUE;
}

void TCustomSpinEdit::UpdateFont() { ApplyFontTo(Handle()); }

void TCustomSpinEdit::UpdateColor() { detail::ApplyBase(Handle(), EffectiveColor()); }

TSpinEdit::TSpinEdit(TComponent* AOwner) : TCustomSpinEdit(AOwner, 0) {}

double TSpinEdit::Normalize(double v) const { return std::nearbyint(v); }

TFloatSpinEdit::TFloatSpinEdit(TComponent* AOwner) : TCustomSpinEdit(AOwner, 2) {}

}  // namespace ui
