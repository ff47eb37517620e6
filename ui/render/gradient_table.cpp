#include "ui/render/gradient_table.h"

#include <cmath>

namespace ui {
namespace {

std::uint32_t RoundChannel(float v) {
  if (!(v > 0)) return 0;
  return v >= 255 ? 255u : static_cast<std::uint32_t>(v + 0.5f);
}

// Straight colours are interpolated first and premultiplied afterwards: a
// translucent stop must not drag its neighbour's hue towards black.
TPixel PremultipliedPixel(const TColorF& c, float opacity) {
  const float alpha = c.A * opacity;
  const float scale = alpha / 255;
  return (RoundChannel(alpha) << 24) | (RoundChannel(c.R * scale) << 16) |
         (RoundChannel(c.G * scale) << 8) | RoundChannel(c.B * scale);
}

}  // namespace

void GradientTable::Build(const std::vector<TGradientStop>& stops, float opacity) {
  if (stops.empty()) {
    entries_.fill(0);
    return;
  }
  for (int i = 0; i <= kSteps; ++i) {
    const float position = static_cast<float>(i) / kSteps;
    entries_[i] = PremultipliedPixel(ColorAt(stops, position), opacity);
  }
}

}  // namespace ui
