#pragma once
/// The exact share of a pixel that a circle covers, from the pixel centre's
/// offset to the circle's centre: the edge is taken as straight across the
/// pixel, which it is to well under a level for the radii drawn here.

#include <algorithm>
#include <cmath>

#include "ui/render/edge_coverage.h"

namespace ui {

/// The covered share of the pixel whose centre lies (dx, dy) from the centre
/// of a disc of `radius`.
inline float DiscCoverage(float dx, float dy, float radius) {
  if (!(radius > 0)) return 0;
  const float d = std::sqrt(dx * dx + dy * dy);
  if (d >= radius + kEdgeReach) return 0;
  if (d <= radius - kEdgeReach) return 1;
  // At the very centre of a tiny disc the edge has no direction; a square
  // pixel against a centred disc is near enough.
  if (d < 1e-6f) return std::clamp(radius + 0.5f, 0.0f, 1.0f);
  return EdgeCoverage(radius - d, std::fabs(dx) / d, std::fabs(dy) / d);
}

/// The share covered by a band between radii `inner` and `outer` (a ring's
/// outline): the outer disc less the inner one.
inline float BandCoverage(float dx, float dy, float inner, float outer) {
  return std::max(DiscCoverage(dx, dy, outer) - DiscCoverage(dx, dy, inner), 0.0f);
}

}  // namespace ui
