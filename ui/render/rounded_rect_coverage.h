#pragma once
/// The exact share of a pixel that a rectangle with round corners covers:
/// its straight sides are edges, its corners quarter discs.

#include <algorithm>

#include "ui/core/types.h"
#include "ui/render/circle_coverage.h"

namespace ui {

/// The covered share of the pixel whose centre is (x, y), for `rect` with
/// corners of `radius` (at least half a pixel, at most half the shorter side).
inline float RoundedRectCoverage(float x, float y, const TRectF& rect, float radius) {
  // Every point of the shape lies within `radius` of its core, the rectangle
  // shrunk by the radius: the nearest core point makes a side an edge and a
  // corner a disc.
  const float nearestX = std::clamp(x, rect.Left + radius, rect.Right - radius);
  const float nearestY = std::clamp(y, rect.Top + radius, rect.Bottom - radius);
  return DiscCoverage(x - nearestX, y - nearestY, radius);
}

}  // namespace ui
