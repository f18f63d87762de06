/*
 * Holds font attributes and pictures and loads PNG resources into GdkPixbufs. TFont and TPicture
 * report changes through OnChange; their setters return without notifying when the value is
 * unchanged. LoadPixbufResource throws instead of returning null.
 */
#include "platform/ui/graphics.h"

#include <gtk/gtk.h>

#include "platform/rtl/exceptions.h"
#include "platform/ui/resources.h"

namespace ui {

void TFont::Assign(const TFont& other) {
  height_ = other.height_;
  style_ = other.style_;
  color_ = other.color_;
  // Assign notifies every time, even when nothing differs.
  Changed();
}

void TFont::SetHeight(const int& value) {
  if (height_ == value) return;
  height_ = value;
  Changed();
}

void TFont::SetStyle(const TFontStyles& value) {
  if (style_ == value) return;
  style_ = value;
  Changed();
}

void TFont::SetColor(const TColor& value) {
  if (color_ == value) return;
  color_ = value;
  Changed();
}

void TFont::Changed() {
  if (OnChange) OnChange();
}

GdkPixbuf* LoadPixbufResource(const std::string& resourceName) {
  const std::string_view bytes = FindResource(resourceName);
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  GError* error = nullptr;
  GdkPixbuf* pixbuf = nullptr;
  if (loader &&
      gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(),
                              &error) &&
      gdk_pixbuf_loader_close(loader, &error)) {
    // The loader owns this pixbuf; the extra reference lets it outlive the unref below, and the
    // caller owns that reference.
    pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    if (pixbuf) g_object_ref(pixbuf);
  } else if (loader) {
    // The loader is still closed after a failed write, and its error is not collected.
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  // With no GError, for example when the loader closed cleanly but produced no pixbuf, the reason
  // given is generic.
  std::string reason = error ? error->message : "not a PNG picture";
  if (error) g_error_free(error);
  if (loader) g_object_unref(loader);
  if (!pixbuf) throw rtl::Exception("Picture \"" + resourceName + "\" cannot be read: " + reason);
  return pixbuf;
}

TPicture::~TPicture() {
  if (pixbuf_) g_object_unref(pixbuf_);
}

void TPicture::LoadFromResourceName(const std::string& resourceName) {
  // Loaded before the old picture is released, so a failed load throws and leaves the current
  // picture and name untouched.
  GdkPixbuf* loaded = LoadPixbufResource(resourceName);
  if (pixbuf_) g_object_unref(pixbuf_);
  pixbuf_ = loaded;
  resource_ = resourceName;
  if (OnChange) OnChange();
}

void TPicture::Clear() {
  if (!pixbuf_) return;
  g_object_unref(pixbuf_);
  pixbuf_ = nullptr;
  resource_.clear();
  if (OnChange) OnChange();
}

int TPicture::Width() const { return pixbuf_ ? gdk_pixbuf_get_width(pixbuf_) : 0; }
int TPicture::Height() const { return pixbuf_ ? gdk_pixbuf_get_height(pixbuf_) : 0; }

}  // namespace ui
