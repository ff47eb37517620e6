#pragma once
/// How many pixels at a time the inner loops of glow_kernels.h and
/// pixel_kernels.h take. The program is built for any x86-64 (and for other
/// processors), so the eight-wide loops are compiled for AVX2 alone and
/// chosen while running, once, where the processor has it. Every width gives
/// the same pixels and the same reports; tests run each width in turn
/// through the entry points below.

#include <cstdint>

#include "ui/render/glow_kernels.h"
#include "ui/render/pixel_kernels.h"

// The AVX2 loops need the compiler's per-function targets and its processor
// check, which GCC and clang have, and move indices out of vector registers
// 64 bits at a time: on 32-bit x86, which no build targets, the SSE2 loops
// serve.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__SSE2__)
#define CPU_GAUGE_KERNELS_AVX2 1
#else
#define CPU_GAUGE_KERNELS_AVX2 0
#endif

namespace ui {

enum class TKernelWidth { One = 1, Four = 4, Eight = 8 };

/// Whether this build, on this processor, has loops of `width`.
bool KernelsRun(TKernelWidth width);
/// The widest width that runs, found once.
TKernelWidth WidestKernels();

/// SampleCovered and StoreLaid `width` pixels at a time; a width that does
/// not run falls back to the widest that does.
void SampleCoveredAs(TKernelWidth width, const TCoveredRow& row, int begin, int end, TPixel* out);
TRunChange StoreLaidAs(TKernelWidth width, const TPixel* under, const TPixel* over, int overBegin,
                       int overEnd, TPixel* out, int count, std::uint8_t outlineAlpha);

}  // namespace ui
