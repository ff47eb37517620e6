#pragma once
/// The inner loops of a glow: the colour of every wholly covered pixel of a
/// run, and of every partly covered pixel on its rim. A frame at full load
/// runs the first for some 40,000 pixels and the second for about a
/// thousand, so both take four pixels at a time where the processor offers
/// SSE2, and one at a time elsewhere; the first takes eight at a time where
/// it offers AVX2 (see kernel_widths.h).

#include <cstdint>

#include "ui/render/premultiplied.h"

namespace ui {

/// How distances from a glow's centre map to its colours.
struct TGlowScale {
  /// A distance d maps to the table index trunc(Top - d * Scale), kept
  /// within [0, Last].
  float Scale = 0;
  float Top = 0;
  int Last = 0;
  /// Last + 1 colours.
  const TPixel* Table = nullptr;
};

/// One row of a glow, as the loop over its covered pixels needs it.
struct TCoveredRow {
  TGlowScale Colors;
  /// The distance across from the centre of the pixel at out[0].
  float FirstDx = 0;
  /// The square of the row's distance down from the centre.
  float Dy2 = 0;
};

/// out[k] = the table's colour for pixel k, for k in [begin, end).
void SampleCovered(const TCoveredRow& row, int begin, int end, TPixel* out);
/// The same one pixel at a time, for tests: a run's pixels must not depend
/// on where the run starts, nor on how many pixels the processor takes at a
/// time.
void SampleCoveredOne(const TCoveredRow& row, int begin, int end, TPixel* out);

/// The circle's rim: the glow's colour scaled by the share of each pixel the
/// circle covers.
struct TRim {
  TGlowScale Colors;
  float Radius = 0;
  /// Pixels nearer the centre than this are wholly covered.
  float Inner = 0;
  /// Pixels whose squared distance reaches this get nothing.
  float Outer2 = 0;
};

/// out[i] = the colour of the pixel dx[i] across and dy[i] down from the
/// centre, for i below `count`. The arrays may be read up to the next
/// multiple of four.
void ShadeRim(const TRim& rim, const float* dx, const float* dy, int count, TPixel* out);
/// The same one pixel at a time, for tests.
void ShadeRimOne(const TRim& rim, const float* dx, const float* dy, int count, TPixel* out);

}  // namespace ui
