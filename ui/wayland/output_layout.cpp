/*
 * Converts between the compositor's logical units and the gauge's device pixels in integer
 * arithmetic, on scales held in 120ths. It uses those conversions to turn output places into
 * monitors and a window's place into layer-surface margins. DeviceFromLogical rounds up and
 * LogicalFromDevice rounds down, so a unit maps to its first pixel and a pixel to the unit that
 * holds it; MarginsOn and OriginOf are built on that pair. MonitorsOf scales each output edge by
 * edge, and OutputFor chooses among those monitors by the window's centre.
 */
#include "ui/wayland/output_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ui::wayland {
namespace {

/// Compositors send fractional scales as 120ths: in those, every
/// conversion below is exact, where doubles would round 100 × 1.1 up to
/// the next pixel.
constexpr std::int64_t kScaleDenominator = 120;

// Scale 1.25 becomes 150 and 1.1 becomes 132. A non-finite scale, or one that rounds to 0 or less,
// becomes 1, so no division below is by zero.
std::int64_t In120ths(double scale) {
  const double value = std::isfinite(scale) ? std::round(scale * kScaleDenominator) : 0;
  return std::max<std::int64_t>(1, static_cast<std::int64_t>(value));
}

/// Rounds towards minus infinity: a window a little left of an output's
/// corner has a margin of -1, not 0.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
  // FloorDiv(-7, 3): quotient -2, remainder -1, signs differ, so -3.
  const std::int64_t quotient = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

std::int64_t CeilDiv(std::int64_t value, std::int64_t divisor) {
  // CeilDiv(7, 3) = -FloorDiv(-7, 3) = 3.
  return -FloorDiv(-value, divisor);
}

/// Each edge on its own, so that outputs side by side stay side by side.
TRect Scaled(const TRect& r, double scale) {
  // At 1.5, the edge at unit 1 is pixel 2 (240 / 120 = 2); the width comes from the far edge,
  // never from scaling the width.
  const int left = DeviceFromLogical(r.X, scale);
  const int top = DeviceFromLogical(r.Y, scale);
  return {left, top, DeviceFromLogical(r.X + r.Width, scale) - left,
          DeviceFromLogical(r.Y + r.Height, scale) - top};
}

}  // namespace

int DeviceFromLogical(int logical, double scale) {
  // The product is 64-bit: 100 units at 1.1 give 13200 / 120 = 110 exactly.
  return static_cast<int>(CeilDiv(logical * In120ths(scale), kScaleDenominator));
}

int LogicalFromDevice(int device, double scale) {
  // At 1.5 (180), device 2 gives floor(240 / 180) = 1, and devices 3 and 4 give unit 2.
  return static_cast<int>(FloorDiv(device * kScaleDenominator, In120ths(scale)));
}

int LogicalLength(int deviceLength, double scale) {
  const std::int64_t n = In120ths(scale);
  // floor(d·120/n + 1/2): 3 pixels at 2 (240) give 960 / 480 = 2, so 1.5 rounds up.
  const auto nearest = FloorDiv(2 * std::int64_t{deviceLength} * kScaleDenominator + n, 2 * n);
  return static_cast<int>(std::max<std::int64_t>(1, nearest));
}

TRect LogicalCover(const TRect& device, double scale) {
  const std::int64_t n = In120ths(scale);
  // Left and top round down, right and bottom round up, so every partly touched unit is included.
  const auto left = FloorDiv(device.X * kScaleDenominator, n);
  const auto top = FloorDiv(device.Y * kScaleDenominator, n);
  const auto right = CeilDiv((std::int64_t{device.X} + device.Width) * kScaleDenominator, n);
  const auto bottom = CeilDiv((std::int64_t{device.Y} + device.Height) * kScaleDenominator, n);
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
}

std::optional<double> ScaleFromMode(int modeWidth, int modeHeight, int logicalWidth,
                                    bool quarterTurned) {
  const int pixels = quarterTurned ? modeHeight : modeWidth;
  if (pixels <= 0 || logicalWidth <= 0) return std::nullopt;
  // 2880 pixels over a width of 1920 give (691200 + 1920) / 3840 = 180, so 1.5.
  const auto n = FloorDiv(2 * std::int64_t{pixels} * kScaleDenominator + logicalWidth,
                          2 * std::int64_t{logicalWidth});
  return static_cast<double>(n) / kScaleDenominator;
}

TRect LogicalFromMode(int x, int y, int modeWidth, int modeHeight, int scale, bool quarterTurned) {
  const int s = std::max(scale, 1);
  // Division truncates, and a scale below 1 is taken as 1.
  const int width = (quarterTurned ? modeHeight : modeWidth) / s;
  const int height = (quarterTurned ? modeWidth : modeHeight) / s;
  return {x, y, std::max(width, 0), std::max(height, 0)};
}

std::vector<TMonitorArea> MonitorsOf(const std::vector<TOutputPlace>& outputs, double scale) {
  std::vector<TMonitorArea> monitors;
  monitors.reserve(outputs.size());
  for (const TOutputPlace& output : outputs) {
    TRect work = output.Logical;
    // The usable size is clamped to the output, and only when both are known; its corner stays at
    // the output's.
    if (output.UsableWidth > 0 && output.UsableHeight > 0) {
      work.Width = std::min(output.UsableWidth, output.Logical.Width);
      work.Height = std::min(output.UsableHeight, output.Logical.Height);
    }
    monitors.push_back({output.Name, Scaled(output.Logical, scale), Scaled(work, scale)});
  }
  return monitors;
}

std::optional<std::size_t> OutputFor(const std::vector<TOutputPlace>& outputs, const TRect& window,
                                     double scale) {
  const std::vector<TMonitorArea> monitors = MonitorsOf(outputs, scale);
  const TMonitorArea* nearest =
      MonitorNearest(monitors, window.X + window.Width / 2, window.Y + window.Height / 2);
  if (nearest == nullptr) return std::nullopt;
  // Monitors are in the outputs' order, one each, so the offset is the output's index.
  return static_cast<std::size_t>(nearest - monitors.data());
}

TOffset MarginsOn(const TOutputPlace& output, const TRect& window, double scale) {
  // At 1.5, window X 4 gives unit 2, minus the output's X.
  return {LogicalFromDevice(window.X, scale) - output.Logical.X,
          LogicalFromDevice(window.Y, scale) - output.Logical.Y};
}

TOffset OriginOf(const TOutputPlace& output, TOffset margins, double scale) {
  // OriginOf(MarginsOn(w)) is the first pixel of w's unit: at 1.5, X 4 comes back as 3.
  return {DeviceFromLogical(output.Logical.X + margins.X, scale),
          DeviceFromLogical(output.Logical.Y + margins.Y, scale)};
}

}  // namespace ui::wayland
