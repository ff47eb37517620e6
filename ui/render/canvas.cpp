/*
 * Rasterises shapes into a premultiplied target by visiting only pixels it may draw. Each shape
 * works out a bounding rectangle, DrawableRuns narrows every row of it to the target and the clip,
 * and a coverage function scales the premultiplied source before it is laid over the pixel already
 * there. Drawing coordinates reach the target through the origin from SetOrigin, and a clip from
 * ClipTo holds until ResetClip. Radial fills are sampled through RadialGlow in bounded chunks, and
 * text is handed to the layout with the same target, origin and clip.
 */
#include "ui/render/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/core/rect_ops.h"
#include "ui/render/circle_coverage.h"
#include "ui/render/radial_glow.h"
#include "ui/render/rounded_rect_coverage.h"

namespace ui {
namespace {

std::uint32_t CoverageLevel(float coverage) {
  // Maps coverage from 0 to 1 onto a level from 0 to 255, rounded to nearest. Coverage 0.5 gives
  // 127.5 + 0.5, which truncates to 128.
  return static_cast<std::uint32_t>(std::clamp(coverage, 0.0f, 1.0f) * 255 + 0.5f);
}

// The pixels a circle can touch, its antialiased rim included.
TRect CircleBounds(const TCircleShape& circle, float reach) {
  // reach widens the box past the radius to take in the antialiased rim (kEdgeReach, plus half the
  // thickness for outlines), because pixels beyond the radius can still be partly covered.
  const float r = circle.Radius + reach;
  return EnclosingRect(
      {circle.CenterX - r, circle.CenterY - r, circle.CenterX + r, circle.CenterY + r});
}

// A straight colour premultiplied with rounding to nearest.
TPixel PremultipliedColor(const TColorF& c) {
  auto channel = [](float v) {
    return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
  };
  const std::uint32_t a = channel(c.A);
  // Each colour channel is scaled by alpha / 255 before rounding. For example, R 200 at A 128
  // gives about 100.4, which is stored as 100.
  const std::uint32_t r = channel(c.R * c.A / 255);
  const std::uint32_t g = channel(c.G * c.A / 255);
  const std::uint32_t b = channel(c.B * c.A / 255);
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// Rounded shapes narrower than a pixel are not drawn: their corners would
// have no room.
bool AtLeastAPixel(const TRectF& rect) { return rect.Width() >= 1 && rect.Height() >= 1; }

// A corner radius that the rectangle has room for, never below half a pixel.
float CornerRadius(const TRectF& rect, float radius) {
  // Callers must check AtLeastAPixel first, so that the upper bound is at least 0.5: std::clamp
  // needs its lower bound to be no greater than its upper bound.
  return std::clamp(radius, 0.5f, std::min(rect.Width(), rect.Height()) / 2);
}

}  // namespace

TAlphaColor WithOpacity(TAlphaColor color, float opacity) {
  // Opacity scales only the alpha, and the RGB channels stay straight. Alpha 200 at opacity 0.5
  // gives 100.
  const float alpha = std::clamp(static_cast<float>(AlphaOf(color)) * opacity, 0.0f, 255.0f);
  return (static_cast<TAlphaColor>(alpha + 0.5f) << 24) | (color & 0x00FFFFFFu);
}

TCanvas::TCanvas(const TImageView& target) : target_(target) {}

void TCanvas::SetOrigin(int x, int y) {
  originX_ = x;
  originY_ = y;
}

void TCanvas::ClipTo(const std::vector<TRect>& areas) { clip_ = areas; }

void TCanvas::ResetClip() { clip_.reset(); }

void TCanvas::Clear(const std::vector<TRect>& areas) {
  // Areas are in drawing coordinates, so the image rectangle is placed at the origin before each
  // area is intersected with it.
  const TRect image{originX_, originY_, target_.Width, target_.Height};
  for (const TRect& area : areas) {
    const TRect r = Intersection(area, image);
    if (r.IsEmpty()) continue;
    for (int y = r.Y; y < r.Y + r.Height; ++y) {
      std::fill_n(&PixelAt(r.X, y), r.Width, TPixel{0});
    }
  }
}

void TCanvas::DrawableRuns(int y, TRun span, TRunList& out) const {
  out.clear();
  // Rows outside the target give no runs at all. The span is cut to the target's columns before
  // the clip is applied.
  if (y < originY_ || y >= originY_ + target_.Height) return;
  span = {std::max(span.Left, originX_), std::min(span.Right, originX_ + target_.Width)};
  if (span.Empty()) return;
  if (!clip_) {
    out.push_back(span);
    return;
  }
  // clipRow_ is mutable scratch, so this const method reuses its storage on every row. It gathers
  // the runs of every clip rectangle that crosses row y.
  clipRow_.clear();
  for (const TRect& r : *clip_) {
    if (y >= r.Y && y < r.Y + r.Height) AddRun(clipRow_, {r.X, r.X + r.Width});
  }
  IntersectRuns(clipRow_, TRunList{span}, out);
}

template <typename Paint>
void TCanvas::ForEachPixel(const TRect& bounds, Paint&& paint) {
  TRunList runs;
  for (int y = bounds.Y; y < bounds.Y + bounds.Height; ++y) {
    DrawableRuns(y, {bounds.X, bounds.X + bounds.Width}, runs);
    for (const TRun& run : runs) {
      TPixel* out = &PixelAt(run.Left, y);
      // out advances together with x, so each run needs only one PixelAt lookup.
      for (int x = run.Left; x < run.Right; ++x, ++out) paint(x, y, *out);
    }
  }
}

void TCanvas::FillRect(const TRect& rect, TAlphaColor color) {
  const TPixel source = Premultiply(color);
  // Whole pixels only: every drawable pixel of rect gets the same source laid over it, with no
  // coverage scaling.
  ForEachPixel(rect, [&](int, int, TPixel& pixel) { pixel = Over(source, pixel); });
}

void TCanvas::FillCircle(const TCircleShape& circle, TAlphaColor color, float opacity) {
  // Testing the negation also rejects a NaN radius, along with zero and negative ones.
  if (!(circle.Radius > 0)) return;
  const TPixel source = Premultiply(WithOpacity(color, opacity));
  // A colour that premultiplies to all zeros would change nothing under source-over, so nothing is
  // drawn.
  if (source == 0) return;
  ForEachPixel(CircleBounds(circle, kEdgeReach), [&](int x, int y, TPixel& pixel) {
    const float coverage =
        DiscCoverage(static_cast<float>(x) + 0.5f - circle.CenterX,
                     static_cast<float>(y) + 0.5f - circle.CenterY, circle.Radius);
    if (coverage > 0) pixel = Over(ScalePixel(source, CoverageLevel(coverage)), pixel);
  });
}

void TCanvas::StrokeCircle(const TCircleShape& circle, float thickness, TAlphaColor color,
                           float opacity) {
  if (!(circle.Radius > 0) || !(thickness > 0)) return;
  const TPixel source = Premultiply(WithOpacity(color, opacity));
  if (source == 0) return;
  // The band is centred on the radius: radius 10 with thickness 4 spans 8 to 12. If the thickness
  // exceeds the diameter, inner is not positive, DiscCoverage gives 0 for it, and the band becomes
  // a full disc of radius outer.
  const float inner = circle.Radius - thickness / 2;
  const float outer = circle.Radius + thickness / 2;
  ForEachPixel(CircleBounds(circle, thickness / 2 + kEdgeReach), [&](int x, int y, TPixel& pixel) {
    const float coverage =
        BandCoverage(static_cast<float>(x) + 0.5f - circle.CenterX,
                     static_cast<float>(y) + 0.5f - circle.CenterY, inner, outer);
    if (coverage > 0) pixel = Over(ScalePixel(source, CoverageLevel(coverage)), pixel);
  });
}

void TCanvas::FillRadialCircle(const TCircleShape& circle, const std::vector<TGradientStop>& stops,
                               float opacity) {
  // The glow is set up anew on every call, from the given circle, stops and opacity.
  if (!(circle.Radius > 0) || stops.empty()) return;
  RadialGlow glow;
  glow.Set({circle, stops, opacity});
  const TRect bounds = CircleBounds(circle, kEdgeReach);
  TRunList runs;
  TPixel sampled[RadialGlow::kMaxRun];
  for (int y = bounds.Y; y < bounds.Y + bounds.Height; ++y) {
    // Each row is limited to the glow's own covered run, which for most rows is narrower than the
    // bounding box.
    const TRun reach = glow.CoveredRun(y);
    DrawableRuns(y, reach, runs);
    for (const TRun& run : runs) {
      // Rows are sampled in chunks of at most kMaxRun pixels, so the stack buffer sampled is never
      // overrun.
      for (int left = run.Left; left < run.Right; left += RadialGlow::kMaxRun) {
        const TRun chunk{left, std::min(left + RadialGlow::kMaxRun, run.Right)};
        glow.SampleRow(y, chunk, sampled);
        TPixel* out = &PixelAt(chunk.Left, y);
        for (int k = 0; k < chunk.Right - chunk.Left; ++k) out[k] = Over(sampled[k], out[k]);
      }
    }
  }
}

void TCanvas::FillLinearCircle(const TCircleShape& circle, const TRectF& box,
                               const std::vector<TGradientStop>& stops, float opacity) {
  if (!(circle.Radius > 0) || stops.empty()) return;
  const float height = box.Height();
  ForEachPixel(CircleBounds(circle, kEdgeReach), [&](int x, int y, TPixel& pixel) {
    const float coverage =
        DiscCoverage(static_cast<float>(x) + 0.5f - circle.CenterX,
                     static_cast<float>(y) + 0.5f - circle.CenterY, circle.Radius);
    if (!(coverage > 0)) return;
    // Position runs from the box's top (0) to its bottom (1), measured at pixel centres: with top
    // 0 and height 100, row 49 gets 0.495. A zero height puts every row at 0, and rows outside the
    // box are clamped to the nearer end.
    const float position = height > 0 ? (static_cast<float>(y) + 0.5f - box.Top) / height : 0.0f;
    TColorF color = ColorAt(stops, std::clamp(position, 0.0f, 1.0f));
    // Opacity scales the interpolated straight alpha before premultiplying, and coverage then
    // scales the premultiplied result.
    color.A *= opacity;
    pixel = Over(ScalePixel(PremultipliedColor(color), CoverageLevel(coverage)), pixel);
  });
}

void TCanvas::FillRoundedRect(const TRectF& rect, float radius, TAlphaColor color) {
  // A fill is drawn as a stroke as thick as the larger side. The inner rectangle then shrinks
  // below a pixel, hollow is false, and the whole shape is covered.
  StrokeRoundedRect(rect, radius, std::max(rect.Width(), rect.Height()), color);
}

void TCanvas::StrokeRoundedRect(const TRectF& rect, float radius, float thickness,
                                TAlphaColor color) {
  if (!(thickness > 0) || !AtLeastAPixel(rect)) return;
  const TPixel source = Premultiply(color);
  if (source == 0) return;
  const float outerRadius = CornerRadius(rect, radius);
  const TRectF inner = rect.Inflated(-thickness);
  const bool hollow = AtLeastAPixel(inner);
  // Inner corners keep the band's width around the bend: the outer radius less the thickness,
  // limited to what the inner rectangle allows. For example, 20x10 with radius 5 and thickness 2
  // gives an inner 16x6 with radius 3.
  const float innerRadius = hollow ? CornerRadius(inner, outerRadius - thickness) : 0;
  ForEachPixel(EnclosingRect(rect), [&](int x, int y, TPixel& pixel) {
    const float cx = static_cast<float>(x) + 0.5f;
    const float cy = static_cast<float>(y) + 0.5f;
    float coverage = RoundedRectCoverage(cx, cy, rect, outerRadius);
    // The band's coverage is the outer shape less the inner one, so pixels wholly inside the hole
    // drop to 0 and are skipped.
    if (hollow) coverage -= RoundedRectCoverage(cx, cy, inner, innerRadius);
    if (coverage > 0) pixel = Over(ScalePixel(source, CoverageLevel(coverage)), pixel);
  });
}

void TCanvas::FillCoverage(const TRect& area, const std::uint8_t* coverage, int stride,
                           TAlphaColor color) {
  const TPixel source = Premultiply(color);
  if (source == 0) return;
  // A label's box is mostly clear between its glyphs: this runs over every
  // pixel of it each time a reading changes, so it walks rows by pointer.
  TRunList runs;
  for (int y = area.Y; y < area.Y + area.Height; ++y) {
    DrawableRuns(y, {area.X, area.X + area.Width}, runs);
    // levels points at the coverage row for y, and each run's offset into it is measured from
    // area.X.
    const std::uint8_t* levels = coverage + static_cast<std::ptrdiff_t>(y - area.Y) * stride;
    for (const TRun& run : runs) {
      TPixel* out = &PixelAt(run.Left, y);
      const std::uint8_t* level = levels + (run.Left - area.X);
      const int count = run.Right - run.Left;
      for (int i = 0; i < count; ++i) {
        // Eight clear levels at a time: most of the box lies between glyphs.
        std::uint64_t eight = 1;
        if (i + 8 <= count) std::memcpy(&eight, level + i, sizeof eight);
        if (eight == 0) {
          // Adding 7 here, plus the loop's own ++i, steps past all eight zero levels.
          i += 7;
          continue;
        }
        if (level[i] == 0) continue;
        // A level of 255 lays the source as it is, with no scaling.
        out[i] = Over(level[i] == 255 ? source : ScalePixel(source, level[i]), out[i]);
      }
    }
  }
}

void TCanvas::DrawTextIn(const TextLayout& text, const TRectF& box) {
  // Text draws straight into the target with the same origin, and the clip is passed as a pointer
  // that is null when drawing is unclipped.
  text.Draw(target_, originX_, originY_, clip_ ? &*clip_ : nullptr, box);
}

}  // namespace ui
