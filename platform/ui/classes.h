#pragma once
// Components: named objects owned by another component, which frees them.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/prop.h"
#include "platform/ui/types.h"

namespace ui {

class TComponent : public TObject {
 public:
  UI_CLASS_NAME(TComponent)
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  std::string GetName() const { return name_; }
  virtual void SetName(const std::string& value);
  Prop<TComponent, std::string, &TComponent::GetName, &TComponent::SetName> Name{this};

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(static_cast<std::size_t>(index)); }
  // The owned component of that name (case-insensitive, as names are), or nullptr.
  TComponent* FindComponent(const std::string& name) const;

  // Frees every owned component, the last made first.
  void DestroyComponents();

  // Called once the stored layout that made the component has been read whole.
  virtual void Loaded() {}
  bool Loading() const { return loading_; }
  void SetLoading(bool loading) { loading_ = loading; }

 private:
  void InsertComponent(TComponent* c);
  void RemoveComponent(TComponent* c);

  std::string name_;
  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  bool loading_ = false;
};

// Names compare without regard to ASCII case, as component names do.
bool SameName(const std::string& a, const std::string& b);

}  // namespace ui
