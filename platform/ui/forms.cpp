/*
 * Implements forms on top of toplevel GTK windows, and the application object that runs the event
 * loop. Each TForm owns its window and a top GtkFixed that holds the optional menu bar and the
 * client fixed placed below it, and Resized keeps these three in step. A process-wide stack of
 * modal forms is pushed in ShowModal and popped by its guard or the destructor; it picks the
 * transient parent for nested modal forms and boxes. Close serves both callers and the window's
 * close box, and handler failures are routed through Dispatch.
 */
#include "platform/ui/forms.h"

#include <clocale>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/gtkutil.h"
#include "platform/ui/layout.h"
#include "platform/ui/menus.h"
#include "platform/ui/resources.h"
#include "platform/ui/spin.h"

namespace ui {
namespace {

std::vector<TForm*>& ModalForms() {
  static std::vector<TForm*> forms;
  return forms;
}

}  // namespace

namespace detail {
GtkWindow* ModalParentWindow() {
  // The newest modal form wins, so a box opened from a modal form stacks over it; with no modal
  // form, the main form is the parent only while it is visible.
  if (!ModalForms().empty()) return GTK_WINDOW(ModalForms().back()->Window());
  TForm* main = Application->MainForm();
  if (main && gtk_widget_get_visible(main->Window())) return GTK_WINDOW(main->Window());
  return nullptr;
}
}  // namespace detail

// -------------------------------------------------------------------- TForm

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // Takes the floating reference so the window object stays alive until the destructor's
  // g_object_unref, after gtk_widget_destroy.
  g_object_ref_sink(window_);
  top_ = gtk_fixed_new();
  gtk_container_add(GTK_CONTAINER(window_), top_);
  SetInnerClientFixed(top_, 0, 0);
  detail::SetControlOf(window_, this);
  detail::Connect(window_, "delete-event", G_CALLBACK(&TForm::DeleteEvent), this);
  detail::Connect(window_, "focus", G_CALLBACK(&TForm::FocusEvent), this);
  SetColor(clBtnFace);
  SetParentColor(false);
}

