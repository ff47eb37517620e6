#pragma once
/// Whole-pixel rectangle arithmetic shared by placement, drawing and the window.

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "ui/core/types.h"

namespace ui {

/// The overlap of two rectangles; empty (zero size) when they do not meet.
inline TRect Intersection(const TRect& a, const TRect& b) {
  const int left = std::max(a.X, b.X);
  const int top = std::max(a.Y, b.Y);
  const int right = std::min(a.X + a.Width, b.X + b.Width);
  const int bottom = std::min(a.Y + a.Height, b.Y + b.Height);
  if (right <= left || bottom <= top) return {left, top, 0, 0};
  return {left, top, right - left, bottom - top};
}

/// The smallest rectangle holding both; an empty one counts for nothing.
inline TRect Bound(const TRect& a, const TRect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  const int left = std::min(a.X, b.X);
  const int top = std::min(a.Y, b.Y);
  const int right = std::max(a.X + a.Width, b.X + b.Width);
  const int bottom = std::max(a.Y + a.Height, b.Y + b.Height);
  return {left, top, right - left, bottom - top};
}

/// The smallest rectangle holding all of `rects`; empty when they all are.
inline TRect BoundingBox(std::span<const TRect> rects) {
  TRect box;
  for (const TRect& r : rects) box = Bound(box, r);
  return box;
}

/// Replaces `rects` with their bounding box where it holds no more pixels
/// than they do plus `pixelsARectCosts` for each rectangle it saves: a
/// window system charges for every rectangle as well as for every pixel, so
/// a pulsing rim's thirty-odd pieces cost more than their box, though it
/// holds four times their pixels. Pieces far apart stay apart.
inline void OneBoxWhereCheaper(std::vector<TRect>& rects, std::size_t pixelsARectCosts) {
  if (rects.size() < 2) return;
  std::size_t pixels = 0;
  for (const TRect& r : rects) pixels += static_cast<std::size_t>(r.Width) * r.Height;
  const TRect box = BoundingBox(rects);
  const std::size_t slack = (rects.size() - 1) * pixelsARectCosts;
  if (static_cast<std::size_t>(box.Width) * box.Height <= pixels + slack) rects.assign(1, box);
}

inline bool Contains(const TRect& outer, const TRect& inner) {
  return outer.X <= inner.X && outer.Y <= inner.Y &&
         inner.X + inner.Width <= outer.X + outer.Width &&
         inner.Y + inner.Height <= outer.Y + outer.Height;
}

inline bool Contains(const TRect& r, TPointF p) {
  return p.X >= static_cast<float>(r.X) && p.Y >= static_cast<float>(r.Y) &&
         p.X < static_cast<float>(r.X + r.Width) && p.Y < static_cast<float>(r.Y + r.Height);
}

}  // namespace ui
