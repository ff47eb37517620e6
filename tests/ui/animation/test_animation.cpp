/*
 * Checks TFloatAnimation as it drives a float property of a shape: delays, legs, looping,
 * reversing, inversion, changed stop values, enabling, finishing, stopping, and edge cases of
 * time, duration and property lookup. Each test builds animations on the fixture's circle and
 * steps time with Frame in seconds. The values follow start + (stop - start) × curve(progress).
 * InterpolateValue is then checked on its own for every curve and kind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "test_animation_support.h"
#include "ui/animation/animation.h"

namespace {

using animation_testing::AnimationTest;

// A default-constructed animation is 0.2 s, linear, In, with no delay and every flag off, and
// neither enabled nor running.
TEST(FloatAnimationDefaults, AreThoseOfAShortLinearOneShot) {
  ui::TFloatAnimation a;
  EXPECT_EQ(a.Duration, 0.2);
  EXPECT_EQ(a.Delay, 0);
  EXPECT_EQ(a.Interpolation, ui::TInterpolationType::Linear);
  EXPECT_EQ(a.AnimationType, ui::TAnimationType::In);
  EXPECT_FALSE(a.Loop || a.AutoReverse || a.Inverse || a.StartFromCurrent);
  EXPECT_FALSE(a.Enabled());
  EXPECT_FALSE(a.Running());
}

class FloatAnimationTest : public AnimationTest {
 protected:
  /// The glow's pulse as the gauge sets it up, on the circle's height.
  ui::TFloatAnimation& Pulse(float stopValue) {
    // The pulse loops and turns back between 130 and the stop value after a 0.5 s delay, with the
    // default 0.2 s leg.
    auto& pulse = AddAnimation<ui::TFloatAnimation>(*circle);
    pulse.Loop = true;
    pulse.AutoReverse = true;
    pulse.StartValue = 130;
    pulse.PropertyName = "Height";
    pulse.Delay = 0.5;
    pulse.StopValue = stopValue;
    return pulse;
  }
  // A one-shot move with the default curve and no delay.
  ui::TFloatAnimation& Move(const char* property, float from, float to, double duration) {
    auto& move = AddAnimation<ui::TFloatAnimation>(*circle);
    move.PropertyName = property;
    move.StartValue = from;
    move.StopValue = to;
    move.Duration = duration;
    return move;
  }
};

// 0.3 s leaves 0.2 s of delay. The next frame ends it but only writes 130, then 0.1 s of a 0.2 s
// leg gives 130 + 100 × 0.5 = 180.
TEST_F(FloatAnimationTest, DelayEndsInAFrameThatOnlySetsTheStartValue) {
  circle->SetHeight(77);
  auto& pulse = Pulse(230);
  pulse.Start();
  EXPECT_FLOAT_EQ(circle->Height(), 77);  // waiting: untouched
  Frame(0.3);
  EXPECT_FLOAT_EQ(circle->Height(), 77);
  Frame(0.35);  // runs out 0.15 s into this frame; the rest is not carried over
  EXPECT_FLOAT_EQ(circle->Height(), 130);
  Frame(0.1);
  EXPECT_FLOAT_EQ(circle->Height(), 180);
}

TEST_F(FloatAnimationTest, PulseGoesThereAndBackForEver) {
  auto& pulse = Pulse(230);
  pulse.Delay = 0;
  // Each 0.0625 s frame is a quarter of the leg, so 25 a frame.
  pulse.Duration = 0.25;  // steps that add up exactly
  pulse.Start();
  EXPECT_FLOAT_EQ(circle->Height(), 130);
  const float expected[] = {155, 180, 205, 230, 205, 180, 155, 130, 155};
  for (float value : expected) {
    Frame(0.0625);
    EXPECT_NEAR(circle->Height(), value, 1e-3);
  }
  EXPECT_TRUE(pulse.Running());
}

// Each pause is at least 0.2 s, longer than whatever the 0.2 s leg has left after 0.03 s, so the
// value must sit exactly at an end.
TEST_F(FloatAnimationTest, LongFrameLeavesAPulseAtAnEndNeverBetween) {
  auto& pulse = Pulse(230);
  pulse.Start();
  Frame(0.51);  // the delay runs out
  ASSERT_FLOAT_EQ(circle->Height(), 130);
  // Whatever a leg had left, a frame longer than a leg clamps at its end and turns.
  for (double pause : {0.21, 0.51, 0.25, 0.3, 1.7, 0.52, 0.2000001, 9.0}) {
    Frame(0.03);  // somewhere mid-leg
    Frame(pause);
    const float h = circle->Height();
    EXPECT_TRUE(h == 130 || h == 230) << "after a pause of " << pause << " s: " << h;
  }
}

// Halfway through, 180. With the stop value now 330, 0.1875 of 0.25 gives 130 + 200 × 0.75 = 280.
// The leg still ends at 0.25 with 330, and one frame back gives 280.
TEST_F(FloatAnimationTest, StopValueChangeShowsInTheNextFrameWithoutRestartingTheLeg) {
  auto& pulse = Pulse(230);
  pulse.Delay = 0;
  pulse.Duration = 0.25;
  pulse.Start();
  Frame(0.125);
  ASSERT_FLOAT_EQ(circle->Height(), 180);
  pulse.StopValue = 330;
  Frame(0.0625);
  EXPECT_FLOAT_EQ(circle->Height(), 280);
  Frame(0.0625);  // the leg still ends when it would have
  EXPECT_FLOAT_EQ(circle->Height(), 330);
  Frame(0.0625);
  EXPECT_FLOAT_EQ(circle->Height(), 280);
}

// 0.1875 of the leg gives 205; a restart at the second enable would have given 155. Disabling
// writes 130, where a there-and-back cycle ends.
TEST_F(FloatAnimationTest, EnablingStartsOnceAndDisablingStopsAtTheRestValue) {
  auto& pulse = Pulse(230);
  pulse.Delay = 0;
  pulse.Duration = 0.25;
  pulse.SetEnabled(true);
  EXPECT_TRUE(pulse.Running());
  Frame(0.125);
  pulse.SetEnabled(true);  // already on: the leg goes on, nothing restarts
  Frame(0.0625);
  EXPECT_FLOAT_EQ(circle->Height(), 205);
  pulse.SetEnabled(false);
  EXPECT_FALSE(pulse.Running());
  EXPECT_FLOAT_EQ(circle->Height(), 130);  // there-and-back ends where it began
}

// 0.15 of 0.2 gives 75; the next frame passes the end, clamps at 100 and stops. The third frame
// shows OnFinish is not called again.
TEST_F(FloatAnimationTest, OneShotEndsOnItsStopValueAndFinishesOnce) {
  auto& grow = Move("Width", 0, 100, 0.2);
  int finishes = 0;
  grow.OnFinish = [&](ui::TFmxObject* sender) {
    EXPECT_EQ(sender, &grow);
    ++finishes;
  };
  grow.Start();
  Frame(0.15);
  EXPECT_FLOAT_EQ(circle->Width(), 75);
  Frame(0.15);
  EXPECT_FLOAT_EQ(circle->Width(), 100);
  EXPECT_FALSE(grow.Running());
  Frame(0.15);
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(circle->Children().size(), 1u);  // only fades free themselves
}

// Loop without AutoReverse starts each leg afresh from 0. Inverse runs from 100 toward 0, and
// AutoReverse adds the leg back.
TEST_F(FloatAnimationTest, LegRulesForEachCombinationOfLoopAutoReverseAndInverse) {
  struct Case {
    bool loop, autoReverse, inverse;
    float expected[6];  // after each 0.125 s frame of a 0.25 s leg from 0 to 100
    bool runningAtEnd;
  };
  const Case cases[] = {
      {false, false, false, {50, 100, 100, 100, 100, 100}, false},
      {false, true, false, {50, 100, 50, 0, 0, 0}, false},
      {true, false, false, {50, 0, 50, 0, 50, 0}, true},
      {true, true, false, {50, 100, 50, 0, 50, 100}, true},
      {false, false, true, {50, 0, 0, 0, 0, 0}, false},
      {false, true, true, {50, 0, 50, 100, 100, 100}, false},
      {true, true, true, {50, 0, 50, 100, 50, 0}, true},
  };
  for (const Case& c : cases) {
    auto& move = Move("Width", 0, 100, 0.25);
    move.Loop = c.loop;
    move.AutoReverse = c.autoReverse;
    move.Inverse = c.inverse;
    move.Start();
    EXPECT_FLOAT_EQ(circle->Width(), c.inverse ? 100 : 0);
    for (float value : c.expected) {
      Frame(0.125);
      EXPECT_NEAR(circle->Width(), value, 1e-3)
          << "loop " << c.loop << " autoReverse " << c.autoReverse << " inverse " << c.inverse;
    }
    EXPECT_EQ(move.Running(), c.runningAtEnd);
    // Resetting the owner returned by RemoveObject destroys the animation, so the next case runs
    // alone on the circle.
    circle->RemoveObject(&move).reset();
  }
}

TEST_F(FloatAnimationTest, StopJumpsToTheEndAndStopAtCurrentStaysPut) {
  auto& grow = Move("Width", 0, 100, 1);
  grow.Start();
  Frame(0.3);
  grow.StopAtCurrent();
  // 0.3 of a 1 s move gives 30, and StopAtCurrent leaves it there.
  EXPECT_FLOAT_EQ(circle->Width(), 30);
  grow.Start();
  Frame(0.3);
  grow.Stop();
  // Stop writes the stop value whatever the progress.
  EXPECT_FLOAT_EQ(circle->Width(), 100);
  EXPECT_FALSE(grow.Running());
}

TEST_F(FloatAnimationTest, StartFromCurrentReadsThePropertyWhenTheFirstLegBegins) {
  auto& grow = Move("Width", 0, 100, 1);
  grow.StartFromCurrent = true;
  grow.Delay = 0.1;
  circle->SetWidth(40);
  grow.Start();
  circle->SetWidth(60);  // changed while the delay runs
  Frame(0.1);
  // The start value is read when the delay ends, so 60 rather than the 40 at Start.
  EXPECT_FLOAT_EQ(grow.StartValue, 60);
  Frame(0.5);
  // 0.5 of the way from 60 to 100 gives 80.
  EXPECT_FLOAT_EQ(circle->Width(), 80);
}

// An unknown property, a property that is not a float, and an animation with no parent all stay
// stopped, and the animation list is left not ticking.
TEST_F(FloatAnimationTest, WithoutAPropertyToMoveNothingStarts) {
  auto& wrong = Move("Colour", 0, 100, 1);
  wrong.Start();
  EXPECT_FALSE(wrong.Running());
  auto& colour = Move("Fill.Color", 0, 100, 1);  // a colour, not a float
  colour.SetEnabled(true);
  EXPECT_FALSE(colour.Running());
  ui::TFloatAnimation orphan;
  orphan.PropertyName = "Width";
  orphan.Start();
  EXPECT_FALSE(orphan.Running());
  EXPECT_FALSE(app.Animations().Ticking());
}

TEST_F(FloatAnimationTest, PropertyNamesIgnoreCase) {
  Move("wIDTH", 0, 100, 1).Start();
  Frame(0.5);
  EXPECT_FLOAT_EQ(circle->Width(), 50);
}

// Zero, negative or NaN time given straight to ProcessTick leaves the value at 50.
TEST_F(FloatAnimationTest, NoTimeOrBadTimeChangesNothing) {
  auto& grow = Move("Width", 0, 100, 1);
  grow.Start();
  Frame(0.5);
  for (double dt : {0.0, -0.25, std::numeric_limits<double>::quiet_NaN()}) {
    grow.ProcessTick(dt);
    EXPECT_FLOAT_EQ(circle->Width(), 50) << dt;
  }
}

// A zero, negative or NaN duration jumps to the stop value at Start and does not run.
TEST_F(FloatAnimationTest, DegenerateDurationsJumpToTheEndWithoutNaN) {
  for (double duration : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    auto& jump = Move("Width", 0, 100, duration);
    jump.Start();
    EXPECT_FLOAT_EQ(circle->Width(), 100) << duration;
    Frame(0.01);
    EXPECT_FLOAT_EQ(circle->Width(), 100) << duration;
    EXPECT_FALSE(jump.Running());
    circle->RemoveObject(&jump).reset();
  }
}

// The returned owner keeps the animation alive after removal; the width stays at the 20 it had,
// and the animation stops.
TEST_F(FloatAnimationTest, TakenOutOfItsTreeItStopsWritingToIt) {
  auto& grow = Move("Width", 0, 100, 1);
  grow.Start();
  Frame(0.2);
  auto detached = circle->RemoveObject(&grow);
  Frame(0.2);
  EXPECT_FLOAT_EQ(circle->Width(), 20);
  EXPECT_FALSE(grow.Running());
}

TEST_F(FloatAnimationTest, EasedCurveShapesTheValue) {
  auto& ease = Move("Width", 0, 100, 1);
  ease.Interpolation = ui::TInterpolationType::Quadratic;
  ease.AnimationType = ui::TAnimationType::Out;
  ease.Start();
  Frame(0.5);
  // Quadratic Out at half time gives 1 - (1 - 0.5)² = 0.75, so 75.
  EXPECT_FLOAT_EQ(circle->Width(), 75);
}

// Every curve in every kind maps 0 to 0 and 1 to 1, never falls and never passes 1. Input below 0
// or NaN gives 0, and cubic InOut at 0.25 gives 4 × 0.25³ = 0.0625.
TEST(InterpolateValue, EveryCurveRunsFromZeroToOneWithoutLeavingThatRange) {
  using ui::TInterpolationType;
  for (auto curve :
       {TInterpolationType::Linear, TInterpolationType::Quadratic, TInterpolationType::Cubic,
        TInterpolationType::Quartic, TInterpolationType::Quintic, TInterpolationType::Sinusoidal,
        TInterpolationType::Exponential, TInterpolationType::Circular}) {
    for (auto type : {ui::TAnimationType::In, ui::TAnimationType::Out, ui::TAnimationType::InOut}) {
      EXPECT_EQ(ui::InterpolateValue(0, curve, type), 0);
      EXPECT_EQ(ui::InterpolateValue(1, curve, type), 1);
      double previous = 0;
      for (int i = 1; i <= 100; ++i) {
        const double v = ui::InterpolateValue(i / 100.0, curve, type);
        EXPECT_GE(v, previous) << static_cast<int>(curve) << "/" << static_cast<int>(type);
        EXPECT_LE(v, 1);
        previous = v;
      }
    }
  }
  EXPECT_EQ(ui::InterpolateValue(-1, TInterpolationType::Cubic, ui::TAnimationType::In), 0);
  EXPECT_EQ(ui::InterpolateValue(std::nan(""), TInterpolationType::Linear, ui::TAnimationType::In),
            0);
  EXPECT_DOUBLE_EQ(ui::InterpolateValue(0.25, TInterpolationType::Cubic, ui::TAnimationType::InOut),
                   0.0625);
}

}  // namespace
