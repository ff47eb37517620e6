#include "ui/render/glow_kernels.h"

#include <algorithm>
#include <cmath>

#include "ui/render/edge_coverage.h"
#include "ui/render/kernel_widths.h"

#if CPU_GAUGE_KERNELS_AVX2
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ui {
namespace {

inline std::int32_t IndexAt(const TGlowScale& colors, float d) {
  return static_cast<std::int32_t>(
      std::min(std::max(colors.Top - d * colors.Scale, 0.0f), static_cast<float>(colors.Last)));
}

// How much of the pixel dx across and dy down, at distance d, the circle
// covers, as an alpha.
inline std::uint32_t RimAlpha(const TRim& rim, float dx, float dy, float d) {
  if (d * d >= rim.Outer2) return 0;
  if (d <= rim.Inner) return 255;
  const float coverage = d > 1e-6f
                             ? EdgeCoverage(rim.Radius - d, std::fabs(dx) / d, std::fabs(dy) / d)
                             : std::clamp(rim.Radius + 0.5f, 0.0f, 1.0f);
  return static_cast<std::uint32_t>(coverage * 255 + 0.5f);
}

#if defined(__SSE2__)

// mask ? a : b, lane by lane.
inline __m128 Select(__m128 mask, __m128 a, __m128 b) {
  return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// EdgeCoverage for four pixels: every case worked out, the right one kept.
inline __m128 EdgeCoverageFour(__m128 inside, __m128 a, __m128 b) {
  const __m128 lo = _mm_min_ps(a, b);
  const __m128 hi = _mm_max_ps(a, b);
  const __m128 sum = _mm_add_ps(lo, hi);
  const __m128 half = _mm_set1_ps(0.5f);
  const __m128 u = _mm_add_ps(inside, _mm_mul_ps(sum, half));
  const __m128 twoLoHi = _mm_mul_ps(_mm_add_ps(lo, lo), hi);
  const __m128 rest = _mm_sub_ps(sum, u);
  const __m128 zero = _mm_setzero_ps();
  const __m128 one = _mm_set1_ps(1);
  const __m128 corner = _mm_div_ps(_mm_mul_ps(u, u), twoLoHi);
  const __m128 side = _mm_div_ps(_mm_sub_ps(u, _mm_mul_ps(lo, half)), hi);
  const __m128 far = _mm_sub_ps(one, _mm_div_ps(_mm_mul_ps(rest, rest), twoLoHi));
  const __m128 straight = _mm_min_ps(_mm_max_ps(u, zero), one);
  __m128 c = Select(_mm_cmple_ps(u, hi), side, far);
  c = Select(_mm_cmplt_ps(u, lo), corner, c);
  c = Select(_mm_cmplt_ps(lo, _mm_set1_ps(1e-6f)), straight, c);
  c = Select(_mm_cmpge_ps(u, sum), one, c);
  return Select(_mm_cmple_ps(u, zero), zero, c);
}

// Each channel of four pixels times its pixel's alpha / 255, rounded as
// ScalePixel rounds.
inline __m128i ScaleFour(__m128i pixels, __m128i alphas) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i pairs = _mm_packs_epi32(alphas, alphas);     // a0 a1 a2 a3 a0 a1 a2 a3
  const __m128i doubled = _mm_unpacklo_epi16(pairs, pairs);  // a0 a0 a1 a1 a2 a2 a3 a3
  const __m128i bias = _mm_set1_epi16(128);
  // (t + (t >> 8)) >> 8 for t below 2^16 is t * 257 >> 16.
  auto scale = [&](__m128i channels, __m128i factors) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(channels, factors), bias);
    return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
  };
  const __m128i low = scale(_mm_unpacklo_epi8(pixels, zero), _mm_unpacklo_epi32(doubled, doubled));
  const __m128i high = scale(_mm_unpackhi_epi8(pixels, zero), _mm_unpackhi_epi32(doubled, doubled));
  return _mm_packus_epi16(low, high);
}

#endif

}  // namespace

void SampleCoveredOne(const TCoveredRow& row, int begin, int end, TPixel* out) {
  for (int k = begin; k < end; ++k) {
    // firstDx + k in one rounding, as the four-wide loop has it.
    const float dx = row.FirstDx + static_cast<float>(k);
    out[k] = row.Colors.Table[IndexAt(row.Colors, std::sqrt(dx * dx + row.Dy2))];
  }
}

