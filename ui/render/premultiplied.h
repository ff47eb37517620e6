#pragma once
/// Arithmetic on 0xAARRGGBB pixels with premultiplied alpha, the layout of a
/// cairo ARGB32 image. Rounding matches pixman's, so that pixels we compose
/// ourselves agree with pixels cairo draws.

#include <algorithm>
#include <cstdint>

#include "ui/core/types.h"

namespace ui {

using TPixel = std::uint32_t;

/// v / 255, rounded to nearest, for v up to 255 * 255.
constexpr std::uint32_t DivideBy255(std::uint32_t v) {
  v += 128;
  return (v + (v >> 8)) >> 8;
}

/// Every channel of `p` times `alpha` / 255, two channels per multiply.
constexpr TPixel ScalePixel(TPixel p, std::uint32_t alpha) {
  std::uint32_t rb = (p & 0x00FF00FFu) * alpha + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  std::uint32_t ag = ((p >> 8) & 0x00FF00FFu) * alpha + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}

/// `source` laid over `destination` (Porter-Duff source-over).
constexpr TPixel Over(TPixel source, TPixel destination) {
  const std::uint32_t sourceAlpha = source >> 24;
  if (sourceAlpha == 255) return source;
  if (sourceAlpha == 0 && source == 0) return destination;
  return source + ScalePixel(destination, 255 - sourceAlpha);
}

constexpr TPixel Premultiply(TAlphaColor c) {
  const std::uint32_t a = AlphaOf(c);
  return (a << 24) | (DivideBy255(RedOf(c) * a) << 16) | (DivideBy255(GreenOf(c) * a) << 8) |
         DivideBy255(BlueOf(c) * a);
}

constexpr std::uint8_t PixelAlpha(TPixel p) { return static_cast<std::uint8_t>(p >> 24); }

/// The same pixel with straight alpha, as icon properties and image files carry them.
constexpr std::uint32_t Unpremultiplied(TPixel premultiplied) {
  const std::uint32_t alpha = premultiplied >> 24;
  if (alpha == 0) return 0;
  auto channel = [&](int shift) {
    const std::uint32_t c = (premultiplied >> shift) & 0xFF;
    return std::min<std::uint32_t>(255, (c * 255 + alpha / 2) / alpha) << shift;
  };
  return (alpha << 24) | channel(16) | channel(8) | channel(0);
}

}  // namespace ui
