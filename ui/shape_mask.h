#pragma once
/// The outline of what is drawn in an ARGB32 image, kept as runs of covered
/// pixels per row, so that a window can be shaped to it and presses on clear
/// pixels fall through to what lies beneath.

#include <cstdint>
#include <vector>

#include "ui/types.h"

namespace ui {

/// A run of covered pixels in one row, [Left, Right).
struct TSpan {
  int Left = 0;
  int Right = 0;
  bool operator==(const TSpan&) const = default;
};

class ShapeMask {
 public:
  /// A mask of width x height; nothing is covered until rows are scanned.
  ShapeMask(int width, int height);

  /// A pixel belongs to the outline when its alpha is at least this (1 to 255).
  void SetMinimumAlpha(std::uint8_t minimumAlpha);
  std::uint8_t MinimumAlpha() const { return minimumAlpha_; }

  /// Rescans the rows that `areas` touch, in an image of the mask's size with
  /// native-endian 0xAARRGGBB pixels. Returns whether the outline changed.
  bool Update(const std::uint8_t* pixels, int stride, const std::vector<TRect>& areas);
  /// Rescans every row; for a new threshold or a new image.
  bool UpdateAll(const std::uint8_t* pixels, int stride);

  const std::vector<TSpan>& Row(int y) const { return rows_[static_cast<std::size_t>(y)]; }

  /// The outline as rectangles sorted by top then left, rows with the same
  /// runs merged into bands (the order X calls YXBanded).
  std::vector<TRect> Rectangles() const;

 private:
  bool ScanRows(const std::uint8_t* pixels, int stride, int top, int bottom);
  std::vector<TSpan> ScanRow(const std::uint32_t* row) const;

  int width_;
  int height_;
  std::uint8_t minimumAlpha_ = 1;
  std::vector<std::vector<TSpan>> rows_;
};

/// At most `limit` rectangles covering at least `rectangles`: when there are
/// more, each band is widened to one rectangle, then all of them to their
/// bounding box. A shape too detailed for one request still lets nothing
/// drawn be cut away.
std::vector<TRect> CoarsenRectangles(const std::vector<TRect>& rectangles, std::size_t limit);

}  // namespace ui
