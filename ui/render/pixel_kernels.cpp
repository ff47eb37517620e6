#include "ui/render/pixel_kernels.h"

#include <cstring>

#include "ui/render/kernel_widths.h"

#if CPU_GAUGE_KERNELS_AVX2
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ui {
namespace {

// One pixel of source-over without a branch: an opaque top scales the
// bottom to 0, a clear one leaves it exactly as it is.
inline TPixel OverOne(TPixel top, TPixel bottom) {
  return top + ScalePixel(bottom, 255 - (top >> 24));
}

inline void NoteCross(TRunChange& change, int first, int last) {
  if (change.FirstCross < 0) change.FirstCross = first;
  change.LastCross = last;
}

// kNoted: whether crossings of the outline's alpha are looked for; with no
// outline kept, a frame spends nothing on them.
template <bool kNoted>
inline void Store(TRunChange& change, int i, TPixel value, TPixel* out, std::uint8_t outlineAlpha) {
  const TPixel old = *out;
  if (value == old) return;
  *out = value;
  if (change.First < 0) change.First = i;
  change.Last = i;
  if (kNoted && ((value >> 24) >= outlineAlpha) != ((old >> 24) >= outlineAlpha)) {
    NoteCross(change, i, i);
  }
}

#if defined(__SSE2__)

// Each channel of `pixels` (two pixels, 16 bits a channel) times the matching
// 16-bit factor / 255, rounded exactly as ScalePixel does: with t = x * f +
// 128 below 2^16, (t + (t >> 8)) >> 8 equals t * 257 >> 16, one multiply.
inline __m128i Scale16(__m128i pixels, __m128i factors) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(pixels, factors), _mm_set1_epi16(128));
  return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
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
// Which of four pixels have an alpha above `below`, one bit each.
inline int AlphaAbove(__m128i pixels, __m128i below) {
  return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(_mm_srli_epi32(pixels, 24), below)));
}

template <bool kNoted>
inline void StoreFour(TRunChange& change, int i, __m128i value, TPixel* out, __m128i below) {
  const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(value, old)) == 0xFFFF) return;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), value);
  if (change.First < 0) change.First = i;
  change.Last = i + 3;
  if (!kNoted) return;
  const int crossed = AlphaAbove(value, below) ^ AlphaAbove(old, below);
  if (crossed != 0) NoteCross(change, i + __builtin_ctz(crossed), i + 31 - __builtin_clz(crossed));
}

#endif

#if CPU_GAUGE_KERNELS_AVX2

// Scale16, InverseAlpha16 and OverFour on eight pixels: the 256-bit unpacks,
// shuffles and packs work within each 128-bit half, so each half goes
// through the very steps OverFour takes.
[[gnu::target("avx2")]] inline __m256i Scale16(__m256i pixels, __m256i factors) {
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(pixels, factors), _mm256_set1_epi16(128));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

[[gnu::target("avx2")]] inline __m256i InverseAlpha16(__m256i top16) {
  __m256i alpha = _mm256_shufflelo_epi16(top16, 0xFF);
  alpha = _mm256_shufflehi_epi16(alpha, 0xFF);
  return _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
}

[[gnu::target("avx2")]] inline __m256i OverEight(__m256i top, __m256i bottom) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i topLow = _mm256_unpacklo_epi8(top, zero);
  const __m256i topHigh = _mm256_unpackhi_epi8(top, zero);
  const __m256i low = Scale16(_mm256_unpacklo_epi8(bottom, zero), InverseAlpha16(topLow));
  const __m256i high = Scale16(_mm256_unpackhi_epi8(bottom, zero), InverseAlpha16(topHigh));
  return _mm256_add_epi8(top, _mm256_packus_epi16(low, high));
}

[[gnu::target("avx2")]] inline int AlphaAbove(__m256i pixels, __m256i below) {
  return _mm256_movemask_ps(
      _mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_srli_epi32(pixels, 24), below)));
}

