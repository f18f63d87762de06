/*
 * Drives and reads the GTK widgets behind this layer's controls and forms for GUI tests. Actions
 * either emit the toolkit's own signals (clicked, activate, spin) or synthesize pointer and key
 * events with GDK's test calls, and most end in PumpEvents so the handlers have run before the
 * test looks. Readings come from the widgets' state: entry text, the first label inside a
 * container, style colours and fonts, window flags and the window's Motif hints property. Message
 * boxes are reached through CurrentBox; the box hooks pushed here are queued in detail, and each
 * box query returns an empty result when no box is up.
 */
#include "platform/ui/testing.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstring>

#include "platform/ui/buttons.h"
#include "platform/ui/forms.h"
#include "platform/ui/gtkutil.h"
#include "platform/ui/menus.h"
#include "platform/ui/spin.h"
#include "platform/ui/stdctrls.h"

namespace ui::testing {

void InitForTests(int& argc, char**& argv) { Application->Initialize(argc, argv); }

// Syncing with the display lets events the server has already produced show up in
// gtk_events_pending; the repeated rounds catch events that handling earlier ones caused, and
// gtk_main_iteration_do(FALSE) never blocks when nothing is waiting.
void PumpEvents() {
  gdk_flush();
  gdk_display_sync(gdk_display_get_default());
  for (int round = 0; round < 3; ++round) {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    gdk_display_sync(gdk_display_get_default());
  }
}

void Click(TControl* control) {
  GtkWidget* w = control->Handle();
  // Check boxes are toggle buttons too, so they take this path; other controls go through the
  // control's own Click.
  if (GTK_IS_BUTTON(w))
    gtk_button_clicked(GTK_BUTTON(w));
  else
    control->Click();
  PumpEvents();
}

namespace {

// Presses and releases the first mouse button at the middle of a widget's
// input window, with the pointer moved there first, so the toolkit sees what
// a real click shows it (and a grab can keep it away).
void PointerClick(GtkWidget* w) {
  PumpEvents();
  // A button draws into its parent's window and takes input through its own event window, so the
  // press goes there; other widgets use gtk_widget_get_window.
  GdkWindow* win = GTK_IS_BUTTON(w) ? gtk_button_get_event_window(GTK_BUTTON(w)) : nullptr;
  if (!win) win = gtk_widget_get_window(w);
  int x = 0, y = 0, width = 0, height = 0;
  if (GTK_IS_BUTTON(w)) {
    gdk_drawable_get_size(win, &width, &height);
  } else {
    GtkAllocation a;
    gtk_widget_get_allocation(w, &a);
    // A widget without its own window shares its parent's, so its allocation offset is added.
    x = gtk_widget_get_has_window(w) ? 0 : a.x;
    y = gtk_widget_get_has_window(w) ? 0 : a.y;
    width = a.width;
    height = a.height;
  }
  // E.g. a windowless widget allocated at 10,20 with size 80x24 gets cx = 10+40 = 50 and cy =
  // 20+12 = 32 in the shared window.
  const int cx = x + width / 2, cy = y + height / 2;
  int ox = 0, oy = 0;
  gdk_window_get_origin(win, &ox, &oy);
  // Moving the real pointer first matters because GtkButton counts a release as a click only while
  // the pointer is inside it.
  gdk_display_warp_pointer(gdk_display_get_default(), gdk_screen_get_default(), ox + cx, oy + cy);
  PumpEvents();
  gdk_test_simulate_button(win, cx, cy, 1, static_cast<GdkModifierType>(0), GDK_BUTTON_PRESS);
  PumpEvents();
  // The release carries GDK_BUTTON1_MASK because button 1 is still down when it is released.
  gdk_test_simulate_button(win, cx, cy, 1, GDK_BUTTON1_MASK, GDK_BUTTON_RELEASE);
  PumpEvents();
}

void KeyTo(GtkWidget* window, unsigned keyval) {
  GdkWindow* win = gtk_widget_get_window(window);
  // Coordinates -1,-1 leave the position to GDK; the toplevel window hands the key to its focus
  // widget.
  gdk_test_simulate_key(win, -1, -1, keyval, static_cast<GdkModifierType>(0), GDK_KEY_PRESS);
  PumpEvents();
  gdk_test_simulate_key(win, -1, -1, keyval, static_cast<GdkModifierType>(0), GDK_KEY_RELEASE);
  PumpEvents();
}

void DeleteWindow(GtkWidget* window) {
  GdkEvent* ev = gdk_event_new(GDK_DELETE);
  // The event holds a reference to its window that gdk_event_free releases, hence g_object_ref;
  // gdk_event_put queues a copy, so the original is freed at once.
  ev->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
  ev->any.send_event = TRUE;
  gdk_event_put(ev);
  gdk_event_free(ev);
  PumpEvents();
}

TControl* ControlFor(GtkWidget* w) {
  // Walks up the parents to the nearest widget registered to a control; nullptr when none is
  // found.
  for (; w; w = gtk_widget_get_parent(w))
    if (void* c = detail::ControlOf(w)) return static_cast<TControl*>(c);
  return nullptr;
}

GtkWidget* FindLabel(GtkWidget* w) {
  // Depth first in child order: the first label found wins.
  if (GTK_IS_LABEL(w)) return w;
  if (GTK_IS_CONTAINER(w)) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(w));
    GtkWidget* found = nullptr;
    for (GList* l = children; l && !found; l = l->next) found = FindLabel(GTK_WIDGET(l->data));
    g_list_free(children);
    return found;
  }
  return nullptr;
}

