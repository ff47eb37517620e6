#pragma once
/// What the desktop tells about itself: monitors, the area left free by
/// docked bars, and where the pointer is.

#include <optional>
#include <string>
#include <vector>

#include "ui/backend/placement.h"
#include "ui/core/types.h"

namespace ui::x11 {

class XConnection;

struct TMonitor {
  TRect Bounds;
  bool Primary = false;
  /// RandR's name for it: the output's ("DP-1"), or the one given to a
  /// monitor made with xrandr --setmonitor.
  std::string Name;
};

/// The active monitors, from RandR 1.5; empty when the server does not say.
std::vector<TMonitor> Monitors(XConnection& connection);
/// The window manager's free area of the current desktop (_NET_WORKAREA).
std::optional<TRect> DesktopWorkArea(XConnection& connection);
/// The primary monitor's work area (see PrimaryWorkArea in ui/placement.h).
TRect PrimaryMonitorWorkArea(XConnection& connection);
/// The work area of every active monitor, for keeping popups on one monitor.
std::vector<TRect> AllMonitorWorkAreas(XConnection& connection);
/// Every active monitor with its name and work area; the whole screen, as
/// "screen", where the server tells of no monitors.
std::vector<TMonitorArea> NamedMonitors(XConnection& connection);

struct TScreenPoint {
  int X = 0;
  int Y = 0;
};
/// The pointer's position on the screen; nullopt when the server does not answer.
std::optional<TScreenPoint> PointerPosition(XConnection& connection);

}  // namespace ui::x11
