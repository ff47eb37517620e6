#pragma once
/// A clock that moves only when a test says so.

#include <chrono>

#include "ui/core/clock.h"

namespace testing_support {

class FakeClock final : public ui::IClock {
 public:
  std::chrono::nanoseconds Now() const override { return now_; }
  void Advance(std::chrono::nanoseconds by) { now_ += by; }

 private:
  std::chrono::nanoseconds now_{std::chrono::seconds(1000)};
};

}  // namespace testing_support
