#pragma once
/// A circle filled with a radial gradient, rasterised by us rather than by
/// cairo: it is the one element that changes in every animation frame, and
/// knowing its geometry lets a frame compute only the pixels that can change.
///
/// Same rules as the cairo drawing: gradient position 1 - d / R (0 on the
/// rim, 1 at the centre) sampled at the pixel's centre, straight-alpha
/// interpolation, coverage-scaled alpha on the edge.

#include <vector>

#include "ui/render/circle_geometry.h"
#include "ui/render/edge_coverage.h"
#include "ui/render/glow_kernels.h"
#include "ui/render/gradient_stops.h"
#include "ui/render/gradient_table.h"
#include "ui/render/pixel_runs.h"
#include "ui/render/premultiplied.h"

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
  TRun CoveredRun(int y) const { return RowAt(y).Covered; }
  /// Pixels of row `y` certain to be wholly covered (a subset).
  TRun InnerRun(int y) const { return RowAt(y).Inner; }
  /// Pixels of row `y` certain to be FlatPixel() (a subset; may be empty).
  TRun FlatRun(int y) const { return RowAt(y).Flat; }
  /// The colour inside the gradient's flat centre.
  TPixel FlatPixel() const { return flatPixel_; }

  /// The longest run SampleRow takes at once.
  static constexpr int kMaxRun = 256;
  /// Writes the glow's pixels for `run` of row `y` into `out`, out[0] being
  /// pixel run.Left; pixels outside the circle get 0. At most kMaxRun pixels.
  void SampleRow(int y, TRun run, TPixel* out) const;

 private:
  struct TRowRuns {
    TRun Covered;
    TRun Inner;
    TRun Flat;
    // Where the row's partly covered pixels start in rim_: those of Covered
    // left of Inner, then those right of it (all of Covered without Inner).
    int Rim;
  };
  // A frame asks for a row's runs several times, and the glow drawn last
  // is asked again in the next frame: work them out once per look.
  void BuildRows();
  const TRowRuns& RowAt(int y) const {
    const int i = y - rowsTop_;
    return i >= 0 && i < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(i)]
                                                        : kNoRow;
  }
  // The pixels of the row `dy` below the centre whose centres lie within
  // sqrt(radius2) + margin of it across.
  TRun RunWithin(float radius2, float dy, float margin) const;
  TGlowScale Colors() const;
  // The distance down from the centre to the middle of row y.
  float RowDy(int y) const { return static_cast<float>(y) + 0.5f - centerY_; }
  static constexpr TRowRuns kNoRow{};
  std::vector<TRowRuns> rows_;
  int rowsTop_ = 0;
  // The partly covered pixels of every row, worked out with the rows.
  std::vector<float> rimDx_;
  std::vector<float> rimDy_;
  std::vector<TPixel> rim_;

  TGlowLook look_;
  GradientTable table_;
  bool tableBuilt_ = false;
  float centerX_ = 0;
  float centerY_ = 0;
  float radius_ = 0;
  // Maps a distance to a table index: index = indexTop_ - distance * indexScale_.
  float indexScale_ = 0;
  float indexTop_ = 0;
  // Squared distance beyond which a pixel gets nothing.
  float outer2_ = 0;
  // Distance within which a pixel is wholly covered.
  float inner_ = 0;
  // Distance within which a pixel is certainly FlatPixel().
  float flatRadius_ = 0;
  TPixel flatPixel_ = 0;
};

}  // namespace ui
