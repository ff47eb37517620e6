#pragma once
/// Where the user last put a window, kept between runs when asked for: an
/// offset from the top-left corner of a named monitor's work area, one line
/// per monitor, the latest first. The file is ours but anything may have
/// written over it, so reading it trusts nothing.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/backend/placement.h"

namespace ui {

struct TRememberedPlace {
  /// The monitor's name and size: the same name at another size is another
  /// monitor as far as a place on it goes.
  std::string Monitor;
  int MonitorWidth = 0;
  int MonitorHeight = 0;
  /// The window's top-left corner from the work area's.
  int OffsetX = 0;
  int OffsetY = 0;
  bool operator==(const TRememberedPlace&) const = default;
};

/// What a read of the places gave: the places, or why there are none.
struct TRememberedPlaces {
  std::vector<TRememberedPlace> Places;
  /// Empty when the file was read whole or was not there at all.
  std::string Error;
};

/// The most bytes a file of places is read for: far more than any desktop has
/// monitors for. A longer file was not written by us, and reading it whole
/// would cost memory for nothing.
inline constexpr std::size_t kRememberedPlacesMostBytes = 16 * 1024;

/// The places a text holds; a malformed text holds none and says why.
TRememberedPlaces ParseRememberedPlaces(std::string_view text);
/// The text that ParseRememberedPlaces reads back as `places`.
std::string FormatRememberedPlaces(const std::vector<TRememberedPlace>& places);

/// `places` with `place` first and no other place of the same monitor.
std::vector<TRememberedPlace> WithPlaceFirst(std::vector<TRememberedPlace> places,
                                             const TRememberedPlace& place);

/// The place a window has now, on the monitor that holds `gripCentre`
/// (x, y), or nothing when no monitor holds it.
std::optional<TRememberedPlace> PlaceOf(const TRect& window, int gripX, int gripY,
                                        const std::vector<TMonitorArea>& monitors);
/// The monitor of `place` when one of that name and size is among `monitors`.
const TMonitorArea* MonitorOf(const TRememberedPlace& place,
                              const std::vector<TMonitorArea>& monitors);
/// The window placed at `place` on `monitor`: at the offset from its work area.
TRect PlacedAt(const TRememberedPlace& place, const TMonitorArea& monitor, int width, int height);

// The file itself, with the platform's own file calls (ui/linux, ui/win32):
// paths are UTF-8 on every platform.

/// The file the places are kept in: $XDG_STATE_HOME/cpu-gauge/position
/// (~/.local/state by default), %LOCALAPPDATA%\cpu-gauge\position on
/// Windows; nothing when the environment names no home for it.
std::optional<std::string> RememberedPlacesFile();

/// Reads the places from `file`; a file that is missing holds none and no
/// error, one that cannot be read or makes no sense holds none and says why.
TRememberedPlaces LoadRememberedPlaces(const std::string& file);
/// Writes the places into `file` through a temporary file renamed over it, so
/// that a reader never sees half of it; the reason when that failed.
std::optional<std::string> StoreRememberedPlaces(const std::string& file,
                                                 const std::vector<TRememberedPlace>& places);

}  // namespace ui
