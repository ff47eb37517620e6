#pragma once
/// The load sampler: processor load in whole percent from cumulative counters.
/// Where the counters come from is the platform's part: /proc/stat in
/// measure/linux, GetSystemTimes in measure/windows.

#include <cstdint>

/// Cumulative processor times since boot, summed over all processors, in the
/// system's own unit (USER_HZ ticks on Linux, 100 ns on Windows). Idle time is
/// counted inside KernelTime. Windows has no NiceTime; it stays 0 there.
struct TSystemTimes {
  std::uint64_t IdleTime;
  std::uint64_t UserTime;
  std::uint64_t KernelTime;
  std::uint64_t NiceTime;

  friend bool operator==(const TSystemTimes&, const TSystemTimes&) = default;
};

/// The counters of the previous successful sample; all zero when the program starts.
extern TSystemTimes LastSystemTimes;

/// One load sample from the system's counters: the non-idle share of processor
/// time since `last`, 0 to 100, truncated. Updates `last` after a successful
/// read; a failed read gives 0 and leaves `last` as it was.
int GetCPUUsage(TSystemTimes& last);

/// The same, with counters already read: the result, after which `last` holds `now`.
int GetCPUUsage(TSystemTimes& last, const TSystemTimes& now);

namespace measure {

/// The load between two samples, without touching either.
/// Differences saturate at 0, and an interval in which the idle or the total counter
/// went back (Linux's iowait does by design, idle after a suspend) gives 0.
int LoadBetween(const TSystemTimes& last, const TSystemTimes& now) noexcept;

}  // namespace measure
