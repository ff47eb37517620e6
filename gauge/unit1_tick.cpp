// The gauge's life: the pulses built at creation and the tick that drives them.

#include <memory>
#include <string>

#include "gauge/gauge_look.h"
#include "gauge/unit1.h"
#include "measure/clock_rate.h"
#include "measure/system_times.h"
#include "ui/animation/animation.h"
#include "ui/forms/application.h"
#include "ui/settings/format_settings.h"

ui::TFloatAnimation* HeightPulse = nullptr;
ui::TFloatAnimation* WidthPulse = nullptr;

namespace {

using gauge::look::kGlowRestSize;
using gauge::look::kHighBandColor;
using gauge::look::kLowBandColor;
using gauge::look::kMiddleBandColor;

/// The wait between the first tick and the first swell: it runs out in the
/// long frame after that tick, so the pulse sets out from rest.
constexpr double kPulseDelay = 0.5;
constexpr double kFadeDuration = 0.5;

constexpr float kLowBandOffset = 0.1f;

constexpr int kLowBandTop = 15;
/// The top of the middle band. A load of exactly 25 belongs here: left out of
/// every band, it would keep whatever colour the disc last had, cyan included.
constexpr int kMiddleBandTop = 25;

struct LoadBand {
  float Offset;
  ui::TAlphaColor Color;
};

LoadBand BandOf(int load, float spread) {
  if (load <= kLowBandTop) return {kLowBandOffset, kLowBandColor};
  if (load <= kMiddleBandTop) return {spread, kMiddleBandColor};
  return {spread, kHighBandColor};
}

ui::TFloatAnimation* BuildPulse(ui::TCircle& glow, const char* propertyName) {
  auto& pulse =
      static_cast<ui::TFloatAnimation&>(glow.AddObject(std::make_unique<ui::TFloatAnimation>()));
  pulse.Loop = true;
  pulse.AutoReverse = true;
  pulse.StartValue = kGlowRestSize;
  pulse.PropertyName = propertyName;
  pulse.Delay = kPulseDelay;
  return &pulse;
}

std::string GaugeText(double rateMHz, int load) {
  return "CPU\r\n" + ui::FormatFixed(rateMHz, 2, ui::FormatSettings) + " MHz" + "\r" + "\n" +
         std::to_string(load) + "%";
}

}  // namespace

int TForm1::SampleSystemLoad() { return GetCPUUsage(LastSystemTimes); }

double TForm1::ProbeSystemClockRate() { return MeasureClockRate(); }

TForm1::~TForm1() {
  Application().DesktopMotion().Unsubscribe(motionSubscription_);
  // The pulses die with the glow; the program-wide references must not outlive them.
  if (HeightPulse != nullptr && HeightPulse->Parent() == Circle3) HeightPulse = nullptr;
  if (WidthPulse != nullptr && WidthPulse->Parent() == Circle3) WidthPulse = nullptr;
}

void TForm1::FormCreate(ui::TFmxObject*) {
  // Built stopped: the glow keeps still until the first tick has a load to show.
  HeightPulse = BuildPulse(*Circle3, "Height");
  WidthPulse = BuildPulse(*Circle3, "Width");
  stillGlow_ = Application().ReducedMotion();
  motionSubscription_ = Application().DesktopMotion().Subscribe([this] { MotionChanged(); });
}

void TForm1::HoldGlowStill() {
  // Stopping puts the glow back at rest for a moment; the still size is set
  // before anything is drawn, so no frame shows it.
  HeightPulse->SetEnabled(false);
  WidthPulse->SetEnabled(false);
  Circle3->SetSize(WidthPulse->StopValue, HeightPulse->StopValue);
}

void TForm1::MotionChanged() {
  const bool still = Application().ReducedMotion();
  if (still == stillGlow_) return;
  stillGlow_ = still;
  // Before the first tick the glow rests, and that tick sets it going or keeps it still.
  if (HeightPulse == nullptr || WidthPulse == nullptr || !reachSet_) return;
  if (still) {
    HoldGlowStill();
    return;
  }
  // The glow stands at the pulse's far end: the pulse takes over from there.
  HeightPulse->StartOnWayBack();
  WidthPulse->StartOnWayBack();
}

void TForm1::Timer1Timer(ui::TFmxObject*) {
  const int load = SampleLoad ? SampleLoad() : 0;
  const float pulseTarget = static_cast<float>(load + kGlowRestSize);
  const float spread = static_cast<float>(static_cast<long double>(load) / 100 - 0.001L);

  const LoadBand band = BandOf(load, spread);
  if (auto& points = Circle3->Fill.Gradient.Points; points.size() > 1) {
    points[1].Offset = band.Offset;
  }
  ui::AnimateColor(*Circle1, "Fill.Color", band.Color, kFadeDuration, ui::TAnimationType::In,
                   ui::TInterpolationType::Linear);

  if (HeightPulse != nullptr && WidthPulse != nullptr) {
    HeightPulse->StopValue = pulseTarget;
    WidthPulse->StopValue = pulseTarget;
    reachSet_ = true;
    if (stillGlow_) {
      // Where the desktop asks for still animations, the glow shows the load
      // by its size alone, taken in one step.
      HoldGlowStill();
    } else if (!HeightPulse->Enabled()) {
      // The first tick sets the pulses going; after that only their reach changes.
      HeightPulse->SetEnabled(true);
      WidthPulse->SetEnabled(true);
    }
  }

  // The probe holds the thread for about half a second, longer than the fade:
  // the disc shows its new colour together with the new text.
  const double rate = ProbeClockRate ? ProbeClockRate() : 0;
  Label1->SetText(GaugeText(rate, load));
}
