/*
 * Converts the layer's colour and font values into GTK widget style overrides, turns '&' captions
 * into GTK mnemonic text, and records which control a widget belongs to. ApplyFont and ApplyBase
 * go through ResolveColor, and when it gives no colour they pass nullptr, which drops the override
 * so the theme's value shows again. FontDescription returns a new description that the caller must
 * free; ApplyFont frees it as soon as the widget has it.
 */
#include "platform/ui/gtkutil.h"

#include <cstdlib>

namespace ui::detail {

// Named system colours map to slots of the default style, and any other system colour falls back
// to the normal background. Only a plain RGB value reaches the scaling at the end.
bool ResolveColor(TColor color, GdkColor* out) {
  if (color == clNone || color == clDefault) return false;
  GtkStyle* style = gtk_widget_get_default_style();
  switch (static_cast<std::uint32_t>(color)) {
    case static_cast<std::uint32_t>(clWindow):
      *out = style->base[GTK_STATE_NORMAL];
      return true;
    case static_cast<std::uint32_t>(clWindowText):
      *out = style->text[GTK_STATE_NORMAL];
      return true;
    case static_cast<std::uint32_t>(clBtnFace):
    case static_cast<std::uint32_t>(clForm):
      *out = style->bg[GTK_STATE_NORMAL];
      return true;
    default:
      break;
  }
  if (IsSystemColor(color)) {
    *out = style->bg[GTK_STATE_NORMAL];
    return true;
  }
  out->pixel = 0;
  // Multiplying by 257 spreads 0..255 over GDK's 0..65535 range: 255 * 257 = 65535, and 128 * 257
  // = 32896.
  out->red = static_cast<guint16>(RedOf(color) * 257);
  out->green = static_cast<guint16>(GreenOf(color) * 257);
  out->blue = static_cast<guint16>(BlueOf(color) * 257);
  return true;
}

PangoFontDescription* FontDescription(const TFont& font) {
  PangoFontDescription* desc = pango_font_description_copy(gtk_widget_get_default_style()->font_desc);
  const int height = font.GetHeight();
  // The stored height -16 gives abs 16, so 16 * PANGO_SCALE as an absolute (pixel) size. A height
  // of 0 keeps the theme's size.
  if (height != 0) pango_font_description_set_absolute_size(desc, std::abs(height) * PANGO_SCALE);
  pango_font_description_set_weight(
      desc, (font.GetStyle() & fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(desc,
                                   (font.GetStyle() & fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return desc;
}

void ApplyFont(GtkWidget* widget, const TFont& font) {
  PangoFontDescription* desc = FontDescription(font);
  gtk_widget_modify_font(widget, desc);
  pango_font_description_free(desc);
  GdkColor c;
  const TColor color = font.GetColor();
  // clWindowText counts as the default, so it takes the reset branch just as clNone and clDefault
  // do.
  if (color != clWindowText && ResolveColor(color, &c)) {
    gtk_widget_modify_fg(widget, GTK_STATE_NORMAL, &c);
    gtk_widget_modify_fg(widget, GTK_STATE_PRELIGHT, &c);
    gtk_widget_modify_fg(widget, GTK_STATE_ACTIVE, &c);
    gtk_widget_modify_text(widget, GTK_STATE_NORMAL, &c);
  } else {
    // Passing nullptr clears an earlier override, so going back to the default colour actually
    // restores the theme.
    gtk_widget_modify_fg(widget, GTK_STATE_NORMAL, nullptr);
    gtk_widget_modify_fg(widget, GTK_STATE_PRELIGHT, nullptr);
    gtk_widget_modify_fg(widget, GTK_STATE_ACTIVE, nullptr);
    gtk_widget_modify_text(widget, GTK_STATE_NORMAL, nullptr);
  }
}

void ApplyBase(GtkWidget* widget, TColor color) {
  GdkColor c;
  // clWindow is the theme's own base colour, so it clears the override rather than pinning the
  // current value.
  if (color == clWindow || !ResolveColor(color, &c)) {
    gtk_widget_modify_base(widget, GTK_STATE_NORMAL, nullptr);
  } else {
    gtk_widget_modify_base(widget, GTK_STATE_NORMAL, &c);
  }
}

// Example: "&Save && Exit_1" becomes "_Save & Exit__1". A single '&' marks the mnemonic, "&&" is a
// literal '&', and a literal '_' is doubled so GTK does not read it as a mark.
std::string MnemonicText(const std::string& caption) {
  std::string out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    const char ch = caption[i];
    if (ch == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        out += '&';
        ++i;
      } else {
        out += '_';
      }
    } else if (ch == '_') {
      out += "__";
    } else {
      out += ch;
    }
  }
  return out;
}

gulong Connect(gpointer instance, const char* signal, GCallback callback, gpointer data) {
  return g_signal_connect(instance, signal, callback, data);
}

void SetControlOf(GtkWidget* widget, void* control) {
  // SetControlOf and ControlOf must use the same key string, or the lookup finds nothing.
  g_object_set_data(G_OBJECT(widget), "ponvik-control", control);
}

void* ControlOf(GtkWidget* widget) { return g_object_get_data(G_OBJECT(widget), "ponvik-control"); }

}  // namespace ui::detail
