#pragma once
/// The context menu's look, the same pixels on every window system: a light
/// card with round corners and a hairline border, one row per entry and a
/// rounded highlight under the pointer, drawn by our own coverage code. Only
/// the labels' glyphs come from the platform's text engine.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/core/types.h"
#include "ui/render/image.h"
#include "ui/render/text_layout.h"

namespace ui {

class MenuPainter {
 public:
  /// Lays out with the process's shared text engine: opening the menu then
  /// loads no second set of fonts beside the gauge's. The card is as wide as
  /// its widest label needs, at least kMenuMinimumWidth; a label too long
  /// even for kMenuMaximumWidth ends in an ellipsis. Every measure is in
  /// logical pixels, drawn at `scale` device pixels each.
  explicit MenuPainter(std::vector<std::string> labels, double scale = 1);

  /// The card's size in device pixels.
  int Width() const { return image_.Width(); }
  int Height() const { return image_.Height(); }
  /// The entry under a point of the card in device pixels, -1 when none
  /// (the border, outside).
  int ItemAt(TPointF point) const;
  /// Draws the whole menu with entry `highlighted` (-1: none) marked.
  void Paint(int highlighted);

  /// The card as last painted: premultiplied 0xAARRGGBB, Stride() bytes a row.
  const TImage& Image() const { return image_; }
  const std::uint8_t* Pixels() const { return image_.Bytes(); }
  int Stride() const { return image_.Stride(); }

 private:
  int ItemCount() const { return static_cast<int>(labels_.size()); }
  TRectF RowBox(int index, int width) const;
  TRectF LabelBox(int index, int width) const;
  /// A logical box in the card's device pixels; a label's starts on a whole one.
  TRectF Device(const TRectF& box) const;
  TRectF DeviceLabel(const TRectF& box) const;
  /// Lays every label out for a card `width` wide; false when one does not fit.
  bool LabelsFit(int width);

  double scale_;
  int logicalWidth_ = 0;
  std::shared_ptr<const TextEngine> engine_;
  std::vector<std::string> labels_;
  std::vector<TextLayout> layouts_;
  TImage image_;
};

/// The widest card a long label may ask for.
inline constexpr int kMenuMaximumWidth = 480;

}  // namespace ui
