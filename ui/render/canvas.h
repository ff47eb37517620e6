#pragma once
/// Shapes and text drawn with cairo into an image surface: the UI layer's
/// canvas. Colours are straight TAlphaColor values; the surface holds them
/// premultiplied. Everything is laid over what is there (source-over) and
/// antialiased by coverage.

#include <cairo.h>

#include <vector>

#include "ui/render/cairo_handles.h"
#include "ui/render/circle_geometry.h"
#include "ui/render/gradient_stops.h"
#include "ui/render/text_layout.h"
#include "ui/types.h"

namespace ui {

class TCanvas {
 public:
  /// Draws on `target`, which must outlive the canvas.
  explicit TCanvas(cairo_surface_t* target);

  cairo_t* Context() const { return cr_.get(); }

  /// Makes the point (x, y) of the drawing land on the surface's top-left
  /// pixel, for drawing into a layer that holds only part of the picture.
  void SetOrigin(int x, int y);
  /// Limits drawing to the union of `areas` until the next call.
  void ClipTo(const std::vector<TRect>& areas);
  void ResetClip();
  /// Sets every pixel of `areas` to all four channels 0, whatever the clip.
  void Clear(const std::vector<TRect>& areas);

  void FillCircle(const TCircleShape& circle, TAlphaColor color, float opacity);
  /// Fills with a radial gradient: position 0 on the rim, 1 at the centre.
  void FillRadialCircle(const TCircleShape& circle, const std::vector<TGradientStop>& stops,
                        float opacity);
  /// Fills with a gradient running from the top of `box` (0) to its bottom (1).
  void FillLinearCircle(const TCircleShape& circle, const TRectF& box,
                        const std::vector<TGradientStop>& stops, float opacity);
  /// An outline band `thickness` wide centred on the circle's edge.
  void StrokeCircle(const TCircleShape& circle, float thickness, TAlphaColor color, float opacity);
  void DrawText(const TextLayout& text, const TRectF& box);

 private:
  void AddRects(const std::vector<TRect>& areas);
  void CircleFilledWith(const TCircleShape& circle, cairo_pattern_t* pattern);

  CairoContext cr_;
};

}  // namespace ui
