#pragma once
/// The load sampler's counters on Linux: the aggregate line of /proc/stat.

#include <optional>
#include <string_view>

#include "measure/linux/counter_reader.h"
#include "measure/system_times.h"

/// One load sample with the counter text from `reader`.
int GetCPUUsage(TSystemTimes& last, measure::CounterReader& reader);

namespace measure {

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
