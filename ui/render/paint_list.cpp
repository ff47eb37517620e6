/*
 * Walks the control tree in painting order and reads each visible circle or label into a
 * TPaintItem of device-pixel looks. Each item is compared with the one in the same slot from the
 * last walk. Refresh drives Visit and Take through one pass, with changes_ and next_ valid only
 * during that pass. Take records a TItemChange only for a new slot, or where the control, bounds
 * or look differ. Refresh reports the bounds of slots past the new end as removed.
 */
#include "ui/render/paint_list.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

bool HasOutline(const TShape& shape) {
  return shape.Stroke.Kind() != TBrushKind::None && shape.Stroke.Thickness > 0;
}

void ReadCircle(const TCircle& circle, float opacity, double scale, TCircleLook& look) {
  look.Box = ScaledRect(circle.AbsoluteRect(), scale);
  look.Stroked = HasOutline(circle);
  // A hairline scaled below one device pixel would fade to nothing.
  look.Thickness =
      look.Stroked ? std::max(circle.Stroke.Thickness * static_cast<float>(scale), 1.0f) : 0;
  look.Circle = CircleInBox(look.Box, look.Thickness / 2);
  look.FillKind = circle.Fill.Kind();
  look.FillColor = circle.Fill.Color();
  look.GradientStyle = circle.Fill.Gradient.Style;
  if (look.FillKind == TBrushKind::Gradient) {
    look.Stops = GradientStops(circle.Fill.Gradient.Points);
  } else {
    // scratch_ is reused, so stale stops, or a stroke colour with no stroke showing, would make
    // equal looks compare unequal.
    look.Stops.clear();
  }
  // A stroke colour that is not drawn is kept at 0, so changing it records no change.
  look.StrokeColor = look.Stroked ? circle.Stroke.Color() : 0;
  look.Opacity = opacity;
}

void ReadLabel(const TLabel& label, float opacity, double scale, TTextLook& look) {
  look.Box = ScaledRect(label.AbsoluteRect(), scale);
  // At scale 1 the box is kept exactly as given.
  if (scale != 1) {
    // Glyphs are hinted to whole device pixels: a box between them would
    // smear every stem across two.
    const float left = std::round(look.Box.Left);
    const float top = std::round(look.Box.Top);
    look.Box = {left, top, left + look.Box.Width(), top + look.Box.Height()};
  }
  look.Text = label.Text();
  look.Style = EffectiveTextStyle(label, opacity);
  look.Style.Size *= static_cast<float>(scale);
}

bool SameLook(const TPaintItem& a, const TPaintItem& b) {
  // Comparing the control pointer makes a different control in the same slot count as a change,
  // even with the same look.
  return a.Control == b.Control && a.Bounds == b.Bounds && a.Look == b.Look;
}

}  // namespace

bool IsRadialGlow(const TPaintItem& item) {
  const auto* look = std::get_if<TCircleLook>(&item.Look);
  return look != nullptr && look->FillKind == TBrushKind::Gradient &&
         look->GradientStyle == TGradientStyle::Radial && !look->Stroked;
}

void PaintList::Refresh(TFmxObject& root, std::vector<TItemChange>& changes,
                        std::vector<TRect>& removed, double scale) {
  changes.clear();
  removed.clear();
  // Clearing every item makes each item of this pass a new slot, with Existed false.
  if (scale != scale_) {
    // Every item is read anew at the new density.
    for (const TPaintItem& item : items_) removed.push_back(item.Bounds);
    items_.clear();
    scale_ = scale;
  }
  changes_ = &changes;
  next_ = 0;
  Visit(root, 1);
  for (std::size_t i = next_; i < items_.size(); ++i) removed.push_back(items_[i].Bounds);
  items_.resize(next_);
  changes_ = nullptr;
}

void PaintList::Visit(TFmxObject& object, float opacity) {
  if (TControl* control = object.AsControl()) {
    // A hidden control hides its whole subtree. Opacity multiplies down through controls, and
    // other objects pass it on unchanged.
    if (!control->Visible) return;
    opacity *= control->Opacity;
    Take(*control, opacity);
  }
  for (const auto& child : object.Children()) Visit(*child, opacity);
}

void PaintList::Take(const TControl& control, float opacity) {
  if (const auto* circle = dynamic_cast<const TCircle*>(&control)) {
    // The alternative already held is kept, so its string or vector storage is overwritten rather
    // than allocated again.
    if (!std::holds_alternative<TCircleLook>(scratch_.Look)) scratch_.Look = TCircleLook{};
    ReadCircle(*circle, opacity, scale_, std::get<TCircleLook>(scratch_.Look));
  } else if (const auto* label = dynamic_cast<const TLabel*>(&control)) {
    if (!std::holds_alternative<TTextLook>(scratch_.Look)) scratch_.Look = TTextLook{};
    ReadLabel(*label, opacity, scale_, std::get<TTextLook>(scratch_.Look));
  } else {
    return;  // Layouts and other containers draw nothing of their own.
  }
  scratch_.Control = &control;
  scratch_.Bounds = EnclosingRect(ScaledRect(control.AbsoluteRect(), scale_));

  if (next_ == items_.size()) {
    items_.push_back(scratch_);
    changes_->push_back({next_, false, false, {}});
  } else if (!SameLook(items_[next_], scratch_)) {
    TPaintItem& slot = items_[next_];
    // Both fields are read before the swap, so Before and WasRadialGlow describe the item being
    // replaced. Afterwards scratch_ holds that old item as storage for the next Take.
    changes_->push_back({next_, true, IsRadialGlow(slot), slot.Bounds});
    // Swap rather than copy, so both keep their string and vector storage.
    std::swap(slot, scratch_);
  }
  // An unchanged item adds no entry to the changes.
  ++next_;
}

}  // namespace ui
