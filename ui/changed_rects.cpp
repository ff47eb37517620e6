#include "ui/changed_rects.h"

#include <algorithm>

namespace ui {
namespace {

struct TBandRun {
  TRun Run;
  int Top;
  int Bottom;
};

}  // namespace

std::vector<TRect> ChangedRects::Rectangles() const {
  std::vector<TRect> result;
  std::vector<TBandRun> band;
  auto flush = [&] {
    std::sort(band.begin(), band.end(),
              [](const TBandRun& a, const TBandRun& b) { return a.Run.Left < b.Run.Left; });
    std::vector<TBandRun> merged;
    for (const TBandRun& b : band) {
      if (!merged.empty() && b.Run.Left <= merged.back().Run.Right + kGap) {
        TBandRun& m = merged.back();
        m.Run.Right = std::max(m.Run.Right, b.Run.Right);
        m.Top = std::min(m.Top, b.Top);
        m.Bottom = std::max(m.Bottom, b.Bottom);
      } else {
        merged.push_back(b);
      }
    }
    // Runs in one band can overlap only after merging, and then they were
    // merged; runs in different bands lie in different rows.
    for (const TBandRun& m : merged) {
      result.push_back({m.Run.Left, m.Top, m.Run.Right - m.Run.Left, m.Bottom - m.Top});
    }
    band.clear();
  };
  int currentBand = 0;
  for (const TRowRun& r : runs_) {
    const int bandIndex = r.Y / kBandHeight;
    if (!band.empty() && bandIndex != currentBand) flush();
    currentBand = bandIndex;
    band.push_back({r.Run, r.Y, r.Y + 1});
  }
  if (!band.empty()) flush();
  return result;
}

}  // namespace ui
