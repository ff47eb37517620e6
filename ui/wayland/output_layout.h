#pragma once
/// Where the outputs lie in the window's coordinates, and which output a
/// window at a given place goes on: plain arithmetic, no protocol.
///
/// The compositor lays its outputs out in a space of its own units (the
/// logical space). The windows' coordinates are that space times the scale
/// the gauge is drawn at, so that on one output of scale s a pixel of the
/// picture is a pixel of the screen. A scale may be fractional (1.5, 1.25):
/// it is taken in 120ths, as compositors send it, and every conversion is
/// exact in those. Logical unit u covers the device pixels from
/// DeviceFromLogical(u) up to that of u + 1; device pixel d lies in unit
/// LogicalFromDevice(d). A layer surface is placed by margins
/// from the top-left corner of its output's usable area. The protocol tells
/// the usable area's size but not where on the output it begins: it is
/// taken to begin at the output's corner, so that a margin of m is m from
/// the output's corner in these coordinates. Panels at the top or left
/// shift what is seen by their size, never what is reached.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ui/backend/placement.h"
#include "ui/core/types.h"

namespace ui::wayland {

/// A point or a pair of margins, in whole units.
struct TOffset {
  int X = 0;
  int Y = 0;
  bool operator==(const TOffset&) const = default;
};

/// One output as the layout needs it, in the compositor's units.
struct TOutputPlace {
  std::string Name;
  TRect Logical;
  /// What panels leave of it: the size a layer surface anchored to every
  /// edge is given. Zero where not known, and then the whole output.
  int UsableWidth = 0;
  int UsableHeight = 0;
};

/// The output's size in the compositor's units from its mode, where it says
/// nothing else: the mode's pixels over the scale, across and down swapped
/// when the output is turned a quarter.
TRect LogicalFromMode(int x, int y, int modeWidth, int modeHeight, int scale, bool quarterTurned);

/// The first device pixel of logical unit `logical` at `scale`.
int DeviceFromLogical(int logical, double scale);
/// The logical unit that device pixel `device` lies in at `scale`.
int LogicalFromDevice(int device, double scale);
/// A length of device pixels in the compositor's units, to the nearest and
/// never 0: the size a picture of that many pixels shows at.
int LogicalLength(int deviceLength, double scale);
/// The logical units that touch any pixel of `device`: what takes presses
/// wherever one of its pixels does.
TRect LogicalCover(const TRect& device, double scale);

/// What an output's mode and logical size say of its scale, in 120ths:
/// the mode's pixels per unit of its logical width (its height, when turned
/// a quarter). Nothing when either is unknown.
std::optional<double> ScaleFromMode(int modeWidth, int modeHeight, int logicalWidth,
                                    bool quarterTurned);

/// Each output as a monitor, its bounds and work area in the windows'
/// coordinates at `scale`.
std::vector<TMonitorArea> MonitorsOf(const std::vector<TOutputPlace>& outputs, double scale);

/// The index of the output a window at `window` (coordinates at `scale`)
/// goes on: the one that holds its centre, else the one nearest to it;
/// nothing when there is no output.
std::optional<std::size_t> OutputFor(const std::vector<TOutputPlace>& outputs, const TRect& window,
                                     double scale);

/// The layer surface's left and top margins that put a window at `window`
/// (coordinates at `scale`) on `output`, in the compositor's units.
TOffset MarginsOn(const TOutputPlace& output, const TRect& window, double scale);

/// The inverse: where a window with those margins on `output` lies, at `scale`.
TOffset OriginOf(const TOutputPlace& output, TOffset margins, double scale);

}  // namespace ui::wayland
