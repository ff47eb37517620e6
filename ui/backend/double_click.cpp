#include "ui/backend/double_click.h"

#include <cstdlib>

namespace ui {

bool DoubleClickDetector::Press(int button, std::uint32_t timeMs, int x, int y) {
  // Server time is 32-bit milliseconds that wrap; unsigned difference still works.
  const bool isDouble = havePrevious_ && button == button_ && timeMs - time_ <= kIntervalMs &&
                        std::abs(x - x_) <= kMaxDistance && std::abs(y - y_) <= kMaxDistance;
  havePrevious_ = !isDouble;
  button_ = button;
  time_ = timeMs;
  x_ = x;
  y_ = y;
  return isDouble;
}

}  // namespace ui
