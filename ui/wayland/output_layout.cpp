#include "ui/wayland/output_layout.h"

#include <algorithm>

namespace ui::wayland {
namespace {

/// Rounds towards minus infinity: a window a little left of an output's
/// corner has a margin of -1, not 0.
int FloorDiv(int value, int divisor) {
  const int quotient = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

TRect Scaled(const TRect& r, int scale) {
  return {r.X * scale, r.Y * scale, r.Width * scale, r.Height * scale};
}

}  // namespace

TRect LogicalFromMode(int x, int y, int modeWidth, int modeHeight, int scale, bool quarterTurned) {
  const int s = std::max(scale, 1);
  const int width = (quarterTurned ? modeHeight : modeWidth) / s;
  const int height = (quarterTurned ? modeWidth : modeHeight) / s;
  return {x, y, std::max(width, 0), std::max(height, 0)};
}

std::vector<TMonitorArea> MonitorsOf(const std::vector<TOutputPlace>& outputs, int scale) {
  const int s = std::max(scale, 1);
  std::vector<TMonitorArea> monitors;
  monitors.reserve(outputs.size());
  for (const TOutputPlace& output : outputs) {
    TRect work = output.Logical;
    if (output.UsableWidth > 0 && output.UsableHeight > 0) {
      work.Width = std::min(output.UsableWidth, output.Logical.Width);
      work.Height = std::min(output.UsableHeight, output.Logical.Height);
    }
    monitors.push_back({output.Name, Scaled(output.Logical, s), Scaled(work, s)});
  }
  return monitors;
}

std::optional<std::size_t> OutputFor(const std::vector<TOutputPlace>& outputs, const TRect& window,
                                     int scale) {
  const std::vector<TMonitorArea> monitors = MonitorsOf(outputs, scale);
  const TMonitorArea* nearest =
      MonitorNearest(monitors, window.X + window.Width / 2, window.Y + window.Height / 2);
  if (nearest == nullptr) return std::nullopt;
  return static_cast<std::size_t>(nearest - monitors.data());
}

TOffset MarginsOn(const TOutputPlace& output, const TRect& window, int scale) {
  const int s = std::max(scale, 1);
  return {FloorDiv(window.X, s) - output.Logical.X, FloorDiv(window.Y, s) - output.Logical.Y};
}

TOffset OriginOf(const TOutputPlace& output, TOffset margins, int scale) {
  const int s = std::max(scale, 1);
  return {(output.Logical.X + margins.X) * s, (output.Logical.Y + margins.Y) * s};
}

}  // namespace ui::wayland
