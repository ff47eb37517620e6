/*
 * Tests InterpolateColor and AnimateColor, which fades a property's colour from its present value
 * to a target on the circle of the AnimationTest fixture, a fake-time loop. Each fixture test
 * starts fades through Fade, lets time pass with Frame, then checks the fill colour, the fade's
 * fields and whether the fade removed itself from the circle's children. Starting a fade on a
 * path, matched without regard to case, first stops any running fade on that same path, and the
 * new one starts from the stopped one's stop colour. A path that names no colour starts nothing.
 * With no loop, or after Terminate, the colour is set at once.
 */
#include <gtest/gtest.h>

#include "test_animation_support.h"
#include "ui/animation/animation.h"

namespace {

using animation_testing::AnimationTest;

constexpr ui::TAlphaColor kCyan = 0xFF1DE0FF;
constexpr ui::TAlphaColor kGreen = 0xA91DFF54;
constexpr ui::TAlphaColor kRed = 0xA9FF1D1D;

TEST(InterpolateColor, MovesEachChannelByTheTruncatedShareOfItsDistance) {
  struct Case {
    ui::TAlphaColor start, stop;
    double t;
    ui::TAlphaColor expected;
  };
  for (const Case c : {
           Case{kCyan, kRed, 0, kCyan},
           Case{kCyan, kRed, 1, kRed},
           // a: FF->A9 is -86, half -43; r: 1D->FF +226, half +113;
           // g: E0->1D -195, half -97.5 -> -97; b: FF->1D -226, half -113
           Case{kCyan, kRed, 0.5, 0xD48E7F8E},
           Case{0x00000000, 0xFFFFFFFF, 0.999, 0xFEFEFEFE},
           Case{0xFFFFFFFF, 0x00000000, 0.999, 0x01010101},
           Case{kGreen, kGreen, 0.37, kGreen},
           Case{kCyan, kRed, -3, kCyan},
           Case{kCyan, kRed, 7, kRed},
       }) {
    EXPECT_EQ(ui::InterpolateColor(c.start, c.stop, c.t), c.expected)
        << std::hex << c.start << " -> " << c.stop << " at " << c.t;
  }
}

class AnimateColorTest : public AnimationTest {
 protected:
  // The fill starts cyan, so every fade has a known colour to start from.
  AnimateColorTest() { circle->Fill.SetColor(kCyan); }
  ui::TAlphaColor Fill() const { return circle->Fill.Color(); }
  // Every fade lasts 0.5 s with linear interpolation, so a 0.25 s frame lands exactly halfway, on
  // the same colour as the 0.5 case above.
  ui::TColorAnimation* Fade(ui::TAlphaColor to, const char* path = "Fill.Color") {
    return ui::AnimateColor(*circle, path, to, 0.5, ui::TAnimationType::In,
                            ui::TInterpolationType::Linear);
  }
};

TEST_F(AnimateColorTest, FadesFromThePresentColourAndFreesItselfAtTheEnd) {
  ui::TColorAnimation* fade = Fade(kRed);
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->Parent(), circle);
  EXPECT_EQ(fade->StartValue, kCyan);
  EXPECT_EQ(fade->Duration, 0.5);
  EXPECT_EQ(Fill(), kCyan);
  Frame(0.25);
  EXPECT_EQ(Fill(), 0xD48E7F8E);
  // 0.25 + 0.26 = 0.51 s is past the 0.5 s duration, so the fade ends on exactly kRed and removes
  // itself, and the clock stops ticking.
  Frame(0.26);  // the frame after the tick carries more than the whole fade
  EXPECT_EQ(Fill(), kRed);
  EXPECT_TRUE(circle->Children().empty());
  EXPECT_FALSE(app.Animations().Ticking());
}

