#pragma once
/// Owners for pango's handles, each checked when it is made, so a failure
/// surfaces at once rather than as a silently blank label later.

#include <glib-object.h>
#include <pango/pango.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace ui {

struct GObjectDeleter {
  void operator()(gpointer o) const { g_object_unref(o); }
};
struct PangoFontDescriptionDeleter {
  void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};

using PangoFontMapPtr = std::unique_ptr<PangoFontMap, GObjectDeleter>;
using PangoContextPtr = std::unique_ptr<PangoContext, GObjectDeleter>;
using PangoLayoutPtr = std::unique_ptr<PangoLayout, GObjectDeleter>;
using PangoFontDescriptionPtr = std::unique_ptr<PangoFontDescription, PangoFontDescriptionDeleter>;

/// Takes ownership of a freshly made GObject; null means the library could not make it.
template <typename T>
std::unique_ptr<T, GObjectDeleter> CheckedObject(T* object, const char* what) {
  if (object == nullptr) throw std::runtime_error(std::string("cannot make ") + what);
  return std::unique_ptr<T, GObjectDeleter>(object);
}

}  // namespace ui
