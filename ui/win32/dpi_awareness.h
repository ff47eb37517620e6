#pragma once
/// The program's awareness of display scaling: per monitor, so that Windows
/// never stretches the gauge's picture on a monitor of another scale, and
/// the DPI each monitor and window is drawn at, which the gauge draws at
/// itself.

#include <windows.h>

namespace ui::win32 {

/// Asks for per-monitor awareness (version 2) before the first window, for
/// a start that did not read the manifest's; where the system lacks the
/// call, or the manifest already set it, what is in force stays.
void BecomePerMonitorDpiAware();

/// The DPI a monitor's windows are drawn at (its effective DPI); the
/// system's where the monitor's cannot be read, 96 where that cannot either.
UINT MonitorDpi(HMONITOR monitor);
/// The DPI Windows has given a window: its monitor's, for a per-monitor
/// aware one.
UINT WindowDpi(HWND window);
/// The DPI of the monitor where a window opens unless told otherwise: the
/// primary one.
UINT OpeningDpi();
/// A DPI as device pixels per logical pixel; 1 for one taken for wrong.
double ScaleOfDpi(UINT dpi);

}  // namespace ui::win32
