#pragma once
// Push buttons with pictures.

#include "platform/ui/controls.h"

namespace ui {

// A push button with a picture (Glyph) left of its caption.
class TBitBtn : public TControl {
 public:
  UI_CLASS_NAME(TBitBtn)
  explicit TBitBtn(TComponent* AOwner);
  TPicture Glyph;
  bool CanFocus() const override { return true; }
  void UpdateFont() override;

 protected:
  void CaptionChanged() override;

 private:
  void GlyphChanged();
  GtkWidget* image_;
  GtkWidget* label_;
};

// A button that shows only its picture and takes no keyboard focus.
class TSpeedButton : public TControl {
 public:
  UI_CLASS_NAME(TSpeedButton)
  explicit TSpeedButton(TComponent* AOwner);
  TPicture Glyph;

 private:
  void GlyphChanged();
  GtkWidget* image_;
};

}  // namespace ui
