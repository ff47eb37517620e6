#include "ui/backend/placement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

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

namespace {

bool Holds(const TRect& r, int x, int y) {
  return x >= r.X && y >= r.Y && x < r.X + r.Width && y < r.Y + r.Height;
}

/// The squared distance from a point to the nearest pixel of `r`, in 64 bits:
/// a monitor far off on a huge virtual screen must not overflow the sum.
std::int64_t SquaredDistance(const TRect& r, int x, int y) {
  const auto gap = [](int value, int low, int high) -> std::int64_t {
    if (value < low) return std::int64_t{low} - value;
    if (value > high) return std::int64_t{value} - high;
    return 0;
  };
  const std::int64_t dx = gap(x, r.X, r.X + r.Width - 1);
  const std::int64_t dy = gap(y, r.Y, r.Y + r.Height - 1);
  return dx * dx + dy * dy;
}

int ClampedStart(int start, int length, int areaStart, int areaLength) {
  if (length >= areaLength) return areaStart;
  return std::clamp(start, areaStart, areaStart + areaLength - length);
}

}  // namespace

const TMonitorArea* MonitorHolding(const std::vector<TMonitorArea>& monitors, int x, int y) {
  for (const TMonitorArea& m : monitors) {
    if (!m.Bounds.IsEmpty() && Holds(m.Bounds, x, y)) return &m;
  }
  return nullptr;
}

const TMonitorArea* MonitorNearest(const std::vector<TMonitorArea>& monitors, int x, int y) {
  const TMonitorArea* nearest = nullptr;
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  for (const TMonitorArea& m : monitors) {
    if (m.Bounds.IsEmpty()) continue;
    const std::int64_t d = SquaredDistance(m.Bounds, x, y);
    if (d < best) {
      best = d;
      nearest = &m;
    }
  }
  return nearest;
}

TRect ClampedInto(const TRect& window, const TRect& area) {
  return {ClampedStart(window.X, window.Width, area.X, area.Width),
          ClampedStart(window.Y, window.Height, area.Y, area.Height), window.Width, window.Height};
}

std::optional<TRect> KeptOnMonitors(const TRect& window, const TRect& grip,
                                    const std::vector<TMonitorArea>& monitors) {
  for (const TMonitorArea& m : monitors) {
    if (!m.Bounds.IsEmpty() && Contains(m.Bounds, grip)) return std::nullopt;
  }
  const TMonitorArea* nearest =
      MonitorNearest(monitors, grip.X + grip.Width / 2, grip.Y + grip.Height / 2);
  if (nearest == nullptr) return std::nullopt;
  const TRect area = nearest->WorkArea.IsEmpty() ? nearest->Bounds : nearest->WorkArea;
  const TRect kept = ClampedInto(window, area);
  if (kept == window) return std::nullopt;
  return kept;
}

}  // namespace ui
