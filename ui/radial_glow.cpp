#include "ui/radial_glow.h"

#include <algorithm>

namespace ui {
namespace {

// A margin for float rounding where a run's end is worked out apart from the
// per-pixel distance; far larger than the error, far smaller than a pixel.
constexpr float kRunMargin = 0.01f;

// The pixels whose centres lie within `halfWidth` of `center`.
TRun RunAround(float center, float halfWidth) {
  return {static_cast<int>(std::ceil(center - halfWidth - 0.5f)),
          static_cast<int>(std::floor(center + halfWidth - 0.5f)) + 1};
}

}  // namespace

void RadialGlow::Set(const TGlowLook& look) {
  const bool colorsChanged =
      !tableBuilt_ || look.Stops != look_.Stops || look.Opacity != look_.Opacity;
  look_ = look;
  if (colorsChanged) {
    table_.Build(look_.Stops, look_.Opacity);
    tableBuilt_ = true;
  }
  centerX_ = look_.Circle.CenterX;
  centerY_ = look_.Circle.CenterY;
  radius_ = std::max(look_.Circle.Radius, 0.0f);
  const bool visible = radius_ > 0 && !look_.Stops.empty();
  inverseRadius_ = visible ? 1 / radius_ : 0;
  const float outer = visible ? radius_ + kEdgeReach : 0;
  outer2_ = outer * outer;
  inner_ = radius_ - kEdgeReach;
  flatPixel_ = table_.At(1);
  // A position at least one table step past the start of the flat run reads a
  // flat entry; keep clear of the edge, where coverage scales the colour.
  const float flatFrom = visible ? FlatFrom(look_.Stops) : 1;
  const float flatPosition = flatFrom + 1.0f / GradientTable::kSteps;
  flatRadius_ = visible ? std::min(radius_ * (1 - flatPosition), inner_) - kRunMargin : 0;
}

TRun RadialGlow::CoveredRun(int y) const {
  if (outer2_ <= 0) return {};
  const float dy = static_cast<float>(y) + 0.5f - centerY_;
  const float reach2 = outer2_ - dy * dy;
  if (reach2 <= 0) return {};
  TRun run = RunAround(centerX_, std::sqrt(reach2) + kRunMargin);
  return run;
}

TRun RadialGlow::FlatRun(int y) const {
  if (flatRadius_ <= 0) return {};
  const float dy = static_cast<float>(y) + 0.5f - centerY_;
  const float reach2 = flatRadius_ * flatRadius_ - dy * dy;
  if (reach2 <= 0) return {};
  return RunAround(centerX_, std::sqrt(reach2) - kRunMargin);
}

TPixel RadialGlow::RowSampler::EdgePixel(TPixel pixel, float dx, float distance) const {
  const float coverage = distance > 1e-6f
                             ? EdgeCoverage(glow_.radius_ - distance, std::fabs(dx) / distance,
                                            std::fabs(dy_) / distance)
                             : std::clamp(glow_.radius_ + 0.5f, 0.0f, 1.0f);
  return ScalePixel(pixel, static_cast<std::uint32_t>(coverage * 255 + 0.5f));
}

}  // namespace ui
