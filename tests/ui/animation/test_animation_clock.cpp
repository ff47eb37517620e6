#include <gtest/gtest.h>

#include <optional>

#include "test_animation_support.h"
#include "ui/animation/animation.h"
#include "ui/loop/animation_clock.h"

namespace {

using namespace std::chrono_literals;
using animation_testing::AnimationTest;

TEST(AnimationClockPeriod, IsWholeTensOfMillisecondsFromAHeldFrameRate) {
  struct Case {
    int frameRate;
    std::chrono::milliseconds period;
  };
  for (const Case c :
       {Case{60, 10ms}, Case{100, 10ms}, Case{1000, 10ms}, Case{51, 10ms}, Case{50, 20ms},
        Case{30, 30ms}, Case{5, 200ms}, Case{4, 200ms}, Case{0, 200ms}, Case{-7, 200ms}}) {
    EXPECT_EQ(ui::TAnimationClock::FramePeriod(c.frameRate), c.period) << c.frameRate;
  }
}

TEST(AnimationClockPeriod, FollowsAKnownRefreshOnlyWhereItIsSlowerThanTheFrameRate) {
  struct Case {
    const char* display;
    std::optional<std::chrono::nanoseconds> refresh;
    std::chrono::nanoseconds period;
  };
  for (const Case c :
       {Case{"unknown", std::nullopt, 10ms}, Case{"0 Hz", 0ns, 10ms},
        Case{"60 Hz", 16'666'667ns, 16'666'667ns}, Case{"100 Hz", 10ms, 10ms},
        Case{"144 Hz", 6'944'444ns, 10ms}, Case{"30 Hz", 33'333'333ns, 33'333'333ns}}) {
    EXPECT_EQ(ui::TAnimationClock::FramePeriod(60, c.refresh), c.period) << c.display;
  }
}

class AnimationClockTest : public AnimationTest {
 protected:
  ui::TFloatAnimation& Grow(float to, double duration) {
    auto& grow = AddAnimation<ui::TFloatAnimation>(*circle);
    grow.PropertyName = "Width";
    grow.StartValue = 0;
    grow.StopValue = to;
    grow.Duration = duration;
    return grow;
  }
  ui::TAnimationClock& Clock() { return app.Animations(); }
};

TEST_F(AnimationClockTest, TicksOnlyWhileSomethingRuns) {
  EXPECT_EQ(Clock().Period(), 10ms);
  auto& grow = Grow(100, 0.2);
  EXPECT_FALSE(Clock().Ticking());
  grow.Start();
  EXPECT_TRUE(Clock().Ticking());
  Frame(0.1);
  EXPECT_TRUE(Clock().Ticking());
  Frame(0.1);
  EXPECT_FALSE(grow.Running());
  EXPECT_FALSE(Clock().Ticking());
  EXPECT_FALSE(app.Timers().TimeUntilNext().has_value());
}

TEST_F(AnimationClockTest, FramesComeOncePerRefreshOfASlowDisplayAndCarryTheTimeThatPassed) {
  Clock().SetDisplayRefresh(16'666'667ns);
  auto& grow = Grow(100, 1);
  grow.Start();
  EXPECT_EQ(app.Timers().TimeUntilNext(), 16'666'667ns);
  Frame(0.010);  // not yet a refresh: no frame
  EXPECT_FLOAT_EQ(circle->Width(), 0);
  Frame(0.0066667);
  EXPECT_NEAR(circle->Width(), 1.6666667, 1e-3);
  // Back on a display that says nothing: every 10 ms again.
  Clock().SetDisplayRefresh(std::nullopt);
  Frame(0.010);
  EXPECT_NEAR(circle->Width(), 2.6666667, 1e-3);
}

TEST_F(AnimationClockTest, PacedByTheDisplayFramesComeAtItsRequestsAndTheTimerOnlyStandsIn) {
  auto& grow = Grow(100, 1);
  grow.Start();
  Clock().SetPacedByDisplay(true);
  EXPECT_EQ(app.Timers().TimeUntilNext(), ui::TAnimationClock::kDisplayPacedFallback);
  // A request 7 ms on makes a frame at once, carrying those 7 ms, and the
  // stand-in starts over from it.
  clock.Advance(7ms);
  Clock().DisplayReady();
  EXPECT_NEAR(circle->Width(), 0.7, 1e-3);
  EXPECT_EQ(app.Timers().TimeUntilNext(), ui::TAnimationClock::kDisplayPacedFallback);
  // No request comes (the frame changed nothing on screen): the stand-in does.
  Frame(0.049);
  EXPECT_NEAR(circle->Width(), 0.7, 1e-3);
  Frame(0.001);
  EXPECT_NEAR(circle->Width(), 5.7, 1e-3);
  // Paused, a request makes no frame.
  Clock().SetPaused(true);
  clock.Advance(10ms);
  Clock().DisplayReady();
  EXPECT_NEAR(circle->Width(), 5.7, 1e-3);
}

TEST_F(AnimationClockTest, APauseMakesNoFramesAndTheFirstFrameAfterCarriesIt) {
  auto& grow = Grow(100, 1);
  grow.Start();
  Frame(0.1);
  Clock().SetPaused(true);
  EXPECT_FALSE(Clock().Ticking());
  EXPECT_FALSE(app.Timers().TimeUntilNext().has_value());
  clock.Advance(300ms);
  // Started while paused: kept, but it waits with the rest.
  auto& other = Grow(50, 1);
  other.PropertyName = "Height";
  other.Start();
  EXPECT_FALSE(Clock().Ticking());
  Frame(0.2);
  EXPECT_FLOAT_EQ(circle->Width(), 10);
  Clock().SetPaused(false);
  Frame(0.01);
  // One long frame of 0.51 s since the last, for each animation alike, as
  // after a tick that held the thread.
  EXPECT_NEAR(circle->Width(), 61, 1e-3);
  EXPECT_NEAR(circle->Height(), 25.5, 1e-3);
}

TEST_F(AnimationClockTest, FirstFrameAfterAPauseDoesNotCarryThePause) {
  Grow(100, 0.2).Start();
  Frame(0.3);
  clock.Advance(5s);  // nothing animates: no frames, no timer
  auto& slow = Grow(100, 1);
  slow.Start();
  Frame(0.01);
  EXPECT_FLOAT_EQ(circle->Width(), 1);
}

TEST_F(AnimationClockTest, EveryFrameCarriesTheWallTimeSinceTheLastOne) {
  auto& slow = Grow(100, 1);
  slow.Start();
  // A handler that held the thread for 510 ms: one frame, all of it.
  clock.Advance(510ms);
  app.Timers().RunExpired();
  EXPECT_FLOAT_EQ(circle->Width(), 51);
  Frame(0.01);
  EXPECT_FLOAT_EQ(circle->Width(), 52);
}

TEST_F(AnimationClockTest, AnimationDestroyedWhileRunningLeavesTheClock) {
  auto& grow = Grow(100, 1);
  grow.Start();
  circle->RemoveObject(&grow).reset();
  EXPECT_FALSE(Clock().Ticking());
  Frame(0.1);  // would touch freed memory if it were still listed
  EXPECT_FLOAT_EQ(circle->Width(), 0);
}

TEST_F(AnimationClockTest, AnimationsStartedOrEndedByAnotherFrameAreHandledSafely) {
  auto& first = Grow(100, 0.1);
  auto& second = AddAnimation<ui::TFloatAnimation>(*circle);
  second.PropertyName = "Height";
  second.StartValue = 10;
  second.StopValue = 20;
  second.Duration = 1;
  // The first one's end destroys a running animation and starts another.
  first.OnFinish = [&](ui::TFmxObject*) {
    circle->RemoveObject(&second).reset();
    Grow(50, 1).Start();
  };
  first.Start();
  second.Start();
  Frame(0.2);
  EXPECT_EQ(circle->Children().size(), 2u);
  EXPECT_FLOAT_EQ(circle->Width(), 0);  // the new one showed its start, no frame yet
  Frame(0.5);
  EXPECT_FLOAT_EQ(circle->Width(), 25);
}

TEST_F(AnimationClockTest, FrameRateChangeKeepsTheReferenceTime) {
  auto& slow = Grow(100, 1);
  slow.Start();
  Frame(0.1);
  Clock().SetFrameRate(5);
  EXPECT_EQ(Clock().Period(), 200ms);
  Frame(0.2);
  EXPECT_FLOAT_EQ(circle->Width(), 30);
}

TEST_F(AnimationClockTest, AStillLoopLetsTheLoopSleepAndItsFramesAreMadeUpWhenItWakes) {
  // A pulse of no amplitude: its legs run from 130 to 130.
  auto& pulse = Grow(130, 0.2);
  pulse.StartValue = 130;
  pulse.Loop = true;
  pulse.AutoReverse = true;
  pulse.Start();
  EXPECT_TRUE(Clock().Sleeping());
  EXPECT_FALSE(app.Timers().TimeUntilNext().has_value()) << "nothing to wake for";

  // The loop wakes 310 ms on, for something else: the 31 frames it slept
  // through come first, each 10 ms long, so that the pulse is where an
  // awake loop has it: a leg out and 110 ms back.
  clock.Advance(310ms);
  app.Timers().CatchUp();
  // Then that something sets the pulse swinging.
  pulse.StopValue = 230;
  Clock().SleepThroughUnseenFrames();
  EXPECT_FALSE(Clock().Sleeping());
  EXPECT_EQ(app.Timers().TimeUntilNext(), 10ms);
  Frame(0.01);
  EXPECT_NEAR(circle->Width(), 170, 1e-3);
}

TEST_F(AnimationClockTest, TheLoopSleepsUntilTheFrameThatMovesABoxFarEnoughToBeSeen) {
  // The circle's right edge goes 0.06 of a pixel a frame: the fifth frame is
  // the first a person could tell from the one shown; twice as dense, the third.
  auto& pulse = Grow(131.2f, 0.2);
  pulse.StartValue = 130;
  pulse.Loop = true;
  pulse.AutoReverse = true;
  pulse.Start();
  EXPECT_TRUE(Clock().Sleeping());
  EXPECT_EQ(app.Timers().TimeUntilNext(), 50ms);
  Frame(0.05);
  EXPECT_NEAR(circle->Width(), 130.3, 1e-4) << "the four frames slept through were made up";
  EXPECT_EQ(app.Timers().TimeUntilNext(), 50ms);
  form.SetScale(2);
  Clock().SleepThroughUnseenFrames();
  EXPECT_EQ(app.Timers().TimeUntilNext(), 30ms);
  Frame(0.12);
  EXPECT_NEAR(circle->Width(), 130.3 + 1.2 * 0.6, 1e-4);
  // Near the leg's end the wake comes for the end itself, however little it
  // moves: three frames on, not five.
  form.SetScale(1);
  Clock().SleepThroughUnseenFrames();
  EXPECT_EQ(app.Timers().TimeUntilNext(), 30ms);
  Frame(0.03);
  EXPECT_FLOAT_EQ(circle->Width(), 131.2f);
}

TEST_F(AnimationClockTest, AFrameHeldBackLeavesTheNextToTheClocksOwnTimer) {
  Clock().SetDisplayRefresh(16'666'667ns);
  Grow(100, 1).Start();
  Clock().SetPacedByDisplay(true);
  EXPECT_EQ(app.Timers().TimeUntilNext(), ui::TAnimationClock::kDisplayPacedFallback);
  // The display asks only after a frame it was shown: the next comes a refresh on.
  Clock().FrameHeldBack();
  EXPECT_FALSE(Clock().PacedByDisplay());
  EXPECT_EQ(app.Timers().TimeUntilNext(), 16'666'667ns);
}

TEST(AnimationClockLifetime, AnimationOutlivingTheLoopIsLeftAloneSafely) {
  testing_support::FakeClock clock;
  auto app = std::make_unique<ui::TApplication>(clock);
  ui::TCustomForm form{*app};
  auto& circle = form.AddObject(std::make_unique<ui::TCircle>());
  auto& pulse =
      static_cast<ui::TFloatAnimation&>(circle.AddObject(std::make_unique<ui::TFloatAnimation>()));
  pulse.PropertyName = "Height";
  pulse.Start();
  EXPECT_TRUE(pulse.Running());
  app.reset();
  pulse.Stop();  // must not reach the gone clock
  EXPECT_FALSE(pulse.Running());
}

}  // namespace

namespace {

TEST_F(AnimationTest, AnUnseenFormKeepsNoMarksAndIsDrawnWholeWhenSeenAgain) {
  form.Show();
  form.InvalidateRect({0, 0, 10, 10});
  form.SetSeen(false);
  EXPECT_TRUE(form.DirtyAreas().empty());
  for (int i = 0; i < 100; ++i) form.InvalidateRect({0, 0, 10, 10});
  EXPECT_TRUE(form.DirtyAreas().empty());
  form.SetSeen(true);
  ASSERT_EQ(form.DirtyAreas().size(), 1u);
  EXPECT_EQ(form.DirtyAreas()[0].Width, 420);
  EXPECT_EQ(form.DirtyAreas()[0].Height, 420);
}

}  // namespace
