#include "measure/system_times.h"

#include <array>
#include <charconv>
#include <cstddef>

TSystemTimes LastSystemTimes{};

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

// a + b into `sum`; false when it does not fit.
bool AddChecked(std::uint64_t a, std::uint64_t b, std::uint64_t& sum) noexcept {
  return !__builtin_add_overflow(a, b, &sum);
}

std::uint64_t SaturatingSub(std::uint64_t a, std::uint64_t b) noexcept { return a > b ? a - b : 0; }

std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) noexcept {
  std::uint64_t sum;
  return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
}

// The total of all counted time, or nullopt when it does not fit 64 bits.
std::optional<std::uint64_t> Total(const TSystemTimes& t) noexcept {
  std::uint64_t sum;
  if (!AddChecked(t.UserTime, t.KernelTime, sum) || !AddChecked(sum, t.NiceTime, sum)) {
    return std::nullopt;
  }
  return sum;
}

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

int LoadBetween(const TSystemTimes& last, const TSystemTimes& now) noexcept {
  // Linux counters can run backwards (iowait by design, idle after a suspend); plain
  // unsigned differences would then wrap into nonsense.
  const auto lastTotal = Total(last);
  const auto nowTotal = Total(now);
  if (now.IdleTime < last.IdleTime || !lastTotal || !nowTotal || *nowTotal < *lastTotal) {
    return 0;
  }
  const std::uint64_t busy =
      SaturatingAdd(SaturatingAdd(SaturatingSub(now.UserTime, last.UserTime),
                                  SaturatingSub(now.KernelTime, last.KernelTime)),
                    SaturatingSub(now.NiceTime, last.NiceTime));
  const std::uint64_t idle = now.IdleTime - last.IdleTime;
  if (busy <= idle) {
    return 0;
  }
  // The product in 128 bits: the same figure as plain 64-bit arithmetic
  // wherever that does not overflow, and still right where it would.
  __extension__ typedef unsigned __int128 Wide;  // NOLINT(modernize-use-using)
  return static_cast<int>(static_cast<Wide>(busy - idle) * 100U / busy);
}

}  // namespace measure

int GetCPUUsage(TSystemTimes& last, const TSystemTimes& now) {
  const int load = measure::LoadBetween(last, now);
  // Also after counters went back: the new ones are the baseline of the next sample.
  last = now;
  return load;
}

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
