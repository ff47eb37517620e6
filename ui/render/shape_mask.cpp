#include "ui/render/shape_mask.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ui/core/rect_ops.h"

namespace ui {

ShapeMask::ShapeMask(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      rows_(static_cast<std::size_t>(height_)) {}

void ShapeMask::SetMinimumAlpha(std::uint8_t minimumAlpha) {
  // Alpha 0 would put every clear pixel into the outline.
  minimumAlpha_ = std::max<std::uint8_t>(minimumAlpha, 1);
}

bool ShapeMask::Update(const std::uint8_t* pixels, int stride, const std::vector<TRect>& areas) {
  bool changed = false;
  for (const TRect& area : areas) {
    const int left = std::clamp(area.X, 0, width_);
    const int right = std::clamp(area.X + area.Width, 0, width_);
    const int top = std::clamp(area.Y, 0, height_);
    const int bottom = std::clamp(area.Y + area.Height, 0, height_);
    if (left >= right) continue;
    for (int y = top; y < bottom; ++y) {
      changed =
          RescanRow(pixels + static_cast<std::ptrdiff_t>(y) * stride, y, left, right) || changed;
    }
  }
  return changed;
}

bool ShapeMask::UpdateAll(const std::uint8_t* pixels, int stride) {
  return Update(pixels, stride, {{0, 0, width_, height_}});
}

bool ShapeMask::RescanRow(const std::uint8_t* row, int y, int left, int right) {
  std::vector<TRun>& stored = rows_[static_cast<std::size_t>(y)];
  scanned_.clear();
  AppendScanned(row, left, right, scanned_);
  // Most rescanned rows come out as they were: a pulse moves the outline by
  // a pixel here and there. Those are told apart before any row is rebuilt.
  if (SameWithin(stored, scanned_, left, right)) return false;
  scratch_.clear();
  for (const TRun& span : stored) {
    if (span.Left >= left) break;
    AppendRun(scratch_, {span.Left, std::min(span.Right, left)});
  }
  for (const TRun& span : scanned_) AppendRun(scratch_, span);
  for (const TRun& span : stored) {
    if (span.Right > right) AppendRun(scratch_, {std::max(span.Left, right), span.Right});
  }
  stored.swap(scratch_);
  return true;
}

bool ShapeMask::SameWithin(const std::vector<TRun>& stored, const std::vector<TRun>& scanned,
                           int left, int right) {
  std::size_t next = 0;
  for (const TRun& span : stored) {
    if (span.Right <= left) continue;
    if (span.Left >= right) break;
    const TRun clipped{std::max(span.Left, left), std::min(span.Right, right)};
    if (next == scanned.size() || !(scanned[next] == clipped)) return false;
    ++next;
  }
  return next == scanned.size();
}

void ShapeMask::AppendScanned(const std::uint8_t* row, int left, int right,
                              std::vector<TRun>& out) const {
  int runStart = -1;
  auto take = [&](int x, bool isCovered) {
    if (isCovered && runStart < 0) {
      runStart = x;
    } else if (!isCovered && runStart >= 0) {
      AppendRun(out, {runStart, x});
      runStart = -1;
    }
  };
  int x = left;
#if defined(__SSE2__)
  // A frame rescans whole rims of a large glow, where long stretches stay on
  // the side the scan is on: those cost one comparison for four pixels, and
  // the pixels where the side changes are read off the same comparison.
  const __m128i below = _mm_set1_epi32(minimumAlpha_ - 1);
  for (; x + 4 <= right; x += 4) {
    const __m128i pixels =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + static_cast<std::ptrdiff_t>(x) * 4));
    const int coveredBits =
        _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(_mm_srli_epi32(pixels, 24), below)));
    if (coveredBits == (runStart < 0 ? 0 : 0xF)) continue;
    for (int k = 0; k < 4; ++k) take(x + k, ((coveredBits >> k) & 1) != 0);
  }
#endif
  // Read bytewise: the caller's stride need not keep rows 4-aligned.
  for (; x < right; ++x) {
    std::uint32_t pixel;
    std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
    take(x, (pixel >> 24) >= minimumAlpha_);
  }
  if (runStart >= 0) AppendRun(out, {runStart, right});
}

bool ShapeMask::Include(const ShapeMask& other, int top, int bottom) {
  return UniteRows(rows_, other.rows_, top, bottom, scratch_);
}

void ShapeMask::CopyFrom(const ShapeMask& other) {
  for (int y = 0; y < height_; ++y) rows_[static_cast<std::size_t>(y)] = other.Row(y);
}

std::vector<TRect> ShapeMask::Rectangles() const { return BandedRectangles(rows_); }

std::vector<TRect> CoarsenRectangles(const std::vector<TRect>& rectangles, std::size_t limit) {
  if (rectangles.size() <= limit) return rectangles;
  if (limit == 0) return {};
  // Rectangles come in bands: same top and height, left to right.
  std::vector<TRect> bands;
  for (const TRect& r : rectangles) {
    if (!bands.empty() && bands.back().Y == r.Y && bands.back().Height == r.Height) {
      TRect& band = bands.back();
      const int right = std::max(band.X + band.Width, r.X + r.Width);
      band.X = std::min(band.X, r.X);
      band.Width = right - band.X;
    } else {
      bands.push_back(r);
    }
  }
  if (bands.size() <= limit) return bands;
  return {BoundingBox(rectangles)};
}

}  // namespace ui
