#pragma once
/// The gauge window: its components, built from the stored description, and
/// the handlers its events call.

#include <functional>
#include <string_view>

#include "ui/animation/animation.h"
#include "ui/forms/form.h"
#include "ui/model/controls.h"
#include "ui/model/form_loader.h"
#include "ui/model/menus.h"
#include "ui/model/timer.h"

class TForm1 : public ui::TForm, private ui::IEventBinder {
 public:
  explicit TForm1(ui::TApplication& application);
  ~TForm1() override;

  // Components, found in the tree once it has been built; the tree owns them.
  ui::TLayout* Layout1 = nullptr;
  ui::TCircle* Circle3 = nullptr;
  ui::TCircle* Circle2 = nullptr;
  ui::TCircle* Circle1 = nullptr;
  ui::TLabel* Label1 = nullptr;
  ui::TTimer* Timer1 = nullptr;
  ui::TPopupMenu* PopupMenu1 = nullptr;
  ui::TMenuItem* MenuItem1 = nullptr;

  void FormCreate(ui::TFmxObject* sender);
  void Timer1Timer(ui::TFmxObject* sender);
  void Circle1MouseDown(ui::TFmxObject* sender, ui::TMouseButton button, ui::TShiftState shift,
                        float x, float y);
  void MenuItem1Click(ui::TFmxObject* sender);

  // What the tick measures, replaceable so that tests run it without the
  // system's counters and without the probe's half-second sleep.
  std::function<int()> SampleLoad = SampleSystemLoad;
  std::function<double()> ProbeClockRate = ProbeSystemClockRate;
  /// Follows the wish for still animations anew; the desktop's changes call it.
  void MotionChanged();
  /// One load sample of the whole system, against LastSystemTimes.
  static int SampleSystemLoad();
  /// The processor's time-stamp counter rate in MHz; holds the thread about 510 ms.
  static double ProbeSystemClockRate();

 private:
  ui::TNotifyEvent NotifyHandler(std::string_view name) override;
  ui::TMouseEvent MouseHandler(std::string_view name) override;
  template <typename T>
  T* Component(std::string_view name);
  /// Stops the pulses and gives the glow the size of their far end.
  void HoldGlowStill();

  // Whether the glow keeps still now, and whether a tick has set how far it reaches.
  bool stillGlow_ = false;
  bool reachSet_ = false;
  int motionSubscription_ = 0;
};

/// The program-wide reference to the gauge window.
extern TForm1* Form1;

/// The glow's pulses, built by FormCreate and owned by Circle3; null while no window has them.
extern ui::TFloatAnimation* HeightPulse;
extern ui::TFloatAnimation* WidthPulse;
