#pragma once
/// Tells whether a press is the second press of a double click.

#include <cstdint>

namespace ui {

class DoubleClickDetector {
 public:
  static constexpr std::uint32_t kIntervalMs = 400;
  static constexpr int kMaxDistance = 4;

  /// Records a press of `button` at server time `timeMs` and screen point
  /// (x, y). True when it follows a press of the same button closely enough
  /// in time and place; a third press then starts a new pair.
  bool Press(int button, std::uint32_t timeMs, int x, int y);

 private:
  bool havePrevious_ = false;
  int button_ = 0;
  std::uint32_t time_ = 0;
  int x_ = 0;
  int y_ = 0;
};

}  // namespace ui
