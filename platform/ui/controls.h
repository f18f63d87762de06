#pragma once
// Controls: components that wrap one toolkit widget, with bounds, alignment,
// font, colours and a caption. Placement is our own: each windowed control's
// align pass computes its children's rectangles as the stored layout describes
// them and puts each child's widget there, at exact pixels, in a GtkFixed.

#include <string>
#include <vector>

#include "platform/ui/classes.h"
#include "platform/ui/graphics.h"

namespace ui {

class TWinControl;
class TForm;

struct TRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const TRect&) const = default;
};

class TControl : public TComponent {
 public:
  UI_CLASS_NAME(TControl)
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // The widget that stands for the control in its parent.
  GtkWidget* Handle() const { return widget_; }

  TWinControl* GetParent() const { return parent_; }
  virtual void SetParent(TWinControl* const& value);
  Prop<TControl, TWinControl*, &TControl::GetParent, &TControl::SetParent> Parent{this};
  // The form that the control stands on, or nullptr.
  TForm* ParentForm() const;

  // Bounds in the parent's client coordinates.
  int GetLeft() const { return bounds_.Left; }
  int GetTop() const { return bounds_.Top; }
  int GetWidth() const { return bounds_.Width; }
  int GetHeight() const { return bounds_.Height; }
  void SetLeft(const int& v) { SetBounds(v, bounds_.Top, bounds_.Width, bounds_.Height); }
  void SetTop(const int& v) { SetBounds(bounds_.Left, v, bounds_.Width, bounds_.Height); }
  void SetWidth(const int& v) { SetBounds(bounds_.Left, bounds_.Top, v, bounds_.Height); }
  void SetHeight(const int& v) { SetBounds(bounds_.Left, bounds_.Top, bounds_.Width, v); }
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return bounds_; }
  Prop<TControl, int, &TControl::GetLeft, &TControl::SetLeft> Left{this};
  Prop<TControl, int, &TControl::GetTop, &TControl::SetTop> Top{this};
  Prop<TControl, int, &TControl::GetWidth, &TControl::SetWidth> Width{this};
  Prop<TControl, int, &TControl::GetHeight, &TControl::SetHeight> Height{this};

  TAlign GetAlign() const { return align_; }
  void SetAlign(const TAlign& value);
  Prop<TControl, TAlign, &TControl::GetAlign, &TControl::SetAlign> Align{this};

  // The client area's size (the whole control unless it has a frame).
  virtual int ClientWidth() const { return bounds_.Width; }
  virtual int ClientHeight() const { return bounds_.Height; }

  std::string GetCaption() const { return caption_; }
  void SetCaption(const std::string& value);
  Prop<TControl, std::string, &TControl::GetCaption, &TControl::SetCaption> Caption{this};

  // The background colour; reading gives the last colour set.
  TColor GetColor() const { return color_; }
  void SetColor(const TColor& value);
  Prop<TControl, TColor, &TControl::GetColor, &TControl::SetColor> Color{this};
  bool GetParentColor() const { return parentColor_; }
  void SetParentColor(const bool& value);
  Prop<TControl, bool, &TControl::GetParentColor, &TControl::SetParentColor> ParentColor{this};

  // The control's own font; it is used while ParentFont is off, which any
  // change of the font switches it to (as a stored Font.* does).
  TFont Font;
  bool GetParentFont() const { return parentFont_; }
  void SetParentFont(const bool& value);
  Prop<TControl, bool, &TControl::GetParentFont, &TControl::SetParentFont> ParentFont{this};
  // The font the control shows: its own, or its parent's while ParentFont is on.
  const TFont& EffectiveFont() const;

  bool GetVisible() const { return visible_; }
  void SetVisible(const bool& value);
  Prop<TControl, bool, &TControl::GetVisible, &TControl::SetVisible> Visible{this};
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(const bool& value);
  Prop<TControl, bool, &TControl::GetEnabled, &TControl::SetEnabled> Enabled{this};

  bool GetAutoSize() const { return autoSize_; }
  void SetAutoSize(const bool& value);
  Prop<TControl, bool, &TControl::GetAutoSize, &TControl::SetAutoSize> AutoSize{this};

  int GetTabOrder() const { return tabOrder_; }
  void SetTabOrder(const int& value);
  Prop<TControl, int, &TControl::GetTabOrder, &TControl::SetTabOrder> TabOrder{this};
  bool GetTabStop() const { return tabStop_; }
  virtual void SetTabStop(const bool& value);
  Prop<TControl, bool, &TControl::GetTabStop, &TControl::SetTabStop> TabStop{this};
  // Whether the control can hold the keyboard focus at all.
  virtual bool CanFocus() const { return false; }
  bool Focused() const;
  void SetFocus();

  TNotifyEvent OnClick;
  // What a click does: OnClick, under the dispatcher's catch.
  void Click();

  void Loaded() override;

  // Re-applies the effective font and colours to the widget (after a change of
  // the control's or a parent's font or colour).
  virtual void UpdateFont();
  virtual void UpdateColor();

 protected:
  // Sets the widget that stands for the control; the control keeps a reference.
  void SetHandle(GtkWidget* widget);
  virtual void CaptionChanged() {}
  virtual void AutoSizeChanged() {}
  // The background colour to paint: Color, or the parent's while ParentColor is on.
  TColor EffectiveColor() const;
  // Applies a font to a widget as the control's font would be.
  void ApplyFontTo(GtkWidget* w) const;
  void RequestAlign();

  TRect bounds_;

 private:
  friend class TWinControl;
  GtkWidget* widget_ = nullptr;
  TWinControl* parent_ = nullptr;
  TAlign align_ = alNone;
  std::string caption_;
  TColor color_ = clDefault;
  bool parentColor_ = true;
  bool parentFont_ = true;
  bool visible_ = true;
  bool enabled_ = true;
  bool autoSize_ = false;
  int tabOrder_ = -1;
  bool tabStop_ = false;
};

