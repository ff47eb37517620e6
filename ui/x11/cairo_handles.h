#pragma once
/// Owners for cairo and pango handles. Each is checked when it is made, so a
/// failure (out of memory, a bad size) surfaces at once rather than as a
/// silently blank picture later.

#include <cairo.h>
#include <glib-object.h>
#include <pango/pango.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace ui {

struct CairoSurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct CairoPatternDeleter {
  void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
struct CairoFontOptionsDeleter {
  void operator()(cairo_font_options_t* o) const { cairo_font_options_destroy(o); }
};
struct GObjectDeleter {
  void operator()(gpointer o) const { g_object_unref(o); }
};
struct PangoFontDescriptionDeleter {
  void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};

using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;
using CairoContext = std::unique_ptr<cairo_t, CairoContextDeleter>;
using CairoPattern = std::unique_ptr<cairo_pattern_t, CairoPatternDeleter>;
using CairoFontOptions = std::unique_ptr<cairo_font_options_t, CairoFontOptionsDeleter>;
using PangoFontMapPtr = std::unique_ptr<PangoFontMap, GObjectDeleter>;
using PangoContextPtr = std::unique_ptr<PangoContext, GObjectDeleter>;
using PangoLayoutPtr = std::unique_ptr<PangoLayout, GObjectDeleter>;
using PangoFontDescriptionPtr = std::unique_ptr<PangoFontDescription, PangoFontDescriptionDeleter>;

/// A zeroed ARGB32 (premultiplied) image surface.
inline CairoSurface MakeImageSurface(int width, int height) {
  CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (const cairo_status_t status = cairo_surface_status(surface.get()); status) {
    throw std::runtime_error(std::string("cannot make an image surface: ") +
                             cairo_status_to_string(status));
  }
  return surface;
}

/// An ARGB32 image surface over `pixels`, which the caller owns, `stride`
/// bytes a row.
inline CairoSurface MakeImageSurfaceFor(std::uint8_t* pixels, int width, int height, int stride) {
  if (stride % 4 != 0 || stride < width * 4) throw std::runtime_error("unexpected image row length");
  CairoSurface surface(
      cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride));
  if (const cairo_status_t status = cairo_surface_status(surface.get()); status) {
    throw std::runtime_error(std::string("cannot make an image surface: ") +
                             cairo_status_to_string(status));
  }
  return surface;
}

inline CairoContext MakeContext(cairo_surface_t* target) {
  CairoContext context(cairo_create(target));
  if (const cairo_status_t status = cairo_status(context.get()); status) {
    throw std::runtime_error(std::string("cannot draw on a surface: ") +
                             cairo_status_to_string(status));
  }
  return context;
}

inline CairoPattern CheckedPattern(cairo_pattern_t* pattern) {
  CairoPattern owned(pattern);
  if (const cairo_status_t status = cairo_pattern_status(pattern); status) {
    throw std::runtime_error(std::string("cannot make a pattern: ") +
                             cairo_status_to_string(status));
  }
  return owned;
}

/// Takes ownership of a freshly made GObject; null means the library could not make it.
template <typename T>
std::unique_ptr<T, GObjectDeleter> CheckedObject(T* object, const char* what) {
  if (object == nullptr) throw std::runtime_error(std::string("cannot make ") + what);
  return std::unique_ptr<T, GObjectDeleter>(object);
}

}  // namespace ui
