#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

#include "gauge/unit1.h"
#include "support/fake_clock.h"
#include "ui/animation/animation.h"
#include "ui/forms/application.h"
#include "ui/settings/format_settings.h"

namespace {

using namespace std::chrono_literals;

constexpr ui::TAlphaColor kCyan = 0xFF1DE0FF;
constexpr ui::TAlphaColor kGreen = 0xA91DFF54;
constexpr ui::TAlphaColor kRed = 0xA9FF1D1D;
constexpr float kDesignOffset = 0.0900621116161346f;

/// The gauge window on fake time, with a fake load sampler and a fake probe
/// that holds the thread for as long as the real one does.
class TickTest : public ::testing::Test {
 protected:
  TickTest() {
    form.Timer1->SetEnabled(false);  // the tests tick by hand
    form.SampleLoad = [this] { return load; };
    form.ProbeClockRate = [this] {
      clock.Advance(510ms);
      return rate;
    };
  }
  ~TickTest() override { ui::FormatSettings = {}; }

  /// One tick, then the animation frame that follows it and carries its hold.
  void Tick() {
    form.Timer1Timer(form.Timer1);
    app.Timers().RunExpired();
  }
  void Frame(std::chrono::nanoseconds after) {
    clock.Advance(after);
    app.Timers().RunExpired();
  }
  float GradientOffset() const { return form.Circle3->Fill.Gradient.Points[1].Offset; }
  ui::TAlphaColor Disc() const { return form.Circle1->Fill.Color(); }
  const ui::TColorAnimation* RunningFade() const {
    for (const auto& child : form.Circle1->Children()) {
      auto* fade = dynamic_cast<const ui::TColorAnimation*>(child.get());
      if (fade != nullptr && fade->Running()) return fade;
    }
    return nullptr;
  }

