/*
 * Draws the resting gauge onto a fresh, fully transparent square through TCanvas, and turns
 * premultiplied pixels back into straight alpha for icon properties. DrawAppIcon owns the pixel
 * buffer, and the canvas only views it for the length of the call.
 */
#include "ui/render/app_icon.h"

#include <algorithm>
#include <stdexcept>

#include "ui/render/canvas.h"
#include "ui/render/gauge_look.h"
#include "ui/render/image.h"

namespace ui {

namespace {

// The gauge at rest, scaled so that its glow fills the icon.
void DrawGauge(TCanvas& canvas, int size) {
  const float centre = static_cast<float>(size) / 2;
  // scale maps the glow's resting size onto the icon's width, so the ring and the disc keep their
  // proportions to the glow at any icon size.
  const float scale = centre * 2 / look::kGlowRestSize;
  // Positions count from the rim in: a thin cyan rim around faint white.
  canvas.FillRadialCircle({centre, centre, centre},
                          {{0, look::kGlowRimColor},
                           {static_cast<float>(look::kGlowInnerOffset), look::kGlowInnerColor},
                           {1, look::kGlowInnerColor}},
                          1);
  // The stroke width follows the scale but never drops below one pixel, so even a 16-pixel icon
  // gets a ring a pixel wide.
  canvas.StrokeCircle({centre, centre, look::kRingSize * scale / 2}, std::max(1.0f, scale),
                      look::kRingColor, 1);
  canvas.FillCircle({centre, centre, look::kDiscSize * scale / 2}, look::kLowBandColor, 1);
}

}  // namespace

std::vector<std::uint32_t> DrawAppIcon(int size) {
  if (size <= 0) throw std::invalid_argument("icon size must be positive");
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size, 0);
  TCanvas canvas(TImageView{pixels.data(), size, size, size});
  DrawGauge(canvas, size);
  return pixels;
}

std::uint32_t Unpremultiplied(std::uint32_t premultiplied) {
  const std::uint32_t alpha = premultiplied >> 24;
  // A fully transparent pixel carries no colour, and returning early also avoids dividing by a
  // zero alpha.
  if (alpha == 0) return 0;
  auto channel = [&](int shift) {
    const std::uint32_t c = (premultiplied >> shift) & 0xFF;
    // Rounds c * 255 / alpha to nearest by adding alpha / 2, then caps the result at 255. For
    // example, alpha 128 and c 64 give (16320 + 64) / 128 = 128.
    return std::min<std::uint32_t>(255, (c * 255 + alpha / 2) / alpha) << shift;
  };
  return (alpha << 24) | channel(16) | channel(8) | channel(0);
}

}  // namespace ui
