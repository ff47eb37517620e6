#pragma once
/// Gathers the runs of pixels a frame changed and hands them on as a few
/// rectangles: fine enough that a pulsing rim is not sent with the untouched
/// middle it encloses, coarse enough that a frame is a handful of requests.

#include <vector>

#include "ui/core/types.h"
#include "ui/render/pixel_runs.h"

namespace ui {

class ChangedRects {
 public:
  /// Rows are grouped in bands this high; runs in a band closer than kGap
  /// pixels share a rectangle.
  static constexpr int kBandHeight = 8;
  static constexpr int kGap = 24;

  void Clear() { runs_.clear(); }
  /// Records a changed run of row `y`; rows come in increasing order.
  void Add(int y, TRun run) {
    if (!run.Empty()) runs_.push_back({y, run});
  }
  bool Empty() const { return runs_.empty(); }

  /// Rectangles covering every recorded run, none overlapping another.
  std::vector<TRect> Rectangles() const;

 private:
  struct TRowRun {
    int Y;
    TRun Run;
  };
  struct TBandRun {
    TRun Run;
    int Top;
    int Bottom;
  };
  void FlushBand(std::vector<TRect>& result) const;

  std::vector<TRowRun> runs_;
  // Scratch for Rectangles(), kept to avoid allocating in every frame.
  mutable std::vector<TBandRun> band_;
  mutable std::vector<TBandRun> merged_;
};

}  // namespace ui
