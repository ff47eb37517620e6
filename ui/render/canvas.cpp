#include "ui/render/canvas.h"

#include <numbers>

namespace ui {
namespace {

void SetSourceColor(cairo_t* cr, TAlphaColor c, float opacity) {
  cairo_set_source_rgba(cr, RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0,
                        AlphaOf(c) / 255.0 * opacity);
}

void AddStop(cairo_pattern_t* pattern, double offset, TAlphaColor c, float opacity) {
  cairo_pattern_add_color_stop_rgba(pattern, offset, RedOf(c) / 255.0, GreenOf(c) / 255.0,
                                    BlueOf(c) / 255.0, AlphaOf(c) / 255.0 * opacity);
}

}  // namespace

TCanvas::TCanvas(cairo_surface_t* target) : cr_(MakeContext(target)) {
  // Cairo flattens arcs into lines within this distance; its default of a
  // tenth of a pixel shows as edge pixels off by a tenth of their coverage.
  cairo_set_tolerance(cr_.get(), 0.01);
}

void TCanvas::AddRects(const std::vector<TRect>& areas) {
  for (const TRect& r : areas) cairo_rectangle(cr_.get(), r.X, r.Y, r.Width, r.Height);
}

void TCanvas::ClipTo(const std::vector<TRect>& areas) {
  cairo_reset_clip(cr_.get());
  cairo_new_path(cr_.get());
  AddRects(areas);
  cairo_clip(cr_.get());
}

void TCanvas::SetOrigin(int x, int y) {
  cairo_identity_matrix(cr_.get());
  cairo_translate(cr_.get(), -x, -y);
}

void TCanvas::ResetClip() { cairo_reset_clip(cr_.get()); }

void TCanvas::Clear(const std::vector<TRect>& areas) {
  cairo_t* cr = cr_.get();
  cairo_save(cr);
  cairo_reset_clip(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_new_path(cr);
  AddRects(areas);
  cairo_fill(cr);
  cairo_restore(cr);
}

void TCanvas::CircleFilledWith(const TCircleShape& circle, cairo_pattern_t* pattern) {
  if (circle.Radius <= 0) return;
  cairo_t* cr = cr_.get();
  cairo_new_path(cr);
  cairo_arc(cr, circle.CenterX, circle.CenterY, circle.Radius, 0, 2 * std::numbers::pi);
  cairo_set_source(cr, pattern);
  cairo_fill(cr);
}

void TCanvas::FillCircle(const TCircleShape& circle, TAlphaColor color, float opacity) {
  if (circle.Radius <= 0) return;
  cairo_t* cr = cr_.get();
  cairo_new_path(cr);
  cairo_arc(cr, circle.CenterX, circle.CenterY, circle.Radius, 0, 2 * std::numbers::pi);
  SetSourceColor(cr, color, opacity);
  cairo_fill(cr);
}

void TCanvas::FillRadialCircle(const TCircleShape& circle, const std::vector<TGradientStop>& stops,
                               float opacity) {
  if (circle.Radius <= 0 || stops.empty()) return;
  const CairoPattern pattern = CheckedPattern(cairo_pattern_create_radial(
      circle.CenterX, circle.CenterY, 0, circle.CenterX, circle.CenterY, circle.Radius));
  // Cairo counts from the centre out; the gradient's positions count from the rim in.
  for (auto it = stops.rbegin(); it != stops.rend(); ++it) {
    AddStop(pattern.get(), 1.0 - it->Position, it->Color, opacity);
  }
  CircleFilledWith(circle, pattern.get());
}

void TCanvas::FillLinearCircle(const TCircleShape& circle, const TRectF& box,
                               const std::vector<TGradientStop>& stops, float opacity) {
  if (circle.Radius <= 0 || stops.empty()) return;
  const CairoPattern pattern =
      CheckedPattern(cairo_pattern_create_linear(box.Left, box.Top, box.Left, box.Bottom));
  for (const TGradientStop& stop : stops) {
    AddStop(pattern.get(), stop.Position, stop.Color, opacity);
  }
  CircleFilledWith(circle, pattern.get());
}

void TCanvas::StrokeCircle(const TCircleShape& circle, float thickness, TAlphaColor color,
                           float opacity) {
  if (circle.Radius <= 0 || !(thickness > 0)) return;
  cairo_t* cr = cr_.get();
  cairo_new_path(cr);
  cairo_arc(cr, circle.CenterX, circle.CenterY, circle.Radius, 0, 2 * std::numbers::pi);
  cairo_set_line_width(cr, thickness);
  SetSourceColor(cr, color, opacity);
  cairo_stroke(cr);
}

void TCanvas::DrawText(const TextLayout& text, const TRectF& box) { text.Draw(cr_.get(), box); }

}  // namespace ui
