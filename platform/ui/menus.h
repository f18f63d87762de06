#pragma once
// The main menu of a form: a bar of items, each with its own submenu items.
// Every item may carry a picture; an item without caption shows only it.

#include <vector>

#include "platform/ui/classes.h"
#include "platform/ui/graphics.h"

namespace ui {

class TMenuItem;

class TMenu : public TComponent {
 public:
  UI_CLASS_NAME(TMenu)
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;
  GtkWidget* Handle() const { return shell_; }
  void Add(TMenuItem* item);
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int index) const { return items_.at(static_cast<std::size_t>(index)); }

 protected:
  GtkWidget* shell_;
  std::vector<TMenuItem*> items_;

 private:
  friend class TMenuItem;
  void Remove(TMenuItem* item);
};

class TMainMenu : public TMenu {
 public:
  UI_CLASS_NAME(TMainMenu)
  explicit TMainMenu(TComponent* AOwner);
};

class TMenuItem : public TComponent {
 public:
  UI_CLASS_NAME(TMenuItem)
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;
  GtkWidget* Handle() const { return item_; }

  std::string GetCaption() const { return caption_; }
  void SetCaption(const std::string& value);
  Prop<TMenuItem, std::string, &TMenuItem::GetCaption, &TMenuItem::SetCaption> Caption{this};

  // The item's picture (16 x 16 in a menu).
  TPicture Bitmap;

  void Add(TMenuItem* item);
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int index) const { return items_.at(static_cast<std::size_t>(index)); }

  // Raised when the item is chosen (items with a submenu open it instead).
  TNotifyEvent OnClick;
  // What choosing the item does: OnClick under the dispatcher's catch.
  void Click();

 private:
  friend class TMenu;
  void Detach();
  GtkWidget* Window() const;
  void BitmapChanged();
  GtkWidget* item_;
  GtkWidget* label_;
  GtkWidget* submenu_ = nullptr;
  std::string caption_;
  std::vector<TMenuItem*> items_;
  TMenu* menu_ = nullptr;
  TMenuItem* parentItem_ = nullptr;
};

}  // namespace ui
