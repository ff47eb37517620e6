#pragma once
/// The load sampler's counters on Windows: GetSystemTimes.

#include <windows.h>

#include "measure/system_times.h"

namespace measure {

/// GetSystemTimes' shape, so that tests can stand in for it.
using GetSystemTimesFunction = BOOL(WINAPI*)(LPFILETIME idle, LPFILETIME kernel, LPFILETIME user);

/// The counters of one GetSystemTimes call through `getSystemTimes`; NiceTime
/// is 0. False when the call fails, leaving `out` untouched.
bool ReadSystemTimes(GetSystemTimesFunction getSystemTimes, TSystemTimes& out);

}  // namespace measure

/// One load sample through `getSystemTimes`: a failed call gives 0 and keeps `last`.
int GetCPUUsage(TSystemTimes& last, measure::GetSystemTimesFunction getSystemTimes);
