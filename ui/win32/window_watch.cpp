#include "ui/win32/window_watch.h"

#include <dwmapi.h>
#include <shellapi.h>
#include <wtsapi32.h>

#include <cstring>

#include "ui/win32/display_refresh.h"
#include "ui/win32/probe.h"

namespace ui::win32 {
namespace {

static_assert(QUNS_RUNNING_D3D_FULL_SCREEN == 3, "NotificationStateHides counts on it");

// GUID_SESSION_DISPLAY_STATUS: the display of this session off, on or dimmed.
constexpr GUID kSessionDisplayStatus = {
    0x2b84c20e, 0xad23, 0x4ddf, {0x93, 0xdb, 0x05, 0xff, 0xbd, 0x7e, 0xfc, 0xa5}};

/// The user's notification state, as SHQueryUserNotificationState tells it
/// (or a test build fakes it); none when Windows cannot say.
std::optional<int> NotificationState() {
  int faked = 0;
  if (probe::FakedNotificationState(faked)) return faked;
  QUERY_USER_NOTIFICATION_STATE state{};
  if (FAILED(::SHQueryUserNotificationState(&state))) return std::nullopt;
  return static_cast<int>(state);
}

/// The refresh of a monitor's present mode; none when Windows cannot say.
std::optional<std::chrono::nanoseconds> MonitorRefresh(HMONITOR monitor) {
  MONITORINFOEXW info{};
  info.cbSize = sizeof(info);
  if (monitor == nullptr || !::GetMonitorInfoW(monitor, &info)) return std::nullopt;
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  if (!::EnumDisplaySettingsW(info.szDevice, ENUM_CURRENT_SETTINGS, &mode)) return std::nullopt;
  return RefreshPeriod(mode.dmDisplayFrequency);
}

}  // namespace

WindowWatch::WindowWatch(IEventLoop& loop, HWND window, IWindowEvents& events)
    : loop_(loop), window_(window), events_(events) {
  // Either may be refused (a system without terminal services, a stripped
  // power service): then that signal never comes and the window counts as seen.
  sessionNotified_ = ::WTSRegisterSessionNotification(window_, NOTIFY_FOR_THIS_SESSION) != 0;
  // Windows answers at once with the display's present state.
  displayNotification_ = ::RegisterPowerSettingNotification(window_, &kSessionDisplayStatus,
                                                            DEVICE_NOTIFY_WINDOW_HANDLE);
  loop_.AddEventSource(this);
}

WindowWatch::~WindowWatch() {
  loop_.RemoveEventSource(this);
  if (displayNotification_ != nullptr) ::UnregisterPowerSettingNotification(displayNotification_);
  if (sessionNotified_) ::WTSUnRegisterSessionNotification(window_);
}

void WindowWatch::Shown() {
  shown_ = true;
  Set(THiding::Minimised, ::IsIconic(window_) != 0);
  CheckFullScreenProgram();
  CheckRefresh(true);
}

void WindowWatch::Observe(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_WTSSESSION_CHANGE:
      if (wParam == WTS_SESSION_LOCK) Set(THiding::SessionLocked, true);
      if (wParam == WTS_SESSION_UNLOCK) Set(THiding::SessionLocked, false);
      break;
    case WM_POWERBROADCAST:
      if (wParam == PBT_POWERSETTINGCHANGE) ObservePowerSetting(lParam);
      break;
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED) Set(THiding::Minimised, true);
      if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) Set(THiding::Minimised, false);
      break;
    case WM_DISPLAYCHANGE:
      // A full-screen program that changed the display's mode has most
      // likely just started or ended.
      CheckFullScreenProgram();
      CheckRefresh(true);
      break;
    case WM_ACTIVATEAPP:
      CheckFullScreenProgram();
      break;
    case WM_WINDOWPOSCHANGED:
      CheckRefresh(false);
      break;
    default:
      break;
  }
}

void WindowWatch::ObservePowerSetting(LPARAM lParam) {
  const auto* setting = reinterpret_cast<const POWERBROADCAST_SETTING*>(lParam);
  if (setting == nullptr || setting->PowerSetting != kSessionDisplayStatus ||
      setting->DataLength < sizeof(DWORD)) {
    return;
  }
  DWORD status = 0;
  std::memcpy(&status, setting->Data, sizeof(status));
  Set(THiding::DisplayOff, !DisplayStatusShows(status));
}

void WindowWatch::DispatchPending(bool) {
  if (!shown_ || !cloakCheck_.Due(loop_.Clock().Now())) return;
  Set(THiding::Cloaked, Cloaked());
  CheckFullScreenProgram();
}

void WindowWatch::CheckFullScreenProgram() {
  if (!shown_) return;
  const std::optional<int> state = NotificationState();
  // A state Windows cannot tell hides nothing: frames are never lost for it.
  Set(THiding::FullScreenProgram, state && NotificationStateHides(*state));
}

bool WindowWatch::Cloaked() const {
  DWORD cloaked = 0;
  // Fails where no desktop window manager runs: nothing can cloak the window then.
  if (FAILED(::DwmGetWindowAttribute(window_, DWMWA_CLOAKED, &cloaked, sizeof(cloaked)))) {
    return false;
  }
  return cloaked != 0;
}

void WindowWatch::Set(THiding hiding, bool holds) {
  if (const std::optional<bool> seen = seen_.Set(hiding, holds)) events_.WindowSeenChanged(*seen);
}

void WindowWatch::CheckRefresh(bool displayChanged) {
  // A minimised window is parked far off every monitor, and shows nothing anyway.
  if (!shown_ || ::IsIconic(window_)) return;
  // A move within one monitor, the common case during a drag, reads nothing.
  const HMONITOR monitor = ::MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST);
  if (!displayChanged && monitor == monitor_) return;
  monitor_ = monitor;
  const std::optional<std::chrono::nanoseconds> refresh = MonitorRefresh(monitor);
  if (toldRefresh_ && *toldRefresh_ == refresh) return;
  toldRefresh_ = refresh;
  events_.WindowRefreshChanged(refresh);
}

}  // namespace ui::win32
