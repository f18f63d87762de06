/*
 * Wraps GTK menu shells and image menu items so that a TMenu bar holds top-level TMenuItem
 * objects, and each item may hold child items in a submenu that is created on first use. An item
 * records at most one container, menu_ or parentItem_. Both Add methods detach the item from its
 * old place first, so the C++ lists and the GTK widget tree stay in step. Destructors only unlink
 * their children before destroying their own widget. Activation reaches OnClick through Click,
 * which first commits a number typed into the window's focused spin edit.
 */
#include "platform/ui/menus.h"

#include <algorithm>

#include "platform/ui/dispatch.h"
#include "platform/ui/gtkutil.h"
#include "platform/ui/spin.h"

namespace ui {

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner) {}

// Each Detach removes the last item from items_ through Remove, so the loop ends; the children are
// only unlinked, not destroyed. The shell sunk by TMainMenu's constructor is then destroyed and
// its reference dropped.
TMenu::~TMenu() {
  while (!items_.empty()) items_.back()->Detach();
  if (shell_) {
    gtk_widget_destroy(shell_);
    g_object_unref(shell_);
  }
}

// Detaching first keeps the item in one container at a time; adding an item already in this menu
// moves it to the end.
void TMenu::Add(TMenuItem* item) {
  item->Detach();
  items_.push_back(item);
  item->menu_ = this;
  gtk_menu_shell_append(GTK_MENU_SHELL(shell_), item->item_);
}

// The widget is removed only while it is still a child of this shell, so for an item that is not
// in the shell only the list changes.
void TMenu::Remove(TMenuItem* item) {
  items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
  if (gtk_widget_get_parent(item->item_) == shell_)
    gtk_container_remove(GTK_CONTAINER(shell_), item->item_);
}

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {
  shell_ = gtk_menu_bar_new();
  // Sinking takes ownership of the floating reference, which the destructor releases after
  // gtk_widget_destroy.
  g_object_ref_sink(shell_);
  gtk_widget_show(shell_);
}

namespace {
// Handler for the GTK activate signal; self is the TMenuItem given to Connect.
void Activated(GtkMenuItem*, void* self) { static_cast<TMenuItem*>(self)->Click(); }
}  // namespace

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {
  item_ = gtk_image_menu_item_new_with_label("");
  g_object_ref_sink(item_);
  // The label is the bin child made by new_with_label; SetCaption writes to it directly.
  label_ = gtk_bin_get_child(GTK_BIN(item_));
  // The picture is shown even where the desktop setting would hide menu images.
  gtk_image_menu_item_set_always_show_image(GTK_IMAGE_MENU_ITEM(item_), TRUE);
  gtk_widget_show(item_);
  detail::Connect(item_, "activate", G_CALLBACK(Activated), this);
  Bitmap.OnChange = [this] { BitmapChanged(); };
  SetCaption("");
}

TMenuItem::~TMenuItem() {
  while (!items_.empty()) items_.back()->Detach();
  Detach();
  // Handlers that carry this item as data are disconnected before destroy, so no activate reaches
  // the item while it is being torn down.
  g_signal_handlers_disconnect_matched(item_, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  gtk_widget_destroy(item_);
  g_object_unref(item_);
}

// Unlinks the item from whichever container holds it, in both the vector and the GTK tree; on an
// unlinked item it does nothing.
void TMenuItem::Detach() {
  if (menu_) menu_->Remove(this);
  menu_ = nullptr;
  if (parentItem_) {
    auto& list = parentItem_->items_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (parentItem_->submenu_ && gtk_widget_get_parent(item_) == parentItem_->submenu_)
      gtk_container_remove(GTK_CONTAINER(parentItem_->submenu_), item_);
  }
  parentItem_ = nullptr;
}

void TMenuItem::Add(TMenuItem* item) {
  item->Detach();
  // The submenu is made for the first child and kept after the children leave.
  if (!submenu_) {
    submenu_ = gtk_menu_new();
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(item_), submenu_);
  }
  items_.push_back(item);
  item->parentItem_ = this;
  gtk_menu_shell_append(GTK_MENU_SHELL(submenu_), item->item_);
}

void TMenuItem::SetCaption(const std::string& value) {
  caption_ = value;
  gtk_label_set_text_with_mnemonic(GTK_LABEL(label_), detail::MnemonicText(value).c_str());
  // An item without caption shows only its picture.
  if (value.empty())
    gtk_widget_hide(label_);
  else
    gtk_widget_show(label_);
}

void TMenuItem::BitmapChanged() {
  // An empty picture removes the image; otherwise a new GtkImage is built from the pixbuf on every
  // change.
  if (Bitmap.Empty()) {
    gtk_image_menu_item_set_image(GTK_IMAGE_MENU_ITEM(item_), nullptr);
    return;
  }
  GtkWidget* image = gtk_image_new_from_pixbuf(Bitmap.Pixbuf());
  gtk_widget_show(image);
  gtk_image_menu_item_set_image(GTK_IMAGE_MENU_ITEM(item_), image);
}

// The window whose menu bar holds the item, or nullptr.
GtkWidget* TMenuItem::Window() const {
  // Climbs to the top item, which is the only one that can have menu_ set.
  const TMenuItem* top = this;
  while (top->parentItem_) top = top->parentItem_;
  if (!top->menu_) return nullptr;
  GtkWidget* window = gtk_widget_get_toplevel(top->menu_->Handle());
  // A shell that is not yet in a window is its own toplevel, hence the is_toplevel check.
  return gtk_widget_is_toplevel(window) ? window : nullptr;
}

void TMenuItem::Click() {
  if (!items_.empty()) return;  // an item with a submenu only opens it
  // Choosing an item leaves the focus where it is: a number typed into the
  // focused field is taken first, so that the item's action sees it.
  detail::CommitFocusedSpinEdit(Window());
  // OnClick is tested inside the lambda, so an item without a handler still commits the spin edit
  // and does nothing more.
  Dispatch([this] {
    if (OnClick) OnClick(this);
  });
}

}  // namespace ui
