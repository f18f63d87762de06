#pragma once
// Panels: containers with the default one-pixel raised bevel.

#include "platform/ui/controls.h"

namespace ui {

enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

// A panel. Its children are measured from its corner; the align pass shares
// the area inside the bevel (1 pixel on every side with the default bevel).
class TPanel : public TWinControl {
 public:
  UI_CLASS_NAME(TPanel)
  explicit TPanel(TComponent* AOwner);

  TPanelBevel GetBevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(const TPanelBevel& value);
  Prop<TPanel, TPanelBevel, &TPanel::GetBevelOuter, &TPanel::SetBevelOuter> BevelOuter{this};

  TRect AlignRect() const override;
  void UpdateColor() override;

 private:
  static int Expose(GtkWidget* w, void* event, void* self);
  TPanelBevel bevelOuter_ = bvRaised;
};

}  // namespace ui
