/*
 * Implements control placement on GtkFixed containers. A TControl holds a reference to its widget
 * and passes property changes on to it. A TWinControl keeps its children in creation order, puts
 * their widgets into its client GtkFixed, and on each align pass hands out its AlignRect to docked
 * children in the order top, bottom, left, right, client, before placing unaligned children at
 * their own Left/Top. Inherited font and colour are found on demand by walking up the parents, and
 * each container passes updates to the children that still inherit. The focus chain of each fixed
 * is rebuilt from TabOrder whenever children or their tab settings change.
 */
#include "platform/ui/controls.h"

#include <algorithm>
#include <climits>

#include "platform/ui/dispatch.h"
#include "platform/ui/forms.h"
#include "platform/ui/gtkutil.h"

namespace ui {

// ---------------------------------------------------------------- TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  // Any change to Font turns ParentFont off, so a font set on the control takes over from the
  // parent's; the widget is then restyled.
  Font.OnChange = [this] {
    parentFont_ = false;
    UpdateFont();
  };
}

TControl::~TControl() {
  // No signal reaches the control once its destruction has begun.
  if (widget_) g_signal_handlers_disconnect_matched(widget_, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  // Leaving the parent first takes the widget out of the parent's fixed and re-runs its focus
  // chain and alignment while the widget still exists.
  if (parent_) parent_->RemoveControl(this);
  if (widget_) {
    // The association made in SetHandle is cleared before the widget is destroyed.
    detail::SetControlOf(widget_, nullptr);
    gtk_widget_destroy(widget_);
    // This unref balances the ref_sink in SetHandle; destroy alone would leave that reference
    // held.
    g_object_unref(widget_);
  }
}

void TControl::SetHandle(GtkWidget* widget) {
  widget_ = widget;
  // ref_sink takes the floating reference of a new widget, so the control holds the widget apart
  // from any container it is put in.
  g_object_ref_sink(widget_);
  detail::SetControlOf(widget_, this);
  // The size request starts from whatever bounds were set before the widget existed.
  gtk_widget_set_size_request(widget_, bounds_.Width, bounds_.Height);
  gtk_widget_show(widget_);
}

void TControl::SetParent(TWinControl* const& value) {
  // InsertControl sets parent_, so the old parent is left before the new one is joined; a null
  // value only detaches. Font and colour are refreshed because inherited values may differ under
  // the new parent.
  if (value == parent_) return;
  if (parent_) parent_->RemoveControl(this);
  if (value) value->InsertControl(this);
  UpdateFont();
  UpdateColor();
}

TForm* TControl::ParentForm() const {
  const TControl* c = this;
  while (c->parent_) c = c->parent_;
  // Returns nullptr when the top of the parent chain is not a TForm, including a parentless
  // control that is not itself a form.
  return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

void TControl::SetBounds(int left, int top, int width, int height) {
  const TRect r{left, top, width, height};
  // An unchanged rectangle returns at once, which also ends align passes that set the same bounds
  // again.
  if (r == bounds_) return;
  bounds_ = r;
  // A container sizes its inner widgets and lays out its own children first; then an aligned
  // control makes the parent re-run the whole pass, since its size shifts its siblings, while an
  // unaligned one is only moved.
  if (auto* self = dynamic_cast<TWinControl*>(this)) {
    self->Resized();
    self->AlignControls();
  }
  if (parent_) {
    if (align_ != alNone)
      parent_->AlignControls();
    else
      parent_->PlaceChild(this);
  } else if (widget_ && !dynamic_cast<TForm*>(this)) {
    // A parentless control other than a form only gets a size request, clamped at zero because GTK
    // takes -1 as unset.
    gtk_widget_set_size_request(widget_, std::max(0, width), std::max(0, height));
  }
}

void TControl::SetAlign(const TAlign& value) {
  if (align_ == value) return;
  align_ = value;
  RequestAlign();
}

void TControl::RequestAlign() {
  if (parent_) parent_->AlignControls();
}

void TControl::SetCaption(const std::string& value) {
  if (caption_ == value) return;
  caption_ = value;
  CaptionChanged();
}

void TControl::SetColor(const TColor& value) {
  // Setting the same colour still goes on while ParentColor is on, because setting a colour must
  // switch inheritance off.
  if (color_ == value && !parentColor_) return;
  parentColor_ = false;
  color_ = value;
  UpdateColor();
}

void TControl::SetParentColor(const bool& value) {
  if (parentColor_ == value) return;
  parentColor_ = value;
  UpdateColor();
}

TColor TControl::EffectiveColor() const {
  // Walks up while each level inherits; the first control with ParentColor off, or the top of the
  // chain, supplies the colour.
  if (parentColor_ && parent_) return parent_->EffectiveColor();
  return color_;
}

void TControl::SetParentFont(const bool& value) {
  if (parentFont_ == value) return;
  parentFont_ = value;
  UpdateFont();
}

const TFont& TControl::EffectiveFont() const {
  if (parentFont_ && parent_) return parent_->EffectiveFont();
  return Font;
}

void TControl::ApplyFontTo(GtkWidget* w) const { detail::ApplyFont(w, EffectiveFont()); }

void TControl::UpdateFont() {}
void TControl::UpdateColor() {}

void TControl::SetVisible(const bool& value) {
  if (visible_ == value) return;
  visible_ = value;
  if (widget_) {
    if (value)
      gtk_widget_show(widget_);
    else
      gtk_widget_hide(widget_);
  }
  // The align pass skips hidden controls, so a change of visibility re-runs the parent's layout.
  RequestAlign();
}

void TControl::SetEnabled(const bool& value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (widget_) gtk_widget_set_sensitive(widget_, value);
}

void TControl::SetAutoSize(const bool& value) {
  if (autoSize_ == value) return;
  autoSize_ = value;
  AutoSizeChanged();
}

void TControl::SetTabOrder(const int& value) {
  if (tabOrder_ == value) return;
  tabOrder_ = value;
  if (parent_) parent_->UpdateFocusChain();
}

void TControl::SetTabStop(const bool& value) {
  if (tabStop_ == value) return;
  tabStop_ = value;
  if (parent_) parent_->UpdateFocusChain();
}

bool TControl::Focused() const {
  if (!widget_) return false;
  GtkWidget* top = gtk_widget_get_toplevel(widget_);
  if (!GTK_IS_WINDOW(top)) return false;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top));
  // The focus may sit in a widget inside this one, which counts as focused too.
  return focus && (focus == widget_ || gtk_widget_is_ancestor(focus, widget_));
}

