#pragma once
/// The monotonic time source of the event loop; tests inject a fake one.

#include <chrono>

namespace ui {

class IClock {
 public:
  virtual ~IClock() = default;
  /// Time since an arbitrary fixed point; never goes back.
  virtual std::chrono::nanoseconds Now() const = 0;
};

class MonotonicClock final : public IClock {
 public:
  std::chrono::nanoseconds Now() const override {
    return std::chrono::steady_clock::now().time_since_epoch();
  }
  static MonotonicClock& Instance() {
    static MonotonicClock clock;
    return clock;
  }
};

}  // namespace ui
