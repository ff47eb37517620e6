/*
 * Records, between refreshes, which controls an animation has moved and where the last shown frame
 * had each, so that small motion can wait for a later frame. Moved keeps one entry per control:
 * its first move since Shown stores the box that frame drew, and later moves only replace the
 * current box. WorthAFrame weighs Changed and the largest shift against the visible threshold, and
 * Shown clears everything.
 */
#include "ui/model/frame_changes.h"

#include <algorithm>
#include <cmath>

#include "ui/model/controls.h"

namespace ui {

void TFrameChanges::Moved(const TControl& control, const TRectF& before, const TRectF& after) {
  for (TMovedBox& box : moved_) {
    // A repeat move keeps WhenShown, so shifts build up across frames instead of being measured
    // step by step.
    if (box.Control == &control) {
      box.Now = after;
      return;
    }
  }
  // Its first move since the frame last shown: that frame had it at `before`.
  moved_.push_back({&control, control.Align() == TAlignLayout::Center, before, after});
}

TRectF TFrameChanges::ShownBox(const TControl& control) const {
  for (const TMovedBox& box : moved_) {
    if (box.Control == &control) return box.WhenShown;
  }
  return control.AbsoluteRect();
}

float TFrameChanges::Shift(const TControl& control, const TRectF& from, const TRectF& to) {
  return Shift(control.Align() == TAlignLayout::Center, from, to);
}

float TFrameChanges::Shift(bool centred, const TRectF& from, const TRectF& to) {
  if (centred) {
    // Example: a centred box growing from 100x40 to 101x40 has edges moving 0.5 each way.
    return std::max(std::abs(to.Width() - from.Width()), std::abs(to.Height() - from.Height())) / 2;
  }
  // Example: left 10 to 10.3 and right 20 to 20.1 give 0.3.
  return std::max({std::abs(to.Left - from.Left), std::abs(to.Top - from.Top),
                   std::abs(to.Right - from.Right), std::abs(to.Bottom - from.Bottom)});
}

float TFrameChanges::LargestShift() const {
  float largest = 0;
  for (const TMovedBox& box : moved_) {
    largest = std::max(largest, Shift(box.Centred, box.WhenShown, box.Now));
  }
  return largest;
}

bool TFrameChanges::WorthAFrame(double scale) const {
  // Example: a 0.1 logical shift at scale 2 is 0.2 device pixels, below 0.25, so it waits.
  return mustShow_ || LargestShift() * scale >= kLeastVisibleShift;
}

void TFrameChanges::Shown() {
  moved_.clear();
  mustShow_ = false;
}

}  // namespace ui
