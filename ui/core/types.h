#pragma once
/// Value types shared by the UI layer: colours, points, rectangles, mouse input.

#include <cmath>
#include <cstdint>

namespace ui {

/// 32-bit colour AARRGGBB with straight (not premultiplied) alpha.
using TAlphaColor = std::uint32_t;

constexpr std::uint8_t AlphaOf(TAlphaColor c) { return static_cast<std::uint8_t>(c >> 24); }
constexpr std::uint8_t RedOf(TAlphaColor c) { return static_cast<std::uint8_t>(c >> 16); }
constexpr std::uint8_t GreenOf(TAlphaColor c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t BlueOf(TAlphaColor c) { return static_cast<std::uint8_t>(c); }
constexpr TAlphaColor MakeColor(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (TAlphaColor{a} << 24) | (TAlphaColor{r} << 16) | (TAlphaColor{g} << 8) | TAlphaColor{b};
}

struct TPointF {
  float X = 0;
  float Y = 0;
};

/// A rectangle in logical pixels; coordinates name pixel edges.
struct TRectF {
  float Left = 0;
  float Top = 0;
  float Right = 0;
  float Bottom = 0;

  float Width() const { return Right - Left; }
  float Height() const { return Bottom - Top; }
  bool IsEmpty() const { return !(Right > Left && Bottom > Top); }
  TRectF Inflated(float d) const { return {Left - d, Top - d, Right + d, Bottom + d}; }
  bool Intersects(const TRectF& o) const {
    return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom;
  }
  bool operator==(const TRectF&) const = default;
};

/// A rectangle of whole pixels.
struct TRect {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;

  bool IsEmpty() const { return Width <= 0 || Height <= 0; }
  bool operator==(const TRect&) const = default;
};

/// The smallest whole-pixel rectangle that holds r.
inline TRect EnclosingRect(const TRectF& r) {
  const int left = static_cast<int>(std::floor(r.Left));
  const int top = static_cast<int>(std::floor(r.Top));
  const int right = static_cast<int>(std::ceil(r.Right));
  const int bottom = static_cast<int>(std::ceil(r.Bottom));
  return {left, top, right - left, bottom - top};
}

/// `r` with every coordinate multiplied by `scale`: logical pixels to device ones.
inline TRectF ScaledRect(const TRectF& r, double scale) {
  const auto s = static_cast<float>(scale);
  return {r.Left * s, r.Top * s, r.Right * s, r.Bottom * s};
}

/// The device pixels a logical whole-pixel rectangle covers at `scale`.
inline TRect DeviceRect(const TRect& r, double scale) {
  if (scale == 1) return r;
  return EnclosingRect(
      ScaledRect({static_cast<float>(r.X), static_cast<float>(r.Y),
                  static_cast<float>(r.X + r.Width), static_cast<float>(r.Y + r.Height)},
                 scale));
}

/// Lengths and positions closer than this count as equal, so that animation
/// noise does not turn into repaints.
constexpr float kSameValueEpsilon = 0.001f;
inline bool SameValue(float a, float b) { return std::fabs(a - b) <= kSameValueEpsilon; }

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

/// The modifier state of a press; only what the gauge distinguishes.
struct TShiftState {
  bool ssDouble = false;
  bool ssShift = false;
  bool ssCtrl = false;
  bool ssAlt = false;
};

}  // namespace ui
