#include "ui/animation/animation.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ui/loop/animation_clock.h"
#include "ui/model/controls.h"
#include "ui/model/form_base.h"

namespace ui {

TAnimation::~TAnimation() {
  if (clock_ != nullptr) clock_->Forget(*this);
}

void TAnimation::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled_) {
    Start();
  } else {
    Stop();
  }
}

TAnimationClock* TAnimation::FindClock() {
  TCustomForm* form = Root();
  if (form == nullptr || !form->Host().Animations().CanRun()) return nullptr;
  return &form->Host().Animations();
}

bool TAnimation::Bind() {
  TFmxObject* parent = Parent();
  if (parent == nullptr) return false;
  const auto path = ResolvePropertyPath(*parent, PropertyName);
  if (!path || !HasProperty(*path->Object, path->Name)) return false;
  boundParent_ = parent;
  target_ = path->Object;
  targetName_ = path->Name;
  return true;
}

double TAnimation::LegLength() const { return Duration > 0 ? Duration : 0; }
double TAnimation::HomeStart() const { return Inverse ? LegLength() : 0; }
double TAnimation::HomeEnd() const { return Inverse ? 0 : LegLength(); }

bool TAnimation::BeginRunning() {
  TAnimationClock* clock = FindClock();
  if (clock == nullptr || !Bind()) return false;
  if (clock_ != nullptr && clock_ != clock) clock_->Forget(*this);
  clock_ = clock;
  running_ = true;
  return true;
}

void TAnimation::Start() {
  if (!BeginRunning()) return;
  delayLeft_ = Delay > 0 ? Delay : 0;
  time_ = HomeStart();
  forward_ = !Inverse;
  if (delayLeft_ == 0) BeginFirstLeg();
  clock_->Add(*this);
}

void TAnimation::StartOnWayBack() {
  if (!BeginRunning()) return;
  enabled_ = true;
  delayLeft_ = 0;
  time_ = HomeEnd();
  forward_ = Inverse;
  ApplyTime();
  clock_->Add(*this);
}

void TAnimation::BeginFirstLeg() {
  time_ = HomeStart();
  forward_ = !Inverse;
  TakeStartValue(*target_, targetName_);
  ApplyTime();
}

void TAnimation::Stop() {
  if (!running_) return;
  if (Parent() == boundParent_) {
    // Still waiting out its delay, it has not read its start value yet.
    if (delayLeft_ > 0) TakeStartValue(*target_, targetName_);
    // A there-and-back animation ends where it began.
    time_ = AutoReverse ? HomeStart() : HomeEnd();
    forward_ = AutoReverse ? Inverse : !Inverse;
    ApplyTime();
  }
  Finish();
}

void TAnimation::StopAtCurrent() {
  if (running_) Finish();
}

void TAnimation::ProcessTick(double seconds) {
  if (!running_ || !(seconds > 0)) return;
  if (Parent() != boundParent_) {
    // Taken out of the tree it was started in: what it resolved may be gone.
    StopAtCurrent();
    return;
  }
  if (delayLeft_ > 0) {
    delayLeft_ -= seconds;
    if (delayLeft_ > 0) return;
    // The delay's end begins the first leg; the time left over is not carried into it.
    delayLeft_ = 0;
    BeginFirstLeg();
    return;
  }
  AdvanceLeg(seconds);
}

bool TAnimation::Still() const {
  return running_ && Loop && target_ != nullptr && Parent() == boundParent_ &&
         HoldsStill(*target_, targetName_);
}

int TAnimation::FramesUnseen(double seconds, int most) {
  if (Still()) return kNeverSeen;
  // A delay's frames go by on time: where the loop is held up, one frame
  // carries all of it.
  if (!running_ || !(seconds > 0) || delayLeft_ > 0 || Parent() != boundParent_) return 0;
  const auto* control = dynamic_cast<const TControl*>(target_);
  const TCustomForm* form = Root();
  if (control == nullptr || form == nullptr) return 0;
  const TFrameChanges& changes = form->FrameChanges();
  if (changes.MustShow()) return 0;
  const TRectF shown = changes.ShownBox(*control);
  // The coming frames as AdvanceLeg will make them, with nothing changed.
  const double length = LegLength();
  double time = time_;
  for (int frame = 1; frame <= most; ++frame) {
    time += forward_ ? seconds : -seconds;
    if ((forward_ && time >= length) || (!forward_ && time <= 0)) return frame - 1;
    const std::optional<float> value =
        FloatAt(InterpolateValue(time / length, Interpolation, AnimationType));
    const std::optional<TRectF> box =
        value ? control->AbsoluteRectWithFloat(targetName_, *value) : std::nullopt;
    if (!box) return 0;
    if (TFrameChanges::Shift(*control, shown, *box) * form->Scale() >=
        TFrameChanges::kLeastVisibleShift) {
      return frame - 1;
    }
  }
  return most;
}

void TAnimation::AdvanceLeg(double seconds) {
  time_ += forward_ ? seconds : -seconds;
  const double length = LegLength();
  bool reached = false;
  bool ended = false;
  // Time beyond the end of a leg is dropped: the next leg starts at its own beginning.
  if (forward_ && time_ >= length) {
    time_ = length;
    reached = true;
    ended = ReachBound();
  } else if (!forward_ && time_ <= 0) {
    time_ = 0;
    reached = true;
    ended = ReachBound();
  }
  time_ = std::clamp(time_, 0.0, length);  // a Duration shortened mid-leg
  if (reached) {
    // A leg's far end shows at once, so that every turn is seen.
    ApplyTime();
  } else {
    const TCustomForm::TMotionStep step(Root(), dynamic_cast<const TControl*>(target_));
    ApplyTime();
  }
  if (ended) Finish();
}

