#pragma once
/// A circle filled with a radial gradient, rasterised by us rather than by
/// cairo: it is the one element that changes in every animation frame, and
/// knowing its geometry lets a frame compute only the pixels that can change.
///
/// Same rules as the cairo drawing: gradient position 1 - d / R (0 on the
/// rim, 1 at the centre) sampled at the pixel's centre, straight-alpha
/// interpolation, coverage-scaled alpha on the edge.

#include <cmath>
#include <vector>

#include "ui/circle_geometry.h"
#include "ui/edge_coverage.h"
#include "ui/gradient_stops.h"
#include "ui/gradient_table.h"
#include "ui/pixel_runs.h"
#include "ui/premultiplied.h"

namespace ui {

/// What decides a glow's pixels.
struct TGlowLook {
  TCircleShape Circle;
  std::vector<TGradientStop> Stops;
  float Opacity = 1;
  bool operator==(const TGlowLook&) const = default;
};

class RadialGlow {
 public:
  /// Takes a new look; the colour table is rebuilt only when stops or opacity differ.
  void Set(const TGlowLook& look);
  const TGlowLook& Look() const { return look_; }

  /// Pixels of row `y` that may get any colour from the glow (a superset).
  TRun CoveredRun(int y) const;
  /// Pixels of row `y` certain to be FlatPixel() (a subset; may be empty).
  TRun FlatRun(int y) const;
  /// The colour inside the gradient's flat centre.
  TPixel FlatPixel() const { return flatPixel_; }

  /// Samples one row; cheap to make, meant for a tight loop over x.
  class RowSampler {
   public:
    TPixel At(int x) const {
      const float dx = static_cast<float>(x) + 0.5f - glow_.centerX_;
      const float distance2 = dx * dx + dy2_;
      if (distance2 >= glow_.outer2_) return 0;
      const float distance = std::sqrt(distance2);
      const TPixel pixel = glow_.table_.At(1 - distance * glow_.inverseRadius_);
      if (distance <= glow_.inner_) return pixel;
      return EdgePixel(pixel, dx, distance);
    }

   private:
    friend class RadialGlow;
    RowSampler(const RadialGlow& glow, float dy) : glow_(glow), dy_(dy), dy2_(dy * dy) {}
    TPixel EdgePixel(TPixel pixel, float dx, float distance) const;

    const RadialGlow& glow_;
    float dy_;
    float dy2_;
  };
  RowSampler Row(int y) const { return RowSampler(*this, static_cast<float>(y) + 0.5f - centerY_); }

 private:
  TGlowLook look_;
  GradientTable table_;
  bool tableBuilt_ = false;
  float centerX_ = 0;
  float centerY_ = 0;
  float radius_ = 0;
  float inverseRadius_ = 0;
  // Squared distance beyond which a pixel gets nothing.
  float outer2_ = 0;
  // Distance within which a pixel is wholly covered.
  float inner_ = 0;
  // Distance within which a pixel is certainly FlatPixel().
  float flatRadius_ = 0;
  TPixel flatPixel_ = 0;
};

}  // namespace ui
