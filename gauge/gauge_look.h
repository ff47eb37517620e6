#pragma once
/// The gauge's look: the colours and sizes of its glow, ring and disc. The
/// window's stored description, the tick, the program's icon and the
/// benchmarks' plain reference all draw it from these.

#include "ui/core/types.h"

namespace gauge::look {

/// The glow's size at rest; a pulse swells it by as many pixels as the load has percent.
inline constexpr int kGlowRestSize = 130;
/// The glow's radial gradient, from its rim (position 0) inward.
inline constexpr ui::TAlphaColor kGlowRimColor = 0xA91DE0FF;    // translucent cyan
inline constexpr ui::TAlphaColor kGlowInnerColor = 0x5DFFFFFF;  // fainter translucent white
/// Where the inner colour begins until the first tick sets it from the load.
inline constexpr double kGlowInnerOffset = 0.0900621116161346;

inline constexpr int kRingSize = 120;
inline constexpr ui::TAlphaColor kRingColor = 0xC7AEAEAE;  // a thin grey line

inline constexpr int kDiscSize = 110;
/// The disc's colour in each load band; the low band's is also its colour at rest.
inline constexpr ui::TAlphaColor kLowBandColor = 0xFF1DE0FF;     // opaque cyan
inline constexpr ui::TAlphaColor kMiddleBandColor = 0xA91DFF54;  // translucent green
inline constexpr ui::TAlphaColor kHighBandColor = 0xA9FF1D1D;    // translucent red

}  // namespace gauge::look
