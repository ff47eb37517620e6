#include "ui/pixel_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ui {
namespace {

// One pixel of source-over without a branch: an opaque top scales the
// bottom to 0, a clear one leaves it exactly as it is.
inline TPixel OverOne(TPixel top, TPixel bottom) {
  return top + ScalePixel(bottom, 255 - (top >> 24));
}

inline void Store(TRunChange& change, int i, TPixel value, TPixel* out) {
  const TPixel old = *out;
  if (value == old) return;
  *out = value;
  if (change.First < 0) change.First = i;
  change.Last = i;
  change.CoverageFlip = change.CoverageFlip || (value == 0) != (old == 0);
}

#if defined(__SSE2__)

// Each channel of `pixels` (two pixels, 16 bits a channel) times the matching
// 16-bit factor / 255, rounded exactly as ScalePixel does.
inline __m128i Scale16(__m128i pixels, __m128i factors) {
  __m128i t = _mm_add_epi16(_mm_mullo_epi16(pixels, factors), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// 255 - alpha of each of two pixels, spread over their four channels.
inline __m128i InverseAlpha16(__m128i top16) {
  __m128i alpha = _mm_shufflelo_epi16(top16, 0xFF);
  alpha = _mm_shufflehi_epi16(alpha, 0xFF);
  return _mm_sub_epi16(_mm_set1_epi16(255), alpha);
}

inline __m128i OverFour(__m128i top, __m128i bottom) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i topLow = _mm_unpacklo_epi8(top, zero);
  const __m128i topHigh = _mm_unpackhi_epi8(top, zero);
  const __m128i low = Scale16(_mm_unpacklo_epi8(bottom, zero), InverseAlpha16(topLow));
  const __m128i high = Scale16(_mm_unpackhi_epi8(bottom, zero), InverseAlpha16(topHigh));
  return _mm_add_epi8(top, _mm_packus_epi16(low, high));
}

// Stores four pixels that changed and notes them. Equal pixels are not
// written: pages of the image that only ever hold clear pixels are then
// never touched and take no memory.
inline void StoreFour(TRunChange& change, int i, __m128i value, TPixel* out) {
  const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(value, old)) == 0xFFFF) return;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), value);
  const __m128i zero = _mm_setzero_si128();
  if (change.First < 0) change.First = i;
  change.Last = i + 3;
  const int valueZero = _mm_movemask_epi8(_mm_cmpeq_epi32(value, zero));
  const int oldZero = _mm_movemask_epi8(_mm_cmpeq_epi32(old, zero));
  change.CoverageFlip = change.CoverageFlip || valueZero != oldZero;
}

#endif

}  // namespace

TRunChange ComposeOver(const TPixel* over, const TPixel* under, TPixel* out, int count) {
  TRunChange change;
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= count; i += 4) {
    const __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i*>(over + i));
    const __m128i bottom = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + i));
    StoreFour(change, i, OverFour(top, bottom), out + i);
  }
#endif
  for (; i < count; ++i) Store(change, i, OverOne(over[i], under[i]), out + i);
  return change;
}

TRunChange CopyPixels(const TPixel* source, TPixel* out, int count) {
  TRunChange change;
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= count; i += 4) {
    StoreFour(change, i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i)), out + i);
  }
#endif
  for (; i < count; ++i) Store(change, i, source[i], out + i);
  return change;
}

}  // namespace ui
