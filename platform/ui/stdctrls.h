#pragma once
// Standard controls: labels, edit fields, check boxes, group boxes, list boxes.

#include <string>

#include "platform/rtl/strings.h"
#include "platform/ui/controls.h"

namespace ui {

// A caption on the parent's background (Color clNone, the default, paints no
// background; any other colour fills the whole label).
class TLabel : public TControl {
 public:
  UI_CLASS_NAME(TLabel)
  explicit TLabel(TComponent* AOwner);

  TAlignment GetAlignment() const { return alignment_; }
  void SetAlignment(const TAlignment& value);
  Prop<TLabel, TAlignment, &TLabel::GetAlignment, &TLabel::SetAlignment> Alignment{this};

  void UpdateFont() override;
  void UpdateColor() override;
  void Loaded() override;

 protected:
  void CaptionChanged() override;
  void AutoSizeChanged() override;

 private:
  void FitToText();
  GtkWidget* label_;
  TAlignment alignment_ = taLeftJustify;
};

// A one-line text field. Text is the same as Caption.
class TEdit : public TControl {
 public:
  UI_CLASS_NAME(TEdit)
  explicit TEdit(TComponent* AOwner);

  std::string GetText() const;
  void SetText(const std::string& value);
  Prop<TEdit, std::string, &TEdit::GetText, &TEdit::SetText> Text{this};

  TAlignment GetAlignment() const { return alignment_; }
  void SetAlignment(const TAlignment& value);
  Prop<TEdit, TAlignment, &TEdit::GetAlignment, &TEdit::SetAlignment> Alignment{this};

  bool GetReadOnly() const { return readOnly_; }
  void SetReadOnly(const bool& value);
  Prop<TEdit, bool, &TEdit::GetReadOnly, &TEdit::SetReadOnly> ReadOnly{this};

  void SetTabStop(const bool& value) override;
  bool CanFocus() const override;

  // Raised by the operator's typing; text set by the program raises nothing.
  TNotifyEvent OnChange;

  void UpdateFont() override;
  void UpdateColor() override;

 protected:
  void CaptionChanged() override;

 private:
  void UpdateFocusable();
  static void Changed(GtkWidget*, void* self);
  TAlignment alignment_ = taLeftJustify;
  bool readOnly_ = false;
  bool settingText_ = false;
};

class TCheckBox : public TControl {
 public:
  UI_CLASS_NAME(TCheckBox)
  explicit TCheckBox(TComponent* AOwner);

  bool GetChecked() const { return checked_; }
  void SetChecked(const bool& value);
  Prop<TCheckBox, bool, &TCheckBox::GetChecked, &TCheckBox::SetChecked> Checked{this};

  bool CanFocus() const override { return true; }
  // Raised when the operator ticks or unticks the box; Checked set by the
  // program raises nothing.
  TNotifyEvent OnChange;

  void UpdateFont() override;
  void Loaded() override;

 protected:
  void CaptionChanged() override;

 private:
  void FitToText();
  static void Toggled(GtkWidget*, void* self);
  GtkWidget* label_;
  bool checked_ = false;
  bool setting_ = false;
};

// A frame with a caption. Its client area starts 2 pixels in from the left
// and right edges, 13 from the top and 2 from the bottom.
class TGroupBox : public TWinControl {
 public:
  UI_CLASS_NAME(TGroupBox)
  explicit TGroupBox(TComponent* AOwner);
  void UpdateFont() override;

 protected:
  void CaptionChanged() override;
  int ClientInsetLeft() const override { return 2; }
  int ClientInsetTop() const override { return 13; }
  int ClientInsetRight() const override { return 2; }
  int ClientInsetBottom() const override { return 2; }
  void Resized() override;

 private:
  GtkWidget* frame_;
  GtkWidget* label_;
};

class TListBox;

// The items of a list box, shown in its rows.
class TListBoxStrings : public rtl::TStrings {
 public:
  explicit TListBoxStrings(TListBox* owner) : owner_(owner) {}
  int Count() const override;
  std::string Get(int index) const override;
  void Add(const std::string& s) override;
  void Clear() override;

 private:
  TListBox* owner_;
};

class TListBox : public TControl {
 public:
  UI_CLASS_NAME(TListBox)
  explicit TListBox(TComponent* AOwner);
  TListBoxStrings Items{this};
  bool CanFocus() const override { return true; }
  void UpdateFont() override;

 private:
  friend class TListBoxStrings;
  GtkWidget* view_;
  void* store_;  // the GtkListStore of the rows
};

}  // namespace ui
