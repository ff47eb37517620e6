// The cost of one animation frame of the gauge, from the first property the
// pulse writes to the pixels ready for the window: the renderer the program
// uses against the straightforward cairo redraw of the marked areas.

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "gauge/gauge_look.h"
#include "gauge/unit1_description.h"
#include "ui/forms/application.h"
#include "ui/model/controls.h"
#include "ui/model/form_base.h"
#include "ui/model/form_loader.h"
#include "ui/render/direct_renderer.h"
#include "ui/render/form_renderer.h"
#include "ui/render/pixel_kernels.h"
#include "ui/render/shape_mask.h"

namespace {

// What the window does with a frame's changed rectangles: nothing here, a
// copy into the memory the server reads, or, without a compositor, that copy
// laid over the desktop's picture. Under a compositor the image is drawn in
// the memory the server reads, the window's shape follows the controls'
// reach, and nobody looks at the drawn outline.
enum class Presentation { None, Copy, OverDesktop, Composited };

// The gauge window's stored tree on a form without a window, painting into
// whichever renderer it was given.
class BenchForm : public ui::TCustomForm, private ui::IEventBinder {
 public:
  BenchForm(ui::TApplication& application, bool direct,
            Presentation presentation = Presentation::None, double scale = 1)
      : ui::TCustomForm(application), presentation_(presentation) {
    ui::LoadDescription(*this, gauge::Form1Settings(), gauge::Form1Events(),
                        gauge::Form1Components(), *this);
    SetScale(scale);
    const int size = DeviceWidth();
    shape_ = ui::ShapeMask(size, size);
    segment_.assign(static_cast<std::size_t>(size) * size, 0);
    if (presentation_ == Presentation::OverDesktop) desktop_.assign(segment_.size(), 0xFF3A6EA5u);
    Glow = dynamic_cast<ui::TCircle*>(FindComponent("Circle3"));
    Disc = dynamic_cast<ui::TCircle*>(FindComponent("Circle1"));
    Text = dynamic_cast<ui::TLabel*>(FindComponent("Label1"));
    if (direct) {
      direct_ = std::make_unique<ui::DirectRenderer>(size, size);
    } else {
      renderer_ = std::make_unique<ui::FormRenderer>(size, size);
    }
    if (renderer_ && presentation_ == Presentation::Composited)
      renderer_->SetOutlineAlpha(ui::kNoOutline);
    Show();
    PaintIfNeeded();
  }

  /// One pulse frame: both animations write, then the loop paints.
  void PulseTo(float size) {
    Glow->SetHeight(size);
    Glow->SetWidth(size);
    PaintIfNeeded();
  }

  ui::TCircle* Glow = nullptr;
  ui::TCircle* Disc = nullptr;
  ui::TLabel* Text = nullptr;
  long PresentedArea = 0;
  long PresentedRects = 0;
  long OutlineRects = 0;
  long OutlineArea = 0;

 protected:
  void PaintAreas(const std::vector<ui::TRect>& areas) override {
    if (direct_) {
      direct_->Render(*this, areas);
      for (const ui::TRect& r : areas) PresentedArea += static_cast<long>(r.Width) * r.Height;
      PresentedRects += static_cast<long>(areas.size());
      return;
    }
    const std::vector<ui::TRect> changed = renderer_->Render(*this, areas);
    if (presentation_ == Presentation::Composited) {
      // The image is drawn where the server reads it: nothing is copied.
      Count(changed);
      return;
    }
    // The window's part of a frame: the outline of what is drawn follows it.
    const auto oc = renderer_->OutlineChanges();
    for (const auto& r : oc) OutlineArea += static_cast<long>(r.Width) * r.Height;
    if (shape_.Update(renderer_->Pixels(), renderer_->Stride(), oc)) {
      OutlineRects += static_cast<long>(shape_.Rectangles().size());
    }
    Count(changed);
    if (presentation_ != Presentation::None) Present(changed);
  }

  void Count(const std::vector<ui::TRect>& changed) {
    for (const ui::TRect& r : changed) {
      PresentedArea += static_cast<long>(r.Width) * r.Height;
      ++PresentedRects;
    }
  }

  // As the window packs the rectangles into a shared segment.
  void Present(const std::vector<ui::TRect>& changed) {
    const auto* image = reinterpret_cast<const ui::TPixel*>(renderer_->Pixels());
    const int stride = renderer_->Stride() / 4;
    const ui::TPixel* desktop = desktop_.empty() ? nullptr : desktop_.data();
    std::size_t offset = 0;
    for (const ui::TRect& r : changed) {
      for (int y = r.Y; y < r.Y + r.Height; ++y) {
        ui::LayOverOpaque(image + y * stride + r.X, desktop ? desktop + y * stride + r.X : nullptr,
                          segment_.data() + offset, r.Width);
        offset += static_cast<std::size_t>(r.Width);
      }
    }
    benchmark::DoNotOptimize(segment_.data());
  }

