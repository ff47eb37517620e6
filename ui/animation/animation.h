#pragma once
/// Property animations: an object placed as a child of the object it animates
/// moves one of that object's properties, found by its dotted name, over time.

#include <optional>
#include <string>
#include <string_view>

#include "ui/loop/animation_clock.h"
#include "ui/animation/animation_curve.h"
#include "ui/core/types.h"
#include "ui/model/component.h"
#include "ui/model/form_base.h"

namespace ui {

class TAnimationClock;
class TControl;

/// What every property animation shares: timing, legs, looping, the start
/// and the end. Subclasses say which kind of value moves and how.
class TAnimation : public TFmxObject, public IClockedAnimation {
 public:
  TAnimation() = default;
  ~TAnimation() override;

  /// The animated property's dotted path on the parent, resolved when the animation starts.
  std::string PropertyName;
  /// Run for ever instead of ending after one leg (or one there-and-back with AutoReverse).
  bool Loop = false;
  /// Follow every leg by the same leg backwards.
  bool AutoReverse = false;
  /// Seconds to wait after a start before the first leg.
  double Delay = 0;
  /// Seconds of one leg.
  double Duration = 0.2;
  TInterpolationType Interpolation = TInterpolationType::Linear;
  TAnimationType AnimationType = TAnimationType::In;
  /// Run the first leg backwards, from the stop value to the start value.
  bool Inverse = false;
  /// Called when the animation ends, by itself or by a stop.
  TNotifyEvent OnFinish;

  bool Enabled() const { return enabled_; }
  /// Turning it on starts the animation and turning it off stops it; setting
  /// the value it already has changes nothing.
  void SetEnabled(bool enabled);
  bool Running() const override { return running_; }
  /// A looping animation whose every value is the one its property holds
  /// now: its frames move only its own phase.
  bool Still() const;
  /// Where it moves a control's box, the frames before the one that moves
  /// it far enough to be seen, or ends a leg (see TFrameChanges); none for
  /// anything else, which shows in every frame.
  int FramesUnseen(double seconds, int most) override;

  /// (Re)starts from the first leg. Does nothing while the parent lacks the
  /// property or no event loop exists to drive it.
  void Start();
  /// Turns it on at the far end of its first leg, on its way back, with no
  /// delay: it takes over, without a jump, a property held at the stop value
  /// (StartValue where Inverse). Does nothing while the parent lacks the
  /// property or no event loop exists to drive it.
  void StartOnWayBack();
  /// Jumps to where the animation would end (the start value when it comes
  /// back by itself), then ends it.
  void Stop();
  /// Ends the animation where it stands.
  void StopAtCurrent();

  /// Moves the animation on by `seconds` of wall time; the clock calls this once a frame.
  void ProcessTick(double seconds) override;

  /// Frees the animation once it has ended: for fire-and-forget fades.
  bool ReleaseOnFinish = false;

 protected:
  /// Whether `object` has a property `name` of this animation's kind.
  virtual bool HasProperty(const TPersistent& object, std::string_view name) const = 0;
  /// Reads the property's present value as the start value, where asked to.
  virtual void TakeStartValue(const TPersistent& object, std::string_view name) = 0;
  /// Sets the property for the eased progress `t`, 0 at the start value and 1 at the stop value.
  virtual void ApplyProgress(TPersistent& object, std::string_view name, double t) = 0;
  /// Whether every progress gives the property the value it holds now.
  virtual bool HoldsStill(const TPersistent& object, std::string_view name) const = 0;
  /// The value a float property takes at the eased progress `t`; none where
  /// the animated property is not a float one.
  virtual std::optional<float> FloatAt(double t) const {
    (void)t;
    return std::nullopt;
  }

 private:
  void ClockGone() override { clock_ = nullptr; }
  void FreeFromTree() override;

  TAnimationClock* FindClock();
  bool Bind();
  /// Binds to the parent's property and starts being driven; false when it cannot.
  bool BeginRunning();
  double HomeStart() const;
  double HomeEnd() const;
  double LegLength() const;
  void BeginFirstLeg();
  void AdvanceLeg(double seconds);
  bool ReachBound();
  void ApplyTime();
  void Finish();

  bool enabled_ = false;
  bool running_ = false;
  bool forward_ = true;
  double time_ = 0;
  double delayLeft_ = 0;
  TAnimationClock* clock_ = nullptr;
  TFmxObject* boundParent_ = nullptr;
  TPersistent* target_ = nullptr;
  std::string targetName_;
};

/// Moves a float property ("Width", "Height") between two values.
class TFloatAnimation : public TAnimation {
 public:
  float StartValue = 0;
  float StopValue = 0;
  /// Take the property's present value as the start value whenever a leg sequence begins.
  bool StartFromCurrent = false;

 protected:
  bool HasProperty(const TPersistent& object, std::string_view name) const override;
  void TakeStartValue(const TPersistent& object, std::string_view name) override;
  void ApplyProgress(TPersistent& object, std::string_view name, double t) override;
  bool HoldsStill(const TPersistent& object, std::string_view name) const override;
  std::optional<float> FloatAt(double t) const override;
};

/// Moves a colour property ("Fill.Color") between two colours, channel by channel.
class TColorAnimation : public TAnimation {
 public:
  TAlphaColor StartValue = 0xFFFFFFFF;
  TAlphaColor StopValue = 0xFFFFFFFF;
  bool StartFromCurrent = false;

 protected:
  bool HasProperty(const TPersistent& object, std::string_view name) const override;
  void TakeStartValue(const TPersistent& object, std::string_view name) override;
  void ApplyProgress(TPersistent& object, std::string_view name, double t) override;
  bool HoldsStill(const TPersistent& object, std::string_view name) const override;
};

/// The colour a fraction `t` of the way from `start` to `stop`: every channel
/// moves by trunc(t × (stop − start)), so t = 1 lands exactly on `stop`.
TAlphaColor InterpolateColor(TAlphaColor start, TAlphaColor stop, double t);

/// Fades `target`'s colour property at `propertyPath` from its present colour
/// to `value`. A fade of the same property still running is first sent to its
/// end colour, so the new one starts from there. The fade belongs to `target`
/// and frees itself when it ends. Returns it, or nullptr when `target` has no
/// such colour property.
TColorAnimation* AnimateColor(TControl& target, std::string_view propertyPath, TAlphaColor value,
                              double duration, TAnimationType type = TAnimationType::In,
                              TInterpolationType interpolation = TInterpolationType::Linear);

}  // namespace ui
