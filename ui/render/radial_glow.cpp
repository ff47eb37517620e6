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
  rimDx_.clear();
  rimDy_.clear();
  if (outer2_ <= 0) return;
  const float outer = std::sqrt(outer2_);
  // A row or two to spare on each side: those beyond the circle come out empty.
  rowsTop_ = static_cast<int>(std::floor(centerY_ - outer)) - 1;
  const int bottom = static_cast<int>(std::ceil(centerY_ + outer)) + 1;
  auto addRim = [&](float dy, TRun run) {
    for (int x = run.Left; x < run.Right; ++x) {
      rimDx_.push_back(static_cast<float>(x) + 0.5f - centerX_);
      rimDy_.push_back(dy);
    }
  };
  for (int y = rowsTop_; y < bottom; ++y) {
    const float dy = static_cast<float>(y) + 0.5f - centerY_;
    TRowRuns row{RunWithin(outer2_, dy, kRunMargin),
                 inner_ > kRunMargin ? RunWithin(inner_ * inner_, dy, -kRunMargin) : TRun{},
                 flatRadius_ > 0 ? RunWithin(flatRadius_ * flatRadius_, dy, -kRunMargin) : TRun{},
                 static_cast<int>(rimDx_.size())};
    if (row.Inner.Empty()) {
      addRim(dy, row.Covered);
    } else {
      addRim(dy, {row.Covered.Left, row.Inner.Left});
      addRim(dy, {row.Inner.Right, row.Covered.Right});
    }
    rows_.push_back(row);
  }
  // The rim of the whole circle in one pass: a row's pieces are a pixel or
  // two each, too short to fill four lanes, and one at a time each pixel
  // would wait on its own square root and divisions.
  const int count = static_cast<int>(rimDx_.size());
  rimDx_.resize((rimDx_.size() + 3) / 4 * 4, 0.0f);
  rimDy_.resize(rimDx_.size(), 0.0f);
  rim_.resize(static_cast<std::size_t>(count));
  ShadeRim({Colors(), radius_, inner_, outer2_}, rimDx_.data(), rimDy_.data(), count, rim_.data());
}

TGlowScale RadialGlow::Colors() const {
  return {indexScale_, indexTop_, GradientTable::kSteps, table_.Entries()};
}

TRun RadialGlow::RunWithin(float radius2, float dy, float margin) const {
  const float reach2 = radius2 - dy * dy;
  if (reach2 <= 0) return {};
  return RunAround(centerX_, std::sqrt(reach2) + margin);
}

void RadialGlow::CopyRim(const TRowRuns& row, int left, int right, TPixel* out) const {
  const TRun covered = row.Covered;
  const TRun inner = row.Inner.Empty() ? TRun{covered.Right, covered.Right} : row.Inner;
  // Pixel x of the left piece lies at rim_[x + toLeft], of the right one at rim_[x + toRight].
  const int toLeft = row.Rim - covered.Left;
  const int toRight = toLeft + inner.Left - inner.Right;
  for (int x = left; x < right; ++x) {
    TPixel p = 0;
    if (x >= covered.Left && x < inner.Left) {
      p = rim_[static_cast<std::size_t>(x + toLeft)];
    } else if (x >= inner.Right && x < covered.Right) {
      p = rim_[static_cast<std::size_t>(x + toRight)];
    }
    *out++ = p;
  }
}

void RadialGlow::SampleRow(int y, TRun run, TPixel* out) const {
  const int count = run.Right - run.Left;
  if (count <= 0) return;
  const TRowRuns& row = RowAt(y);
  const int innerLeft = std::clamp(row.Inner.Left, run.Left, run.Right);
  const int innerRight = std::clamp(row.Inner.Right, innerLeft, run.Right);
  if (row.Inner.Empty() || innerLeft == innerRight) {
    CopyRim(row, run.Left, run.Right, out);
    return;
  }
  CopyRim(row, run.Left, innerLeft, out);
  const float dy = static_cast<float>(y) + 0.5f - centerY_;
  const float firstDx = static_cast<float>(run.Left) + 0.5f - centerX_;
  SampleCovered({Colors(), firstDx, dy * dy}, innerLeft - run.Left, innerRight - run.Left, out);
  CopyRim(row, innerRight, run.Right, out + (innerRight - run.Left));
}

}  // namespace ui
