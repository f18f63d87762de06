#pragma once
// Spin edits: number fields with arrows, whose value stays within
// MinValue..MaxValue. A value set by the program raises no OnChange; only the
// operator's changes (the arrows, or a typed number once the field takes it,
// at Enter or on leaving the field) do.

#include "platform/ui/controls.h"

namespace ui {

class TCustomSpinEdit : public TControl {
 public:
  UI_CLASS_NAME(TCustomSpinEdit)
  explicit TCustomSpinEdit(TComponent* AOwner, int decimalPlaces);

  bool CanFocus() const override { return true; }
  TNotifyEvent OnChange;
  // Takes a number typed into the field and not yet taken, as leaving the
  // field would (OnChange when the value held changes); a field that shows
  // its value is left alone.
  void CommitTypedText();
  void UpdateFont() override;
  void UpdateColor() override;

 protected:
  double GetValueFloat() const { return value_; }
  void SetValueFloat(double v);
  double GetMin() const { return min_; }
  double GetMax() const { return max_; }
  void SetRange(double min, double max);
  double GetStep() const { return step_; }
  void SetStep(double step);
  int GetDigits() const { return digits_; }
  void SetDigits(int digits);
  // The value as the control holds it (whole numbers round here).
  virtual double Normalize(double v) const;

 private:
  void Sync();
  static void ValueChanged(GtkWidget*, void* self);
  static int Output(GtkWidget*, void* self);
  static int Input(GtkWidget*, double* value, void* self);
  void* adjustment_;
  double value_ = 0, min_ = 0, max_ = 100, step_ = 1;
  int digits_;
  bool syncing_ = false;
};

class TSpinEdit : public TCustomSpinEdit {
 public:
  UI_CLASS_NAME(TSpinEdit)
  explicit TSpinEdit(TComponent* AOwner);
  int GetValue() const { return static_cast<int>(GetValueFloat()); }
  void SetValue(const int& v) { SetValueFloat(v); }
  int GetMinValue() const { return static_cast<int>(GetMin()); }
  void SetMinValue(const int& v) { SetRange(v, GetMax()); }
  int GetMaxValue() const { return static_cast<int>(GetMax()); }
  void SetMaxValue(const int& v) { SetRange(GetMin(), v); }
  int GetIncrement() const { return static_cast<int>(GetStep()); }
  void SetIncrement(const int& v) { SetStep(v); }
  Prop<TSpinEdit, int, &TSpinEdit::GetValue, &TSpinEdit::SetValue> Value{this};
  Prop<TSpinEdit, int, &TSpinEdit::GetMinValue, &TSpinEdit::SetMinValue> MinValue{this};
  Prop<TSpinEdit, int, &TSpinEdit::GetMaxValue, &TSpinEdit::SetMaxValue> MaxValue{this};
  Prop<TSpinEdit, int, &TSpinEdit::GetIncrement, &TSpinEdit::SetIncrement> Increment{this};

 protected:
  double Normalize(double v) const override;
};

class TFloatSpinEdit : public TCustomSpinEdit {
 public:
  UI_CLASS_NAME(TFloatSpinEdit)
  explicit TFloatSpinEdit(TComponent* AOwner);
  double GetValue() const { return GetValueFloat(); }
  void SetValue(const double& v) { SetValueFloat(v); }
  double GetMinValue() const { return GetMin(); }
  void SetMinValue(const double& v) { SetRange(v, GetMax()); }
  double GetMaxValue() const { return GetMax(); }
  void SetMaxValue(const double& v) { SetRange(GetMin(), v); }
  double GetIncrement() const { return GetStep(); }
  void SetIncrement(const double& v) { SetStep(v); }
  int GetDecimalPlaces() const { return GetDigits(); }
  void SetDecimalPlaces(const int& v) { SetDigits(v); }
  Prop<TFloatSpinEdit, double, &TFloatSpinEdit::GetValue, &TFloatSpinEdit::SetValue> Value{this};
  Prop<TFloatSpinEdit, double, &TFloatSpinEdit::GetMinValue, &TFloatSpinEdit::SetMinValue> MinValue{this};
  Prop<TFloatSpinEdit, double, &TFloatSpinEdit::GetMaxValue, &TFloatSpinEdit::SetMaxValue> MaxValue{this};
  Prop<TFloatSpinEdit, double, &TFloatSpinEdit::GetIncrement, &TFloatSpinEdit::SetIncrement> Increment{this};
  Prop<TFloatSpinEdit, int, &TFloatSpinEdit::GetDecimalPlaces, &TFloatSpinEdit::SetDecimalPlaces> DecimalPlaces{this};
};

namespace detail {
// A menu item or a button that takes no focus acts while the focus stays in a
// spin edit, and a close request need not move it out of the window: before
// such an event reaches the program, the spin edit that holds the focus of
// the window takes its typed number.
void CommitFocusedSpinEdit(GtkWidget* window);
}  // namespace detail

}  // namespace ui