TEST_F(AnimateColorTest, NewFadeWhileOneRunsStartsFromTheEarlierOnesEndColour) {
  Fade(kRed);
  Frame(0.1);
  ASSERT_NE(Fill(), kRed);
  ui::TColorAnimation* second = Fade(kGreen);
  ASSERT_NE(second, nullptr);
  // The start is the first fade's stop colour, not the fill it had reached, and stopping the first
  // fade puts kRed on the fill at once.
  EXPECT_EQ(second->StartValue, kRed);
  EXPECT_EQ(Fill(), kRed);
  Frame(0.6);
  EXPECT_EQ(Fill(), kGreen);
  EXPECT_TRUE(circle->Children().empty());  // both gone, the stopped one too
}

// Start and stop are equal, so every frame shows the same colour; after 0.6 s the fade has still
// ended and gone.
TEST_F(AnimateColorTest, FadeToThePresentColourEndsOnIt) {
  Fade(kCyan);
  for (int i = 0; i < 6; ++i) {
    Frame(0.1);
    EXPECT_EQ(Fill(), kCyan);
  }
  EXPECT_TRUE(circle->Children().empty());
}

// Only the fade on Fill.Color is stopped, although the two calls spell the path in different
// cases. The Height animation and the Stroke.Color fade keep running.
TEST_F(AnimateColorTest, StopsOnlyRunningAnimationsOfTheSamePropertyIgnoringCase) {
  auto& pulse = AddAnimation<ui::TFloatAnimation>(*circle);
  pulse.PropertyName = "Height";
  pulse.StopValue = 200;
  pulse.Duration = 1;
  pulse.Start();
  auto& strokeFade = AddAnimation<ui::TColorAnimation>(*circle);
  strokeFade.PropertyName = "Stroke.Color";
  strokeFade.StopValue = kGreen;
  strokeFade.Duration = 1;
  strokeFade.Start();
  Fade(kRed, "fill.color");
  Frame(0.1);
  ui::TColorAnimation* second = Fade(kGreen, "FILL.COLOR");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->StartValue, kRed);
  EXPECT_TRUE(pulse.Running());
  EXPECT_TRUE(strokeFade.Running());
}

// Each 0.52 s tick outlasts the 0.5 s fade that survives it, so nothing should pile up across 50
// ticks.
TEST_F(AnimateColorTest, ManyTicksLeaveNoFadesBehind) {
  for (int tick = 0; tick < 50; ++tick) {
    Fade(tick % 2 ? kRed : kGreen);
    Fade(tick % 3 ? kCyan : kRed);  // stops the one just started
    Frame(0.52);
  }
  EXPECT_TRUE(circle->Children().empty());
}

// A misspelt name, a property that is not a colour, a missing object, an empty path and an empty
// segment all return nullptr, add no child and leave the fill unchanged.
TEST_F(AnimateColorTest, PathWithoutAColourStartsNothing) {
  for (const char* path : {"Fill.Colour", "Width", "Fill", "Nothing.Color", "", "Fill..Color"}) {
    EXPECT_EQ(Fade(kRed, path), nullptr) << path;
  }
  EXPECT_TRUE(circle->Children().empty());
  EXPECT_EQ(Fill(), kCyan);
}

// This circle sits in no form and there is no application, so there is no loop to animate on.
TEST(AnimateColorWithoutLoop, JumpsToTheColourAndKeepsNothing) {
  ui::TCircle circle;
  circle.Fill.SetColor(kCyan);
  EXPECT_EQ(ui::AnimateColor(circle, "Fill.Color", kRed, 0.5), nullptr);
  EXPECT_EQ(circle.Fill.Color(), kRed);
  EXPECT_TRUE(circle.Children().empty());
}

// Once the application is terminating, AnimateColor behaves as if there were no loop.
TEST(AnimateColorWhileShuttingDown, JumpsToTheColourAndKeepsNothing) {
  testing_support::FakeClock clock;
  ui::TApplication app(clock);
  ui::TCircle circle;
  app.Terminate();
  EXPECT_EQ(ui::AnimateColor(circle, "Fill.Color", kRed, 0.5), nullptr);
  EXPECT_EQ(circle.Fill.Color(), kRed);
  EXPECT_TRUE(circle.Children().empty());
}

}  // namespace
