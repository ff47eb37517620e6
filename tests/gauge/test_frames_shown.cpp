// A slow pulse is drawn only in the frames a person can tell apart, a pulse
// of no amplitude wakes nobody between ticks, and neither changes the
// animation: each frame shown is the one the gauge would show were every
// refresh drawn, at the same moment, and the pulse keeps its phase.
// Both runs go through the whole loop on fake time: its waits pass the time.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gauge/unit1.h"
#include "support/fake_clock.h"
#include "support/fake_window.h"
#include "ui/animation/animation.h"
#include "ui/backend/window_system.h"
#include "ui/forms/application.h"
#include "ui/model/frame_changes.h"

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::nanoseconds kRefresh = 16'666'667ns;  // a 60 Hz display
constexpr std::chrono::nanoseconds kTickPeriod = 1050ms;
constexpr std::chrono::nanoseconds kProbeHold = 510ms;

/// What one frame put on the screen.
struct TShownFrame {
  std::chrono::nanoseconds At;
  ui::TRectF Glow;
  float GlowSize;
  float PulseEnd;  // the far end of the pulse's legs, as the tick last set it
  std::string Text;
  ui::TAlphaColor Disc;
};

void PrintTo(const TShownFrame& f, std::ostream* out) {
  *out << "frame at " << f.At.count() << " ns, glow " << f.GlowSize << " at " << f.Glow.Left << ","
       << f.Glow.Top;
}

bool SamePicture(const TShownFrame& a, const TShownFrame& b) {
  return a.At == b.At && a.Glow == b.Glow && a.GlowSize == b.GlowSize && a.Text == b.Text &&
         a.Disc == b.Disc;
}

/// A frame where a pulse's leg ends: the glow at rest or at its full size.
bool AtATurn(const TShownFrame& f) { return f.GlowSize == 130 || f.GlowSize == f.PulseEnd; }

/// How far, in logical pixels, the glow's edge moved between two frames as
/// it grows and shrinks about its centre: half its change of size.
float EdgeShift(const TShownFrame& a, const TShownFrame& b) {
  return std::max(std::abs(a.Glow.Width() - b.Glow.Width()),
                  std::abs(a.Glow.Height() - b.Glow.Height())) /
         2;
}

/// The frames of an every-refresh run that a person could tell apart, at
/// `scale` device pixels a logical one: the first; then each whose text or
/// disc changed, where a leg turns, or whose glow's edge lies a quarter of
/// a device pixel from where the last one kept had it.
std::vector<TShownFrame> TellableFrames(const std::vector<TShownFrame>& every, double scale) {
  std::vector<TShownFrame> kept;
  for (const TShownFrame& f : every) {
    if (kept.empty() || f.Text != kept.back().Text || f.Disc != kept.back().Disc || AtATurn(f) ||
        EdgeShift(f, kept.back()) * scale >= ui::TFrameChanges::kLeastVisibleShift) {
      kept.push_back(f);
    }
  }
  return kept;
}

using testing_support::FakeWindow;

/// A display refreshed at 60 Hz that says so, as RandR does, and paces
/// nothing itself, as on X11 and Windows.
struct FakeWindowSystem final : ui::IWindowBackend {
  explicit FakeWindowSystem(std::function<void()> presented) : Presented(std::move(presented)) {}
  ui::TRect PrimaryWorkArea() override { return {0, 0, 1366, 768}; }
  std::unique_ptr<ui::IBackendWindow> MakeWindow(const ui::TWindowOptions& options,
                                                 ui::IWindowEvents& events) override {
    events.WindowRefreshChanged(kRefresh);
    return std::make_unique<FakeWindow>(options, Presented);
  }
  std::vector<ui::TRect> MonitorWorkAreas() override { return {PrimaryWorkArea()}; }
  std::vector<ui::TMonitorArea> Monitors() override {
    return {{"DP-1", {0, 0, 1366, 768}, PrimaryWorkArea()}};
  }
  std::function<void()> Presented;
};

/// How one run goes: the load each tick reads, by the tick's number from 0.
struct TRunPlan {
  std::function<int(int tick)> Load;
  double Scale = 1;
  std::chrono::nanoseconds Length{10s};
};