namespace {

#if defined(__SSE2__)
// The pixels from `k` on, four at a time, as far as whole fours go; returns
// where it stopped.
int SampleCoveredFours(const TCoveredRow& row, int k, int end, TPixel* out) {
  const __m128 firstDx = _mm_set1_ps(row.FirstDx);
  const __m128 dy2 = _mm_set1_ps(row.Dy2);
  const __m128 scale = _mm_set1_ps(row.Colors.Scale);
  const __m128 top = _mm_set1_ps(row.Colors.Top);
  const __m128 zero = _mm_setzero_ps();
  const __m128 last = _mm_set1_ps(static_cast<float>(row.Colors.Last));
  const TPixel* table = row.Colors.Table;
  __m128 ks = _mm_add_ps(_mm_set1_ps(static_cast<float>(k)), _mm_set_ps(3, 2, 1, 0));
  alignas(16) std::int32_t index[4];
  for (; k + 4 <= end; k += 4) {
    const __m128 dx = _mm_add_ps(firstDx, ks);
    const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), dy2));
    const __m128 scaled = _mm_sub_ps(top, _mm_mul_ps(d, scale));
    _mm_store_si128(reinterpret_cast<__m128i*>(index),
                    _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(scaled, zero), last)));
    out[k] = table[index[0]];
    out[k + 1] = table[index[1]];
    out[k + 2] = table[index[2]];
    out[k + 3] = table[index[3]];
    ks = _mm_add_ps(ks, _mm_set1_ps(4));
  }
  return k;
}
#endif

#if CPU_GAUGE_KERNELS_AVX2
// out[0] and out[1] from the table, at the indices in the low and the high
// half of `two`.
inline void LookUpTwo(const TPixel* table, long long two, TPixel* out) {
  const auto indices = static_cast<std::uint64_t>(two);
  out[0] = table[static_cast<std::uint32_t>(indices)];
  out[1] = table[indices >> 32];
}

// out[j] = table[index[j]] for eight indices, none negative. The indices
// leave the vector register two at a time: reading them back one at a time
// from memory just written, or AVX2's gather, takes some half as long again.
[[gnu::target("avx2")]] inline void LookUpEight(const TPixel* table, __m256i index, TPixel* out) {
  const __m128i low = _mm256_castsi256_si128(index);
  const __m128i high = _mm256_extracti128_si256(index, 1);
  LookUpTwo(table, _mm_cvtsi128_si64(low), out);
  LookUpTwo(table, _mm_extract_epi64(low, 1), out + 2);
  LookUpTwo(table, _mm_cvtsi128_si64(high), out + 4);
  LookUpTwo(table, _mm_extract_epi64(high, 1), out + 6);
}

// SampleCoveredFours eight at a time: the same operations in the same order
// on each lane, and no fused multiply-add, which would round once where
// the narrower loops round twice.
[[gnu::target("avx2")]] int SampleCoveredEights(const TCoveredRow& row, int k, int end,
                                                TPixel* out) {
  const __m256 firstDx = _mm256_set1_ps(row.FirstDx);
  const __m256 dy2 = _mm256_set1_ps(row.Dy2);
  const __m256 scale = _mm256_set1_ps(row.Colors.Scale);
  const __m256 top = _mm256_set1_ps(row.Colors.Top);
  const __m256 zero = _mm256_setzero_ps();
  const __m256 last = _mm256_set1_ps(static_cast<float>(row.Colors.Last));
  const TPixel* table = row.Colors.Table;
  __m256 ks =
      _mm256_add_ps(_mm256_set1_ps(static_cast<float>(k)), _mm256_set_ps(7, 6, 5, 4, 3, 2, 1, 0));
  for (; k + 8 <= end; k += 8) {
    const __m256 dx = _mm256_add_ps(firstDx, ks);
    const __m256 d = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), dy2));
    const __m256 scaled = _mm256_sub_ps(top, _mm256_mul_ps(d, scale));
    const __m256i index = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(scaled, zero), last));
    LookUpEight(table, index, out + k);
    ks = _mm256_add_ps(ks, _mm256_set1_ps(8));
  }
  return k;
}
#endif

