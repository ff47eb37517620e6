#pragma once
/// The refresh period of a display from the frequency Windows reports for its mode.

#include <chrono>
#include <cstdint>
#include <optional>

namespace ui::win32 {

/// A frequency in whole hertz; 0 and 1 are how a driver says it does not
/// know, so they give no period.
std::optional<std::chrono::nanoseconds> RefreshPeriod(std::uint32_t frequencyHz);

}  // namespace ui::win32
