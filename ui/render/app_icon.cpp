#include "ui/render/app_icon.h"

#include <cairo.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace ui {

namespace {

// The gauge's own proportions and colours: glow radius 65, ring 60, disc 55.
constexpr double kGlowRadius = 65;
constexpr double kRingRadius = 60;
constexpr double kDiscRadius = 55;

void SetSource(cairo_t* cr, std::uint32_t argb) {
  cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                        (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

void AddStop(cairo_pattern_t* pattern, double offset, std::uint32_t argb) {
  cairo_pattern_add_color_stop_rgba(pattern, offset, ((argb >> 16) & 0xFF) / 255.0,
                                    ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                                    (argb >> 24) / 255.0);
}

void DrawGauge(cairo_t* cr, int size) {
  const double centre = size / 2.0;
  const double scale = centre / kGlowRadius;

  std::unique_ptr<cairo_pattern_t, decltype(&cairo_pattern_destroy)> glow(
      cairo_pattern_create_radial(centre, centre, 0, centre, centre, centre),
      cairo_pattern_destroy);
  AddStop(glow.get(), 0.0, 0x5DFFFFFF);
  AddStop(glow.get(), 0.91, 0x5DFFFFFF);
  AddStop(glow.get(), 1.0, 0xA91DE0FF);
  cairo_set_source(cr, glow.get());
  cairo_arc(cr, centre, centre, centre, 0, 2 * 3.14159265358979);
  cairo_fill(cr);

  SetSource(cr, 0xC7AEAEAE);
  cairo_set_line_width(cr, std::max(1.0, scale));
  cairo_arc(cr, centre, centre, kRingRadius * scale, 0, 2 * 3.14159265358979);
  cairo_stroke(cr);

  SetSource(cr, 0xFF1DE0FF);
  cairo_arc(cr, centre, centre, kDiscRadius * scale, 0, 2 * 3.14159265358979);
  cairo_fill(cr);
}

}  // namespace

std::vector<std::uint32_t> DrawAppIcon(int size) {
  if (size <= 0) throw std::invalid_argument("icon size must be positive");
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size, 0);
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                          CAIRO_FORMAT_ARGB32, size, size, size * 4),
      cairo_surface_destroy);
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot make the icon's image");
  }
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
  DrawGauge(cr.get(), size);
  cairo_surface_flush(surface.get());
  return pixels;
}

std::uint32_t Unpremultiplied(std::uint32_t premultiplied) {
  const std::uint32_t alpha = premultiplied >> 24;
  if (alpha == 0) return 0;
  auto channel = [&](int shift) {
    const std::uint32_t c = (premultiplied >> shift) & 0xFF;
    return std::min<std::uint32_t>(255, (c * 255 + alpha / 2) / alpha) << shift;
  };
  return (alpha << 24) | channel(16) | channel(8) | channel(0);
}

}  // namespace ui