// A control that holds other controls in a client area.
class TWinControl : public TControl {
 public:
  UI_CLASS_NAME(TWinControl)
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)); }

  // The client area as the children see it: children's Left/Top are measured
  // from its corner; its size is ClientWidth x ClientHeight.
  int ClientWidth() const override;
  int ClientHeight() const override;
  // The rectangle, in client coordinates, that the align pass shares among the
  // aligned children (the client area less the control's bevel).
  virtual TRect AlignRect() const;

  // Lays the children out again (alTop, alBottom, alLeft, alRight, alClient, and
  // alNone at Left/Top), then their children, and puts their widgets there.
  void AlignControls();
  void DisableAlign() { ++alignLock_; }
  void EnableAlign();

  void UpdateFont() override;
  void UpdateColor() override;

 protected:
  // The GtkFixed in which the children's widgets are placed, at the corner of
  // the client area.
  GtkWidget* ClientFixed() const { return fixed_; }
  void SetClientFixed(GtkWidget* fixed) { fixed_ = fixed; }
  // Puts a fresh GtkFixed for the children at left, top of outer, as outer's
  // only stop for the focus, and makes outer the control's widget.
  void SetInnerClientFixed(GtkWidget* outer, int left, int top);
  // The client area's corner and size inside the control (frames of a group box).
  virtual int ClientInsetLeft() const { return 0; }
  virtual int ClientInsetTop() const { return 0; }
  virtual int ClientInsetRight() const { return 0; }
  virtual int ClientInsetBottom() const { return 0; }
  // Called when the control's own bounds change, to size its inner widgets.
  virtual void Resized() {}
  void UpdateFocusChain();

 private:
  friend class TControl;
  void InsertControl(TControl* c);
  void RemoveControl(TControl* c);
  void PlaceChild(TControl* c);

  std::vector<TControl*> controls_;
  GtkWidget* fixed_ = nullptr;
  int alignLock_ = 0;
  bool alignPending_ = false;
};

}  // namespace ui
