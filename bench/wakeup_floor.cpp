// The least a program can spend to keep the gauge's schedule: it wakes for an
// animation frame every 10 ms (or every FRAME_US microseconds, as on a display
// of that refresh; 0 for no frames, as while nobody sees the gauge) and, at the
// start of every 1050 ms tick, sleeps 10 ms and then 500 ms as the clock-rate
// probe does. It does nothing else, so what it costs is the machine's price of
// a wakeup times the gauge's number of them. With --priorities it also makes
// the probe's calls around those sleeps (the thread's nice value and
// scheduling read, raised, and put back, each tick), so that a gauge whose
// frames come only at the tick is held against the same system calls. Runs
// until TERM or INT.
//   wakeup_floor [FRAME_US] [--priorities]

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/plain_schedule.h"
#include "measure/linux/clock_rate_linux.h"

namespace {

constexpr long kMillisecond = 1'000'000;
constexpr long kTickNs = 1050 * kMillisecond;
constexpr long kDefaultFrameNs = 10 * kMillisecond;
constexpr long kProbePauseNs = 10 * kMillisecond;
constexpr long kProbeWindowNs = 500 * kMillisecond;

/// The probe's calls before its sleeps: what it saves, then its raise; as it
/// does, each may be refused.
struct SavedPriorities {
  int Nice = 0;
  bool HaveNice = false;
  int Policy = SCHED_OTHER;
  sched_param Param{};
  bool HaveScheduling = false;
};

SavedPriorities RaisePriorities() {
  SavedPriorities saved;
  const auto self = static_cast<id_t>(gettid());
  errno = 0;
  saved.Nice = getpriority(PRIO_PROCESS, self);
  saved.HaveNice = !(saved.Nice == -1 && errno != 0);
  saved.HaveScheduling = pthread_getschedparam(pthread_self(), &saved.Policy, &saved.Param) == 0;
  setpriority(PRIO_PROCESS, self, measure::kLowestNice);
  sched_param raised{};
  raised.sched_priority = sched_get_priority_max(SCHED_FIFO);
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &raised);
  return saved;
}

void RestorePriorities(const SavedPriorities& saved) {
  if (saved.HaveScheduling) pthread_setschedparam(pthread_self(), saved.Policy, &saved.Param);
  if (saved.HaveNice) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), saved.Nice);
}

/// One tick: the probe's two sleeps, then a frame every `frameNs` until the next tick is due.
bool SleepThroughTick(const timespec& tickStart, long frameNs, bool priorities) {
  const SavedPriorities saved = priorities ? RaisePriorities() : SavedPriorities{};
  const timespec pauseEnd = plain::Later(tickStart, kProbePauseNs);
  if (!plain::SleepUntil(pauseEnd)) return false;
  const long probeEndNs = kProbePauseNs + kProbeWindowNs;
  if (!plain::SleepUntil(plain::Later(tickStart, probeEndNs))) return false;
  if (priorities) RestorePriorities(saved);
  for (long at = probeEndNs + frameNs; frameNs > 0 && at < kTickNs; at += frameNs) {
    if (!plain::SleepUntil(plain::Later(tickStart, at))) return false;
  }
  return plain::SleepUntil(plain::Later(tickStart, kTickNs));
}

}  // namespace

int main(int argc, char** argv) {
  const bool priorities = argc > 1 && std::strcmp(argv[argc - 1], "--priorities") == 0;
  if (priorities) --argc;
  char* end = nullptr;
  const long frameUs = argc == 2 ? std::strtol(argv[1], &end, 10) : 0;
  if (argc > 2 ||
      (argc == 2 && (end == argv[1] || *end != '\0' || frameUs < 0 || frameUs > 1'000'000))) {
    std::fprintf(stderr,
                 "usage: wakeup_floor [FRAME_US] [--priorities]   (sleeps on the gauge's schedule "
                 "until TERM)\n");
    return 2;
  }
  const long frameNs = argc == 2 ? frameUs * 1000 : kDefaultFrameNs;
  plain::StopOnSignals();
  timespec tickStart = plain::Now();
  while (SleepThroughTick(tickStart, frameNs, priorities)) {
    tickStart = plain::Later(tickStart, kTickNs);
  }
  return 0;
}
