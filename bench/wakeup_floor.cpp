// The least a program can spend to keep the gauge's schedule: it wakes for an
// animation frame every 10 ms (or every FRAME_US microseconds, as on a display
// of that refresh; 0 for no frames, as while nobody sees the gauge) and, at the
// start of every 1050 ms tick, sleeps 10 ms and then 500 ms as the clock-rate
// probe does. It does nothing else, so what it costs is the machine's price of
// a wakeup times the gauge's number of them. Runs until TERM or INT.
//   wakeup_floor [FRAME_US]

#include <cstdio>
#include <cstdlib>

#include "bench/plain_schedule.h"

namespace {

constexpr long kMillisecond = 1'000'000;
constexpr long kTickNs = 1050 * kMillisecond;
constexpr long kDefaultFrameNs = 10 * kMillisecond;
constexpr long kProbePauseNs = 10 * kMillisecond;
constexpr long kProbeWindowNs = 500 * kMillisecond;

/// One tick: the probe's two sleeps, then a frame every `frameNs` until the next tick is due.
bool SleepThroughTick(const timespec& tickStart, long frameNs) {
  const timespec pauseEnd = plain::Later(tickStart, kProbePauseNs);
  if (!plain::SleepUntil(pauseEnd)) return false;
  const long probeEndNs = kProbePauseNs + kProbeWindowNs;
  if (!plain::SleepUntil(plain::Later(tickStart, probeEndNs))) return false;
  for (long at = probeEndNs + frameNs; frameNs > 0 && at < kTickNs; at += frameNs) {
    if (!plain::SleepUntil(plain::Later(tickStart, at))) return false;
  }
  return plain::SleepUntil(plain::Later(tickStart, kTickNs));
}

}  // namespace

int main(int argc, char** argv) {
  char* end = nullptr;
  const long frameUs = argc == 2 ? std::strtol(argv[1], &end, 10) : 0;
  if (argc > 2 || (argc == 2 && (end == argv[1] || *end != '\0' || frameUs < 0 ||
                                 frameUs > 1'000'000))) {
    std::fprintf(stderr,
                 "usage: wakeup_floor [FRAME_US]   (sleeps on the gauge's schedule until TERM)\n");
    return 2;
  }
  const long frameNs = argc == 2 ? frameUs * 1000 : kDefaultFrameNs;
  plain::StopOnSignals();
  timespec tickStart = plain::Now();
  while (SleepThroughTick(tickStart, frameNs)) tickStart = plain::Later(tickStart, kTickNs);
  return 0;
}
