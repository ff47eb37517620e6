#include "ui/win32/display_refresh.h"

namespace ui::win32 {

std::optional<std::chrono::nanoseconds> RefreshPeriod(std::uint32_t frequencyHz) {
  if (frequencyHz <= 1) return std::nullopt;
  // Rounded to the nearest nanosecond, so 60 Hz reads 16.666667 ms.
  return std::chrono::nanoseconds((1'000'000'000LL + frequencyHz / 2) / frequencyHz);
}

}  // namespace ui::win32
