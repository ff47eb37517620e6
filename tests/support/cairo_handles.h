#pragma once
/// Owners for the cairo handles of the tests that hold our drawing against
/// cairo's, an independent rasteriser. Each is checked when it is made.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace testing_support {

struct CairoSurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;
using CairoContext = std::unique_ptr<cairo_t, CairoContextDeleter>;

/// An ARGB32 image surface over `pixels`, which the caller owns, `stride`
/// bytes a row.
inline CairoSurface MakeImageSurfaceFor(std::uint8_t* pixels, int width, int height, int stride) {
  if (stride % 4 != 0 || stride < width * 4)
    throw std::runtime_error("unexpected image row length");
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

}  // namespace testing_support
