#pragma once
/// Checked and saturating arithmetic on 64-bit counters, for the sampler and its parsers.

#include <cstdint>
#include <optional>

#include "measure/system_times.h"

namespace measure {

/// a + b into `sum`; false when it does not fit.
inline bool AddChecked(std::uint64_t a, std::uint64_t b, std::uint64_t& sum) noexcept {
  return !__builtin_add_overflow(a, b, &sum);
}

inline std::uint64_t SaturatingSub(std::uint64_t a, std::uint64_t b) noexcept {
  return a > b ? a - b : 0;
}

inline std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) noexcept {
  std::uint64_t sum;
  return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
}

/// The total of all counted time, or nullopt when it does not fit 64 bits.
inline std::optional<std::uint64_t> Total(const TSystemTimes& t) noexcept {
  std::uint64_t sum;
  if (!AddChecked(t.UserTime, t.KernelTime, sum) || !AddChecked(sum, t.NiceTime, sum)) {
    return std::nullopt;
  }
  return sum;
}

}  // namespace measure
