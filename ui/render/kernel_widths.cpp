#include "ui/render/kernel_widths.h"

namespace ui {
namespace {

TKernelWidth FindWidest() {
#if CPU_GAUGE_KERNELS_AVX2
  // Asked from a static constructor, the answer would otherwise hang on
  // whether the run-time library's own constructor, which asks the
  // processor, has run yet.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return TKernelWidth::Eight;
#endif
#if defined(__SSE2__)
  return TKernelWidth::Four;
#else
  return TKernelWidth::One;
#endif
}

}  // namespace

TKernelWidth WidestKernels() {
  static const TKernelWidth widest = FindWidest();
  return widest;
}

bool KernelsRun(TKernelWidth width) {
  return static_cast<int>(width) <= static_cast<int>(WidestKernels());
}

}  // namespace ui