  testing_support::FakeClock clock;
  ui::TApplication app{clock};
  TForm1 form{app};
  int load = 0;
  double rate = 2394.4567;
};

TEST_F(TickTest, PulsesAreBuiltStoppedOnTheGlow) {
  ASSERT_NE(HeightPulse, nullptr);
  ASSERT_NE(WidthPulse, nullptr);
  ASSERT_EQ(form.Circle3->Children().size(), 2u);
  EXPECT_EQ(form.Circle3->Children()[0].get(), HeightPulse);
  EXPECT_EQ(form.Circle3->Children()[1].get(), WidthPulse);
  EXPECT_EQ(HeightPulse->PropertyName, "Height");
  EXPECT_EQ(WidthPulse->PropertyName, "Width");
  for (const ui::TFloatAnimation* pulse : {HeightPulse, WidthPulse}) {
    EXPECT_TRUE(pulse->Loop);
    EXPECT_TRUE(pulse->AutoReverse);
    EXPECT_EQ(pulse->StartValue, 130);
    EXPECT_EQ(pulse->StopValue, 0);
    EXPECT_EQ(pulse->Delay, 0.5);
    EXPECT_EQ(pulse->Duration, 0.2);
    EXPECT_EQ(pulse->Interpolation, ui::TInterpolationType::Linear);
    EXPECT_EQ(pulse->AnimationType, ui::TAnimationType::In);
    EXPECT_FALSE(pulse->Inverse);
    EXPECT_FALSE(pulse->StartFromCurrent);
    EXPECT_FALSE(pulse->Enabled());
    EXPECT_FALSE(pulse->Running());
  }
}

TEST_F(TickTest, LoadBandsSetOffsetColourAndPulseReach) {
  struct Case {
    int load;
    float offset;
    ui::TAlphaColor color;
    float pulseTarget;
  };
  // Run in this order on one window, so equal bands in a row are covered too.
  for (const Case c :
       {Case{0, 0.1f, kCyan, 130}, Case{15, 0.1f, kCyan, 145}, Case{16, 0.159f, kGreen, 146},
        Case{24, 0.239f, kGreen, 154}, Case{25, 0.249f, kGreen, 155}, Case{26, 0.259f, kRed, 156},
        Case{100, 0.999f, kRed, 230}, Case{0, 0.1f, kCyan, 130}}) {
    SCOPED_TRACE("load " + std::to_string(c.load));
    load = c.load;
    form.Timer1Timer(form.Timer1);
    EXPECT_EQ(GradientOffset(), c.offset);
    const ui::TColorAnimation* fade = RunningFade();
    ASSERT_NE(fade, nullptr);  // a new fade even when the band did not change
    EXPECT_EQ(fade->StopValue, c.color);
    EXPECT_EQ(fade->Duration, 0.5);
    EXPECT_EQ(HeightPulse->StopValue, c.pulseTarget);
    EXPECT_EQ(WidthPulse->StopValue, c.pulseTarget);

    app.Timers().RunExpired();  // the frame after the probe's hold ends the fade
    EXPECT_EQ(Disc(), c.color);
    EXPECT_EQ(RunningFade(), nullptr);
    EXPECT_TRUE(form.Label1->Text().ends_with("\n" + std::to_string(c.load) + "%"));
  }
}

TEST_F(TickTest, FailedLoadSampleShowsTheLowBand) {
  load = 80;
  Tick();
  ASSERT_EQ(Disc(), kRed);
  form.SampleLoad = [] { return 0; };  // what the sampler gives when it cannot read
  Tick();
  EXPECT_EQ(Disc(), kCyan);
  EXPECT_EQ(GradientOffset(), 0.1f);
  EXPECT_EQ(HeightPulse->StopValue, 130);
  EXPECT_TRUE(form.Label1->Text().ends_with("\n0%"));
}

TEST_F(TickTest, FirstTickStartsThePulsesAndLaterTicksLeaveEnabledAlone) {
  load = 40;
  Tick();
  EXPECT_TRUE(HeightPulse->Enabled() && HeightPulse->Running());
  EXPECT_TRUE(WidthPulse->Enabled() && WidthPulse->Running());
  // The first frame after the tick used up the 0.5 s delay: the glow starts from rest.
  EXPECT_EQ(form.Circle3->Height(), 130);
  EXPECT_EQ(form.Circle3->Width(), 130);
  Frame(100ms);
  EXPECT_FLOAT_EQ(form.Circle3->Height(), 150);
  EXPECT_FLOAT_EQ(form.Circle3->Width(), 150);

  // Only the height pulse's state is looked at.
  WidthPulse->SetEnabled(false);
  load = 60;
  Tick();
  EXPECT_FALSE(WidthPulse->Enabled());
  EXPECT_EQ(WidthPulse->StopValue, 190);
  HeightPulse->SetEnabled(false);
  Tick();
  EXPECT_TRUE(HeightPulse->Enabled());
  EXPECT_TRUE(WidthPulse->Enabled());
}

TEST_F(TickTest, PulseAfterEveryTickStandsAtRestOrAtFullReach) {
  load = 70;
  Tick();
  for (int tick = 0; tick < 12; ++tick) {
    // Frames in between, then a tick whose hold carries more than a leg.
    for (int frame = 0; frame < 3 + tick % 5; ++frame) Frame(10ms + 3ms * tick);
    Tick();
    const float h = form.Circle3->Height();
    EXPECT_TRUE(h == 130 || h == 200) << "tick " << tick << ": " << h;
    EXPECT_EQ(form.Circle3->Width(), h);
  }
}

TEST_F(TickTest, TextShowsRateAndLoadOnThreeLines) {
  load = 37;
  Tick();
  EXPECT_EQ(form.Label1->Text(), "CPU\r\n2394.46 MHz\r\n37%");
  ui::FormatSettings.DecimalSeparator = ",";
  rate = 1999.996;
  load = 100;
  Tick();
  EXPECT_EQ(form.Label1->Text(), "CPU\r\n2000,00 MHz\r\n100%");
  rate = 123456.0;  // no thousands separator, whatever the size
  load = 0;
  Tick();
  EXPECT_EQ(form.Label1->Text(), "CPU\r\n123456,00 MHz\r\n0%");
}

TEST_F(TickTest, UnseenTheTickGoesOnWithoutFramesAndTheFirstFrameAfterCarriesThePause) {
  load = 10;
  Tick();
  Frame(50ms);
  form.SeenChanged(false);
  const float held = form.Circle3->Height();
  load = 80;
  Tick();
  Frame(3s);
  EXPECT_EQ(form.Label1->Text(), "CPU\r\n2394.46 MHz\r\n80%");
  EXPECT_EQ(HeightPulse->StopValue, 210);
  EXPECT_EQ(form.Circle3->Height(), held);
  EXPECT_EQ(Disc(), kCyan);  // the fade waits for a frame too
  // Nothing but the tick, which these tests make by hand, would wake the loop.
  EXPECT_FALSE(app.Timers().TimeUntilNext().has_value());

  form.SeenChanged(true);
  Frame(10ms);
  const float h = form.Circle3->Height();
  EXPECT_TRUE(h == 130 || h == 210) << h;
  EXPECT_EQ(Disc(), kRed);
}

/// The whole program's loop on fake time: waiting jumps to the next timer.
TEST(GaugeLoop, GlowStaysStillUntilTheFirstTickThenPulses) {
  testing_support::FakeClock clock;
  ui::TApplication app(clock);
  app.SetWaiter([&](std::optional<std::chrono::nanoseconds> timeout) {
    if (!timeout) throw std::logic_error("the loop would sleep for ever");
    clock.Advance(*timeout);
  });
  TForm1 form(app);
  form.SampleLoad = [] { return 50; };
  int probes = 0;
  form.ProbeClockRate = [&] {
    ++probes;
    clock.Advance(510ms);
    return 3000.0;
  };
  const auto created = clock.Now();

  while (probes == 0) {
    ASSERT_LT(clock.Now() - created, 1100ms);
    EXPECT_EQ(form.Circle3->Width(), 130);
    EXPECT_EQ(form.Circle3->Height(), 130);
    EXPECT_EQ(form.Label1->Text(), "CPU");
    EXPECT_EQ(form.Circle3->Fill.Gradient.Points[1].Offset, kDesignOffset);
    EXPECT_EQ(form.Circle1->Fill.Color(), kCyan);
    app.HandleMessage();
  }
  EXPECT_EQ(clock.Now() - created, 1050ms + 510ms);  // Timer1's period, then the hold

  float smallest = 1000, largest = 0;
  while (clock.Now() - created < 2000ms) {
    app.HandleMessage();
    smallest = std::min(smallest, form.Circle3->Height());
    largest = std::max(largest, form.Circle3->Height());
  }
  EXPECT_EQ(probes, 1);
  EXPECT_EQ(form.Circle1->Fill.Color(), kRed);
  EXPECT_EQ(smallest, 130);
  EXPECT_EQ(largest, 180);
}

}  // namespace