// GdkColor channels are 16-bit, and the top byte of each is kept, e.g. red 0xFFFF, green 0x8000,
// blue 0 gives 0xFF8000.
int Rgb(const GdkColor& c) { return ((c.red >> 8) << 16) | ((c.green >> 8) << 8) | (c.blue >> 8); }

std::vector<GtkWidget*> Buttons() {
  std::vector<GtkWidget*> out;
  GtkWidget* box = CurrentBox();
  if (!box) return out;
  GList* children = gtk_container_get_children(GTK_CONTAINER(gtk_dialog_get_action_area(GTK_DIALOG(box))));
  for (GList* l = children; l; l = l->next)
    if (GTK_IS_BUTTON(l->data)) out.push_back(GTK_WIDGET(l->data));
  g_list_free(children);
  // Left to right as shown.
  std::sort(out.begin(), out.end(), [](GtkWidget* a, GtkWidget* b) {
    GtkAllocation x, y;
    gtk_widget_get_allocation(a, &x);
    gtk_widget_get_allocation(b, &y);
    return x.x < y.x;
  });
  return out;
}

}  // namespace

void ClickWithPointer(TControl* control) { PointerClick(control->Handle()); }

void Choose(TMenuItem* item) {
  gtk_menu_item_activate(GTK_MENU_ITEM(item->Handle()));
  PumpEvents();
}

void SpinSteps(TCustomSpinEdit* spin, int steps) {
  GtkSpinButton* w = GTK_SPIN_BUTTON(spin->Handle());
  // The loop runs |steps| times, e.g. -3 gives three backward steps; 0 spins nothing but still
  // pumps.
  for (int i = 0; i < (steps < 0 ? -steps : steps); ++i)
    gtk_spin_button_spin(w, steps > 0 ? GTK_SPIN_STEP_FORWARD : GTK_SPIN_STEP_BACKWARD, 0);
  PumpEvents();
}

void TypeAndEnter(TControl* control, const std::string& text) {
  GtkWidget* w = control->Handle();
  gtk_widget_grab_focus(w);
  // Replaces the whole content in one go, then activate acts as Enter.
  gtk_entry_set_text(GTK_ENTRY(w), text.c_str());
  gtk_widget_activate(w);
  PumpEvents();
}

void TypeWithoutEnter(TControl* control, const std::string& text) {
  GtkWidget* w = control->Handle();
  gtk_widget_grab_focus(w);
  // Selecting everything first makes the first typed key replace the old text.
  gtk_editable_select_region(GTK_EDITABLE(w), 0, -1);
  GtkWidget* window = gtk_widget_get_toplevel(w);
  // Each byte is turned into a keyval on its own, as a code point below 256.
  for (unsigned char c : text) KeyTo(window, gdk_unicode_to_keyval(c));
}

void SendKey(TForm* form, unsigned keyval) { KeyTo(form->Window(), keyval); }

TControl* FocusedControl(TForm* form) {
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(form->Window()));
  return focus ? ControlFor(focus) : nullptr;
}

