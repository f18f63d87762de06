#pragma once
// Shared toolkit helpers of the window layer's implementation (not for
// application code).

#include <gtk/gtk.h>

#include <functional>

#include "platform/ui/dialogs.h"
#include "platform/ui/graphics.h"
#include "platform/ui/types.h"

namespace ui::detail {

// The colour a TColor stands for; false for clNone and clDefault, which paint nothing.
bool ResolveColor(TColor color, GdkColor* out);
// A font description for the font (the theme's family; pixel height; weight).
PangoFontDescription* FontDescription(const TFont& font);
// Applies font and font colour to a widget; textColor also sets the text colour
// of entries.
void ApplyFont(GtkWidget* widget, const TFont& font);
// Sets or restores (clDefault / clWindow) a text field's background.
void ApplyBase(GtkWidget* widget, TColor color);
// Turns a caption with '&' mnemonic marks into the toolkit's '_' form.
std::string MnemonicText(const std::string& caption);
// Connects a signal with the object as data.
gulong Connect(gpointer instance, const char* signal, GCallback callback, gpointer data);

// The control a widget stands for, as recorded by the control.
void SetControlOf(GtkWidget* widget, void* control);
void* ControlOf(GtkWidget* widget);

}  // namespace ui::detail

namespace ui::detail {
// The window a box or modal form should stand over: the topmost modal form,
// else the main form while it is shown; nullptr when none.
GtkWindow* ModalParentWindow();
// The boxes now shown, innermost last.
GtkWidget* CurrentBoxWidget();

// Test hooks of the boxes: entries run, in order, one per box, once the box is up.
struct BoxHook {
  std::function<TModalResult(const TBoxInfo&)> Answer;  // empty: only Action runs
  std::function<void()> Action;
};
void PushBoxHook(BoxHook hook);
int PendingBoxHooks();
void ClearBoxHooks();
}  // namespace ui::detail