/// What the loop did in one run.
struct TRunRecord {
  std::vector<TShownFrame> Shown;
  std::vector<std::chrono::nanoseconds> TickTimes;
  /// When each wait of the loop ended, and how long it was.
  std::vector<std::pair<std::chrono::nanoseconds, std::chrono::nanoseconds>> Waits;
};

/// The run under way, which the application builds the gauge for.
struct TRun {
  testing_support::FakeClock& Clock;
  const TRunPlan& Plan;
  TRunRecord& Record;
};
TRun* gRun = nullptr;

/// The gauge with the tick's measurements faked: each tick reads the plan's
/// load and holds the thread as long as the clock-rate probe does.
class PlannedForm1 : public TForm1 {
 public:
  explicit PlannedForm1(ui::TApplication& application) : TForm1(application) {
    TRun& run = *gRun;
    SampleLoad = [&run] {
      run.Record.TickTimes.push_back(run.Clock.Now());
      return run.Plan.Load(static_cast<int>(run.Record.TickTimes.size()) - 1);
    };
    ProbeClockRate = [&run] {
      run.Clock.Advance(kProbeHold);
      return 2394.4567;
    };
  }
};

/// The same gauge as it was before frames could be left out: every change
/// drawn at the next refresh, and every refresh waking the loop, which an
/// animation that never stands still sees to from the first tick on.
class EveryRefreshForm1 : public PlannedForm1 {
 public:
  explicit EveryRefreshForm1(ui::TApplication& application) : PlannedForm1(application) {
    auto& hidden = static_cast<ui::TCircle&>(AddObject(std::make_unique<ui::TCircle>()));
    hidden.Visible = false;
    // A colour changes in every frame, so no frame of it may be slept through.
    auto& awake = static_cast<ui::TColorAnimation&>(
        hidden.AddObject(std::make_unique<ui::TColorAnimation>()));
    awake.PropertyName = "Fill.Color";
    awake.StartValue = 0xFF000000;
    awake.StopValue = 0xFFFFFFFF;
    awake.Loop = true;
    awake.AutoReverse = true;
    // Set going after the tick's own work, so that the frames keep the grid
    // the tick's fade starts them on, as in the other run.
    ui::TNotifyEvent tick = Timer1->OnTimer;
    Timer1->OnTimer = [tick, &awake](ui::TFmxObject* sender) {
      tick(sender);
      awake.SetEnabled(true);
    };
  }

 protected:
  bool FrameWorthShowing() const override { return true; }
};

template <typename TGauge>
TRunRecord RunGauge(const TRunPlan& plan) {
  testing_support::FakeClock clock;
  TRunRecord record;
  ui::TApplication app{clock};
  app.Choices.ReducedMotion = false;
  // The window draws at the user's scale times the desktop's, 1 here.
  app.Choices.Scale = plan.Scale;
  TGauge* gauge = nullptr;
  app.UseWindowSystem(std::make_unique<FakeWindowSystem>([&] {
    record.Shown.push_back({clock.Now(), gauge->Circle3->AbsoluteRect(), gauge->Circle3->Width(),
                            HeightPulse->StopValue, gauge->Label1->Text(),
                            gauge->Circle1->Fill.Color()});
  }));
  const std::chrono::nanoseconds end = clock.Now() + plan.Length;
  app.SetWaiter([&](std::optional<std::chrono::nanoseconds> timeout) {
    if (!timeout) {
      ADD_FAILURE() << "the loop waits with no timer to end the wait";
      app.Terminate();
      return;
    }
    clock.Advance(*timeout);
    record.Waits.emplace_back(clock.Now(), *timeout);
    if (clock.Now() >= end) app.Terminate();
  });
  TRun run{clock, plan, record};
  gRun = &run;
  app.CreateForm(gauge);
  app.Run();
  gRun = nullptr;
  return record;
}

void ExpectSameFrames(const std::vector<TShownFrame>& actual,
                      const std::vector<TShownFrame>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    ASSERT_TRUE(SamePicture(actual[i], expected[i]))
        << "frame " << i << ": " << testing::PrintToString(actual[i]) << ", expected "
        << testing::PrintToString(expected[i]);
  }
}

