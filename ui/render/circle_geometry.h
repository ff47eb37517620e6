#pragma once
/// Where a circle control's circle lies inside its box.

#include "ui/core/types.h"

namespace ui {

struct TCircleShape {
  float CenterX = 0;
  float CenterY = 0;
  float Radius = 0;
  bool operator==(const TCircleShape&) const = default;
};

/// The circle of a box: the box shrunk by `inset` on every side (half the
/// outline's thickness when there is an outline), its shorter side the
/// diameter, the circle centred along the longer side with the shift rounded
/// to a whole pixel, halves to even. A box too small for the inset gives radius 0.
TCircleShape CircleInBox(const TRectF& box, float inset);

}  // namespace ui
