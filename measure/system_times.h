#pragma once
/// The load sampler: processor load in whole percent from cumulative counters.

#include <cstdint>
#include <optional>
#include <string_view>

#include "measure/linux/counter_reader.h"

/// Cumulative processor times since boot, summed over all processors, in the kernel's
/// unit (USER_HZ ticks on Linux). As on other systems that report
/// these three times, idle time is counted inside KernelTime.
struct TSystemTimes {
  std::uint64_t IdleTime;
  std::uint64_t UserTime;
  std::uint64_t KernelTime;
  std::uint64_t NiceTime;

  friend bool operator==(const TSystemTimes&, const TSystemTimes&) = default;
};

/// The counters of the previous successful sample; all zero when the program starts.
extern TSystemTimes LastSystemTimes;

/// One load sample from /proc/stat: the non-idle share of processor time since `last`,
/// 0 to 100, truncated. Updates `last` after a successful read; a failed read gives 0
/// and leaves `last` as it was.
int GetCPUUsage(TSystemTimes& last);

/// The same, with the counter text from `reader`.
int GetCPUUsage(TSystemTimes& last, measure::CounterReader& reader);

/// The same, with counters already read: the result, after which `last` holds `now`.
int GetCPUUsage(TSystemTimes& last, const TSystemTimes& now);

namespace measure {

/// The load between two samples, without touching either.
/// Differences saturate at 0, and an interval in which the idle or the total counter
/// went back (iowait does by design, idle after a suspend) gives 0.
int LoadBetween(const TSystemTimes& last, const TSystemTimes& now) noexcept;

/// The counters of the aggregate "cpu " line of /proc/stat text:
///   IdleTime   = idle + iowait
///   KernelTime = system + irq + softirq + steal + idle + iowait
///   UserTime   = user   (guest is already inside)
///   NiceTime   = nice   (guest_nice is already inside)
/// The line must end in a newline and carry at least the eight fields up to steal;
/// more fields are fine. nullopt for a missing line, too few fields, a number that does
/// not parse or does not fit 64 bits, or a sum that overflows.
std::optional<TSystemTimes> ParseProcStat(std::string_view text) noexcept;

}  // namespace measure
