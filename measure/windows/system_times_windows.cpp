/*
 * Reads the idle, kernel and user counters through any function shaped like GetSystemTimes and
 * hands them, with the previous sample, to the two-sample GetCPUUsage. The one-argument
 * GetCPUUsage passes the real ::GetSystemTimes, so tests can supply their own function instead.
 */
#include "measure/windows/system_times_windows.h"

namespace measure {
namespace {

// Joins the two 32-bit halves into one 64-bit count: high 1 and low 5 give 4294967301.
std::uint64_t FromFileTime(const FILETIME& time) {
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

}  // namespace

bool ReadSystemTimes(GetSystemTimesFunction getSystemTimes, TSystemTimes& out) {
  FILETIME idle{};
  FILETIME kernel{};
  FILETIME user{};
  if (!getSystemTimes(&idle, &kernel, &user)) return false;
  out.IdleTime = FromFileTime(idle);
  out.KernelTime = FromFileTime(kernel);
  out.UserTime = FromFileTime(user);
  out.NiceTime = 0;
  return true;
}

}  // namespace measure

int GetCPUUsage(TSystemTimes& last, measure::GetSystemTimesFunction getSystemTimes) {
  TSystemTimes now{};
  // A failed read returns 0 before `last` is touched, so the next call still compares against the
  // older sample.
  if (!measure::ReadSystemTimes(getSystemTimes, now)) return 0;
  return GetCPUUsage(last, now);
}

int GetCPUUsage(TSystemTimes& last) { return GetCPUUsage(last, &::GetSystemTimes); }
