#include "ui/model/frame_changes.h"

#include <algorithm>
#include <cmath>

namespace ui {

void TFrameChanges::Moved(const TControl& control, const TRectF& before, const TRectF& after) {
  for (TMovedBox& box : moved_) {
    if (box.Control == &control) {
      box.Now = after;
      return;
    }
  }
  // Its first move since the frame last shown: that frame had it at `before`.
  moved_.push_back({&control, before, after});
}

float TFrameChanges::LargestShift() const {
  float largest = 0;
  for (const TMovedBox& box : moved_) {
    // Every edge counts, not only the size: a box centred on whole pixels
    // steps a pixel aside as it grows past one.
    largest = std::max({largest, std::abs(box.Now.Left - box.WhenShown.Left),
                        std::abs(box.Now.Top - box.WhenShown.Top),
                        std::abs(box.Now.Right - box.WhenShown.Right),
                        std::abs(box.Now.Bottom - box.WhenShown.Bottom)});
  }
  return largest;
}

bool TFrameChanges::WorthAFrame(double scale) const {
  return mustShow_ || LargestShift() * scale >= kLeastVisibleShift;
}

void TFrameChanges::Shown() {
  moved_.clear();
  mustShow_ = false;
}

}  // namespace ui
