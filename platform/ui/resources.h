#pragma once
// Resources compiled into the program (stored layouts, PNG pictures, the icon),
// found by name. Each part of the program registers its own, usually with a
// namespace-scope TResourceRegistrar next to the code that uses them:
//
//   extern const unsigned char fmmain_layout[];
//   extern const std::size_t fmmain_layout_size;
//   static const ui::TResourceRegistrar kLayout("TFORM1", fmmain_layout, fmmain_layout_size);

#include <cstddef>
#include <string>
#include <string_view>

namespace ui {

// Registers bytes under a name (case-insensitive). The bytes must outlive the
// program; registering a name twice is a programming error and throws.
void RegisterResource(const std::string& name, const unsigned char* data, std::size_t size);

// The bytes of a registered resource; rtl::Exception naming it when there is none.
std::string_view FindResource(const std::string& name);
bool HasResource(const std::string& name);

struct TResourceRegistrar {
  TResourceRegistrar(const char* name, const unsigned char* data, std::size_t size) {
    RegisterResource(name, data, size);
  }
};

}  // namespace ui
