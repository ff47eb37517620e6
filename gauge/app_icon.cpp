#include "gauge/app_icon.h"

#include <algorithm>
#include <stdexcept>

#include "gauge/gauge_look.h"
#include "ui/render/canvas.h"
#include "ui/render/image.h"

namespace gauge {

namespace {

// The gauge at rest, scaled so that its glow fills the icon.
void DrawGauge(ui::TCanvas& canvas, int size) {
  const float centre = static_cast<float>(size) / 2;
  const float scale = centre * 2 / look::kGlowRestSize;
  // Positions count from the rim in: a thin cyan rim around faint white.
  canvas.FillRadialCircle({centre, centre, centre},
                          {{0, look::kGlowRimColor},
                           {static_cast<float>(look::kGlowInnerOffset), look::kGlowInnerColor},
                           {1, look::kGlowInnerColor}},
                          1);
  canvas.StrokeCircle({centre, centre, look::kRingSize * scale / 2}, std::max(1.0f, scale),
                      look::kRingColor, 1);
  canvas.FillCircle({centre, centre, look::kDiscSize * scale / 2}, look::kLowBandColor, 1);
}

}  // namespace

std::vector<std::uint32_t> DrawAppIcon(int size) {
  if (size <= 0) throw std::invalid_argument("icon size must be positive");
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size, 0);
  ui::TCanvas canvas(ui::TImageView{pixels.data(), size, size, size});
  DrawGauge(canvas, size);
  return pixels;
}

ui::TWindowIcon AppIcon() {
  ui::TWindowIcon icon;
  for (int size : kAppIconSizes) icon.push_back({size, size, DrawAppIcon(size)});
  return icon;
}

}  // namespace gauge