TEST(FramesShown, AreThoseOfTheEveryRefreshRunThatAPersonCanTellApart) {
  struct Case {
    int Load;
    double Scale;
  };
  for (const Case c : {Case{2, 1}, Case{5, 1}, Case{50, 1}, Case{2, 2}}) {
    SCOPED_TRACE("load " + std::to_string(c.Load) + " %, scale " + std::to_string(c.Scale));
    const TRunPlan plan{[&c](int) { return c.Load; }, c.Scale};
    const TRunRecord every = RunGauge<EveryRefreshForm1>(plan);
    const TRunRecord sieved = RunGauge<PlannedForm1>(plan);
    ASSERT_GE(every.TickTimes.size(), 9u);
    ASSERT_GT(every.Shown.size(), 200u) << "the pulse hardly ran";

    ExpectSameFrames(sieved.Shown, TellableFrames(every.Shown, c.Scale));
    // Every leg's end is among them, so that each peak is seen.
    for (const TShownFrame& f : every.Shown) {
      if (!AtATurn(f)) continue;
      EXPECT_TRUE(std::any_of(sieved.Shown.begin(), sieved.Shown.end(), [&f](const TShownFrame& s) {
        return SamePicture(s, f);
      })) << testing::PrintToString(f);
    }
    if (c.Load * c.Scale >= 50) {
      // A glow whose edge moves pixels a frame is shown in every one.
      EXPECT_EQ(sieved.Shown.size(), every.Shown.size());
    } else if (c.Load * c.Scale <= 2) {
      // Its edge moves a twelfth of a pixel a frame: most frames wait.
      EXPECT_LT(sieved.Shown.size() * 2, every.Shown.size());
    }
    // The loop wakes for the frames it shows and for the ticks, and sleeps
    // through the rest: it made them up, each at its own time, as it woke.
    const auto wakes = static_cast<std::size_t>(std::count_if(
        sieved.Waits.begin(), sieved.Waits.end(), [](const auto& w) { return w.second > 0ns; }));
    EXPECT_LE(wakes, sieved.Shown.size() + 2 * sieved.TickTimes.size() + 2);
  }
}

TEST(FramesShown, APulseOfNoAmplitudeWakesNobodyBetweenTicksAndKeepsItsPhase) {
  // Stretches at rest of one to four ticks, each ended by a busy tick: the
  // leg the pulse is on when the load comes back, which the frames after
  // that tick show, depends on how many legs it ran while nobody watched.
  const std::vector<int> loads{0, 0, 50, 0, 50, 0, 0, 50, 0, 0, 0, 50, 0, 0, 0, 0, 50, 0};
  const TRunPlan plan{[&loads](int tick) { return loads[static_cast<std::size_t>(tick)]; }, 1,
                      kTickPeriod * static_cast<int>(loads.size()) + 500ms};
  const TRunRecord every = RunGauge<EveryRefreshForm1>(plan);
  const TRunRecord sieved = RunGauge<PlannedForm1>(plan);
  ASSERT_EQ(sieved.TickTimes.size(), loads.size());
  ASSERT_EQ(every.TickTimes, sieved.TickTimes);

  // At 50 % every frame shows and at rest none does, so the frames shown
  // tell the whole motion: the same as the every-refresh run's.
  ExpectSameFrames(sieved.Shown, TellableFrames(every.Shown, 1));

  // From the end of a resting tick's hold to the next tick, the loop sleeps;
  // the every-refresh run wakes at each refresh.
  const auto wakesAtRest = [&](const TRunRecord& record) {
    int wakes = 0;
    for (std::size_t tick = 0; tick + 1 < loads.size(); ++tick) {
      if (loads[tick] != 0) continue;
      const std::chrono::nanoseconds from = record.TickTimes[tick] + kProbeHold;
      const std::chrono::nanoseconds to = record.TickTimes[tick + 1];
      wakes += static_cast<int>(
          std::count_if(record.Waits.begin(), record.Waits.end(), [&](const auto& wait) {
            return wait.first > from && wait.first < to && wait.second > 0ns;
          }));
    }
    return wakes;
  };
  EXPECT_EQ(wakesAtRest(sieved), 0);
  EXPECT_GT(wakesAtRest(every), 300);
}

}  // namespace
