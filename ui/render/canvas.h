#pragma once
/// Shapes and text drawn into a premultiplied image: the UI layer's canvas.
/// Colours are straight TAlphaColor values. Everything is laid over what is
/// there (source-over) and antialiased by exact coverage; only the glyphs
/// come from the platform's text engine.

#include <optional>
#include <vector>

#include "ui/core/types.h"
#include "ui/render/circle_geometry.h"
#include "ui/render/gradient_stops.h"
#include "ui/render/image.h"
#include "ui/render/pixel_runs.h"
#include "ui/render/text_layout.h"

namespace ui {

class TCanvas {
 public:
  /// Draws on `target`, whose pixels must outlive the canvas.
  explicit TCanvas(const TImageView& target);

  /// Makes the point (x, y) of the drawing land on the target's top-left
  /// pixel, for drawing into a layer that holds only part of the picture.
  void SetOrigin(int x, int y);
  /// Limits drawing to the union of `areas` until the next call.
  void ClipTo(const std::vector<TRect>& areas);
  void ResetClip();
  /// Sets every pixel of `areas` to all four channels 0, whatever the clip.
  void Clear(const std::vector<TRect>& areas);

  /// Fills a whole-pixel rectangle.
  void FillRect(const TRect& rect, TAlphaColor color);
  void FillCircle(const TCircleShape& circle, TAlphaColor color, float opacity);
  /// Fills with a radial gradient: position 0 on the rim, 1 at the centre.
  void FillRadialCircle(const TCircleShape& circle, const std::vector<TGradientStop>& stops,
                        float opacity);
  /// Fills with a gradient running from the top of `box` (0) to its bottom (1).
  void FillLinearCircle(const TCircleShape& circle, const TRectF& box,
                        const std::vector<TGradientStop>& stops, float opacity);
  /// An outline band `thickness` wide centred on the circle's edge.
  void StrokeCircle(const TCircleShape& circle, float thickness, TAlphaColor color, float opacity);
  /// Fills a rectangle whose corners are quarter circles of `radius`.
  void FillRoundedRect(const TRectF& rect, float radius, TAlphaColor color);
  /// The band `thickness` wide just inside a rounded rectangle's edge.
  void StrokeRoundedRect(const TRectF& rect, float radius, float thickness, TAlphaColor color);
  /// Lays `color` over the pixels of `area` in proportion to `coverage`: one
  /// level (0 to 255) a pixel, `stride` levels a row, the first for the
  /// area's top-left pixel. Glyphs that a text engine rendered come in so.
  void FillCoverage(const TRect& area, const std::uint8_t* coverage, int stride, TAlphaColor color);
  void DrawTextIn(const TextLayout& text, const TRectF& box);

  /// The runs of row `y` (drawing coordinates) within `span` that drawing may
  /// touch: inside the target and the clip.
  void DrawableRuns(int y, TRun span, TRunList& out) const;
  /// The target pixel under the drawing's point (x, y).
  TPixel& PixelAt(int x, int y) const { return target_.Row(y - originY_)[x - originX_]; }

 private:
  /// Calls `paint(x, y, pixel)` for every drawable pixel within `bounds`.
  template <typename Paint>
  void ForEachPixel(const TRect& bounds, Paint&& paint);

  TImageView target_;
  int originX_ = 0;
  int originY_ = 0;
  std::optional<std::vector<TRect>> clip_;
  mutable TRunList clipRow_;
};

/// The straight colour with its alpha scaled by `opacity`, rounded.
TAlphaColor WithOpacity(TAlphaColor color, float opacity);

}  // namespace ui