namespace {

/// The gauge where the desktop or the command line asks for still animations.
class StillMotionTest : public TickTest {
 protected:
  void AskDesktop(bool reduced) {
    app.DesktopMotion().Report(ui::TMotionSource::KdeGlobals, reduced);
  }
  void ExpectGlow(float size) {
    EXPECT_FLOAT_EQ(form.Circle3->Width(), size);
    EXPECT_FLOAT_EQ(form.Circle3->Height(), size);
  }
  void ExpectPulsesStopped() {
    EXPECT_FALSE(HeightPulse->Running());
    EXPECT_FALSE(WidthPulse->Running());
  }
};

TEST_F(StillMotionTest, TheGlowStandsAtItsPulsesFarEndAndNoFrameComesOutsideAFade) {
  AskDesktop(true);
  // Up, down, the same again, and the extremes: each taken in one step.
  for (const int l : {40, 100, 100, 0, 15, 26, 7}) {
    SCOPED_TRACE("load " + std::to_string(l));
    load = l;
    form.Timer1Timer(form.Timer1);
    ExpectGlow(static_cast<float>(130 + l));
    ExpectPulsesStopped();
    app.Timers().RunExpired();  // the frame after the hold ends the disc's fade
    for (int frame = 0; frame < 5; ++frame) Frame(37ms);
    ExpectGlow(static_cast<float>(130 + l));
    EXPECT_FALSE(app.Animations().Ticking()) << "a frame timer runs with nothing to move";
  }
}

TEST_F(StillMotionTest, TheDiscStillFadesToItsBand) {
  AskDesktop(true);
  load = 80;
  form.Timer1Timer(form.Timer1);
  ASSERT_NE(RunningFade(), nullptr);
  EXPECT_TRUE(app.Animations().Ticking());
  app.Timers().RunExpired();
  EXPECT_EQ(Disc(), kRed);
}

TEST_F(StillMotionTest, SwitchedOnMidPulseTheGlowSettlesAtOnce) {
  load = 40;
  Tick();
  Frame(100ms);
  ExpectGlow(150);  // half way out
  AskDesktop(true);
  ExpectGlow(170);
  ExpectPulsesStopped();
  EXPECT_FALSE(app.Animations().Ticking());
  load = 60;
  Tick();
  ExpectGlow(190);
}

TEST_F(StillMotionTest, SwitchedOffThePulseSetsOutFromTheStillSizeOnItsWayBack) {
  AskDesktop(true);
  load = 40;
  Tick();
  ExpectGlow(170);
  AskDesktop(false);
  ExpectGlow(170);  // no jump
  EXPECT_TRUE(HeightPulse->Enabled() && HeightPulse->Running());
  EXPECT_TRUE(WidthPulse->Enabled() && WidthPulse->Running());
  Frame(50ms);
  ExpectGlow(160);
  Frame(160ms);
  ExpectGlow(130);  // at rest, the leg turns; the time beyond it is dropped
  Frame(100ms);
  ExpectGlow(150);
  // The next tick only changes the reach, as in any pulse.
  load = 20;
  Tick();
  EXPECT_TRUE(HeightPulse->Running());
  EXPECT_EQ(HeightPulse->StopValue, 150);
}

TEST_F(StillMotionTest, BeforeTheFirstTickTheGlowRestsWhicheverWayItSwitches) {
  AskDesktop(true);
  ExpectGlow(130);
  AskDesktop(false);
  ExpectGlow(130);
  ExpectPulsesStopped();
  EXPECT_FALSE(HeightPulse->Enabled());
}

TEST_F(StillMotionTest, TheCommandLineOverridesTheDesktopBothWays) {
  load = 50;
  app.Choices.ReducedMotion = false;
  form.MotionChanged();
  AskDesktop(true);
  Tick();
  EXPECT_TRUE(HeightPulse->Running()) << "--motion=full keeps the pulse";

  app.Choices.ReducedMotion = true;
  form.MotionChanged();
  ExpectGlow(180);
  AskDesktop(false);
  Tick();
  ExpectGlow(180);
  ExpectPulsesStopped();
}

}  // namespace
