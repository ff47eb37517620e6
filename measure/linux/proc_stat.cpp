#include "measure/linux/proc_stat.h"

#include <array>
#include <charconv>
#include <cstddef>

#include "measure/counter_math.h"

namespace measure {
namespace {
// Fields of the "cpu " line, in the kernel's order.
enum Field : std::size_t {
  kUser,
  kNice,
  kSystem,
  kIdle,
  kIowait,
  kIrq,
  kSoftirq,
  kSteal,
  kFieldsNeeded,  // guest and guest_nice follow but are already inside user and nice
};

constexpr std::string_view kCpuPrefix = "cpu ";

// The aggregate line without its newline, or an empty view when there is none or it
// is not complete.
std::string_view FindCpuLine(std::string_view text) noexcept {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      return {};  // the last line lacks its newline: cut short
    }
    const std::string_view line = text.substr(start, end - start);
    if (line.starts_with(kCpuPrefix)) {
      return line;
    }
    start = end + 1;
  }
  return {};
}

}  // namespace

std::optional<TSystemTimes> ParseProcStat(std::string_view text) noexcept {
  const std::string_view line = FindCpuLine(text);
  if (line.empty()) {
    return std::nullopt;
  }
  std::array<std::uint64_t, kFieldsNeeded> fields{};
  const char* p = line.data() + kCpuPrefix.size();
  const char* const end = line.data() + line.size();
  for (std::uint64_t& field : fields) {
    // Fields are separated by one or more spaces ("cpu" is followed by two).
    while (p != end && *p == ' ') {
      ++p;
    }
    const auto [next, ec] = std::from_chars(p, end, field);
    if (ec != std::errc{} || (next != end && *next != ' ')) {
      return std::nullopt;
    }
    p = next;
  }
  // Later fields (guest, guest_nice, and whatever future kernels add) are not needed.

  TSystemTimes times{};
  times.UserTime = fields[kUser];
  times.NiceTime = fields[kNice];
  std::uint64_t kernel = 0;
  if (!AddChecked(fields[kIdle], fields[kIowait], times.IdleTime) ||
      !AddChecked(times.IdleTime, fields[kSystem], kernel) ||
      !AddChecked(kernel, fields[kIrq], kernel) || !AddChecked(kernel, fields[kSoftirq], kernel) ||
      !AddChecked(kernel, fields[kSteal], kernel)) {
    return std::nullopt;
  }
  times.KernelTime = kernel;
  if (!Total(times)) {
    return std::nullopt;
  }
  return times;
}

}  // namespace measure

int GetCPUUsage(TSystemTimes& last, measure::CounterReader& reader) {
  const auto text = reader.Read();
  if (!text) {
    return 0;
  }
  const auto now = measure::ParseProcStat(*text);
  if (!now) {
    return 0;
  }
  return GetCPUUsage(last, *now);
}

int GetCPUUsage(TSystemTimes& last) { return GetCPUUsage(last, measure::DefaultCounterReader()); }
