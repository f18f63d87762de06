/*
 * Keeps the ownership tree of components: each component registers with its owner when built and
 * unregisters when destroyed, and an owner deletes what it owns, the last inserted first.
 */
#include "platform/ui/classes.h"

#include <algorithm>
#include <cctype>

namespace ui {

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
  if (owner_) owner_->InsertComponent(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::SetName(const std::string& value) { name_ = value; }

TComponent* TComponent::FindComponent(const std::string& name) const {
  // An empty name never matches, not even a component left unnamed.
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameName(c->name_, name)) return c;
  return nullptr;
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) delete components_.back();  // removes itself
}

void TComponent::InsertComponent(TComponent* c) { components_.push_back(c); }

void TComponent::RemoveComponent(TComponent* c) {
  auto it = std::find(components_.begin(), components_.end(), c);
  if (it != components_.end()) components_.erase(it);
  c->owner_ = nullptr;
}

}  // namespace ui
