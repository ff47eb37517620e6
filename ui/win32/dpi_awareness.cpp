#include "ui/win32/dpi_awareness.h"

#include <shellscalingapi.h>

#include "ui/settings/display_scale.h"

namespace ui::win32 {
namespace {

// Each DPI call is looked up, so that a Windows 10 older than the call
// still starts, and falls back to what the system says as a whole.
template <typename Function>
Function Found(HMODULE module, const char* name) {
  const FARPROC found = module != nullptr ? ::GetProcAddress(module, name) : nullptr;
  // Through the generic function type, which converts to any other.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

HMODULE User32() { return ::GetModuleHandleW(L"user32.dll"); }

// From the system folder only: a shcore.dll beside the program is never loaded.
HMODULE Shcore() {
  static const HMODULE module =
      ::LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return module;
}

UINT SystemDpi() {
  using GetSystemDpi = UINT(WINAPI*)();
  static const auto forSystem = Found<GetSystemDpi>(User32(), "GetDpiForSystem");
  if (forSystem != nullptr) {
    if (const UINT dpi = forSystem(); dpi != 0) return dpi;
  }
  // Before Windows 10 1607: the screen's logical DPI, which is the system's.
  if (HDC screen = ::GetDC(nullptr)) {
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
    if (dpi > 0) return static_cast<UINT>(dpi);
  }
  return static_cast<UINT>(kBaseDpi);
}

}  // namespace

void BecomePerMonitorDpiAware() {
  // Windows 10 1703 and later.
  using SetAwareness = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  const auto set = Found<SetAwareness>(User32(), "SetProcessDpiAwarenessContext");
  if (set != nullptr) set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

UINT MonitorDpi(HMONITOR monitor) {
  using GetMonitorDpi = HRESULT(WINAPI*)(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*);
  static const auto forMonitor = Found<GetMonitorDpi>(Shcore(), "GetDpiForMonitor");
  UINT dpiX = 0;
  UINT dpiY = 0;
  if (forMonitor != nullptr && monitor != nullptr &&
      SUCCEEDED(forMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)) && dpiX != 0) {
    return dpiX;
  }
  return SystemDpi();
}

UINT WindowDpi(HWND window) {
  using GetWindowDpi = UINT(WINAPI*)(HWND);
  static const auto forWindow = Found<GetWindowDpi>(User32(), "GetDpiForWindow");
  if (forWindow != nullptr) {
    if (const UINT dpi = forWindow(window); dpi != 0) return dpi;
  }
  return MonitorDpi(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

UINT OpeningDpi() {
  // The window opens centred on the primary monitor's work area.
  return MonitorDpi(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

double ScaleOfDpi(UINT dpi) { return ScaleFromDpi(dpi).value_or(1); }

}  // namespace ui::win32
