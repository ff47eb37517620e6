#pragma once
/// The context menu's look: a light card with one row per entry and a soft
/// highlight under the pointer, drawn into an ARGB32 image.

#include <memory>
#include <string>
#include <vector>

#include "ui/render/text_layout.h"
#include "ui/types.h"
#include "ui/x11/cairo_handles.h"

namespace ui {

class MenuPainter {
 public:
  /// Lays out with the process's shared text engine: opening the menu then
  /// loads no second font map beside the gauge's.
  explicit MenuPainter(std::vector<std::string> labels);

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// The entry under a point of the menu, -1 when none (the border, outside).
  int ItemAt(TPointF point) const;
  /// Draws the whole menu with entry `highlighted` (-1: none) marked.
  void Paint(int highlighted);

  const std::uint8_t* Pixels() const;
  int Stride() const;

 private:
  TRectF ItemBox(int index) const;

  std::vector<std::string> labels_;
  std::shared_ptr<const TextEngine> engine_;
  PangoFontDescriptionPtr font_;
  int width_ = 0;
  int height_ = 0;
  CairoSurface image_;
};

}  // namespace ui