void TControl::SetFocus() {
  if (widget_ && CanFocus()) gtk_widget_grab_focus(widget_);
}

void TControl::Click() {
  Dispatch([this] {
    if (OnClick) OnClick(this);
  });
}

// Font and colour are applied again once loading ends, when Parent and the ParentFont/ParentColor
// flags hold their stored values.
void TControl::Loaded() {
  UpdateFont();
  UpdateColor();
}

// ------------------------------------------------------------- TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  while (!controls_.empty()) controls_.back()->SetParent(nullptr);
}

int TWinControl::ClientWidth() const {
  // Insets larger than the bounds give 0, never a negative width.
  return std::max(0, bounds_.Width - ClientInsetLeft() - ClientInsetRight());
}

int TWinControl::ClientHeight() const {
  return std::max(0, bounds_.Height - ClientInsetTop() - ClientInsetBottom());
}

TRect TWinControl::AlignRect() const { return TRect{0, 0, ClientWidth(), ClientHeight()}; }

void TWinControl::InsertControl(TControl* c) {
  controls_.push_back(c);
  c->parent_ = this;
  // A child's widget goes into the fixed only when both exist; a control already made invisible
  // keeps its widget hidden there.
  if (fixed_ && c->widget_) {
    gtk_fixed_put(GTK_FIXED(fixed_), c->widget_, c->bounds_.Left, c->bounds_.Top);
    if (!c->visible_) gtk_widget_hide(c->widget_);
  }
  UpdateFocusChain();
  if (c->align_ != alNone)
    AlignControls();
  else
    PlaceChild(c);
}

void TWinControl::RemoveControl(TControl* c) {
  auto it = std::find(controls_.begin(), controls_.end(), c);
  if (it == controls_.end()) return;
  controls_.erase(it);
  c->parent_ = nullptr;
  // The widget is taken out only while it is still a child of this fixed.
  if (fixed_ && c->widget_ && gtk_widget_get_parent(c->widget_) == fixed_)
    gtk_container_remove(GTK_CONTAINER(fixed_), c->widget_);
  UpdateFocusChain();
  // An aligned child leaves a strip free, so its siblings are laid out again; removing an
  // unaligned child moves nobody else.
  if (c->align_ != alNone) AlignControls();
}

void TWinControl::PlaceChild(TControl* c) {
  if (!fixed_ || !c->widget_) return;
  gtk_fixed_move(GTK_FIXED(fixed_), c->widget_, c->bounds_.Left, c->bounds_.Top);
  gtk_widget_set_size_request(c->widget_, std::max(0, c->bounds_.Width), std::max(0, c->bounds_.Height));
}

void TWinControl::EnableAlign() {
  // Extra calls never take the lock below zero; the held-back pass runs when the last lock is
  // released, and only if some AlignControls call was deferred.
  if (alignLock_ > 0) --alignLock_;
  if (alignLock_ == 0 && alignPending_) AlignControls();
}

