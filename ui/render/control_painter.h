#pragma once
/// Draws one item of a paint list on a canvas, the way its control looks.

#include <memory>
#include <unordered_map>

#include "ui/render/canvas.h"
#include "ui/render/paint_list.h"
#include "ui/render/text_layout.h"

namespace ui {

/// Paints items, keeping each label's laid-out text between frames.
class ControlPainter {
 public:
  ControlPainter();

  void Paint(TCanvas& canvas, const TPaintItem& item);
  /// Drops the text of controls no longer in `items`.
  void Forget(const std::vector<TPaintItem>& items);

  /// The cached text of a label, or nullptr if it was never painted.
  const TextLayout* TextOf(const TControl* control) const;

 private:
  void PaintCircle(TCanvas& canvas, const TCircleLook& look);
  void PaintText(TCanvas& canvas, const TControl* control, const TTextLook& look);

  std::shared_ptr<const TextEngine> engine_;
  std::unordered_map<const TControl*, TextLayout> texts_;
};

}  // namespace ui
