// Our coverage drawing of circles against cairo's, an independent
// rasteriser: the same picture, apart from cairo's sampled edge coverage.

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numbers>

#include "support/cairo_handles.h"
#include "ui/render/canvas.h"
#include "ui/render/image.h"

namespace ui {
using testing_support::CairoContext;
using testing_support::CairoSurface;
using testing_support::MakeContext;
using testing_support::MakeImageSurfaceFor;
namespace {

constexpr int kSize = 140;

// Largest difference over the four 8-bit channels of two packed pixels, so 0xFF102030 against
// 0xFF122030 gives 2.
int Distance(TPixel a, TPixel b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                     static_cast<int>((b >> shift) & 0xFF)));
  }
  return worst;
}

struct CircleCase {
  TCircleShape Circle;
  TAlphaColor Color;
  float Stroke;  // 0: filled
};

class CanvasAgainstCairo : public testing::TestWithParam<CircleCase> {};

// Cairo samples coverage on 15 sub-rows; exact coverage may differ from it by
// a few levels on antialiased edges, and nowhere else.
TEST_P(CanvasAgainstCairo, DrawsTheSameCircleWithinEdgeNoise) {
  const CircleCase c = GetParam();
  TImage ours(kSize, kSize);
  TCanvas canvas(ours.View());
  TImage theirs(kSize, kSize);
  // Cairo draws straight into the second image's pixels with that image's stride, so both pictures
  // are read back through At.
  const CairoSurface surface = MakeImageSurfaceFor(
      reinterpret_cast<std::uint8_t*>(theirs.View().Pixels), kSize, kSize, theirs.Stride());
  const CairoContext context = MakeContext(surface.get());
  cairo_t* cr = context.get();
  // A tolerance of 0.01 makes cairo flatten the arc into short enough segments that the polygon's
  // error stays far below the coverage noise being measured.
  cairo_set_tolerance(cr, 0.01);
  cairo_arc(cr, c.Circle.CenterX, c.Circle.CenterY, c.Circle.Radius, 0, 2 * std::numbers::pi);
  cairo_set_source_rgba(cr, RedOf(c.Color) / 255.0, GreenOf(c.Color) / 255.0,
                        BlueOf(c.Color) / 255.0, AlphaOf(c.Color) / 255.0);
  if (c.Stroke > 0) {
    cairo_set_line_width(cr, c.Stroke);
    cairo_stroke(cr);
    canvas.StrokeCircle(c.Circle, c.Stroke, c.Color, 1);
  } else {
    cairo_fill(cr);
    canvas.FillCircle(c.Circle, c.Color, 1);
  }
  // Flushes cairo's pending drawing into the shared buffer before the comparison reads it.
  cairo_surface_flush(surface.get());

  int worst = 0;
  int differing = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const int d = Distance(ours.At(x, y), theirs.At(x, y));
      worst = std::max(worst, d);
      // A difference of 1 is treated as rounding, so only larger ones count towards the limit of
      // 560 pixels, four rows' worth.
      if (d > 1) ++differing;
    }
  }
  EXPECT_LE(worst, 10);
  EXPECT_LT(differing, kSize * 4);
}

// Opaque and translucent filled discs, one-pixel rings centred on a half pixel and a whole pixel,
// and a small disc off the pixel grid.
INSTANTIATE_TEST_SUITE_P(Shapes, CanvasAgainstCairo,
                         testing::Values(CircleCase{{70, 70, 55}, 0xFF1DE0FF, 0},
                                         CircleCase{{70, 70, 55}, 0xA9FF1D1D, 0},
                                         CircleCase{{69.5f, 69.5f, 59.5f}, 0xC7AEAEAE, 1},
                                         CircleCase{{70, 70, 59.5f}, 0xC7AEAEAE, 1},
                                         CircleCase{{70.25f, 69.75f, 3.3f}, 0xFF000000, 0}));

}  // namespace
}  // namespace ui