 private:
  ui::TNotifyEvent NotifyHandler(std::string_view) override {
    return [](ui::TFmxObject*) {};
  }
  ui::TMouseEvent MouseHandler(std::string_view) override {
    return [](ui::TFmxObject*, ui::TMouseButton, ui::TShiftState, float, float) {};
  }

  std::unique_ptr<ui::FormRenderer> renderer_;
  ui::ShapeMask shape_{0, 0};
  Presentation presentation_;
  std::vector<ui::TPixel> desktop_;
  std::vector<ui::TPixel> segment_;
  std::unique_ptr<ui::DirectRenderer> direct_;
};

void FullLoad(BenchForm& form) {
  form.Glow->Fill.Gradient.Points[1].Offset = 0.999f;
  form.Disc->Fill.SetColor(gauge::look::kHighBandColor);
  form.Text->SetText("CPU\r\n3400.00 MHz\r\n100%");
  form.PulseTo(230);
}

void AtRest(BenchForm& form) {
  form.Glow->Fill.Gradient.Points[1].Offset = 0.1f;
  form.Text->SetText("CPU\r\n3400.00 MHz\r\n2%");
  form.PulseTo(gauge::look::kGlowRestSize);
}

void Report(benchmark::State& state, const BenchForm& form) {
  const auto frames = static_cast<double>(state.iterations());
  state.counters["px/frame"] = static_cast<double>(form.PresentedArea) / frames;
  state.counters["rects/frame"] = static_cast<double>(form.PresentedRects) / frames;
  state.counters["outline rects/frame"] = static_cast<double>(form.OutlineRects) / frames;
  state.counters["outline px/frame"] = static_cast<double>(form.OutlineArea) / frames;
}

// The size of the `step`th frame of a pulse from 130 px up by `stepSize`
// a frame for 20 frames and back down, as the animation moves it.
float PulseSize(float stepSize, int step) {
  const int phase = step % 40;
  return gauge::look::kGlowRestSize +
         stepSize * static_cast<float>(phase < 20 ? phase + 1 : 39 - phase);
}
// On a quiet desktop (load 2 %) the pulse moves 2 px in 0.2 s: a tenth of a
// pixel a frame, from 130 to 132 and back.
constexpr float kRestStep = 0.1f;

// Pulse frames of `look` under a compositor, each after 2 MB of other
// writes, which leave the processor's own caches holding none of the frame.
void PulseCold(benchmark::State& state, void (*look)(BenchForm&), float stepSize) {
  ui::TApplication app;
  BenchForm form(app, false, Presentation::Composited);
  look(form);
  std::vector<std::uint64_t> other(2 << 20 >> 3);
  int step = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (std::uint64_t& v : other) v += 1;
    benchmark::DoNotOptimize(other.data());
    state.ResumeTiming();
    form.PulseTo(PulseSize(stepSize, step++));
  }
}

// At full load the pulse moves 100 px in 0.2 s: 5 px a frame. The largest
// glow swings between 225 and 230 px with the rim reaching nearly to the centre.
void FullLoadFrame(benchmark::State& state, bool direct,
                   Presentation presentation = Presentation::None, double scale = 1) {
  ui::TApplication app;
  BenchForm form(app, direct, presentation, scale);
  FullLoad(form);
  form.PresentedArea = form.PresentedRects = form.OutlineRects = form.OutlineArea = 0;
  bool grow = false;
  for (auto _ : state) {
    form.PulseTo(grow ? 230.0f : 225.0f);
    grow = !grow;
  }
  Report(state, form);
}
void BM_FullLoadFrame(benchmark::State& state) { FullLoadFrame(state, false); }
void BM_FullLoadFrameStraightforward(benchmark::State& state) { FullLoadFrame(state, true); }
BENCHMARK(BM_FullLoadFrame);
BENCHMARK(BM_FullLoadFrameStraightforward);
// With the window's part: the copy it hands the server, and that copy laid
// over the desktop's picture where nothing composites.
void BM_FullLoadFramePresented(benchmark::State& state) {
  FullLoadFrame(state, false, Presentation::Copy);
}
void BM_FullLoadFrameOverDesktop(benchmark::State& state) {
  FullLoadFrame(state, false, Presentation::OverDesktop);
}
void BM_FullLoadFrameComposited(benchmark::State& state) {
  FullLoadFrame(state, false, Presentation::Composited);
}
// The same frame drawn at a desktop's scale, in percent: four times the
// pixels at 200 %.
void BM_FullLoadFrameCompositedAtScale(benchmark::State& state) {
  FullLoadFrame(state, false, Presentation::Composited, static_cast<double>(state.range(0)) / 100);
}
BENCHMARK(BM_FullLoadFrameCompositedAtScale)->Arg(100)->Arg(150)->Arg(200);
// As the program meets full-load frames under a compositor: after the
// loop's 10 ms sleep, in which other programs (the load itself) have run.
void BM_FullLoadFrameAfterIdle(benchmark::State& state) {
  ui::TApplication app;
  BenchForm form(app, false, Presentation::Composited);
  FullLoad(form);
  bool grow = false;
  for (auto _ : state) {
    state.PauseTiming();
    const timespec frameGap{0, 10'000'000};
    nanosleep(&frameGap, nullptr);
    state.ResumeTiming();
    form.PulseTo(grow ? 230.0f : 225.0f);
    grow = !grow;
  }
}
BENCHMARK(BM_FullLoadFrameAfterIdle)->Iterations(500);
// The whole full-load pulse, 130 to 230 px and back at 5 px a frame, each
// frame after other work has gone through the caches, as the load does
// between the program's frames: steadier than sleeping, so that two builds
// can be told apart on a noisy machine.
void BM_FullLoadPulseCold(benchmark::State& state) { PulseCold(state, FullLoad, 5.0f); }
BENCHMARK(BM_FullLoadPulseCold)->Iterations(2000)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(BM_FullLoadFramePresented);
BENCHMARK(BM_FullLoadFrameOverDesktop);
BENCHMARK(BM_FullLoadFrameComposited);

