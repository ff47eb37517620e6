#pragma once
/// Where a window goes on the desktop: the primary monitor's work area and the
/// centred position in it, as plain arithmetic on screen rectangles.

#include <optional>
#include <string>
#include <vector>

#include "ui/core/rect_ops.h"
#include "ui/core/types.h"

namespace ui {

/// Rounds to the nearest whole number, halves to the even neighbour.
int RoundHalfToEven(double value);

/// The area a window is centred on: the primary monitor's rectangle less the
/// desktop's docked bars. Whichever of the two is known is used alone; the
/// whole screen stands in when neither is.
TRect PrimaryWorkArea(const std::optional<TRect>& primaryMonitor,
                      const std::optional<TRect>& desktopWorkArea, const TRect& screen);

/// The work area of each monitor: its rectangle less the desktop's docked bars.
/// A monitor that lies wholly under docked bars keeps its own rectangle.
std::vector<TRect> MonitorWorkAreas(const std::vector<TRect>& monitors,
                                    const std::optional<TRect>& desktopWorkArea);

/// A width x height rectangle centred on `area`, its corner rounded halves to even.
TRect CentredIn(const TRect& area, int width, int height);

/// One monitor as the window system names and lays it out.
struct TMonitorArea {
  /// The window system's own name for it ("DP-1", "HEADLESS-1",
  /// "\\.\DISPLAY1"); empty where it gives none.
  std::string Name;
  TRect Bounds;
  /// Its rectangle less the desktop's docked bars.
  TRect WorkArea;
};

/// The monitor that holds `x`,`y`, or null.
const TMonitorArea* MonitorHolding(const std::vector<TMonitorArea>& monitors, int x, int y);

/// The monitor closest to `x`,`y` (one that holds it is at distance 0; the
/// first of equals wins), or null when there is none.
const TMonitorArea* MonitorNearest(const std::vector<TMonitorArea>& monitors, int x, int y);

/// `window` moved by the least distance that puts it wholly inside `area`;
/// a window larger than the area keeps the area's top or left edge.
TRect ClampedInto(const TRect& window, const TRect& area);

/// Where a window goes after the displays changed, so that it is never lost
/// off every screen and never jumps while it can still be held: nowhere
/// (nullopt) while `grip`, the part the user holds it by, is still wholly on
/// one monitor, or when there are no monitors at all; otherwise the least
/// move that puts the whole window inside the work area of the monitor
/// nearest to the grip's centre. Both rectangles are in screen coordinates.
std::optional<TRect> KeptOnMonitors(const TRect& window, const TRect& grip,
                                    const std::vector<TMonitorArea>& monitors);

}  // namespace ui
