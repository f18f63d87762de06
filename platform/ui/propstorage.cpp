/*
 * Connects a form's TXMLPropStorage to xml::SessionStorage. Restore and Save each build a Resolver
 * that turns a component and property name from SessionProperties into a short-lived
 * StoredProperty adapter. The session storage then reads or writes the file named by FileName
 * under the element path from OwnerPath. Only a check box's Checked and a spin edit's Value have
 * adapters; every other name resolves to nullptr. The adapters live in the Resolver, so they last
 * for one Restore or Save call.
 */
#include "platform/ui/propstorage.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/ui/forms.h"
#include "platform/ui/spin.h"
#include "platform/ui/stdctrls.h"
#include "platform/xml/session_storage.h"

namespace ui {
namespace {

// Exposes Checked as a boolean; as a number it reads 1 or 0, and any nonzero number checks the
// box.
class CheckedProperty : public xml::StoredProperty {
 public:
  explicit CheckedProperty(TCheckBox* box) : box_(box) {}
  bool IsBoolean() const override { return true; }
  bool GetBoolean() const override { return box_->Checked; }
  void SetBoolean(bool value) override { box_->Checked = value; }
  double GetFloat() const override { return box_->Checked ? 1 : 0; }
  void SetFloat(long double value) override { box_->Checked = value != 0; }

 private:
  TCheckBox* box_;
};

// A spin edit's Value; the control keeps it within its range.
template <class Spin>
class ValueProperty : public xml::StoredProperty {
 public:
  explicit ValueProperty(Spin* spin) : spin_(spin) {}
  bool IsBoolean() const override { return false; }
  // Any nonzero value reads as true; writing a boolean stores 1 or 0.
  bool GetBoolean() const override { return spin_->Value() != 0; }
  void SetBoolean(bool value) override { spin_->Value = value ? 1 : 0; }
  double GetFloat() const override { return spin_->Value(); }
  // NaN is ignored. Other numbers are clamped before narrowing, so 1e30 written to a TSpinEdit
  // with MaxValue 100 stores 100, and the int conversion never sees an out-of-range value.
  void SetFloat(long double value) override {
    if (std::isnan(value)) return;
    const long double lo = spin_->MinValue(), hi = spin_->MaxValue();
    const long double limited = value < lo ? lo : value > hi ? hi : value;
    spin_->Value = static_cast<decltype(spin_->Value())>(static_cast<double>(limited));
  }

 private:
  Spin* spin_;
};

}  // namespace

TXMLPropStorage::TXMLPropStorage(TComponent* AOwner) : TComponent(AOwner) {}

// nullptr when the owner is not a form, which makes Loaded, Restore and Save do nothing.
TForm* TXMLPropStorage::Form() const { return dynamic_cast<TForm*>(Owner()); }

// On a form, the storage restores at the first showing and saves after OnClose.
void TXMLPropStorage::Loaded() {
  TForm* form = Form();
  if (!form) return;
  form->AddHandlerFirstShow([this] { Restore(); });
  form->AddHandlerClose([this](TObject*, TCloseAction&) { Save(); });
}

namespace {

struct Resolver {
  TForm* form;
  std::vector<std::unique_ptr<xml::StoredProperty>> made;

  // A missing component or an unsupported class and property pair yields nullptr.
  xml::StoredProperty* operator()(const std::string& component, const std::string& property) {
    TComponent* c = form->FindComponent(component);
    if (!c) return nullptr;
    std::unique_ptr<xml::StoredProperty> p;
    if (auto* box = dynamic_cast<TCheckBox*>(c); box && SameName(property, "Checked"))
      p = std::make_unique<CheckedProperty>(box);
    else if (auto* fs = dynamic_cast<TFloatSpinEdit*>(c); fs && SameName(property, "Value"))
      p = std::make_unique<ValueProperty<TFloatSpinEdit>>(fs);
    else if (auto* se = dynamic_cast<TSpinEdit*>(c); se && SameName(property, "Value"))
      p = std::make_unique<ValueProperty<TSpinEdit>>(se);
    if (!p) return nullptr;
    // made owns the adapter, so the returned pointer stays valid until the Resolver ends with
    // Restore or Save.
    made.push_back(std::move(p));
    return made.back().get();
  }
};

// The elements below the root that lead to the form's settings: one for each
// owner from the outermost down to the form, named by the owner's name or,
// when it has none, by its class name (the application object: TApplication).
std::vector<std::string> OwnerPath(const TComponent* form) {
  std::vector<std::string> path;
  // Inserting at the front while walking up gives the outermost owner first: Form1 owned by an
  // unnamed application gives TApplication, Form1.
  for (const TComponent* c = form; c != nullptr; c = c->Owner())
    path.insert(path.begin(), c->GetName().empty() ? std::string(c->ClassName()) : c->GetName());
  return path;
}

}  // namespace

void TXMLPropStorage::Restore() {
  TForm* form = Form();
  if (!form) return;
  Resolver resolver{form, {}};
  // The session storage is built for each call, so a changed FileName takes effect at the next
  // Restore or Save.
  xml::SessionStorage storage(fileName_, OwnerPath(form));
  // The resolver is captured by reference, so every adapter made during the call stays in
  // resolver.made.
  storage.Restore(form->SessionProperties, [&resolver](const std::string& c, const std::string& p) {
    return resolver(c, p);
  });
}

void TXMLPropStorage::Save() {
  TForm* form = Form();
  if (!form) return;
  Resolver resolver{form, {}};
  xml::SessionStorage storage(fileName_, OwnerPath(form));
  storage.Save(form->SessionProperties, [&resolver](const std::string& c, const std::string& p) {
    return resolver(c, p);
  });
}

}  // namespace ui
