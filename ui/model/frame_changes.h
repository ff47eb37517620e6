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
  /// Whether something waits that shows at the next refresh whatever moves.
  bool MustShow() const { return mustShow_; }
  /// Where the frame last shown had `control`'s box: where it is now, unless
  /// it moved since.
  TRectF ShownBox(const TControl& control) const;
  /// How far, in logical pixels, `control`'s box seems to move from `from`
  /// to `to`. A centred box grows and shrinks about its centre: its edges go
  /// half its change of size, whatever the whole-pixel placement does with
  /// its centre meanwhile. Any other box: the edge that moved most.
  static float Shift(const TControl& control, const TRectF& from, const TRectF& to);
  /// Whether a frame now shows what a person could tell from the frame last
  /// shown, at `scale` device pixels per logical pixel: whatever must show
  /// does, and a motion does once its box seems to have gone a quarter of a
  /// device pixel from where that frame had it.
  bool WorthAFrame(double scale) const;
  /// How far, in logical pixels, the box that moved most seems to lie from
  /// where the frame last shown had it (see Shift).
  float LargestShift() const;
  /// The frame was shown, or nothing is shown any more: nothing is waiting.
  void Shown();

 private:
  struct TMovedBox {
    const TControl* Control;
    bool Centred;
    TRectF WhenShown;
    TRectF Now;
  };
  static float Shift(bool centred, const TRectF& from, const TRectF& to);
  std::vector<TMovedBox> moved_;
  bool mustShow_ = false;
};

}  // namespace ui
