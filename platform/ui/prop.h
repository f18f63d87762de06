#pragma once
// Properties: a member that reads through a getter and writes through a
// setter of its owner. `Label1->Caption = "x"` calls the owner's setter and
// `if (T_1->Enabled)` its getter, while the use reads as a plain data member.

#include <concepts>
#include <string>
#include <utility>

namespace ui {

template <class Owner, class T, T (Owner::*Get)() const, void (Owner::*Set)(const T&)>
class Prop {
 public:
  explicit Prop(Owner* owner) : owner_(owner) {}
  Prop(const Prop&) = delete;

  operator T() const { return (owner_->*Get)(); }
  T operator()() const { return (owner_->*Get)(); }

  Prop& operator=(const T& value) {
    (owner_->*Set)(value);
    return *this;
  }
  // Assigning one property from another copies the value, not the binding.
  Prop& operator=(const Prop& other) {
    (owner_->*Set)(other());
    return *this;
  }

  friend bool operator==(const Prop& a, const T& b) { return a() == b; }

  // Texts join with texts as std::string does.
  friend std::string operator+(const Prop& a, const std::string& b)
    requires std::same_as<T, std::string>
  {
    return a() + b;
  }
  friend std::string operator+(const std::string& a, const Prop& b)
    requires std::same_as<T, std::string>
  {
    return a + b();
  }
  friend std::string operator+(const Prop& a, const char* b)
    requires std::same_as<T, std::string>
  {
    return a() + b;
  }
  friend std::string operator+(const char* a, const Prop& b)
    requires std::same_as<T, std::string>
  {
    return a + b();
  }

 private:
  Owner* owner_;
};

}  // namespace ui
