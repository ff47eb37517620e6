#pragma once
/// Where a window goes on the desktop: the primary monitor's work area and the
/// centred position in it, as plain arithmetic on screen rectangles.

#include <optional>
#include <vector>

#include "ui/rect_ops.h"
#include "ui/types.h"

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

}  // namespace ui
