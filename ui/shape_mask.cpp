/*
 * Builds the outline of an ARGB32 image as runs of pixels, per row, whose alpha reaches a
 * threshold, and turns it into banded rectangles. Update and UpdateAll pass row ranges to
 * ScanRows. ScanRows scans each row with ScanRow and stores the runs only when they differ from
 * the stored ones, so its result says whether the outline changed. Rectangles reads the stored
 * rows and merges neighbouring rows with equal runs into one band. CoarsenRectangles cuts such a
 * list down to a limit, first by widening each band, then by one bounding box.
 */
#include "ui/shape_mask.h"

#include <algorithm>
#include <cstring>

namespace ui {

// Negative sizes become 0, so rows_ holds one empty run list per row and an empty mask gives no
// rectangles.
ShapeMask::ShapeMask(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      rows_(static_cast<std::size_t>(height_)) {}

void ShapeMask::SetMinimumAlpha(std::uint8_t minimumAlpha) {
  // Alpha 0 would put every clear pixel into the outline.
  minimumAlpha_ = std::max<std::uint8_t>(minimumAlpha, 1);
}

// Only the rows an area touches matter, since whole rows are rescanned; its X and Width are not
// read.
bool ShapeMask::Update(const std::uint8_t* pixels, int stride, const std::vector<TRect>& areas) {
  bool changed = false;
  for (const TRect& area : areas) {
    if (area.IsEmpty()) continue;
    // Rows are clamped to [0, height_): an area with Y = -5 and Height 10 on an 8-row mask scans
    // rows 0 to 4.
    const int top = std::clamp(area.Y, 0, height_);
    const int bottom = std::clamp(area.Y + area.Height, 0, height_);
    // ScanRows is called before `||`, so it still runs once changed is already true.
    changed = ScanRows(pixels, stride, top, bottom) || changed;
  }
  return changed;
}

bool ShapeMask::UpdateAll(const std::uint8_t* pixels, int stride) {
  return ScanRows(pixels, stride, 0, height_);
}

bool ShapeMask::ScanRows(const std::uint8_t* pixels, int stride, int top, int bottom) {
  bool changed = false;
  // One scratch row, reused for every y.
  std::vector<std::uint32_t> row(static_cast<std::size_t>(width_));
  for (int y = top; y < bottom; ++y) {
    // Copied out because the caller's stride need not keep rows 4-aligned.
    std::memcpy(row.data(), pixels + static_cast<std::ptrdiff_t>(y) * stride,
                row.size() * sizeof(std::uint32_t));
    std::vector<TSpan> spans = ScanRow(row.data());
    auto& stored = rows_[static_cast<std::size_t>(y)];
    if (spans != stored) {
      stored = std::move(spans);
      changed = true;
    }
  }
  return changed;
}

std::vector<TSpan> ShapeMask::ScanRow(const std::uint32_t* row) const {
  std::vector<TSpan> spans;
  int x = 0;
  while (x < width_) {
    while (x < width_ && (row[x] >> 24) < minimumAlpha_) ++x;
    if (x == width_) break;
    const int left = x;
    while (x < width_ && (row[x] >> 24) >= minimumAlpha_) ++x;
    // Alphas 0, 200, 200, 0, 255 at a minimum of 1 give the spans {1,3} and {4,5}.
    spans.push_back({left, x});
  }
  return spans;
}

std::vector<TRect> ShapeMask::Rectangles() const {
  std::vector<TRect> rectangles;
  int y = 0;
  while (y < height_) {
    const auto& spans = rows_[static_cast<std::size_t>(y)];
    int bandEnd = y + 1;
    while (bandEnd < height_ && rows_[static_cast<std::size_t>(bandEnd)] == spans) ++bandEnd;
    for (const TSpan& span : spans) {
      rectangles.push_back({span.Left, y, span.Right - span.Left, bandEnd - y});
    }
    y = bandEnd;
  }
  return rectangles;
}

namespace {

// Needs at least one rectangle; CoarsenRectangles calls it only when there are more than its
// limit, which is at least 1.
TRect BoundingBox(const std::vector<TRect>& rectangles) {
  int left = rectangles.front().X;
  int top = rectangles.front().Y;
  int right = left;
  int bottom = top;
  for (const TRect& r : rectangles) {
    left = std::min(left, r.X);
    top = std::min(top, r.Y);
    right = std::max(right, r.X + r.Width);
    bottom = std::max(bottom, r.Y + r.Height);
  }
  return {left, top, right - left, bottom - top};
}

}  // namespace

std::vector<TRect> CoarsenRectangles(const std::vector<TRect>& rectangles, std::size_t limit) {
  if (rectangles.size() <= limit) return rectangles;
  // No rectangle can cover anything, so nothing is returned.
  if (limit == 0) return {};
  // Rectangles come in bands: same top and height, left to right.
  std::vector<TRect> bands;
  for (const TRect& r : rectangles) {
    // Neighbours with the same top and height join, gap included: {0,0,2,3} and {5,0,1,3} become
    // {0,0,6,3}.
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
  // The box of the original list, the same as that of the widened bands.
  return {BoundingBox(rectangles)};
}

}  // namespace ui
