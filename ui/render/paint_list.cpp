#include "ui/render/paint_list.h"

namespace ui {
namespace {

bool HasOutline(const TShape& shape) {
  return shape.Stroke.Kind() != TBrushKind::None && shape.Stroke.Thickness > 0;
}

void ReadCircle(const TCircle& circle, float opacity, TCircleLook& look) {
  look.Box = circle.AbsoluteRect();
  look.Stroked = HasOutline(circle);
  look.Thickness = look.Stroked ? circle.Stroke.Thickness : 0;
  look.Circle = CircleInBox(look.Box, look.Thickness / 2);
  look.FillKind = circle.Fill.Kind();
  look.FillColor = circle.Fill.Color();
  look.GradientStyle = circle.Fill.Gradient.Style;
  if (look.FillKind == TBrushKind::Gradient) {
    look.Stops = GradientStops(circle.Fill.Gradient.Points);
  } else {
    look.Stops.clear();
  }
  look.StrokeColor = look.Stroked ? circle.Stroke.Color() : 0;
  look.Opacity = opacity;
}

void ReadLabel(const TLabel& label, float opacity, TTextLook& look) {
  look.Box = label.AbsoluteRect();
  look.Text = label.Text();
  look.Style = EffectiveTextStyle(label, opacity);
}

bool SameLook(const TPaintItem& a, const TPaintItem& b) {
  return a.Control == b.Control && a.Bounds == b.Bounds && a.Look == b.Look;
}

}  // namespace

bool IsRadialGlow(const TPaintItem& item) {
  const auto* look = std::get_if<TCircleLook>(&item.Look);
  return look != nullptr && look->FillKind == TBrushKind::Gradient &&
         look->GradientStyle == TGradientStyle::Radial && !look->Stroked;
}

void PaintList::Refresh(TFmxObject& root, std::vector<TItemChange>& changes,
                        std::vector<TRect>& removed) {
  changes.clear();
  removed.clear();
  changes_ = &changes;
  next_ = 0;
  Visit(root, 1);
  for (std::size_t i = next_; i < items_.size(); ++i) removed.push_back(items_[i].Bounds);
  items_.resize(next_);
  changes_ = nullptr;
}

void PaintList::Visit(TFmxObject& object, float opacity) {
  if (TControl* control = object.AsControl()) {
    if (!control->Visible) return;
    opacity *= control->Opacity;
    Take(*control, opacity);
  }
  for (const auto& child : object.Children()) Visit(*child, opacity);
}

void PaintList::Take(const TControl& control, float opacity) {
  if (const auto* circle = dynamic_cast<const TCircle*>(&control)) {
    if (!std::holds_alternative<TCircleLook>(scratch_.Look)) scratch_.Look = TCircleLook{};
    ReadCircle(*circle, opacity, std::get<TCircleLook>(scratch_.Look));
  } else if (const auto* label = dynamic_cast<const TLabel*>(&control)) {
    if (!std::holds_alternative<TTextLook>(scratch_.Look)) scratch_.Look = TTextLook{};
    ReadLabel(*label, opacity, std::get<TTextLook>(scratch_.Look));
  } else {
    return;  // Layouts and other containers draw nothing of their own.
  }
  scratch_.Control = &control;
  scratch_.Bounds = EnclosingRect(control.AbsoluteRect());

  if (next_ == items_.size()) {
    items_.push_back(scratch_);
    changes_->push_back({next_, false, false, {}});
  } else if (!SameLook(items_[next_], scratch_)) {
    TPaintItem& slot = items_[next_];
    changes_->push_back({next_, true, IsRadialGlow(slot), slot.Bounds});
    // Swap rather than copy, so both keep their string and vector storage.
    std::swap(slot, scratch_);
  }
  ++next_;
}

}  // namespace ui
