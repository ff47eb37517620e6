#include "ui/render/radial_glow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
}

TRun RadialGlow::CoveredRun(int y) const {
  if (outer2_ <= 0) return {};
  const float dy = static_cast<float>(y) + 0.5f - centerY_;
  const float reach2 = outer2_ - dy * dy;
  if (reach2 <= 0) return {};
  TRun run = RunAround(centerX_, std::sqrt(reach2) + kRunMargin);
  return run;
}

TRun RadialGlow::FlatRun(int y) const {
  if (flatRadius_ <= 0) return {};
  const float dy = static_cast<float>(y) + 0.5f - centerY_;
  const float reach2 = flatRadius_ * flatRadius_ - dy * dy;
  if (reach2 <= 0) return {};
  return RunAround(centerX_, std::sqrt(reach2) - kRunMargin);
}

TRun RadialGlow::InnerRun(int y) const {
  if (inner_ <= kRunMargin) return {};
  const float dy = static_cast<float>(y) + 0.5f - centerY_;
  const float reach2 = inner_ * inner_ - dy * dy;
  if (reach2 <= 0) return {};
  return RunAround(centerX_, std::sqrt(reach2) - kRunMargin);
}

namespace {

// Distances from the centre and table indexes of `count` pixels of one row,
// the first `firstDx` from the centre across. Four at a time where the
// processor can: a frame at full load samples some 40,000 pixels.
void DistancesAndIndexes(float firstDx, float dy2, float scale, float top, int count,
                         float* distance, std::int32_t* index) {
  const float last = static_cast<float>(GradientTable::kSteps);
  int k = 0;
#if defined(__SSE2__)
  const __m128 steps = _mm_set_ps(3, 2, 1, 0);
  const __m128 dy2s = _mm_set1_ps(dy2);
  const __m128 scales = _mm_set1_ps(scale);
  const __m128 tops = _mm_set1_ps(top);
  const __m128 zero = _mm_setzero_ps();
  const __m128 lasts = _mm_set1_ps(last);
  for (; k + 4 <= count; k += 4) {
    const __m128 dx = _mm_add_ps(_mm_set1_ps(firstDx + static_cast<float>(k)), steps);
    const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), dy2s));
    const __m128 scaled = _mm_sub_ps(tops, _mm_mul_ps(d, scales));
    const __m128 clamped = _mm_min_ps(_mm_max_ps(scaled, zero), lasts);
    _mm_storeu_ps(distance + k, d);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(index + k), _mm_cvttps_epi32(clamped));
  }
#endif
  for (; k < count; ++k) {
    const float dx = firstDx + static_cast<float>(k);
    const float d = std::sqrt(dx * dx + dy2);
    const float scaled = top - d * scale;
    distance[k] = d;
    index[k] = static_cast<std::int32_t>(std::min(std::max(scaled, 0.0f), last));
  }
}

}  // namespace

void RadialGlow::SampleRow(int y, TRun run, TPixel* out) const {
  const int count = run.Right - run.Left;
  if (count <= 0) return;
  const float dy = static_cast<float>(y) + 0.5f - centerY_;
  const float dy2 = dy * dy;
  if (dy2 >= outer2_) {
    std::fill(out, out + count, 0u);
    return;
  }
  std::array<float, kMaxRun> distance;
  std::array<std::int32_t, kMaxRun> index;
  const float firstDx = static_cast<float>(run.Left) + 0.5f - centerX_;
  DistancesAndIndexes(firstDx, dy2, indexScale_, indexTop_, count, distance.data(), index.data());
  for (int k = 0; k < count; ++k) out[k] = table_.Entry(index[k]);

  // Only pixels near the rim are partly covered; fix those up.
  const TRun inner = InnerRun(y);
  auto edge = [&](int k) {
    const float d = distance[k];
    if (d * d >= outer2_) {
      out[k] = 0;
    } else if (d > inner_) {
      const float dx = firstDx + static_cast<float>(k);
      const float inverse = d > 1e-6f ? 1 / d : 0;
      const float coverage =
          d > 1e-6f ? EdgeCoverage(radius_ - d, std::fabs(dx) * inverse, std::fabs(dy) * inverse)
                    : std::clamp(radius_ + 0.5f, 0.0f, 1.0f);
      out[k] = ScalePixel(out[k], static_cast<std::uint32_t>(coverage * 255 + 0.5f));
    }
  };
  const int innerLeft = std::clamp(inner.Left - run.Left, 0, count);
  const int innerRight = std::clamp(inner.Right - run.Left, innerLeft, count);
  if (inner.Empty()) {
    for (int k = 0; k < count; ++k) edge(k);
    return;
  }
  for (int k = 0; k < innerLeft; ++k) edge(k);
  for (int k = innerRight; k < count; ++k) edge(k);
}

}  // namespace ui
