/*
 * Paints one item according to its look. Circles go to the matching canvas fill and an optional
 * stroke, and labels go to a TextLayout cached per control. Forget prunes that cache to the
 * controls still listed, and TextOf reads it back.
 */
#include "ui/render/control_painter.h"

#include <unordered_set>

namespace ui {

ControlPainter::ControlPainter() : engine_(SharedTextEngine()) {}

void ControlPainter::Paint(TCanvas& canvas, const TPaintItem& item) {
  if (const auto* circle = std::get_if<TCircleLook>(&item.Look)) {
    PaintCircle(canvas, *circle);
  } else if (const auto* text = std::get_if<TTextLook>(&item.Look)) {
    PaintText(canvas, item.Control, *text);
  }
}

void ControlPainter::PaintCircle(TCanvas& canvas, const TCircleLook& look) {
  switch (look.FillKind) {
    // The fill is chosen by brush kind; a circle with no fill can still get its outline below.
    case TBrushKind::None:
      break;
    case TBrushKind::Solid:
      canvas.FillCircle(look.Circle, look.FillColor, look.Opacity);
      break;
    case TBrushKind::Gradient:
      if (look.GradientStyle == TGradientStyle::Radial) {
        canvas.FillRadialCircle(look.Circle, look.Stops, look.Opacity);
      } else {
        canvas.FillLinearCircle(look.Circle, look.Box, look.Stops, look.Opacity);
      }
      break;
  }
  // The stroke comes after the fill so that it lies on top, and it uses the same opacity.
  if (look.Stroked)
    canvas.StrokeCircle(look.Circle, look.Thickness, look.StrokeColor, look.Opacity);
}

void ControlPainter::PaintText(TCanvas& canvas, const TControl* control, const TTextLook& look) {
  auto it = texts_.find(control);
  // A control's layout is made on its first paint from the shared engine and then kept. Each paint
  // passes Update the current text, style and box size.
  if (it == texts_.end()) it = texts_.emplace(control, TextLayout(*engine_)).first;
  it->second.Update(look.Text, look.Style, look.Box.Width(), look.Box.Height());
  canvas.DrawTextIn(it->second, look.Box);
}

void ControlPainter::Forget(const std::vector<TPaintItem>& items) {
  std::unordered_set<const TControl*> present;
  for (const TPaintItem& item : items) present.insert(item.Control);
  // Entries whose control is absent from items are erased, so an empty list empties the cache.
  std::erase_if(texts_, [&](const auto& entry) { return !present.contains(entry.first); });
}

const TextLayout* ControlPainter::TextOf(const TControl* control) const {
  const auto it = texts_.find(control);
  return it == texts_.end() ? nullptr : &it->second;
}

}  // namespace ui
