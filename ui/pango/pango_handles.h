#pragma once
/// Owners for pango's handles, each checked when it is made, so a failure
/// surfaces at once rather than as a silently blank label later.

#include <glib-object.h>
#include <pango/pango.h>

#include <stdexcept>
#include <string>

#include "ui/core/handle.h"

namespace ui {

template <typename T>
using GObjectPtr = THandle<T, g_object_unref>;

using PangoFontMapPtr = GObjectPtr<PangoFontMap>;
using PangoContextPtr = GObjectPtr<PangoContext>;
using PangoLayoutPtr = GObjectPtr<PangoLayout>;
using PangoFontDescriptionPtr = THandle<PangoFontDescription, pango_font_description_free>;

/// Takes ownership of a freshly made GObject; null means the library could not make it.
template <typename T>
GObjectPtr<T> CheckedObject(T* object, const char* what) {
  if (object == nullptr) throw std::runtime_error(std::string("cannot make ") + what);
  return GObjectPtr<T>(object);
}

}  // namespace ui
