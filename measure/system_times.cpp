#include "measure/system_times.h"

#include "measure/counter_math.h"

TSystemTimes LastSystemTimes{};

namespace measure {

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