// StoreFour on the two groups of four of eight pixels. Each group is stored
// and reported whole or not at all, as the four-wide loop does, so that
// which pixels are written, and which are presented again, does not hang on
// the processor.
template <bool kNoted>
[[gnu::target("avx2")]] inline void StoreEight(TRunChange& change, int i, __m256i value,
                                               TPixel* out, __m256i below) {
  const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
  const int same = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(value, old)));
  if (same == 0xFF) return;
  const bool lowChanged = (same & 0x0F) != 0x0F;
  const bool highChanged = (same & 0xF0) != 0xF0;
  if (lowChanged && highChanged) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), value);
  } else if (lowChanged) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(value));
  } else {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm256_extracti128_si256(value, 1));
  }
  if (change.First < 0) change.First = lowChanged ? i : i + 4;
  change.Last = highChanged ? i + 7 : i + 3;
  if (!kNoted) return;
  const int crossed = AlphaAbove(value, below) ^ AlphaAbove(old, below);
  if (crossed != 0) NoteCross(change, i + __builtin_ctz(crossed), i + 31 - __builtin_clz(crossed));
}

#endif

// Where a run's pixels come from: laid over another run, or copied.
// Over holds the pixels from the run's pixel OverFrom on.
struct Composed {
  const TPixel* Over;
  const TPixel* Under;
  int OverFrom = 0;
  TPixel One(int i) const { return OverOne(Over[i - OverFrom], Under[i]); }
#if defined(__SSE2__)
  __m128i Four(int i) const {
    return OverFour(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Over + (i - OverFrom))),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(Under + i)));
  }
#endif
#if CPU_GAUGE_KERNELS_AVX2
  [[gnu::target("avx2")]] __m256i Eight(int i) const {
    return OverEight(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(Over + (i - OverFrom))),
                     _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Under + i)));
  }
#endif
};

struct Copied {
  const TPixel* Source;
  TPixel One(int i) const { return Source[i]; }
#if defined(__SSE2__)
  __m128i Four(int i) const {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(Source + i));
  }
#endif
#if CPU_GAUGE_KERNELS_AVX2
  [[gnu::target("avx2")]] __m256i Eight(int i) const {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Source + i));
  }
#endif
};

// Pixels [begin, end) of a run, numbered from the run's start. The report
// goes in and out by value: kept in registers, not re-read after every
// store to pixels the compiler cannot tell apart from it.
template <bool kNoted, typename Source>
TRunChange StoreOnes(TRunChange change, const Source& source, TPixel* out, int begin, int end,
                     std::uint8_t outlineAlpha) {
  for (int i = begin; i < end; ++i) Store<kNoted>(change, i, source.One(i), out + i, outlineAlpha);
  return change;
}

#if defined(__SSE2__)
template <bool kNoted, typename Source>
TRunChange StoreFours(TRunChange change, const Source& source, TPixel* out, int begin, int end,
                      std::uint8_t outlineAlpha) {
  const __m128i below = _mm_set1_epi32(outlineAlpha - 1);
  int i = begin;
  for (; i + 4 <= end; i += 4) StoreFour<kNoted>(change, i, source.Four(i), out + i, below);
  return StoreOnes<kNoted>(change, source, out, i, end, outlineAlpha);
}
#endif

#if CPU_GAUGE_KERNELS_AVX2
// The four-wide loop takes the rest from where whole eights end, where one
// of its groups of four would have started too.
template <bool kNoted, typename Source>
[[gnu::target("avx2")]] TRunChange StoreEights(TRunChange change, const Source& source, TPixel* out,
                                               int begin, int end, std::uint8_t outlineAlpha) {
  const __m256i below = _mm256_set1_epi32(outlineAlpha - 1);
  int i = begin;
  for (; i + 8 <= end; i += 8) StoreEight<kNoted>(change, i, source.Eight(i), out + i, below);
  return StoreFours<kNoted>(change, source, out, i, end, outlineAlpha);
}
#endif

template <TKernelWidth kWidth, bool kNoted, typename Source>
TRunChange StorePart(TRunChange change, const Source& source, TPixel* out, int begin, int end,
                     std::uint8_t outlineAlpha) {
#if CPU_GAUGE_KERNELS_AVX2
  if constexpr (kWidth == TKernelWidth::Eight) {
    return StoreEights<kNoted>(change, source, out, begin, end, outlineAlpha);
  }
#endif
#if defined(__SSE2__)
  if constexpr (kWidth == TKernelWidth::Four) {
    return StoreFours<kNoted>(change, source, out, begin, end, outlineAlpha);
  }
#endif
  return StoreOnes<kNoted>(change, source, out, begin, end, outlineAlpha);
}

