#include "ui/render/radial_glow.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// A margin for float rounding where a run's end is worked out apart from the
// per-pixel distance; far larger than the error, far smaller than a pixel.
constexpr float kRunMargin = 0.01f;

// The pixels whose centres lie within `halfWidth` of `center`.
TRun RunAround(float center, float halfWidth) {
  return {static_cast<int>(std::ceil(center - halfWidth - 0.5f)),
          static_cast<int>(std::floor(center + halfWidth - 0.5f)) + 1};
}

}  // namespace

void RadialGlow::Set(const TGlowLook& look) {
  if (tableBuilt_ && look == look_) return;
  const bool colorsChanged =
      !tableBuilt_ || look.Stops != look_.Stops || look.Opacity != look_.Opacity;
  look_ = look;
  if (colorsChanged) {
    table_.Build(look_.Stops, look_.Opacity);
    tableBuilt_ = true;
  }
  centerX_ = look_.Circle.CenterX;
  centerY_ = look_.Circle.CenterY;
  radius_ = std::max(look_.Circle.Radius, 0.0f);
  const bool visible = radius_ > 0 && !look_.Stops.empty();
  // Position 1 - d / R scaled to the table and rounded: the same arithmetic
  // in the vector and the scalar path, so both give the same index.
  indexScale_ = visible ? GradientTable::kSteps / radius_ : 0;
  indexTop_ = GradientTable::kSteps + 0.5f;
  const float outer = visible ? radius_ + kEdgeReach : 0;
  outer2_ = outer * outer;
  inner_ = radius_ - kEdgeReach;
  flatPixel_ = table_.At(1);
  // A position at least one table step past the start of the flat run reads a
  // flat entry; keep clear of the edge, where coverage scales the colour.
  const float flatFrom = visible ? FlatFrom(look_.Stops) : 1;
  const float flatPosition = flatFrom + 1.0f / GradientTable::kSteps;
  flatRadius_ = visible ? std::min(radius_ * (1 - flatPosition), inner_) - kRunMargin : 0;
  BuildRows();
}

void RadialGlow::BuildRows() {
  rows_.clear();
  if (outer2_ <= 0) {
    rim_.clear();
    return;
  }
  const float outer = std::sqrt(outer2_);
  // A row or two to spare on each side: those beyond the circle come out empty.
  rowsTop_ = static_cast<int>(std::floor(centerY_ - outer)) - 1;
  const int bottom = static_cast<int>(std::ceil(centerY_ + outer)) + 1;
  int rimCount = 0;
  for (int y = rowsTop_; y < bottom; ++y) {
    const float dy = RowDy(y);
    const TRun covered = RunWithin(outer2_, dy, kRunMargin);
    // Each part lies within the one before: a row that misses one misses the rest.
    const TRun inner = inner_ > kRunMargin && !covered.Empty()
                           ? RunWithin(inner_ * inner_, dy, -kRunMargin)
                           : TRun{};
    const TRun flat = flatRadius_ > 0 && !inner.Empty()
                          ? RunWithin(flatRadius_ * flatRadius_, dy, -kRunMargin)
                          : TRun{};
    rows_.push_back({covered, inner, flat, rimCount});
    rimCount += (covered.Right - covered.Left) - (inner.Empty() ? 0 : inner.Right - inner.Left);
  }
  // The rim of the whole circle in one pass: a row's pieces are a pixel or
  // two each, too short to fill four lanes, and one at a time each pixel
  // would wait on its own square root and divisions.
  const auto padded = static_cast<std::size_t>((rimCount + 3) / 4 * 4);
  rimDx_.resize(padded);
  rimDy_.resize(padded);
  float* dx = rimDx_.data();
  float* dy = rimDy_.data();
  auto addRim = [&](float rowDy, int left, int right) {
    for (int x = left; x < right; ++x) {
      *dx++ = static_cast<float>(x) + 0.5f - centerX_;
      *dy++ = rowDy;
    }
  };
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const TRowRuns& row = rows_[i];
    const float rowDy = RowDy(rowsTop_ + static_cast<int>(i));
    if (row.Inner.Empty()) {
      addRim(rowDy, row.Covered.Left, row.Covered.Right);
    } else {
      addRim(rowDy, row.Covered.Left, row.Inner.Left);
      addRim(rowDy, row.Inner.Right, row.Covered.Right);
    }
  }
  std::fill(dx, rimDx_.data() + padded, 0.0f);
  std::fill(dy, rimDy_.data() + padded, 0.0f);
  rim_.resize(static_cast<std::size_t>(rimCount));
  ShadeRim({Colors(), radius_, inner_, outer2_}, rimDx_.data(), rimDy_.data(), rimCount,
           rim_.data());
}

TGlowScale RadialGlow::Colors() const {
  return {indexScale_, indexTop_, GradientTable::kSteps, table_.Entries()};
}

TRun RadialGlow::RunWithin(float radius2, float dy, float margin) const {
  const float reach2 = radius2 - dy * dy;
  if (reach2 <= 0) return {};
  return RunAround(centerX_, std::sqrt(reach2) + margin);
}

void RadialGlow::SampleRow(int y, TRun run, TPixel* out) const {
  if (run.Empty()) return;
  const TRowRuns& row = RowAt(y);
  const TRun covered = row.Covered;
  const TRun inner = row.Inner.Empty() ? TRun{covered.Right, covered.Right} : row.Inner;
  // Left to right: clear, the rim's left piece, the wholly covered middle,
  // the rim's right piece, clear. The row's rim pixels lie in rim_ from
  // row.Rim on, its left piece first; a piece is a pixel or three, too
  // short for a library call.
  int x = run.Left;
  auto upTo = [&](int end) { return std::clamp(end, x, run.Right); };
  for (const int end = upTo(covered.Left); x < end; ++x) out[x - run.Left] = 0;
  const TPixel* rim = rim_.data();
  const int toLeft = row.Rim - covered.Left;
  for (const int end = upTo(inner.Left); x < end; ++x) out[x - run.Left] = rim[x + toLeft];
  if (const int end = upTo(inner.Right); x < end) {
    const float dy = RowDy(y);
    const float firstDx = static_cast<float>(run.Left) + 0.5f - centerX_;
    SampleCovered({Colors(), firstDx, dy * dy}, x - run.Left, end - run.Left, out);
    x = end;
  }
  const int toRight = toLeft + inner.Left - inner.Right;
  for (const int end = upTo(covered.Right); x < end; ++x) out[x - run.Left] = rim[x + toRight];
  for (; x < run.Right; ++x) out[x - run.Left] = 0;
}

}  // namespace ui
