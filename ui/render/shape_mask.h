#pragma once
/// The outline of what is drawn in an ARGB32 image, kept as runs of covered
/// pixels per row, so that a window can be shaped to it and presses on clear
/// pixels fall through to what lies beneath.

#include <cstdint>
#include <vector>

#include "ui/core/types.h"
#include "ui/render/pixel_runs.h"

namespace ui {

class ShapeMask {
 public:
  /// A mask of width x height; nothing is covered until rows are scanned.
  ShapeMask(int width, int height);

  /// A pixel belongs to the outline when its alpha is at least this (1 to 255).
  void SetMinimumAlpha(std::uint8_t minimumAlpha);
  std::uint8_t MinimumAlpha() const { return minimumAlpha_; }

  /// Rescans the pixels inside `areas`, in an image of the mask's size with
  /// native-endian 0xAARRGGBB pixels; pixels outside them are taken to be as
  /// they were at the last scan. Returns whether the outline changed.
  bool Update(const std::uint8_t* pixels, int stride, const std::vector<TRect>& areas);
  /// Rescans every row; for a new threshold or a new image.
  bool UpdateAll(const std::uint8_t* pixels, int stride);

  /// Adds every pixel of `other` (a mask of the same size) to this one, in
  /// rows top to bottom; returns whether this one grew.
  bool Include(const ShapeMask& other, int top, int bottom);
  /// Makes this mask equal to `other` (of the same size).
  void CopyFrom(const ShapeMask& other);

  const std::vector<TRun>& Row(int y) const { return rows_[static_cast<std::size_t>(y)]; }
  int Height() const { return height_; }

  /// The outline as rectangles sorted by top then left, rows with the same
  /// runs merged into bands (the order X calls YXBanded).
  std::vector<TRect> Rectangles() const;

 private:
  bool RescanRow(const std::uint8_t* row, int y, int left, int right);
  void AppendScanned(const std::uint8_t* row, int left, int right, std::vector<TRun>& out) const;
  /// Whether `stored`, cut to the columns from left to right, is `scanned`.
  static bool SameWithin(const std::vector<TRun>& stored, const std::vector<TRun>& scanned,
                         int left, int right);

  int width_;
  int height_;
  std::uint8_t minimumAlpha_ = 1;
  std::vector<std::vector<TRun>> rows_;
  // The row being rebuilt; its buffer is swapped with the row's, so neither
  // allocates once both have grown to the row's usual number of runs.
  std::vector<TRun> scratch_;
  // The runs found in the rescanned columns of a row.
  std::vector<TRun> scanned_;
};

/// At most `limit` rectangles covering at least `rectangles`: when there are
/// more, each band is widened to one rectangle, then all of them to their
/// bounding box. A shape too detailed for one request still lets nothing
/// drawn be cut away.
std::vector<TRect> CoarsenRectangles(const std::vector<TRect>& rectangles, std::size_t limit);

}  // namespace ui
