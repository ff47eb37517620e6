// The probe of the Wine tests' build of the program, linked in place of the
// neutral one: the real-window tests read the gauge's frames from a log and
// make its presents fail, both through files named in the environment.
//   CPU_GAUGE_PROBE_LOG     gets a line per present of the gauge window:
//                           "shown MICROSECONDS", or "refused MICROSECONDS"
//   CPU_GAUGE_PROBE_REFUSE  while this file exists, every present fails once
//                           as many have been shown as the file's number says
//   CPU_GAUGE_PROBE_REFUSE_CLASS  set: registering the window class fails
//   CPU_GAUGE_PROBE_NOTIFICATION  while this file exists, its number is the user's
//                           notification state (QUERY_USER_NOTIFICATION_STATE)
// Unset, the probe does nothing.

#include "ui/win32/probe.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace ui::win32::probe {
namespace {

std::wstring Environment(const wchar_t* name) {
  wchar_t value[MAX_PATH] = {};
  const DWORD length = ::GetEnvironmentVariableW(name, value, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

long long Microseconds() {
  LARGE_INTEGER now;
  LARGE_INTEGER frequency;
  ::QueryPerformanceCounter(&now);
  ::QueryPerformanceFrequency(&frequency);
  return now.QuadPart / frequency.QuadPart * 1'000'000 +
         now.QuadPart % frequency.QuadPart * 1'000'000 / frequency.QuadPart;
}

void Log(const char* what) {
  static std::FILE* log = [] {
    const std::wstring path = Environment(L"CPU_GAUGE_PROBE_LOG");
    return path.empty() ? nullptr : ::_wfopen(path.c_str(), L"w");
  }();
  if (log == nullptr) return;
  std::fprintf(log, "%s %lld\n", what, Microseconds());
  std::fflush(log);
}

int shownCount = 0;

/// The number in a file, `fallback` when it holds none, or -1 when there is no file.
int NumberIn(const std::wstring& path, int fallback) {
  std::FILE* file = ::_wfopen(path.c_str(), L"r");
  if (file == nullptr) return -1;
  int number = 0;
  if (std::fscanf(file, "%d", &number) != 1) number = fallback;
  std::fclose(file);
  return number;
}

}  // namespace

bool PresentRefused() {
  static const std::wstring refuse = Environment(L"CPU_GAUGE_PROBE_REFUSE");
  if (refuse.empty()) return false;
  const int after = NumberIn(refuse, 0);
  if (after < 0 || shownCount < after) return false;
  Log("refused");
  return true;
}

void Presented() {
  ++shownCount;
  Log("shown");
}

bool FakedNotificationState(int& state) {
  static const std::wstring faked = Environment(L"CPU_GAUGE_PROBE_NOTIFICATION");
  if (faked.empty()) return false;
  const int number = NumberIn(faked, -1);
  if (number < 0) return false;
  state = number;
  return true;
}

bool WindowClassRefused() {
  if (Environment(L"CPU_GAUGE_PROBE_REFUSE_CLASS").empty()) return false;
  // What Windows says when another module of the process has the class.
  ::SetLastError(ERROR_CLASS_ALREADY_EXISTS);
  return true;
}

}  // namespace ui::win32::probe
