/*
 * Implements the panel as a GtkFixed with its own window, which hosts the children, paints the
 * background colour and draws a one-pixel bevel on expose. A bevel change reruns alignment,
 * because AlignRect shrinks the usable area by the bevel width, and queues a redraw so Expose
 * paints the new edges.
 */
#include "platform/ui/extctrls.h"

#include "platform/ui/gtkutil.h"

namespace ui {

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner) {
  GtkWidget* fixed = gtk_fixed_new();
  // The panel needs a window of its own so that gtk_widget_modify_bg has a background to paint and
  // Expose has a window to draw into.
  gtk_fixed_set_has_window(GTK_FIXED(fixed), TRUE);
  detail::Connect(fixed, "expose-event", G_CALLBACK(&TPanel::Expose), this);
  SetClientFixed(fixed);
  SetHandle(fixed);
  SetColor(clBtnFace);
  SetParentColor(false);
}

void TPanel::SetBevelOuter(const TPanelBevel& value) {
  if (bevelOuter_ == value) return;
  bevelOuter_ = value;
  RequestAlign();
  AlignControls();
  gtk_widget_queue_draw(Handle());
}

TRect TPanel::AlignRect() const {
  // Example: a 100x50 panel with any bevel but bvNone gives 1, 1, 98, 48; std::max keeps a panel
  // narrower than 2 pixels from going negative.
  const int b = bevelOuter_ == bvNone ? 0 : 1;
  return TRect{b, b, std::max(0, ClientWidth() - 2 * b), std::max(0, ClientHeight() - 2 * b)};
}

void TPanel::UpdateColor() {
  GdkColor c;
  const TColor color = EffectiveColor();
  // The two face colours drop back to the theme's own background (nullptr) instead of a fixed
  // value.
  if (color != clBtnFace && color != clForm && detail::ResolveColor(color, &c))
    gtk_widget_modify_bg(Handle(), GTK_STATE_NORMAL, &c);
  else
    gtk_widget_modify_bg(Handle(), GTK_STATE_NORMAL, nullptr);
  TWinControl::UpdateColor();
}

// Draws the one-pixel bevel (light top and left, dark bottom and right for a
// raised one) before the children are drawn.
int TPanel::Expose(GtkWidget* w, void* event, void* self) {
  auto* panel = static_cast<TPanel*>(self);
  auto* ev = static_cast<GdkEventExpose*>(event);
  // Only exposes of the panel's own window are painted; returning FALSE lets the children draw on
  // top.
  if (panel->bevelOuter_ == bvNone || ev->window != gtk_widget_get_window(w)) return FALSE;
  GtkStyle* style = gtk_widget_get_style(w);
  const bool raised = panel->bevelOuter_ != bvLowered;
  GdkGC* light = raised ? style->light_gc[GTK_STATE_NORMAL] : style->dark_gc[GTK_STATE_NORMAL];
  GdkGC* dark = raised ? style->dark_gc[GTK_STATE_NORMAL] : style->light_gc[GTK_STATE_NORMAL];
  GtkAllocation a;
  gtk_widget_get_allocation(w, &a);
  GdkWindow* win = gtk_widget_get_window(w);
  const int r = a.width - 1, b = a.height - 1;
  gdk_draw_line(win, light, 0, 0, r, 0);
  gdk_draw_line(win, light, 0, 0, 0, b);
  gdk_draw_line(win, dark, 0, b, r, b);
  gdk_draw_line(win, dark, r, 0, r, b);
  return FALSE;
}

}  // namespace ui
