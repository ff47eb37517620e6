/*
 * Turns gradient points into stops sorted by position and spanning 0 to 1, then reads colours from
 * them. GradientStops clamps each offset, stable-sorts so stops at equal positions keep their
 * input order, and pads the ends with copies of the end colours.
 */
#include "ui/render/gradient_stops.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

float ClampUnit(float v) {
  // NaN counts as 0 so that a garbage offset cannot poison the ordering.
  if (!(v > 0)) return 0;
  return v < 1 ? v : 1;
}

TColorF Channels(TAlphaColor c) {
  return {static_cast<float>(AlphaOf(c)), static_cast<float>(RedOf(c)),
          static_cast<float>(GreenOf(c)), static_cast<float>(BlueOf(c))};
}

}  // namespace

std::vector<TGradientStop> GradientStops(const std::vector<TGradientPoint>& points) {
  std::vector<TGradientStop> stops;
  // No points gives no stops; ColorAt and FlatFrom read front and back, so they need at least one
  // stop.
  if (points.empty()) return stops;
  stops.reserve(points.size() + 2);
  for (const TGradientPoint& p : points) stops.push_back({ClampUnit(p.Offset), p.Color});
  std::stable_sort(stops.begin(), stops.end(), [](const TGradientStop& a, const TGradientStop& b) {
    return a.Position < b.Position;
  });
  // Points at 0.3 and 0.7 become stops at 0, 0.3, 0.7 and 1.
  if (stops.front().Position > 0) stops.insert(stops.begin(), {0, stops.front().Color});
  if (stops.back().Position < 1) stops.push_back({1, stops.back().Color});
  return stops;
}

TColorF ColorAt(const std::vector<TGradientStop>& stops, float position) {
  if (position <= stops.front().Position) return Channels(stops.front().Color);
  for (std::size_t i = 1; i < stops.size(); ++i) {
    const TGradientStop& right = stops[i];
    if (position > right.Position) continue;
    const TGradientStop& left = stops[i - 1];
    const float span = right.Position - left.Position;
    // Two stops at one position make a hard edge; the later colour wins.
    if (span <= 0) return Channels(right.Color);
    const float t = (position - left.Position) / span;
    const TColorF a = Channels(left.Color);
    const TColorF b = Channels(right.Color);
    return {a.A + (b.A - a.A) * t, a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t,
            a.B + (b.B - a.B) * t};
  }
  return Channels(stops.back().Color);
}

// Returns the position from which every later stop has the last colour; colours A, B, B at 0, 0.5,
// 1 give 0.5.
float FlatFrom(const std::vector<TGradientStop>& stops) {
  std::size_t i = stops.size() - 1;
  while (i > 0 && stops[i - 1].Color == stops.back().Color) --i;
  return stops[i].Position;
}

}  // namespace ui