TForm::~TForm() {
  auto& modal = ModalForms();
  // A form destroyed while still on the modal stack is removed wherever it sits, so
  // ModalParentWindow cannot hand out its window.
  for (auto it = modal.begin(); it != modal.end();)
    it = *it == this ? modal.erase(it) : it + 1;
  Application->FormDestroyed(this);
  DestroyComponents();
  // This form's callbacks are disconnected before the window is destroyed, so destruction cannot
  // call back into the object being torn down.
  g_signal_handlers_disconnect_matched(window_, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  gtk_widget_destroy(window_);
  g_object_unref(window_);
}

void TForm::CaptionChanged() { gtk_window_set_title(GTK_WINDOW(window_), GetCaption().c_str()); }

int TForm::ClientInsetTop() const { return menu_ ? kMenuBarHeight : 0; }
int TForm::ClientWidth() const { return TWinControl::ClientWidth(); }
int TForm::ClientHeight() const { return TWinControl::ClientHeight(); }
void TForm::SetClientWidth(int value) { SetWidth(value); }
// Example: with a menu, SetClientHeight(200) sets the height to 225.
void TForm::SetClientHeight(int value) { SetHeight(value + ClientInsetTop()); }
TRect TForm::AlignRect() const { return TWinControl::AlignRect(); }

void TForm::Resized() {
  gtk_widget_set_size_request(top_, GetWidth(), GetHeight());
  // The client fixed sits below the menu bar, and the bar itself stays at 0,0 of top_.
  gtk_fixed_move(GTK_FIXED(top_), ClientFixed(), 0, ClientInsetTop());
  gtk_widget_set_size_request(ClientFixed(), ClientWidth(), ClientHeight());
  if (menu_) gtk_widget_set_size_request(menu_->Handle(), GetWidth(), kMenuBarHeight);
  // Left and Top move the window here only before the first showing.
  if (!shownOnce_) gtk_window_move(GTK_WINDOW(window_), GetLeft(), GetTop());
}

void TForm::SetMenu(TMainMenu* const& value) {
  if (menu_ == value) return;
  // The old bar is removed only while it is still inside this form's top fixed.
  if (menu_ && gtk_widget_get_parent(menu_->Handle()) == top_)
    gtk_container_remove(GTK_CONTAINER(top_), menu_->Handle());
  menu_ = value;
  if (menu_) gtk_fixed_put(GTK_FIXED(top_), menu_->Handle(), 0, 0);
  Resized();
  AlignControls();
}

void TForm::SetActiveControl(TControl* const& value) {
  activeControl_ = value;
  if (Showing()) FocusActiveControl();
}

void TForm::SetBorderStyle(const TFormBorderStyle& value) {
  borderStyle_ = value;
  ApplyFrame();
}

void TForm::SetBorderIcons(const TBorderIcons& value) {
  borderIcons_ = value;
  ApplyFrame();
}

// The frame: a fixed one (bsSingle, bsDialog) cannot be resized, and the
// window manager offers only the functions of the border icons.
void TForm::ApplyFrame() {
  const bool sizeable = borderStyle_ == bsSizeable || borderStyle_ == bsSizeToolWin;
  gtk_window_set_resizable(GTK_WINDOW(window_), sizeable);
  gtk_window_set_type_hint(GTK_WINDOW(window_), borderStyle_ == bsDialog
                                                    ? GDK_WINDOW_TYPE_HINT_DIALOG
                                                    : GDK_WINDOW_TYPE_HINT_NORMAL);
  gtk_window_set_decorated(GTK_WINDOW(window_), borderStyle_ != bsNone);
  // Functions and decorations can be set only on a realized window; Show realizes it first and
  // then calls ApplyFrame again.
  GdkWindow* win = gtk_widget_get_window(window_);
  if (!win) return;
  unsigned functions = GDK_FUNC_MOVE;
  unsigned decorations = GDK_DECOR_BORDER | GDK_DECOR_TITLE;
  const bool dialog = borderStyle_ == bsDialog || borderStyle_ == bsToolWindow ||
                      borderStyle_ == bsSizeToolWin;
  if (borderIcons_ & biSystemMenu) {
    functions |= GDK_FUNC_CLOSE;
    decorations |= GDK_DECOR_MENU;
  }
  // Minimize needs the system menu and a non-dialog style, and maximize also needs a sizeable
  // frame.
  if (!dialog && (borderIcons_ & biSystemMenu) && (borderIcons_ & biMinimize)) {
    functions |= GDK_FUNC_MINIMIZE;
    decorations |= GDK_DECOR_MINIMIZE;
  }
  if (sizeable) {
    functions |= GDK_FUNC_RESIZE;
    decorations |= GDK_DECOR_RESIZEH;
  }
  if (sizeable && !dialog && (borderIcons_ & biSystemMenu) && (borderIcons_ & biMaximize)) {
    functions |= GDK_FUNC_MAXIMIZE;
    decorations |= GDK_DECOR_MAXIMIZE;
  }
  // bsNone keeps the allowed functions but drops every decoration.
  if (borderStyle_ == bsNone) decorations = 0;
  gdk_window_set_functions(win, static_cast<GdkWMFunction>(functions));
  gdk_window_set_decorations(win, static_cast<GdkWMDecoration>(decorations));
}

void TForm::PlaceOnScreen() {
  int x = GetLeft(), y = GetTop();
  const int w = GetWidth(), h = GetHeight();
  GdkScreen* screen = gtk_widget_get_screen(window_);
  TForm* main = Application->MainForm();
  switch (position_) {
    case poMainFormCenter:
    case poOwnerFormCenter:
      // Example: a 200x100 form over a 600x400 main form at 100,50 lands at 300,200. Without a
      // visible main form, or when this form is the main form, it centres on the screen.
      if (main && main != this && gtk_widget_get_visible(main->Window())) {
        int mx = 0, my = 0, mw = 0, mh = 0;
        gtk_window_get_position(GTK_WINDOW(main->Window()), &mx, &my);
        gtk_window_get_size(GTK_WINDOW(main->Window()), &mw, &mh);
        x = mx + (mw - w) / 2;
        y = my + (mh - h) / 2;
        break;
      }
      [[fallthrough]];
    case poScreenCenter:
    case poDesktopCenter:
      x = (gdk_screen_get_width(screen) - w) / 2;
      y = (gdk_screen_get_height(screen) - h) / 2;
      break;
    default:
      break;
  }
  // The place is stored so that Left and Top report where the window went.
  bounds_.Left = x;
  bounds_.Top = y;
  gtk_window_move(GTK_WINDOW(window_), x, y);
}

void TForm::FocusActiveControl() {
  if (activeControl_ && activeControl_->CanFocus()) {
    activeControl_->SetFocus();
    return;
  }
  // No control holds the focus; the field that the toolkit focused on showing
  // keeps no selection either.
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window_));
  if (focus && GTK_IS_EDITABLE(focus)) gtk_editable_select_region(GTK_EDITABLE(focus), 0, 0);
  gtk_window_set_focus(GTK_WINDOW(window_), nullptr);
}

