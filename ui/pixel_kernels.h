#pragma once
/// The inner loops of a frame: writing a run of composed pixels into the
/// image while noting which of them changed. Four pixels at a time where the
/// processor offers SSE2, one at a time elsewhere; both give the same bits.

#include "ui/premultiplied.h"

namespace ui {

/// What writing a run did, positions counted from the run's start.
struct TRunChange {
  /// First and last pixel that changed, -1 when none; to the nearest four pixels.
  int First = -1;
  int Last = -1;
  /// Whether a pixel went from all-zero to not, or back.
  bool CoverageFlip = false;
};

/// out[i] = over[i] laid over under[i] (source-over), for `count` pixels.
TRunChange ComposeOver(const TPixel* over, const TPixel* under, TPixel* out, int count);
/// out[i] = source[i], for `count` pixels.
TRunChange CopyPixels(const TPixel* source, TPixel* out, int count);

}  // namespace ui