TRect Allocation(TControl* control) {
  PumpEvents();
  GtkWidget* w = control->Handle();
  // Coordinates are taken relative to the parent widget's origin.
  GtkWidget* client = gtk_widget_get_parent(w);
  int x = 0, y = 0;
  gtk_widget_translate_coordinates(w, client, 0, 0, &x, &y);
  GtkAllocation a;
  gtk_widget_get_allocation(w, &a);
  return TRect{x, y, a.width, a.height};
}

TRect WindowFrame(TForm* form) {
  PumpEvents();
  GtkWidget* w = form->Window();
  int x = 0, y = 0;
  // The root origin is the top-left of the window manager's frame, while the size is the window's
  // own allocation.
  gdk_window_get_root_origin(gtk_widget_get_window(w), &x, &y);
  GtkAllocation a;
  gtk_widget_get_allocation(w, &a);
  return TRect{x, y, a.width, a.height};
}

std::string ShownText(TControl* control) {
  GtkWidget* w = control->Handle();
  // Spin buttons derive from GtkEntry and take this branch.
  if (GTK_IS_ENTRY(w)) return gtk_entry_get_text(GTK_ENTRY(w));
  GtkWidget* label = FindLabel(w);
  return label ? gtk_label_get_text(GTK_LABEL(label)) : "";
}

bool ShownChecked(TControl* control) {
  GtkWidget* w = control->Handle();
  return GTK_IS_TOGGLE_BUTTON(w) && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w));
}

namespace {
GtkWidget* TextWidget(TControl* control) {
  GtkWidget* w = control->Handle();
  if (GTK_IS_ENTRY(w)) return w;
  // A list box's rows are drawn by the view inside its scrolled window.
  if (GTK_IS_SCROLLED_WINDOW(w)) return gtk_bin_get_child(GTK_BIN(w));
  GtkWidget* label = FindLabel(w);
  return label ? label : w;
}
}  // namespace

int ShownTextColor(TControl* control) {
  GtkWidget* w = TextWidget(control);
  GtkStyle* style = gtk_widget_get_style(w);
  // Entries paint their text in the style's text colour, labels in its foreground colour.
  return Rgb(GTK_IS_ENTRY(w) ? style->text[GTK_STATE_NORMAL] : style->fg[GTK_STATE_NORMAL]);
}

int ShownBackground(TControl* control) {
  GtkWidget* w = control->Handle();
  GtkStyle* style = gtk_widget_get_style(w);
  if (GTK_IS_ENTRY(w)) return Rgb(style->base[GTK_STATE_NORMAL]);
  // An event box without a visible window paints nothing of its own.
  if (GTK_IS_EVENT_BOX(w) && !gtk_event_box_get_visible_window(GTK_EVENT_BOX(w))) return -1;
  return Rgb(style->bg[GTK_STATE_NORMAL]);
}

TShownFont ShownFont(TControl* control) {
  GtkWidget* w = TextWidget(control);
  const PangoFontDescription* desc = gtk_widget_get_style(w)->font_desc;
  // Pango sizes are in PANGO_SCALE units and the division truncates, e.g. 10240/1024 = 10; any
  // weight from bold upward counts as bold.
  const int size = pango_font_description_get_size(desc) / PANGO_SCALE;
  return TShownFont{size, pango_font_description_get_weight(desc) >= PANGO_WEIGHT_BOLD};
}

void ScriptNextBox(TBoxScript script) { detail::PushBoxHook(detail::BoxHook{std::move(script), {}}); }
int PendingBoxScripts() { return detail::PendingBoxHooks(); }
void ClearBoxScripts() { detail::ClearBoxHooks(); }
void WhenNextBoxIsUp(std::function<void()> action) {
  detail::PushBoxHook(detail::BoxHook{{}, std::move(action)});
}
GtkWidget* CurrentBox() { return detail::CurrentBoxWidget(); }

void PressBoxButton(const std::string& label) {
  for (GtkWidget* b : Buttons()) {
    const char* l = gtk_button_get_label(GTK_BUTTON(b));
    // The comparison is exact, mnemonic underscore included; when no label matches, nothing is
    // pressed.
    if (l && label == l) {
      PointerClick(b);
      return;
    }
  }
}

