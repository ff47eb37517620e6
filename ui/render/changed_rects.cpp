/*
 * Turns recorded row runs into rectangles. Runs are grouped in bands of kBandHeight rows and
 * sorted by their left edge. Within a band, neighbours closer than kGap are merged, each merge
 * widening the rows the rectangle spans. Rows must arrive in increasing order so that each band is
 * contiguous in runs_.
 */
#include "ui/render/changed_rects.h"

#include <algorithm>

namespace ui {

void ChangedRects::FlushBand(std::vector<TRect>& result) const {
  std::sort(band_.begin(), band_.end(),
            [](const TBandRun& a, const TBandRun& b) { return a.Run.Left < b.Run.Left; });
  merged_.clear();
  for (const TBandRun& b : band_) {
    // A run starting within kGap of the last merged run joins it. Runs 0..10 and 30..40 merge (30
    // ≤ 34); 0..10 and 40..50 do not.
    if (!merged_.empty() && b.Run.Left <= merged_.back().Run.Right + kGap) {
      TBandRun& m = merged_.back();
      m.Run.Right = std::max(m.Run.Right, b.Run.Right);
      m.Top = std::min(m.Top, b.Top);
      m.Bottom = std::max(m.Bottom, b.Bottom);
    } else {
      merged_.push_back(b);
    }
  }
  // Merged runs of a band do not overlap; different bands lie in different rows.
  for (const TBandRun& m : merged_) {
    result.push_back({m.Run.Left, m.Top, m.Run.Right - m.Run.Left, m.Bottom - m.Top});
  }
  band_.clear();
}

std::vector<TRect> ChangedRects::Rectangles() const {
  std::vector<TRect> result;
  band_.clear();
  int currentBand = 0;
  for (const TRowRun& r : runs_) {
    const int bandIndex = r.Y / kBandHeight;
    if (!band_.empty() && bandIndex != currentBand) FlushBand(result);
    currentBand = bandIndex;
    band_.push_back({r.Run, r.Y, r.Y + 1});
  }
  if (!band_.empty()) FlushBand(result);
  return result;
}

}  // namespace ui
