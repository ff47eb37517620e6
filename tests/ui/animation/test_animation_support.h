#pragma once
/// A loop on fake time with a small tree to animate: a form holding one circle.

#include <chrono>
#include <memory>

#include "support/fake_clock.h"
#include "ui/forms/application.h"
#include "ui/model/controls.h"
#include "ui/model/form_base.h"

namespace animation_testing {

class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() {
    form.SetClientSize(420, 420);
    circle = static_cast<ui::TCircle*>(&form.AddObject(std::make_unique<ui::TCircle>()));
    circle->SetSize(130, 130);
  }

  /// Lets `seconds` of wall time pass and runs whatever timers came due: one
  /// animation frame carrying all of it, as after a tick that held the thread.
  void Frame(double seconds) {
    clock.Advance(std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::duration<double>(seconds)));
    app.Timers().RunExpired();
  }

  template <typename TAnimationClass>
  TAnimationClass& AddAnimation(ui::TFmxObject& parent) {
    return static_cast<TAnimationClass&>(parent.AddObject(std::make_unique<TAnimationClass>()));
  }

  testing_support::FakeClock clock;
  ui::TApplication app{clock};
  ui::TCustomForm form{app};
  ui::TCircle* circle = nullptr;
};

}  // namespace animation_testing