bool TAnimation::ReachBound() {
  const bool firstLegDirection = forward_ != Inverse;
  if (firstLegDirection) {
    if (AutoReverse) {
      forward_ = !forward_;
      return false;
    }
    if (Loop) {
      time_ = HomeStart();
      return false;
    }
    return true;
  }
  // Back where it began, after the reverse leg.
  if (Loop) {
    forward_ = !forward_;
    return false;
  }
  return true;
}

void TAnimation::ApplyTime() {
  const double length = LegLength();
  // A zero-length leg jumps straight to the end it is heading for.
  const double linear = length > 0 ? time_ / length : (forward_ ? 1.0 : 0.0);
  ApplyProgress(*target_, targetName_, InterpolateValue(linear, Interpolation, AnimationType));
}

void TAnimation::Finish() {
  running_ = false;
  if (clock_ != nullptr) clock_->Remove(*this);
  if (OnFinish) OnFinish(this);
  if (ReleaseOnFinish && clock_ != nullptr) clock_->Release(*this);
}

bool TFloatAnimation::HasProperty(const TPersistent& object, std::string_view name) const {
  return object.GetFloatProperty(name).has_value();
}

void TFloatAnimation::TakeStartValue(const TPersistent& object, std::string_view name) {
  if (!StartFromCurrent) return;
  if (const auto value = object.GetFloatProperty(name)) StartValue = *value;
}

void TFloatAnimation::ApplyProgress(TPersistent& object, std::string_view name, double t) {
  // StopValue is read now, so a change made while a leg runs shows in the very next frame.
  object.SetFloatProperty(name, *FloatAt(t));
}

bool TFloatAnimation::HoldsStill(const TPersistent& object, std::string_view name) const {
  return StartValue == StopValue && object.GetFloatProperty(name) == StartValue;
}

std::optional<float> TFloatAnimation::FloatAt(double t) const {
  // As ApplyProgress works it out, to the bit.
  return static_cast<float>(StartValue + (static_cast<double>(StopValue) - StartValue) * t);
}

bool TColorAnimation::HasProperty(const TPersistent& object, std::string_view name) const {
  return object.GetColorProperty(name).has_value();
}

void TColorAnimation::TakeStartValue(const TPersistent& object, std::string_view name) {
  if (!StartFromCurrent) return;
  if (const auto value = object.GetColorProperty(name)) StartValue = *value;
}

void TColorAnimation::ApplyProgress(TPersistent& object, std::string_view name, double t) {
  object.SetColorProperty(name, InterpolateColor(StartValue, StopValue, t));
}

bool TColorAnimation::HoldsStill(const TPersistent& object, std::string_view name) const {
  return StartValue == StopValue && object.GetColorProperty(name) == StartValue;
}

namespace {

std::uint8_t InterpolateChannel(std::uint8_t start, std::uint8_t stop, double t) {
  const double step = std::trunc(t * (static_cast<int>(stop) - static_cast<int>(start)));
  return static_cast<std::uint8_t>(std::clamp(start + step, 0.0, 255.0));
}

/// Ends, at their end values, the running animations of `target` that move `propertyPath`.
void StopAnimationsOf(TControl& target, std::string_view propertyPath) {
  std::vector<TAnimation*> running;
  for (const auto& child : target.Children()) {
    auto* animation = dynamic_cast<TAnimation*>(child.get());
    if (animation != nullptr && animation->Running() &&
        SameText(animation->PropertyName, propertyPath)) {
      running.push_back(animation);
    }
  }
  for (TAnimation* animation : running) animation->Stop();
}

}  // namespace

TAlphaColor InterpolateColor(TAlphaColor start, TAlphaColor stop, double t) {
  if (!(t >= 0)) t = 0;  // NaN would make every channel undefined
  t = std::min(t, 1.0);
  return MakeColor(InterpolateChannel(AlphaOf(start), AlphaOf(stop), t),
                   InterpolateChannel(RedOf(start), RedOf(stop), t),
                   InterpolateChannel(GreenOf(start), GreenOf(stop), t),
                   InterpolateChannel(BlueOf(start), BlueOf(stop), t));
}

TColorAnimation* AnimateColor(TControl& target, std::string_view propertyPath, TAlphaColor value,
                              double duration, TAnimationType type,
                              TInterpolationType interpolation) {
  const auto path = ResolvePropertyPath(target, propertyPath);
  if (!path || !path->Object->GetColorProperty(path->Name)) return nullptr;
  StopAnimationsOf(target, propertyPath);

  auto& fade = static_cast<TColorAnimation&>(target.AddObject(std::make_unique<TColorAnimation>()));
  fade.PropertyName = std::string(propertyPath);
  fade.StopValue = value;
  fade.Duration = duration;
  fade.AnimationType = type;
  fade.Interpolation = interpolation;
  fade.StartFromCurrent = true;
  fade.ReleaseOnFinish = true;
  fade.Start();
  if (fade.Running()) return &fade;

  // No loop to drive it (none yet, or shutting down): show where it would end.
  path->Object->SetColorProperty(path->Name, value);
  target.RemoveObject(&fade).reset();
  return nullptr;
}

void TAnimation::FreeFromTree() {
  TFmxObject* parent = Parent();
  if (parent == nullptr) return;  // no longer in a tree: not the clock's to free
  clock_ = nullptr;               // it is off the clock's every list already
  parent->RemoveObject(this).reset();
}

}  // namespace ui