void SendKeyToBox(unsigned keyval) {
  if (GtkWidget* box = CurrentBox()) KeyTo(box, keyval);
}

void CloseBoxWindow() {
  if (GtkWidget* box = CurrentBox()) DeleteWindow(box);
}

std::string BoxDefaultButton() {
  for (GtkWidget* b : Buttons())
    if (gtk_widget_has_default(b)) return gtk_button_get_label(GTK_BUTTON(b));
  return "";
}

std::vector<std::string> BoxButtons() {
  std::vector<std::string> out;
  for (GtkWidget* b : Buttons()) {
    const char* l = gtk_button_get_label(GTK_BUTTON(b));
    out.emplace_back(l ? l : "");
  }
  return out;
}

std::string BoxIconName() {
  GtkWidget* box = CurrentBox();
  if (!box) return "";
  GtkMessageType type = GTK_MESSAGE_OTHER;
  g_object_get(box, "message-type", &type, nullptr);
  switch (type) {
    case GTK_MESSAGE_INFO:
      return "information";
    case GTK_MESSAGE_ERROR:
      return "error";
    case GTK_MESSAGE_WARNING:
      return "warning";
    case GTK_MESSAGE_QUESTION:
      return "question";
    default:
      return "other";
  }
}

std::string BoxTitle() {
  GtkWidget* box = CurrentBox();
  const char* t = box ? gtk_window_get_title(GTK_WINDOW(box)) : nullptr;
  return t ? t : "";
}

std::string BoxText() {
  GtkWidget* box = CurrentBox();
  if (!box) return "";
  gchar* text = nullptr;
  // g_object_get hands back a copy of the string, which is freed below.
  g_object_get(box, "text", &text, nullptr);
  std::string s = text ? text : "";
  g_free(text);
  return s;
}

void CloseWindow(TForm* form) { DeleteWindow(form->Window()); }

std::string WindowTitle(TForm* form) {
  const char* t = gtk_window_get_title(GTK_WINDOW(form->Window()));
  return t ? t : "";
}

TShownFrame ShownFrame(TForm* form) {
  PumpEvents();
  GtkWidget* w = form->Window();
  TShownFrame f{};
  f.Resizable = gtk_window_get_resizable(GTK_WINDOW(w));
  f.DialogHint = gtk_window_get_type_hint(GTK_WINDOW(w)) == GDK_WINDOW_TYPE_HINT_DIALOG;
  // The functions the window manager may offer, as the window states them
  // in its Motif hints (flags, functions, decorations, ...).
  GdkAtom type;
  gint format = 0, length = 0;
  guchar* data = nullptr;
  // Reads up to five longs of the property; the first is the flags word, the second the functions
  // word.
  if (gdk_property_get(gtk_widget_get_window(w), gdk_atom_intern("_MOTIF_WM_HINTS", FALSE),
                       gdk_atom_intern("_MOTIF_WM_HINTS", FALSE), 0, 5, FALSE, &type, &format,
                       &length, &data) &&
      data) {
    const gulong* hints = reinterpret_cast<const gulong*>(data);
    const gulong flags = hints[0], functions = hints[1];
    if (flags & 1) {  // functions are stated
      // With GDK_FUNC_ALL set, the other bits name functions taken away: ALL|RESIZE offers
      // everything but resizing, while CLOSE alone offers only closing.
      const bool all = functions & GDK_FUNC_ALL;
      auto has = [&](gulong bit) { return all ? !(functions & bit) : (functions & bit) != 0; };
      f.Minimize = has(GDK_FUNC_MINIMIZE);
      f.Maximize = has(GDK_FUNC_MAXIMIZE);
      f.Close = has(GDK_FUNC_CLOSE);
      // Hints can only clear Resizable, never set it.
      if (!has(GDK_FUNC_RESIZE)) f.Resizable = false;
    } else {
      // Without stated functions, or without the property at all, every function counts as
      // offered.
      f.Minimize = f.Maximize = f.Close = true;
    }
    g_free(data);
  } else {
    f.Minimize = f.Maximize = f.Close = true;
  }
  return f;
}

bool WindowShown(TForm* form) {
  PumpEvents();
  return gtk_widget_get_mapped(form->Window());
}

bool WindowModal(TForm* form) { return gtk_window_get_modal(GTK_WINDOW(form->Window())); }

}  // namespace ui::testing