void TWinControl::AlignControls() {
  // While locked or loading, the pass is only recorded, and EnableAlign or a later call runs it.
  if (alignLock_ > 0 || Loading()) {
    alignPending_ = true;
    return;
  }
  alignPending_ = false;
  // right and bottom are the free edges; each docked child takes a strip off r or those edges, so
  // later kinds get what is left. Example: client 200x100, an alTop of height 20 and an alLeft of
  // width 50 leave the alClient child at 50,20 with size 150x80.
  TRect r = AlignRect();
  int right = r.Left + r.Width;
  int bottom = r.Top + r.Height;

  auto collect = [this](TAlign a) {
    std::vector<std::pair<TControl*, int>> list;
    for (int i = 0; i < static_cast<int>(controls_.size()); ++i) {
      TControl* c = controls_[static_cast<std::size_t>(i)];
      if (c->align_ == a && c->visible_) list.emplace_back(c, i);
    }
    return list;
  };
  // Docked controls keep the order of their stored positions, then of creation.
  auto sorted = [&](TAlign a, auto key) {
    auto list = collect(a);
    std::stable_sort(list.begin(), list.end(),
                     [&](const auto& x, const auto& y) { return key(x.first) < key(y.first); });
    return list;
  };
  auto place = [this](TControl* c, int l, int t, int w, int h) {
    const TRect nr{l, t, std::max(0, w), std::max(0, h)};
    const bool changed = !(nr == c->bounds_);
    c->bounds_ = nr;
    PlaceChild(c);
    if (auto* wc = dynamic_cast<TWinControl*>(c)) {
      // Resized runs only when the rectangle changed, but the child's own children are laid out
      // again on every pass.
      if (changed) wc->Resized();
      wc->AlignControls();
    }
  };

  // Top-docked children stack downward in order of their current Top; stable_sort keeps creation
  // order for equal Tops.
  for (auto& [c, i] : sorted(alTop, [](TControl* c) { return c->bounds_.Top; })) {
    place(c, r.Left, r.Top, right - r.Left, c->bounds_.Height);
    r.Top += c->bounds_.Height;
  }
  // The key is the negated bottom edge, so the child lowest now is placed first, against the
  // bottom.
  for (auto& [c, i] : sorted(alBottom, [](TControl* c) { return -(c->bounds_.Top + c->bounds_.Height); })) {
    place(c, r.Left, bottom - c->bounds_.Height, right - r.Left, c->bounds_.Height);
    bottom -= c->bounds_.Height;
  }
  for (auto& [c, i] : sorted(alLeft, [](TControl* c) { return c->bounds_.Left; })) {
    place(c, r.Left, r.Top, c->bounds_.Width, bottom - r.Top);
    r.Left += c->bounds_.Width;
  }
  for (auto& [c, i] : sorted(alRight, [](TControl* c) { return -(c->bounds_.Left + c->bounds_.Width); })) {
    place(c, right - c->bounds_.Width, r.Top, c->bounds_.Width, bottom - r.Top);
    right -= c->bounds_.Width;
  }
  // Every alClient child gets the same remaining rectangle, so several of them overlap.
  for (auto& [c, i] : collect(alClient)) place(c, r.Left, r.Top, right - r.Left, bottom - r.Top);
  // Unaligned children keep their own bounds; the pass only moves their widgets and lays out their
  // own children.
  for (auto& [c, i] : collect(alNone)) {
    PlaceChild(c);
    if (auto* wc = dynamic_cast<TWinControl*>(c)) wc->AlignControls();
  }
}

void TWinControl::UpdateFocusChain() {
  if (!fixed_) return;
  std::vector<std::pair<TControl*, int>> list;
  for (int i = 0; i < static_cast<int>(controls_.size()); ++i) {
    TControl* c = controls_[static_cast<std::size_t>(i)];
    const bool container = dynamic_cast<TWinControl*>(c) != nullptr;
    // Containers join the chain whatever their TabStop, so focus can travel into their children;
    // other controls join only if TabStop and CanFocus both hold.
    if (c->widget_ && (container || (c->tabStop_ && c->CanFocus()))) list.emplace_back(c, i);
  }
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    // A negative TabOrder, the default -1, sorts after every set one; equal keys keep creation
    // order.
    const int ka = a.first->tabOrder_ < 0 ? INT_MAX : a.first->tabOrder_;
    const int kb = b.first->tabOrder_ < 0 ? INT_MAX : b.first->tabOrder_;
    return ka < kb;
  });
  GList* chain = nullptr;
  for (auto& [c, i] : list) chain = g_list_append(chain, c->widget_);
  // GTK copies the list it is given, so it is freed right after.
  gtk_container_set_focus_chain(GTK_CONTAINER(fixed_), chain);
  g_list_free(chain);
}

void TWinControl::SetInnerClientFixed(GtkWidget* outer, int left, int top) {
  GtkWidget* inner = gtk_fixed_new();
  gtk_fixed_put(GTK_FIXED(outer), inner, left, top);
  gtk_widget_show(inner);
  // outer's focus chain holds only the inner fixed, so tabbing inside outer moves among the
  // children.
  GList* chain = g_list_append(nullptr, inner);
  gtk_container_set_focus_chain(GTK_CONTAINER(outer), chain);
  g_list_free(chain);
  SetClientFixed(inner);
  SetHandle(outer);
}

void TWinControl::UpdateFont() {
  // Only children that inherit the font are refreshed; a child container passes the update on to
  // its own inheriting children.
  for (TControl* c : controls_)
    if (c->parentFont_) c->UpdateFont();
}

void TWinControl::UpdateColor() {
  for (TControl* c : controls_)
    if (c->parentColor_) c->UpdateColor();
}

}  // namespace ui