// A run in one call with every loop inlined: a frame stores hundreds of
// runs only a few pixels long, where a call for each of a run's three
// stretches, and for each narrower loop finishing one, would cost more than
// the wider loops save.
template <TKernelWidth kWidth, bool kNoted>
[[gnu::flatten]] TRunChange StoreLaidNoting(const TPixel* under, const TPixel* over, int overBegin,
                                            int overEnd, TPixel* out, int count,
                                            std::uint8_t outlineAlpha) {
  const Copied alone{under};
  TRunChange change =
      StorePart<kWidth, kNoted>(TRunChange{}, alone, out, 0, overBegin, outlineAlpha);
  change = StorePart<kWidth, kNoted>(change, Composed{over, under, overBegin}, out, overBegin,
                                     overEnd, outlineAlpha);
  return StorePart<kWidth, kNoted>(change, alone, out, overEnd, count, outlineAlpha);
}

#if CPU_GAUGE_KERNELS_AVX2
// The same compiled for AVX2, which alone lets the eight-wide loops be
// inlined into it. With no call out of it, the compiler clears the upper
// halves of the registers once, on the way out, for the SSE2 code after it
// (GCC 12 was seen to leave them dirty across a tail call).
template <bool kNoted>
[[gnu::target("avx2"), gnu::flatten]] TRunChange StoreLaidEights(const TPixel* under,
                                                                 const TPixel* over, int overBegin,
                                                                 int overEnd, TPixel* out,
                                                                 int count,
                                                                 std::uint8_t outlineAlpha) {
  return StoreLaidNoting<TKernelWidth::Eight, kNoted>(under, over, overBegin, overEnd, out, count,
                                                      outlineAlpha);
}
#endif

template <TKernelWidth kWidth>
TRunChange StoreLaidWidth(const TPixel* under, const TPixel* over, int overBegin, int overEnd,
                          TPixel* out, int count, std::uint8_t outlineAlpha) {
  return outlineAlpha == kNoOutline ? StoreLaidNoting<kWidth, false>(
                                          under, over, overBegin, overEnd, out, count, outlineAlpha)
                                    : StoreLaidNoting<kWidth, true>(under, over, overBegin, overEnd,
                                                                    out, count, outlineAlpha);
}

// With `width` one that runs.
TRunChange StoreLaidAt(TKernelWidth width, const TPixel* under, const TPixel* over, int overBegin,
                       int overEnd, TPixel* out, int count, std::uint8_t outlineAlpha) {
  switch (width) {
#if CPU_GAUGE_KERNELS_AVX2
    case TKernelWidth::Eight:
      // A run shorter than eight pixels would only pay for going in and out
      // of the AVX2 code.
      if (count >= 8) {
        return outlineAlpha == kNoOutline ? StoreLaidEights<false>(under, over, overBegin, overEnd,
                                                                   out, count, outlineAlpha)
                                          : StoreLaidEights<true>(under, over, overBegin, overEnd,
                                                                  out, count, outlineAlpha);
      }
      [[fallthrough]];
#endif
#if defined(__SSE2__)
    case TKernelWidth::Four:
      return StoreLaidWidth<TKernelWidth::Four>(under, over, overBegin, overEnd, out, count,
                                                outlineAlpha);
#endif
    default:
      return StoreLaidWidth<TKernelWidth::One>(under, over, overBegin, overEnd, out, count,
                                               outlineAlpha);
  }
}

}  // namespace

TRunChange StoreLaidAs(TKernelWidth width, const TPixel* under, const TPixel* over, int overBegin,
                       int overEnd, TPixel* out, int count, std::uint8_t outlineAlpha) {
  return StoreLaidAt(KernelsRun(width) ? width : WidestKernels(), under, over, overBegin, overEnd,
                     out, count, outlineAlpha);
}

TRunChange CopyPixels(const TPixel* source, TPixel* out, int count, std::uint8_t outlineAlpha) {
  return StoreLaid(source, nullptr, count, count, out, count, outlineAlpha);
}

TRunChange StoreLaid(const TPixel* under, const TPixel* over, int overBegin, int overEnd,
                     TPixel* out, int count, std::uint8_t outlineAlpha) {
  return StoreLaidAt(WidestKernels(), under, over, overBegin, overEnd, out, count, outlineAlpha);
}

void LayOverOpaque(const TPixel* source, const TPixel* under, TPixel* out, int count) {
  if (under == nullptr) {
    if (count > 0) std::memcpy(out, source, static_cast<std::size_t>(count) * sizeof(TPixel));
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= count; i += 4) {
    const __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    const __m128i bottom = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), OverFour(top, bottom));
  }
#endif
  for (; i < count; ++i) out[i] = OverOne(source[i], under[i]);
}

}  // namespace ui
