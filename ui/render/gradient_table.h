#pragma once
/// A gradient sampled into premultiplied pixels, so that a frame looks a
/// colour up instead of interpolating it for every pixel.

#include <array>
#include <vector>

#include "ui/render/gradient_stops.h"
#include "ui/render/premultiplied.h"

namespace ui {

class GradientTable {
 public:
  /// Fine enough that neighbouring entries differ by less than one level for
  /// a rim as shallow as a tenth of the gradient.
  static constexpr int kSteps = 4096;

  /// Samples `stops` at every 1/kSteps, with every alpha scaled by `opacity`.
  void Build(const std::vector<TGradientStop>& stops, float opacity);

  /// The pixel for a position in [0, 1]; positions outside are clamped.
  TPixel At(float position) const {
    const float scaled = position * kSteps + 0.5f;
    if (!(scaled > 0)) return entries_[0];
    if (scaled >= kSteps) return entries_[kSteps];
    return entries_[static_cast<int>(scaled)];
  }
  /// The entry for an index from 0 to kSteps.
  TPixel Entry(int index) const { return entries_[index]; }
  /// All kSteps + 1 entries, for loops that look many up.
  const TPixel* Entries() const { return entries_.data(); }

 private:
  std::array<TPixel, kSteps + 1> entries_{};
};

}  // namespace ui
