#pragma once
/// Absolute-deadline sleeps and a quiet end on TERM or INT, for the plain programs the gauge's
/// costs are judged against.

#include <signal.h>
#include <time.h>

#include <cerrno>

namespace plain {

constexpr long kNanosecondsPerSecond = 1'000'000'000;

inline volatile sig_atomic_t stopRequested = 0;

inline void RequestStop(int) { stopRequested = 1; }

/// TERM and INT end the program's loop instead of the program, so that its owners close
/// what they hold. Without SA_RESTART a sleep returns at once when one arrives.
inline void StopOnSignals() {
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

inline timespec Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now;
}

inline timespec Later(timespec t, long nanoseconds) {
  t.tv_sec += nanoseconds / kNanosecondsPerSecond;
  t.tv_nsec += nanoseconds % kNanosecondsPerSecond;
  if (t.tv_nsec >= kNanosecondsPerSecond) {
    t.tv_nsec -= kNanosecondsPerSecond;
    ++t.tv_sec;
  }
  return t;
}

inline double SecondsBetween(const timespec& from, const timespec& to) {
  return static_cast<double>(to.tv_sec - from.tv_sec) +
         static_cast<double>(to.tv_nsec - from.tv_nsec) / kNanosecondsPerSecond;
}

/// Sleeps until `deadline`, so that time spent awake never shifts the schedule; false once a
/// stop has been asked for.
inline bool SleepUntil(const timespec& deadline) {
  while (!stopRequested) {
    const int result = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
    if (result != EINTR) break;
  }
  return !stopRequested;
}

}  // namespace plain