// With `width` one that runs.
void SampleCoveredAt(TKernelWidth width, const TCoveredRow& row, int begin, int end, TPixel* out) {
  int k = begin;
#if CPU_GAUGE_KERNELS_AVX2
  if (width == TKernelWidth::Eight && end - k >= 8) k = SampleCoveredEights(row, k, end, out);
#endif
#if defined(__SSE2__)
  if (width != TKernelWidth::One) k = SampleCoveredFours(row, k, end, out);
#endif
  SampleCoveredOne(row, k, end, out);
}

}  // namespace

void SampleCoveredAs(TKernelWidth width, const TCoveredRow& row, int begin, int end, TPixel* out) {
  SampleCoveredAt(KernelsRun(width) ? width : WidestKernels(), row, begin, end, out);
}

void SampleCovered(const TCoveredRow& row, int begin, int end, TPixel* out) {
  SampleCoveredAt(WidestKernels(), row, begin, end, out);
}

void ShadeRimOne(const TRim& rim, const float* dx, const float* dy, int count, TPixel* out) {
  for (int i = 0; i < count; ++i) {
    const float d = std::sqrt(dx[i] * dx[i] + dy[i] * dy[i]);
    out[i] = ScalePixel(rim.Colors.Table[IndexAt(rim.Colors, d)], RimAlpha(rim, dx[i], dy[i], d));
  }
}

void ShadeRim(const TRim& rim, const float* dx, const float* dy, int count, TPixel* out) {
#if defined(__SSE2__)
  const __m128 radius = _mm_set1_ps(rim.Radius);
  const __m128 inner = _mm_set1_ps(rim.Inner);
  const __m128 outer2 = _mm_set1_ps(rim.Outer2);
  const __m128 scale = _mm_set1_ps(rim.Colors.Scale);
  const __m128 top = _mm_set1_ps(rim.Colors.Top);
  const __m128 zero = _mm_setzero_ps();
  const __m128 one = _mm_set1_ps(1);
  const __m128 last = _mm_set1_ps(static_cast<float>(rim.Colors.Last));
  const __m128 sign = _mm_set1_ps(-0.0f);
  const __m128 centre = _mm_set1_ps(std::clamp(rim.Radius + 0.5f, 0.0f, 1.0f));
  const TPixel* table = rim.Colors.Table;
  alignas(16) std::int32_t index[4];
  alignas(16) TPixel shaded[4];
  for (int i = 0; i < count; i += 4) {
    const __m128 x = _mm_loadu_ps(dx + i);
    const __m128 y = _mm_loadu_ps(dy + i);
    const __m128 d2 = _mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y));
    const __m128 d = _mm_sqrt_ps(d2);
    const __m128 scaled = _mm_sub_ps(top, _mm_mul_ps(d, scale));
    _mm_store_si128(reinterpret_cast<__m128i*>(index),
                    _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(scaled, zero), last)));
    const __m128 apart = _mm_cmpgt_ps(d, _mm_set1_ps(1e-6f));
    // Zero at the very centre, where the straight-edge rule does not apply.
    const __m128 safe = Select(apart, d, one);
    __m128 coverage =
        EdgeCoverageFour(_mm_sub_ps(radius, d), _mm_div_ps(_mm_andnot_ps(sign, x), safe),
                         _mm_div_ps(_mm_andnot_ps(sign, y), safe));
    coverage = Select(apart, coverage, centre);
    coverage = Select(_mm_cmple_ps(d, inner), one, coverage);
    coverage = Select(_mm_cmpge_ps(_mm_mul_ps(d, d), outer2), zero, coverage);
    const __m128i alphas =
        _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(coverage, _mm_set1_ps(255)), _mm_set1_ps(0.5f)));
    const __m128i colours =
        _mm_set_epi32(static_cast<int>(table[index[3]]), static_cast<int>(table[index[2]]),
                      static_cast<int>(table[index[1]]), static_cast<int>(table[index[0]]));
    const int taken = std::min(4, count - i);
    if (taken == 4) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), ScaleFour(colours, alphas));
    } else {
      _mm_store_si128(reinterpret_cast<__m128i*>(shaded), ScaleFour(colours, alphas));
      std::copy(shaded, shaded + taken, out + i);
    }
  }
#else
  ShadeRimOne(rim, dx, dy, count, out);
#endif
}

}  // namespace ui
