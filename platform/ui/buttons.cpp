/*
 * Builds the two picture buttons on GTK widgets. Each constructor makes a GtkButton, gives it to
 * SetHandle, connects its clicked signal to a function that calls the control's Click, and hooks
 * the Glyph's OnChange so the image widget follows the picture. A TBitBtn packs an image and a
 * mnemonic label side by side, centred, and hides the image while the glyph is empty. A
 * TSpeedButton holds only an image and commits the window's focused spin edit before it clicks.
 */
#include "platform/ui/buttons.h"

#include "platform/ui/gtkutil.h"
#include "platform/ui/spin.h"

namespace ui {

namespace {
void Clicked(GtkWidget*, void* self) { static_cast<TControl*>(self)->Click(); }

// A speed button takes no focus from the field that has it: a number typed
// there is taken before the click, as leaving the field would.
void SpeedClicked(GtkWidget* w, void* self) {
  detail::CommitFocusedSpinEdit(gtk_widget_get_toplevel(w));
  static_cast<TControl*>(self)->Click();
}

// A speed button's picture fills the button: no inner border or focus line.
void InstallSpeedButtonStyle() {
  // The rc text goes into GTK's global style set, so the flag limits it to one parse per run
  // however many speed buttons are made.
  static bool done = false;
  if (done) return;
  done = true;
  gtk_rc_parse_string(
      "style \"ponvik-speed-button\" {\n"
      "  xthickness = 1\n  ythickness = 1\n"
      "  GtkButton::inner-border = {0, 0, 0, 0}\n"
      "  GtkButton::default-border = {0, 0, 0, 0}\n"
      "  GtkWidget::focus-line-width = 0\n  GtkWidget::focus-padding = 0\n"
      "}\n"
      "widget \"*.ponvik-speed-button\" style \"ponvik-speed-button\"\n");
}
}  // namespace

TBitBtn::TBitBtn(TComponent* AOwner) : TControl(AOwner) {
  GtkWidget* button = gtk_button_new();
  GtkWidget* box = gtk_hbox_new(FALSE, 4);
  image_ = gtk_image_new();
  label_ = gtk_label_new("");
  gtk_box_pack_start(GTK_BOX(box), image_, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), label_, FALSE, FALSE, 0);
  GtkWidget* align = gtk_alignment_new(0.5f, 0.5f, 0.0f, 0.0f);
  gtk_container_add(GTK_CONTAINER(align), box);
  gtk_container_add(GTK_CONTAINER(button), align);
  // show_all shows the box, the label and the image together; the image is then hidden again until
  // GlyphChanged gets a non-empty glyph.
  gtk_widget_show_all(align);
  gtk_widget_hide(image_);
  SetHandle(button);
  // The pointer is cast to TControl* here because Clicked casts the data back to TControl*, and
  // the two must be the same address.
  detail::Connect(button, "clicked", G_CALLBACK(Clicked), static_cast<TControl*>(this));
  Glyph.OnChange = [this] { GlyphChanged(); };
  SetTabStop(true);
}

void TBitBtn::GlyphChanged() {
  if (Glyph.Empty()) {
    gtk_image_clear(GTK_IMAGE(image_));
    gtk_widget_hide(image_);
  } else {
    gtk_image_set_from_pixbuf(GTK_IMAGE(image_), Glyph.Pixbuf());
    gtk_widget_show(image_);
  }
}

void TBitBtn::CaptionChanged() {
  gtk_label_set_text_with_mnemonic(GTK_LABEL(label_), detail::MnemonicText(GetCaption()).c_str());
  // The mnemonic key then activates the button itself rather than the label.
  gtk_label_set_mnemonic_widget(GTK_LABEL(label_), Handle());
}

void TBitBtn::UpdateFont() { ApplyFontTo(label_); }

TSpeedButton::TSpeedButton(TComponent* AOwner) : TControl(AOwner) {
  InstallSpeedButtonStyle();
  GtkWidget* button = gtk_button_new();
  // This name matches the widget pattern in the rc text, which is how only speed buttons get that
  // style.
  gtk_widget_set_name(button, "ponvik-speed-button");
  gtk_widget_set_can_focus(button, FALSE);
  image_ = gtk_image_new();
  gtk_container_add(GTK_CONTAINER(button), image_);
  gtk_widget_show(image_);
  SetHandle(button);
  detail::Connect(button, "clicked", G_CALLBACK(SpeedClicked), static_cast<TControl*>(this));
  Glyph.OnChange = [this] { GlyphChanged(); };
}

void TSpeedButton::GlyphChanged() {
  if (Glyph.Empty())
    gtk_image_clear(GTK_IMAGE(image_));
  else
    gtk_image_set_from_pixbuf(GTK_IMAGE(image_), Glyph.Pixbuf());
}

}  // namespace ui
