#include "ui/placement.h"

#include <algorithm>
#include <cmath>

namespace ui {

int RoundHalfToEven(double value) {
  // nearbyint follows the current rounding mode, which is to-nearest-even
  // unless someone changed it; rounding by hand keeps this independent of that.
  const double lower = std::floor(value);
  const double fraction = value - lower;
  double result = lower;
  if (fraction > 0.5) {
    result = lower + 1;
  } else if (fraction == 0.5) {
    result = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
  }
  return static_cast<int>(result);
}

TRect PrimaryWorkArea(const std::optional<TRect>& primaryMonitor,
                      const std::optional<TRect>& desktopWorkArea, const TRect& screen) {
  if (primaryMonitor && desktopWorkArea) {
    const TRect both = Intersection(*primaryMonitor, *desktopWorkArea);
    // Bars that cover the whole monitor leave nothing to centre on; the
    // monitor itself is then the better guess than some other monitor's area.
    return both.IsEmpty() ? *primaryMonitor : both;
  }
  if (primaryMonitor) return *primaryMonitor;
  if (desktopWorkArea && !desktopWorkArea->IsEmpty()) return *desktopWorkArea;
  return screen;
}

std::vector<TRect> MonitorWorkAreas(const std::vector<TRect>& monitors,
                                    const std::optional<TRect>& desktopWorkArea) {
  std::vector<TRect> areas;
  areas.reserve(monitors.size());
  for (const TRect& monitor : monitors) {
    areas.push_back(PrimaryWorkArea(monitor, desktopWorkArea, monitor));
  }
  return areas;
}

TRect CentredIn(const TRect& area, int width, int height) {
  const int left = RoundHalfToEven((area.Width - width) / 2.0 + area.X);
  const int top = RoundHalfToEven((area.Height - height) / 2.0 + area.Y);
  return {left, top, width, height};
}

}  // namespace ui
