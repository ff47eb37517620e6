#pragma once
/// The straightforward way to draw a form: clear the areas, then draw every
/// element that meets them, clipped to them. FormRenderer gives
/// the same picture far more cheaply; this one is kept as its yardstick for
/// tests and benchmarks.

#include <cstdint>
#include <vector>

#include "ui/model/form_base.h"
#include "ui/render/canvas.h"
#include "ui/render/control_painter.h"
#include "ui/render/image.h"
#include "ui/render/paint_list.h"

namespace ui {

class DirectRenderer {
 public:
  DirectRenderer(int width, int height);

  void Render(TCustomForm& form, const std::vector<TRect>& areas);

  const std::uint8_t* Pixels() const { return image_.Bytes(); }
  int Stride() const { return image_.Stride(); }

 private:
  void DrawAreas(const std::vector<TRect>& areas);

  TImage image_;
  TCanvas canvas_;
  ControlPainter painter_;
  PaintList paints_;
  std::vector<TItemChange> changes_;
  std::vector<TRect> removed_;
};

}  // namespace ui
