#include "ui/animation/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {
namespace {

/// The curve easing in at its start; the other animation types are built from it.
double EaseIn(double t, TInterpolationType interpolation) {
  switch (interpolation) {
    case TInterpolationType::Linear:
      return t;
    case TInterpolationType::Quadratic:
      return t * t;
    case TInterpolationType::Cubic:
      return t * t * t;
    case TInterpolationType::Quartic:
      return t * t * t * t;
    case TInterpolationType::Quintic:
      return t * t * t * t * t;
    case TInterpolationType::Sinusoidal:
      return 1 - std::cos(t * std::numbers::pi / 2);
    case TInterpolationType::Exponential:
      // 2^-10 would leave a visible step at the start; the curve is pinned to 0 there.
      return t <= 0 ? 0 : std::exp2(10 * (t - 1));
    case TInterpolationType::Circular:
      return 1 - std::sqrt(1 - t * t);
  }
  return t;
}

}  // namespace

double InterpolateValue(double t, TInterpolationType interpolation, TAnimationType type) {
  if (!(t > 0)) return 0;  // also catches NaN
  if (t >= 1) return 1;
  switch (type) {
    case TAnimationType::In:
      return EaseIn(t, interpolation);
    case TAnimationType::Out:
      return 1 - EaseIn(1 - t, interpolation);
    case TAnimationType::InOut:
      return t < 0.5 ? EaseIn(2 * t, interpolation) / 2 : 1 - EaseIn(2 - 2 * t, interpolation) / 2;
  }
  return t;
}

}  // namespace ui
