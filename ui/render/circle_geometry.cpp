/*
 * Fits the largest circle that the inset box allows, centred along the box's longer side.
 */
#include "ui/render/circle_geometry.h"

#include <algorithm>
#include <cmath>

namespace ui {

TCircleShape CircleInBox(const TRectF& box, float inset) {
  const TRectF shape = box.Inflated(-inset);
  const float width = shape.Width();
  const float height = shape.Height();
  if (!(width > 0 && height > 0)) {
    // When the inset leaves no room, the circle has radius 0 at the centre of the original box.
    return {(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2, 0};
  }
  const float diameter = std::min(width, height);
  // nearbyint rounds halves to even in the default rounding mode.
  const float shiftX = std::nearbyint((width - diameter) / 2);
  const float shiftY = std::nearbyint((height - diameter) / 2);
  return {shape.Left + shiftX + diameter / 2, shape.Top + shiftY + diameter / 2, diameter / 2};
}

}  // namespace ui
