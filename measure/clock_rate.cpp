/*
 * Turns two counter readings taken across the probe's window into MHz, and reads whichever
 * fixed-rate counter the target processor has, chosen at compile time.
 */
#include "measure/clock_rate.h"

#include <ctime>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace measure {

double ClockRateFromTicks(std::uint64_t t0, std::uint64_t t1) noexcept {
  // The window in microseconds: ticks per microsecond are MHz.
  constexpr long double kDivisor = kWindowMs * 1000.0L;
  // Only the low 32 bits count: 1,500,000,000 ticks over 500000 µs give 3000 MHz.
  const auto ticks = static_cast<std::uint32_t>(t1 - t0);
  return static_cast<double>(static_cast<long double>(ticks) / kDivisor);
}

std::uint64_t ReadCycleCounter() noexcept {
#if defined(__x86_64__) || defined(__i386__)
  return __rdtsc();
#elif defined(__aarch64__)
  std::uint64_t ticks;
  asm volatile("mrs %0, cntvct_el0" : "=r"(ticks));
  return ticks;
#else
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_RAW, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000U +
         static_cast<std::uint64_t>(now.tv_nsec);
#endif
}

}  // namespace measure
