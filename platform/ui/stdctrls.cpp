/*
 * Builds the standard controls over GTK widgets: a label in an event box, an entry, a check
 * button, a group box whose frame lies over a fixed client area, and a list box as a one-column
 * tree view inside a scrolled window. Each control keeps its value in its own field and copies it
 * into the widget. For the edit and the check box, a flag set around those copies lets the
 * widget's change signal tell program writes from the operator's, and only the operator's reach
 * OnChange through Dispatch. Labels and check boxes grow to fit their text once loading ends,
 * never shrinking below their stored bounds.
 */
#include "platform/ui/stdctrls.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/gtkutil.h"

namespace ui {

namespace {
// Maps an alignment to GTK's 0 to 1 horizontal fraction: centre 0.5, right 1.0, anything else 0.
float XAlign(TAlignment a) { return a == taCenter ? 0.5f : a == taRightJustify ? 1.0f : 0.0f; }
}  // namespace

// ------------------------------------------------------------------ TLabel

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner) {
  GtkWidget* box = gtk_event_box_new();
  // A windowless event box draws no background, so the parent shows through until UpdateColor
  // gives the box a window.
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), FALSE);
  label_ = gtk_label_new("");
  // Text starts at the top left; SetAlignment changes only the horizontal part.
  gtk_misc_set_alignment(GTK_MISC(label_), 0.0f, 0.0f);
  gtk_container_add(GTK_CONTAINER(box), label_);
  gtk_widget_show(label_);
  SetHandle(box);
  SetColor(clNone);
  // While ParentColor is set, UpdateColor treats the colour as clNone, whatever Color holds.
  SetParentColor(true);
  SetAutoSize(true);
}

void TLabel::SetAlignment(const TAlignment& value) {
  alignment_ = value;
  gtk_misc_set_alignment(GTK_MISC(label_), XAlign(value), 0.0f);
  gtk_label_set_justify(GTK_LABEL(label_), value == taCenter         ? GTK_JUSTIFY_CENTER
                                           : value == taRightJustify ? GTK_JUSTIFY_RIGHT
                                                                     : GTK_JUSTIFY_LEFT);
}

void TLabel::CaptionChanged() {
  gtk_label_set_text(GTK_LABEL(label_), GetCaption().c_str());
  FitToText();
}

void TLabel::AutoSizeChanged() { FitToText(); }

// An auto-sized label is at least as large as its text: the stored bounds
// are kept while the text fits them, and grow (from the left and top) when
// the font needs more room. Docked labels grow only across their dock.
void TLabel::FitToText() {
  // Bounds are not final while loading, so sizing waits for Loaded.
  if (!GetAutoSize() || Loading()) return;
  // The text is measured in a separate layout with the control's effective font set explicitly.
  PangoLayout* layout = gtk_widget_create_pango_layout(label_, GetCaption().c_str());
  PangoFontDescription* desc = detail::FontDescription(EffectiveFont());
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  g_object_unref(layout);
  // The width is forced to 0 for an empty caption, while the measured height is kept.
  if (GetCaption().empty()) w = 0;
  const TAlign a = GetAlign();
  // Example: a label 40 wide whose text needs 55 becomes 55 wide when undocked or docked left or
  // right; docked alTop it keeps the width of 40 and only its height may grow.
  const int width = (a == alNone || a == alLeft || a == alRight) ? std::max(GetWidth(), w) : GetWidth();
  const int height = (a == alNone || a == alTop || a == alBottom) ? std::max(GetHeight(), h) : GetHeight();
  SetBounds(GetLeft(), GetTop(), width, height);
}

void TLabel::Loaded() {
  TControl::Loaded();
  // FitToText is skipped during loading, so it runs here, after the base class's Loaded.
  FitToText();
}

void TLabel::UpdateFont() {
  ApplyFontTo(label_);
  FitToText();
}

void TLabel::UpdateColor() {
  GdkColor c;
  // A colour that resolves gives the event box a window painted in it; otherwise the box goes
  // windowless again and the override is cleared.
  const TColor color = GetParentColor() ? clNone : GetColor();
  if (detail::ResolveColor(color, &c)) {
    gtk_event_box_set_visible_window(GTK_EVENT_BOX(Handle()), TRUE);
    gtk_widget_modify_bg(Handle(), GTK_STATE_NORMAL, &c);
  } else {
    gtk_event_box_set_visible_window(GTK_EVENT_BOX(Handle()), FALSE);
    gtk_widget_modify_bg(Handle(), GTK_STATE_NORMAL, nullptr);
  }
  gtk_widget_queue_draw(Handle());
}

