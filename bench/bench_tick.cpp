// The cost of the gauge's own work per tick and per animation frame, on fake
// time: the clock-rate probe's 510 ms sleep is left out by design.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "gauge/unit1.h"
#include "tests/support/fake_clock.h"
#include "ui/animation/animation.h"
#include "ui/forms/application.h"
#include "ui/model/controls.h"
#include "ui/model/form_base.h"

namespace {

using namespace std::chrono_literals;

/// The gauge window with the load cycling through every band and a probe that returns at once.
struct GaugeOnFakeTime {
  testing_support::FakeClock clock;
  ui::TApplication app{clock};
  TForm1 form{app};
  int load = 0;

  GaugeOnFakeTime() {
    form.Timer1->SetEnabled(false);
    form.SampleLoad = [this] { return load = (load + 7) % 101; };
    form.ProbeClockRate = [] { return 2394.4567; };
  }
  /// The frame after a tick: ends the fade and frees the ones stopped.
  void LongFrame() {
    clock.Advance(520ms);
    app.Timers().RunExpired();
  }
};

// Timer1Timer alone: sample (faked), band, fade start, pulse targets, text.
void BM_Tick(benchmark::State& state) {
  GaugeOnFakeTime gauge;
  for (auto _ : state) {
    gauge.form.Timer1Timer(gauge.form.Timer1);
    state.PauseTiming();
    gauge.LongFrame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Tick);

// The same with the real load sampler reading /proc/stat.
void BM_TickWithSystemLoad(benchmark::State& state) {
  GaugeOnFakeTime gauge;
  gauge.form.SampleLoad = TForm1::SampleSystemLoad;
  for (auto _ : state) {
    gauge.form.Timer1Timer(gauge.form.Timer1);
    state.PauseTiming();
    gauge.LongFrame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TickWithSystemLoad);

// A tick and the long frame after it, as the loop runs them.
void BM_TickAndItsFrame(benchmark::State& state) {
  GaugeOnFakeTime gauge;
  for (auto _ : state) {
    gauge.form.Timer1Timer(gauge.form.Timer1);
    gauge.LongFrame();
  }
}
BENCHMARK(BM_TickAndItsFrame);

/// A window without a real window behind it: painting only clears the dirty areas.
class PlainForm : public ui::TCustomForm {
 public:
  explicit PlainForm(ui::TApplication& app) : TCustomForm(app) { SetClientSize(420, 420); }
};

// One steady frame of the two running pulses: timer dispatch, both sizes, realignment and
// the repaint requests they make. The areas are handed to an empty painter.
void BM_AnimationFrame(benchmark::State& state) {
  testing_support::FakeClock clock;
  ui::TApplication app(clock);
  PlainForm form(app);
  form.Show();
  auto& glow = static_cast<ui::TCircle&>(form.AddObject(std::make_unique<ui::TCircle>()));
  glow.SetSize(130, 130);
  glow.SetAlign(ui::TAlignLayout::Center);
  for (const char* property : {"Height", "Width"}) {
    auto& pulse =
        static_cast<ui::TFloatAnimation&>(glow.AddObject(std::make_unique<ui::TFloatAnimation>()));
    pulse.Loop = true;
    pulse.AutoReverse = true;
    pulse.StartValue = 130;
    pulse.StopValue = 230;
    pulse.PropertyName = property;
    pulse.Start();
  }
  for (auto _ : state) {
    clock.Advance(10ms);
    app.Timers().RunExpired();
    form.PaintIfNeeded();
  }
  benchmark::DoNotOptimize(glow.Width());
}
BENCHMARK(BM_AnimationFrame);

}  // namespace

BENCHMARK_MAIN();
