#pragma once
/// What changed in a form's picture since the frame last shown: something
/// that must show at the next refresh, or only controls' boxes that an
/// animation moves a little each frame, and how far they have gone.

#include <vector>

#include "ui/core/types.h"

namespace ui {

class TControl;

class TFrameChanges {
 public:
  /// The least shift of a box's edge, in device pixels, that a person can
  /// tell from the frame before: a slower motion waits until it adds up to this.
  static constexpr double kLeastVisibleShift = 0.25;

  /// Something changed that shows at the next refresh: a text, a colour, a
  /// motion's far end, anything not known to be a small move.
  void Changed() { mustShow_ = true; }
  /// An animation's step moved `control`'s box from `before` to `after`.
  void Moved(const TControl& control, const TRectF& before, const TRectF& after);
  /// Whether a frame now shows what a person could tell from the frame last
  /// shown, at `scale` device pixels per logical pixel: whatever must show
  /// does, and a motion does once an edge of its box lies a quarter of a
  /// device pixel from where that frame had it.
  bool WorthAFrame(double scale) const;
  /// How far, in logical pixels, the edge that moved most lies from where
  /// the frame last shown had it.
  float LargestShift() const;
  /// The frame was shown, or nothing is shown any more: nothing is waiting.
  void Shown();

 private:
  struct TMovedBox {
    const TControl* Control;
    TRectF WhenShown;
    TRectF Now;
  };
  std::vector<TMovedBox> moved_;
  bool mustShow_ = false;
};

}  // namespace ui
