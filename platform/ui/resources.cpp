/*
 * Keeps one registry per process that maps upper-cased names to views of the registered bytes, so
 * lookups ignore the case of ASCII letters. The views point at the caller's bytes, which the
 * registry never copies.
 */
#include "platform/ui/resources.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/rtl/exceptions.h"

namespace ui {
namespace {

// toupper on unsigned char; in the default C locale 'table_button' and 'TABLE_BUTTON' share one
// key.
std::string Key(const std::string& name) {
  std::string k = name;
  std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::toupper(c); });
  return k;
}

std::map<std::string, std::string_view>& Registry() {
  // A function-local static is built on first use, so registrars at namespace scope in other files
  // may run before this file's statics.
  static std::map<std::string, std::string_view> registry;
  return registry;
}

}  // namespace

void RegisterResource(const std::string& name, const unsigned char* data, std::size_t size) {
  // emplace leaves an existing entry untouched, so a duplicate throws and the first bytes stay
  // registered.
  auto [it, added] =
      Registry().emplace(Key(name), std::string_view(reinterpret_cast<const char*>(data), size));
  if (!added) throw rtl::Exception("Resource \"" + name + "\" is registered twice");
}

std::string_view FindResource(const std::string& name) {
  auto it = Registry().find(Key(name));
  if (it == Registry().end()) throw rtl::Exception("Resource \"" + name + "\" not found");
  return it->second;
}

bool HasResource(const std::string& name) { return Registry().count(Key(name)) != 0; }

}  // namespace ui
