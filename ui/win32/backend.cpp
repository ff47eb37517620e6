// The Windows side of the window interface: layered windows, for the gauge
// and for a popup menu, and the monitors' work areas.

#include "ui/win32/backend.h"

#include <windows.h>

#include <memory>
#include <string>

#include "ui/backend/window_system.h"
#include "ui/core/program.h"
#include "ui/win32/dpi_awareness.h"
#include "ui/win32/layered_window.h"
#include "ui/win32/message_source.h"
#include "ui/win32/notices.h"
#include "ui/win32/win_handles.h"

namespace ui {
namespace win32 {
namespace {

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (::GetMonitorInfoW(monitor, &info)) {
    const RECT& r = info.rcWork;
    reinterpret_cast<std::vector<TRect>*>(list)->push_back(
        {r.left, r.top, r.right - r.left, r.bottom - r.top});
  }
  return TRUE;
}

TRect RectOf(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFOEXW info{};
  info.cbSize = sizeof(info);
  if (::GetMonitorInfoW(monitor, &info)) {
    reinterpret_cast<std::vector<TMonitorArea>*>(list)->push_back(
        {Narrowed(info.szDevice), RectOf(info.rcMonitor), RectOf(info.rcWork)});
  }
  return TRUE;
}

class Win32Backend final : public IWindowBackend {
 public:
  explicit Win32Backend(IEventLoop& loop) : loop_(loop), messages_(loop) {
    // A window program has no console to write to: an error that escapes a
    // handler is shown in a message box, and the loop goes on after it.
    loop_.SetReporter([](const std::string& report) {
      ::MessageBoxW(nullptr, Widened(report).c_str(), Widened(kProgramName).c_str(),
                    MB_OK | MB_ICONERROR);
    });
    // A notice (a position file that makes no sense) lets the gauge go on.
    loop_.SetNoticeTeller([](const std::string& notice) {
      TellNotice(std::string(kProgramName) + ": " + notice + "\n");
    });
  }

  TRect PrimaryWorkArea() override {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    const HMONITOR primary = ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    if (!::GetMonitorInfoW(primary, &info)) {
      return {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    }
    const RECT& r = info.rcWork;
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
  }

  double DesktopScale() override { return ScaleOfDpi(OpeningDpi()); }

  std::unique_ptr<IBackendWindow> MakeWindow(const TWindowOptions& options,
                                             IWindowEvents& events) override {
    // The DPI whose scale DesktopScale() has just given the form.
    return std::make_unique<LayeredWindow>(loop_, messages_, options, events, OpeningDpi());
  }

  std::vector<TRect> MonitorWorkAreas() override {
    std::vector<TRect> areas;
    ::EnumDisplayMonitors(nullptr, nullptr, &AddWorkArea, reinterpret_cast<LPARAM>(&areas));
    return areas;
  }

  std::vector<TMonitorArea> Monitors() override {
    std::vector<TMonitorArea> monitors;
    ::EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
  }

 private:
  IEventLoop& loop_;
  MessageSource messages_;
};

}  // namespace
}  // namespace win32

std::unique_ptr<IWindowBackend> ConnectWin32(IEventLoop& loop) {
  return std::make_unique<win32::Win32Backend>(loop);
}

}  // namespace ui
