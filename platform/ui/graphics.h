#pragma once
// Fonts and pictures of controls.

#include <functional>
#include <string>

#include "platform/ui/prop.h"
#include "platform/ui/types.h"

typedef struct _GdkPixbuf GdkPixbuf;

namespace ui {

// A control's font: Height in pixels as stored (negative = character height,
// -16 is a font 16 pixels high; 0 = the theme's size), Style and Color.
class TFont {
 public:
  TFont() = default;
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;
  void Assign(const TFont& other);

  int GetHeight() const { return height_; }
  void SetHeight(const int& value);
  TFontStyles GetStyle() const { return style_; }
  void SetStyle(const TFontStyles& value);
  TColor GetColor() const { return color_; }
  void SetColor(const TColor& value);

  Prop<TFont, int, &TFont::GetHeight, &TFont::SetHeight> Height{this};
  Prop<TFont, TFontStyles, &TFont::GetStyle, &TFont::SetStyle> Style{this};
  Prop<TFont, TColor, &TFont::GetColor, &TFont::SetColor> Color{this};

  // The owner's reaction to a change.
  std::function<void()> OnChange;

 private:
  void Changed();
  int height_ = 0;
  TFontStyles style_ = 0;
  TColor color_ = clDefault;
};

// A picture, loaded from a registered PNG resource.
class TPicture {
 public:
  TPicture() = default;
  ~TPicture();
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  // Loads the PNG registered under resourceName; rtl::Exception if it is
  // missing or not a picture.
  void LoadFromResourceName(const std::string& resourceName);
  void Clear();
  bool Empty() const { return pixbuf_ == nullptr; }
  int Width() const;
  int Height() const;
  std::string ResourceName() const { return resource_; }
  GdkPixbuf* Pixbuf() const { return pixbuf_; }

  std::function<void()> OnChange;

 private:
  GdkPixbuf* pixbuf_ = nullptr;
  std::string resource_;
};

// Decodes a PNG resource into a new pixbuf (the caller owns the reference).
GdkPixbuf* LoadPixbufResource(const std::string& resourceName);

}  // namespace ui