void TForm::AddHandlerFirstShow(std::function<void()> handler) { firstShow_.push_back(std::move(handler)); }
void TForm::AddHandlerClose(TCloseEvent handler) { closeHandlers_.push_back(std::move(handler)); }

void TForm::DoFirstShow() {
  for (auto& h : firstShow_) h();
}

void TForm::Show() {
  // The first-show handlers run before realizing. ApplyFrame then needs the realized window, and
  // PlaceOnScreen uses the final size.
  if (!shownOnce_) {
    DoFirstShow();
    shownOnce_ = true;
    gtk_widget_realize(window_);
    ApplyFrame();
    PlaceOnScreen();
  }
  const bool wasVisible = gtk_widget_get_visible(window_);
  // Showing moves the toolkit's focus to its first control; FocusActiveControl
  // puts it right afterwards, so nothing is steered meanwhile.
  presenting_ = true;
  gtk_widget_show(window_);
  gtk_window_present(GTK_WINDOW(window_));
  presenting_ = false;
  // Focus placement and OnShow run only when the window turns visible, not when a visible window
  // is raised again.
  if (!wasVisible) {
    FocusActiveControl();
    Dispatch([this] {
      if (OnShow) OnShow(this);
    });
  }
}

void TForm::Hide() { gtk_widget_hide(window_); }

bool TForm::Showing() const { return gtk_widget_get_visible(window_); }

TModalResult TForm::ShowModal() {
  // modal_ stays set while this form's nested loop runs, so a second ShowModal on the same form
  // throws.
  if (modal_) throw rtl::Exception("Cannot make a visible window modal");
  TForm* main = Application->MainForm();
  modal_ = true;
  modalResult_ = mrNone;
  ModalForms().push_back(this);
  GtkWindow* parent = nullptr;
  // A nested modal form is transient for the modal form below it; the first one is transient for
  // the main form.
  if (ModalForms().size() > 1)
    parent = GTK_WINDOW(ModalForms()[ModalForms().size() - 2]->Window());
  else if (main && main != this)
    parent = GTK_WINDOW(main->Window());
  gtk_window_set_transient_for(GTK_WINDOW(window_), parent);
  gtk_window_set_modal(GTK_WINDOW(window_), TRUE);

  // Undoes everything on every way out, including a failure thrown from the nested loop: it pops
  // this form, clears modality, hides the window and allows ShowModal again.
  struct Restore {
    TForm* form;
    ~Restore() {
      auto& modal = ModalForms();
      if (!modal.empty() && modal.back() == form) modal.pop_back();
      gtk_window_set_modal(GTK_WINDOW(form->window_), FALSE);
      form->Hide();
      form->modal_ = false;
    }
  } restore{this};

  Show();
  for (;;) {
    while (modalResult_ == mrNone) gtk_main_iteration();
    // A refused close, or caNone from OnClose, resets ModalResult and waits for the next answer;
    // any other action ends the loop, and the guard hides the window.
    if (!CloseQuery()) {
      modalResult_ = mrNone;
      continue;
    }
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action == caNone) {
      modalResult_ = mrNone;
      continue;
    }
    break;
  }
  return modalResult_;
}