// ------------------------------------------------------------------- TEdit

TEdit::TEdit(TComponent* AOwner) : TControl(AOwner) {
  GtkWidget* entry = gtk_entry_new();
  SetHandle(entry);
  detail::Connect(entry, "changed", G_CALLBACK(&TEdit::Changed), this);
  SetColor(clWindow);
  SetParentColor(false);
  SetTabStop(true);
}

std::string TEdit::GetText() const { return GetCaption(); }
void TEdit::SetText(const std::string& value) { SetCaption(value); }

void TEdit::CaptionChanged() {
  // The flag makes Changed ignore the signal that set_text raises, so a program write reports no
  // OnChange.
  settingText_ = true;
  gtk_entry_set_text(GTK_ENTRY(Handle()), GetCaption().c_str());
  settingText_ = false;
}

void TEdit::Changed(GtkWidget* w, void* self) {
  auto* edit = static_cast<TEdit*>(self);
  // Program writes stop here. For typing, the flag is set again so that SetCaption's
  // CaptionChanged does not write the same text back into the entry while GTK is still inside its
  // changed signal.
  if (edit->settingText_) return;
  // The operator's typing: keep the text and report the change.
  edit->settingText_ = true;
  edit->SetCaption(gtk_entry_get_text(GTK_ENTRY(w)));
  edit->settingText_ = false;
  Dispatch([edit] {
    if (edit->OnChange) edit->OnChange(edit);
  });
}

void TEdit::SetAlignment(const TAlignment& value) {
  alignment_ = value;
  gtk_entry_set_alignment(GTK_ENTRY(Handle()), XAlign(value));
}

void TEdit::SetReadOnly(const bool& value) {
  readOnly_ = value;
  gtk_editable_set_editable(GTK_EDITABLE(Handle()), !value);
  // Focusability depends on both ReadOnly and TabStop, so both setters refresh it.
  UpdateFocusable();
}

void TEdit::SetTabStop(const bool& value) {
  TControl::SetTabStop(value);
  UpdateFocusable();
}

// A read-only field that is no tab stop takes no focus at all.
bool TEdit::CanFocus() const { return !(readOnly_ && !GetTabStop()); }

// Copies CanFocus into GTK so that keyboard focus skips fields that cannot take it.
void TEdit::UpdateFocusable() { gtk_widget_set_can_focus(Handle(), CanFocus()); }

void TEdit::UpdateFont() { ApplyFontTo(Handle()); }

void TEdit::UpdateColor() { detail::ApplyBase(Handle(), EffectiveColor()); }

// --------------------------------------------------------------- TCheckBox

TCheckBox::TCheckBox(TComponent* AOwner) : TControl(AOwner) {
  GtkWidget* check = gtk_check_button_new_with_label("");
  label_ = gtk_bin_get_child(GTK_BIN(check));
  SetHandle(check);
  detail::Connect(check, "toggled", G_CALLBACK(&TCheckBox::Toggled), this);
  SetTabStop(true);
}

void TCheckBox::SetChecked(const bool& value) {
  // An unchanged value returns before any GTK write, so no toggled signal is raised; otherwise
  // setting_ silences Toggled during the program's own write.
  if (checked_ == value) return;
  checked_ = value;
  setting_ = true;
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(Handle()), value);
  setting_ = false;
}

void TCheckBox::Toggled(GtkWidget* w, void* self) {
  auto* box = static_cast<TCheckBox*>(self);
  if (box->setting_) return;
  // An operator toggle updates checked_ from the widget, hands OnChange to Dispatch, then calls
  // Click.
  box->checked_ = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w));
  Dispatch([box] {
    if (box->OnChange) box->OnChange(box);
  });
  box->Click();
}

void TCheckBox::CaptionChanged() {
  gtk_label_set_text_with_mnemonic(GTK_LABEL(label_), detail::MnemonicText(GetCaption()).c_str());
  FitToText();
}

void TCheckBox::UpdateFont() {
  ApplyFontTo(label_);
  FitToText();
}

