#pragma once
/// How much of a pixel lies inside a straight edge: the exact area, which is
/// what antialiasing by coverage asks for. A circle's edge is straight enough
/// over one pixel for this to hold for any radius the gauge draws.

#include <algorithm>

namespace ui {

/// The share of a unit pixel on the inner side of an edge that passes at
/// signed distance `inside` from the pixel's centre (positive: the centre is
/// inside), the edge's normal having components of size `a` and `b`
/// (a * a + b * b = 1, in any order).
inline float EdgeCoverage(float inside, float a, float b) {
  const float lo = std::min(a, b);
  const float hi = std::max(a, b);
  // Distance from the pixel's outermost corner to the edge, along the normal.
  const float u = inside + (lo + hi) / 2;
  if (u <= 0) return 0;
  if (u >= lo + hi) return 1;
  if (lo < 1e-6f) return std::clamp(u, 0.0f, 1.0f);
  if (u < lo) return u * u / (2 * lo * hi);
  if (u <= hi) return (u - lo / 2) / hi;
  const float rest = lo + hi - u;
  return 1 - rest * rest / (2 * lo * hi);
}

/// Beyond this distance from an edge a pixel is wholly inside or outside it,
/// whatever the edge's direction (half the pixel's diagonal).
constexpr float kEdgeReach = 0.70711f;

}  // namespace ui
