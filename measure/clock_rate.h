#pragma once
/// The clock-rate probe: the time-stamp counter's rate over a 500 ms sleep
/// taken at the highest scheduling priority. The platform's part (priorities,
/// sleeps, the counter) lives in measure/linux or measure/windows.

#include <cstdint>

namespace measure {

/// The pause before the first reading and the measured window.
inline constexpr unsigned kPauseMs = 10;
inline constexpr unsigned kWindowMs = 500;

/// MHz from two counter readings across the window: the low 32 bits of the
/// ticks over the nominal window in microseconds, in extended precision. The
/// actual length of the sleep is not measured.
double ClockRateFromTicks(std::uint64_t t0, std::uint64_t t1) noexcept;

/// The processor's fixed-rate counter: the TSC on x86, CNTVCT_EL0 on aarch64,
/// else a raw monotonic nanosecond clock.
std::uint64_t ReadCycleCounter() noexcept;

}  // namespace measure

/// The probe on the real platform: the time-stamp counter's rate in MHz.
/// Takes at least 510 ms.
double MeasureClockRate();
