// Where the window system asks for each frame (Wayland's frame callbacks),
// the form's animations follow its requests; when it says it will ask for
// none for now (the window is on no display, or is being made again), they
// go on by the animation clock's own timer until the requests come back,
// and never wait for a request that will not come.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "support/fake_clock.h"
#include "support/fake_window.h"
#include "ui/animation/animation.h"
#include "ui/backend/window_system.h"
#include "ui/forms/application.h"
#include "ui/forms/form.h"
#include "ui/model/controls.h"

namespace {

using namespace std::chrono_literals;

using testing_support::FakeWindow;

struct FakeWindowSystem final : ui::IWindowBackend {
  ui::TRect PrimaryWorkArea() override { return {0, 0, 1366, 768}; }
  std::unique_ptr<ui::IBackendWindow> MakeWindow(const ui::TWindowOptions& options,
                                                 ui::IWindowEvents& events) override {
    Events = &events;
    return std::make_unique<FakeWindow>(options);
  }
  std::vector<ui::TRect> MonitorWorkAreas() override { return {PrimaryWorkArea()}; }
  std::vector<ui::TMonitorArea> Monitors() override {
    return {{"HEADLESS-1", {0, 0, 1366, 768}, PrimaryWorkArea()}};
  }

  ui::IWindowEvents* Events = nullptr;
};

class FormFrameRequestsTest : public ::testing::Test {
 protected:
  FormFrameRequestsTest() {
    auto windowSystem = std::make_unique<FakeWindowSystem>();
    fake = windowSystem.get();
    app.UseWindowSystem(std::move(windowSystem));
    form.SetClientSize(420, 420);
    circle = static_cast<ui::TCircle*>(&form.AddObject(std::make_unique<ui::TCircle>()));
    auto& grow = static_cast<ui::TFloatAnimation&>(
        circle->AddObject(std::make_unique<ui::TFloatAnimation>()));
    grow.PropertyName = "Width";
    grow.StartValue = 0;
    grow.StopValue = 100;
    grow.Duration = 1;
    form.Show();
    grow.Start();
  }

  /// Lets `period` pass and runs whatever timers came due.
  void Pass(std::chrono::nanoseconds period) {
    clock.Advance(period);
    app.Timers().RunExpired();
  }

  testing_support::FakeClock clock;
  ui::TApplication app{clock};
  ui::TForm form{app};
  ui::TCircle* circle = nullptr;
  FakeWindowSystem* fake = nullptr;
};

TEST_F(FormFrameRequestsTest, FramesGoOnByTheClocksTimerWhileNoRequestsCome) {
  ASSERT_NE(fake->Events, nullptr);
  ui::TAnimationClock& animations = app.Animations();
  // Paced by the requests: one makes a frame at once; between them only the
  // slow stand-in runs.
  clock.Advance(7ms);
  fake->Events->WindowReadyForFrame();
  EXPECT_TRUE(animations.PacedByDisplay());
  EXPECT_NEAR(circle->Width(), 0.7, 1e-3);
  EXPECT_EQ(app.Timers().TimeUntilNext(), ui::TAnimationClock::kDisplayPacedFallback);

  // No more requests for now: frames at the clock's own rate, not the stand-in's.
  fake->Events->WindowFrameRequestsStopped();
  EXPECT_FALSE(animations.PacedByDisplay());
  EXPECT_EQ(app.Timers().TimeUntilNext(), ui::TAnimationClock::FramePeriod(60));
  Pass(ui::TAnimationClock::FramePeriod(60));
  EXPECT_NEAR(circle->Width(), 1.7, 1e-3);
  Pass(ui::TAnimationClock::FramePeriod(60));
  EXPECT_NEAR(circle->Width(), 2.7, 1e-3);

  // The requests come back, and frames follow them again.
  clock.Advance(3ms);
  fake->Events->WindowReadyForFrame();
  EXPECT_TRUE(animations.PacedByDisplay());
  EXPECT_NEAR(circle->Width(), 3.0, 1e-3);
  EXPECT_EQ(app.Timers().TimeUntilNext(), ui::TAnimationClock::kDisplayPacedFallback);
}

}  // namespace
