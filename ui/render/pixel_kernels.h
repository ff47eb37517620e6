#pragma once
/// The inner loops of a frame: writing a run of composed pixels into the
/// image while noting which of them changed. Eight pixels at a time where
/// the processor offers AVX2 (see kernel_widths.h), four where it offers
/// SSE2, one at a time elsewhere; all give the same bits.

#include <cstdint>

#include "ui/render/premultiplied.h"

namespace ui {

/// What writing a run did, positions counted from the run's start.
struct TRunChange {
  /// First and last pixel that changed, -1 when none; to the nearest four pixels.
  int First = -1;
  int Last = -1;
  /// First and last pixel whose alpha crossed the outline's threshold, up
  /// or down (a window's shape follows the pixels at or above it); -1 when none.
  int FirstCross = -1;
  int LastCross = -1;
};

/// The outline alpha of a window whose shape does not follow its pixels: no
/// pixel crosses it, and the kernels spend nothing looking for crossings.
constexpr std::uint8_t kNoOutline = 0;

/// out[i] = source[i], for `count` pixels; crossings are of `outlineAlpha`
/// (1 to 255, or kNoOutline).
TRunChange CopyPixels(const TPixel* source, TPixel* out, int count, std::uint8_t outlineAlpha);
/// out[i] = under[i], for `count` pixels, with over[i - overBegin] laid over
/// it (source-over) where i is in [overBegin, overEnd): a layer over part of
/// a run, in one pass and one report.
TRunChange StoreLaid(const TPixel* under, const TPixel* over, int overBegin, int overEnd,
                     TPixel* out, int count, std::uint8_t outlineAlpha);

/// out[i] = source[i] laid over the opaque under[i], as a compositor lays a
/// window over the desktop; a plain copy where `under` is null.
void LayOverOpaque(const TPixel* source, const TPixel* under, TPixel* out, int count);

}  // namespace ui
