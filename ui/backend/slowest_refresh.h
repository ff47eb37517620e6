#pragma once
/// The refresh period of the slowest display under a window, whatever
/// window system tells of the displays: no frame is worth making faster
/// than the slowest of them shows it.

#include <algorithm>
#include <chrono>
#include <optional>

namespace ui {

class TSlowestRefresh {
 public:
  /// One display under the window, with its refresh period, or none where
  /// it does not tell (a virtual server's mode, an output without one).
  void Add(std::optional<std::chrono::nanoseconds> period) {
    any_ = true;
    // A display that does not say how fast it is could be the slowest.
    if (period) {
      slowest_ = std::max(slowest_, *period);
    } else {
      unknown_ = true;
    }
  }

  /// None while no display is under the window or one of them is unknown.
  std::optional<std::chrono::nanoseconds> Period() const {
    if (!any_ || unknown_) return std::nullopt;
    return slowest_;
  }

 private:
  bool any_ = false;
  bool unknown_ = false;
  std::chrono::nanoseconds slowest_{0};
};

}  // namespace ui