bool TForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TForm::Close() {
  if (modal_) {
    // A modal form only sets the result; ShowModal's loop then runs CloseQuery and OnClose.
    modalResult_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  const bool isMain = Application->MainForm() == this;
  TCloseAction action = isMain ? caFree : caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  for (auto& handler : closeHandlers_) handler(this, action);
  // Closing the main form only stops Application's loop and does not hide its window here.
  if (isMain) {
    Application->Terminate();
  } else if (action == caMinimize) {
    gtk_window_iconify(GTK_WINDOW(window_));
  } else {
    Hide();
  }
}

int TForm::DeleteEvent(GtkWidget*, void*, void* self) {
  auto* form = static_cast<TForm*>(self);
  // The close box may leave the focus in the window: a number typed into the
  // focused field is taken before the close, as leaving the field would.
  detail::CommitFocusedSpinEdit(form->window_);
  Dispatch([form] { form->Close(); });
  // Returning TRUE keeps GTK from destroying the window, so Close alone decides what happens.
  return TRUE;
}

int TForm::FocusEvent(GtkWidget*, int direction, void* self) {
  auto* form = static_cast<TForm*>(self);
  // With no control focused and a container as the active control, Tab goes
  // into that container first; everything else is the toolkit's own chain.
  TControl* active = form->activeControl_;
  // Every other case returns FALSE so that the toolkit's own focus chain runs; presenting_ keeps
  // this handler out while Show raises the window.
  if (form->presenting_ || direction != GTK_DIR_TAB_FORWARD || !active || active->CanFocus() || !active->Handle() ||
      !dynamic_cast<TWinControl*>(active) || gtk_window_get_focus(GTK_WINDOW(form->window_)) ||
      !gtk_widget_is_drawable(active->Handle()))
    return FALSE;
  // Moves the focus to the container's first child that takes it.
  return gtk_widget_child_focus(active->Handle(), GTK_DIR_TAB_FORWARD);
}

void TForm::Construct(const TPublishedTable& table) {
  const std::string_view text = FindResource(table.LayoutResource);
  // The layout is read before OnCreate so OnCreate sees every control; a layout failure propagates
  // to CreateForm, which deletes the form.
  ReadLayout(this, table, text, table.LayoutResource);
  // A failure that leaves OnCreate is reported; the creation goes on.
  Dispatch([this] {
    if (OnCreate) OnCreate(this);
  });
}

// -------------------------------------------------------------- TApplication

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() { DestroyComponents(); }

void TApplication::Initialize(int& argc, char**& argv) {
  if (initialized_) return;
  gtk_init(&argc, &argv);
  // Number texts never follow the desktop's locale.
  std::setlocale(LC_NUMERIC, "C");
  initialized_ = true;
  // Loading the icon needs the toolkit started above.
  if (HasResource("MAINICON")) {
    GdkPixbuf* icon = LoadPixbufResource("MAINICON");
    gtk_window_set_default_icon(icon);
    g_object_unref(icon);
  }
}

void TApplication::FormCreated(TForm* form) {
  // Only the first form registered becomes the main form, and this also clears a Terminate left
  // over from before.
  if (!mainForm_) {
    mainForm_ = form;
    terminated_ = false;
  }
}

void TApplication::FormDestroyed(TForm* form) {
  if (mainForm_ == form) mainForm_ = nullptr;
}

void TApplication::Run() {
  if (!mainForm_) return;
  try {
    // Only a failure in the first showing is fatal; later handler failures go through Dispatch.
    mainForm_->Show();
  } catch (...) {
    HandleFatalException();
    return;
  }
  while (!terminated_) gtk_main_iteration();
}

void TApplication::ProcessMessages() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

namespace {
// The application object lives for the whole process and frees its forms at the end.
struct ApplicationHolder {
  // Deleted by the holder's destructor at static destruction, after main returns, which frees
  // every form the application owns.
  TApplication* app = new TApplication;
  ~ApplicationHolder() { delete app; }
};
ApplicationHolder& Holder() {
  static ApplicationHolder holder;
  return holder;
}
}  // namespace

// Holder's function-local static creates the object on its first call.
TApplication* const Application = Holder().app;

}  // namespace ui