// A check box is at least as wide as its box and caption need.
void TCheckBox::FitToText() {
  if (Loading()) return;
  // Clearing the size request exposes the natural size, and the stored size is requested again
  // before comparing.
  gtk_widget_set_size_request(Handle(), -1, -1);
  GtkRequisition r;
  gtk_widget_size_request(Handle(), &r);
  gtk_widget_set_size_request(Handle(), GetWidth(), GetHeight());
  // Bounds only grow: stored 80x17 with a natural size of 95x17 becomes 95x17, while a natural
  // 60x15 leaves 80x17.
  if (r.width > GetWidth() || r.height > GetHeight())
    SetBounds(GetLeft(), GetTop(), std::max(GetWidth(), r.width), std::max(GetHeight(), r.height));
}

void TCheckBox::Loaded() {
  TControl::Loaded();
  FitToText();
}

// --------------------------------------------------------------- TGroupBox

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner) {
  GtkWidget* outer = gtk_fixed_new();
  frame_ = gtk_frame_new(nullptr);
  label_ = gtk_label_new("");
  gtk_frame_set_label_widget(GTK_FRAME(frame_), label_);
  gtk_widget_show(label_);
  // The frame sits at 0,0 in an outer fixed, and the client fixed is placed at the client insets
  // so that children lie inside the border.
  gtk_fixed_put(GTK_FIXED(outer), frame_, 0, 0);
  gtk_widget_show(frame_);
  SetInnerClientFixed(outer, ClientInsetLeft(), ClientInsetTop());
}

void TGroupBox::Resized() {
  // The frame covers the whole bounds while the client fixed gets only the client size.
  gtk_widget_set_size_request(frame_, GetWidth(), GetHeight());
  gtk_widget_set_size_request(ClientFixed(), ClientWidth(), ClientHeight());
}

void TGroupBox::CaptionChanged() { gtk_label_set_text(GTK_LABEL(label_), GetCaption().c_str()); }

void TGroupBox::UpdateFont() {
  ApplyFontTo(label_);
  // The font goes to the frame's label first, then the base class's own font update runs.
  TWinControl::UpdateFont();
}

// ---------------------------------------------------------------- TListBox

TListBox::TListBox(TComponent* AOwner) : TControl(AOwner) {
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
  GtkListStore* store = gtk_list_store_new(1, G_TYPE_STRING);
  store_ = store;
  view_ = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
  // The view holds its own reference to the store, so the creating reference is dropped; store_
  // stays valid while the view lives.
  g_object_unref(store);
  gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view_), FALSE);
  GtkCellRenderer* cell = gtk_cell_renderer_text_new();
  // One text column reads model column 0, the store's only column.
  gtk_tree_view_insert_column_with_attributes(GTK_TREE_VIEW(view_), -1, "", cell, "text", 0, nullptr);
  gtk_container_add(GTK_CONTAINER(scrolled), view_);
  gtk_widget_show(view_);
  // The inner view, not only the scrolled window, is tied to this control, so a lookup through
  // ControlOf from the focused view finds the list box.
  detail::SetControlOf(view_, this);
  SetHandle(scrolled);
  SetColor(clWindow);
  SetParentColor(false);
  SetTabStop(true);
}

void TListBox::UpdateFont() { ApplyFontTo(view_); }

int TListBoxStrings::Count() const {
  // Counts the top-level rows, which are all the rows of this flat store.
  return gtk_tree_model_iter_n_children(GTK_TREE_MODEL(owner_->store_), nullptr);
}

std::string TListBoxStrings::Get(int index) const {
  GtkTreeIter iter;
  // Negative indexes and indexes past the end both throw; index 3 in a three-item list names 3 in
  // the message.
  if (index < 0 ||
      !gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(owner_->store_), &iter, nullptr, index))
    throw rtl::Exception("List index (" + std::to_string(index) + ") out of bounds");
  // gtk_tree_model_get returns a newly allocated copy that is freed here; a null text reads as an
  // empty string.
  gchar* text = nullptr;
  gtk_tree_model_get(GTK_TREE_MODEL(owner_->store_), &iter, 0, &text, -1);
  std::string s = text ? text : "";
  g_free(text);
  return s;
}

void TListBoxStrings::Add(const std::string& s) {
  GtkTreeIter iter;
  // Appends a row at the end, so the new string gets index Count() minus one.
  gtk_list_store_append(GTK_LIST_STORE(owner_->store_), &iter);
  gtk_list_store_set(GTK_LIST_STORE(owner_->store_), &iter, 0, s.c_str(), -1);
}

void TListBoxStrings::Clear() { gtk_list_store_clear(GTK_LIST_STORE(owner_->store_)); }

}  // namespace ui