void RestFrame(benchmark::State& state, bool direct,
               Presentation presentation = Presentation::None) {
  ui::TApplication app;
  BenchForm form(app, direct, presentation);
  AtRest(form);
  form.PresentedArea = form.PresentedRects = form.OutlineRects = form.OutlineArea = 0;
  int step = 0;
  for (auto _ : state) {
    form.PulseTo(PulseSize(kRestStep, step++));
  }
  Report(state, form);
}
void BM_RestFrame(benchmark::State& state) { RestFrame(state, false); }
// The same frames as the program meets them: after the loop's 10 ms sleep
// between frames, when caches and the processor have gone cold. On a
// virtual machine this costs several times the warm figure above.
void BM_RestFrameAfterIdle(benchmark::State& state) {
  ui::TApplication app;
  BenchForm form(app, false);
  AtRest(form);
  int step = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const timespec frameGap{0, 10'000'000};
    nanosleep(&frameGap, nullptr);
    state.ResumeTiming();
    form.PulseTo(PulseSize(kRestStep, step++));
  }
}
BENCHMARK(BM_RestFrameAfterIdle)->Iterations(500);
// The rest pulse with the caches gone cold between frames, as in
// BM_FullLoadPulseCold.
void BM_RestPulseCold(benchmark::State& state) { PulseCold(state, AtRest, kRestStep); }
BENCHMARK(BM_RestPulseCold)->Iterations(2000)->Repetitions(3)->ReportAggregatesOnly();
void BM_RestFrameStraightforward(benchmark::State& state) { RestFrame(state, true); }
BENCHMARK(BM_RestFrame);
BENCHMARK(BM_RestFrameStraightforward);
void BM_RestFramePresented(benchmark::State& state) { RestFrame(state, false, Presentation::Copy); }
void BM_RestFrameOverDesktop(benchmark::State& state) {
  RestFrame(state, false, Presentation::OverDesktop);
}
void BM_RestFrameComposited(benchmark::State& state) {
  RestFrame(state, false, Presentation::Composited);
}
BENCHMARK(BM_RestFramePresented);
BENCHMARK(BM_RestFrameOverDesktop);
BENCHMARK(BM_RestFrameComposited);

// The frame after a tick: new text, the disc at its new colour, and the
// glow; for a still glow at a steady load, only the clock rate's line changes.
void TickFrame(benchmark::State& state, bool direct, bool still = false) {
  ui::TApplication app;
  BenchForm form(app, direct);
  FullLoad(form);
  form.PresentedArea = form.PresentedRects = form.OutlineRects = form.OutlineArea = 0;
  int tick = 0;
  for (auto _ : state) {
    ++tick;
    form.Text->SetText("CPU\r\n34" + std::to_string(10 + tick % 90) + ".00 MHz\r\n100%");
    if (still) {
      form.PulseTo(230.0f);
      continue;
    }
    form.Disc->Fill.SetColor(tick % 2 ? gauge::look::kHighBandColor
                                      : gauge::look::kMiddleBandColor);
    form.PulseTo(tick % 2 ? 230.0f : 225.0f);
  }
  Report(state, form);
}
void BM_TickFrame(benchmark::State& state) { TickFrame(state, false); }
void BM_TickFrameStraightforward(benchmark::State& state) { TickFrame(state, true); }
BENCHMARK(BM_TickFrame);
BENCHMARK(BM_TickFrameStraightforward);

void BM_StillTickFrame(benchmark::State& state) { TickFrame(state, false, true); }
BENCHMARK(BM_StillTickFrame);

}  // namespace

BENCHMARK_MAIN();
