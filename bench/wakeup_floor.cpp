// The least a program can spend to keep the gauge's schedule: it wakes for an
// animation frame every 10 ms and, at the start of every 1050 ms tick, sleeps
// 10 ms and then 500 ms as the clock-rate probe does. It does nothing else, so
// what it costs is the machine's price of a wakeup times the gauge's number of
// them. Runs until TERM or INT.
//   wakeup_floor

#include <cstdio>

#include "bench/plain_schedule.h"

namespace {

constexpr long kMillisecond = 1'000'000;
constexpr long kTickNs = 1050 * kMillisecond;
constexpr long kFrameNs = 10 * kMillisecond;
constexpr long kProbePauseNs = 10 * kMillisecond;
constexpr long kProbeWindowNs = 500 * kMillisecond;

/// One tick: the probe's two sleeps, then a frame every 10 ms until the next tick is due.
bool SleepThroughTick(const timespec& tickStart) {
  const timespec pauseEnd = plain::Later(tickStart, kProbePauseNs);
  if (!plain::SleepUntil(pauseEnd)) return false;
  const long probeEndNs = kProbePauseNs + kProbeWindowNs;
  if (!plain::SleepUntil(plain::Later(tickStart, probeEndNs))) return false;
  for (long frameNs = probeEndNs + kFrameNs; frameNs < kTickNs; frameNs += kFrameNs) {
    if (!plain::SleepUntil(plain::Later(tickStart, frameNs))) return false;
  }
  return plain::SleepUntil(plain::Later(tickStart, kTickNs));
}

}  // namespace

int main(int argc, char**) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: wakeup_floor   (sleeps on the gauge's schedule until TERM)\n");
    return 2;
  }
  plain::StopOnSignals();
  timespec tickStart = plain::Now();
  while (SleepThroughTick(tickStart)) tickStart = plain::Later(tickStart, kTickNs);
  return 0;
}
