#pragma once
// String lists: TStrings is what routines that fill a list see (a list box's
// items are one); TStringList is the plain list made and freed inside a routine.

#include <string>
#include <vector>

namespace rtl {

class TStrings {
 public:
  virtual ~TStrings() = default;
  virtual int Count() const = 0;
  virtual std::string Get(int index) const = 0;
  virtual void Add(const std::string& s) = 0;
  virtual void Clear() = 0;
  std::string operator[](int index) const { return Get(index); }
};

class TStringList : public TStrings {
 public:
  int Count() const override { return static_cast<int>(items_.size()); }
  std::string Get(int index) const override { return items_.at(static_cast<std::size_t>(index)); }
  void Add(const std::string& s) override { items_.push_back(s); }
  void Clear() override { items_.clear(); }
  const std::vector<std::string>& Items() const { return items_; }

 private:
  std::vector<std::string> items_;
};

}  // namespace rtl
