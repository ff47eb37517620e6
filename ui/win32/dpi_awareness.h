#pragma once
/// The program's awareness of display scaling: per monitor, so that Windows
/// never stretches the gauge's picture on a monitor of another scale.

namespace ui::win32 {

/// Asks for per-monitor awareness (version 2) before the first window, for
/// a start that did not read the manifest's; where the system lacks the
/// call, or the manifest already set it, what is in force stays.
void BecomePerMonitorDpiAware();

}  // namespace ui::win32
