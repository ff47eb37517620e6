/*
 * Keeps controls placed and painted: a change of position, size or alignment repaints the area
 * left, applies the change and repaints the area taken, and alignment fits a control to its
 * parent's bounds and passes on to its aligned children. Hit tests and absolute rectangles add up
 * the offsets of the controls above, and brushes repaint the control that owns them.
 */
#include "ui/model/controls.h"

#include <cmath>


namespace ui {

void TControl::SetPosition(TPointF position) {
  if (SameValue(position.X, position_.X) && SameValue(position.Y, position_.Y)) return;
  Repaint();
  position_ = position;
  Repaint();
}

void TControl::SetSize(float width, float height) {
  if (SameValue(width, width_) && SameValue(height, height_)) return;
  Repaint();
  width_ = width;
  height_ = height;
  // ApplyAlign may override the size just set: a Client control takes its parent's bounds, so the
  // later repaint and realignment use that final size.
  ApplyAlign();
  Repaint();
  RealignChildren();
}

void TControl::SetAlign(TAlignLayout align) {
  if (align == align_) return;
  align_ = align;
  Repaint();
  ApplyAlign();
  Repaint();
}

// A control parent gives its own size at origin 0,0, since a child's position is relative to it; a
// non-control parent gives its ChildArea; no parent gives an empty rectangle.
TRectF TControl::ParentBounds() const {
  if (const TFmxObject* parent = Parent()) {
    if (const TControl* control = const_cast<TFmxObject*>(parent)->AsControl()) {
      return {0, 0, control->Width(), control->Height()};
    }
    return parent->ChildArea();
  }
  return {};
}

void TControl::ApplyAlign() {
  const TRectF bounds = ParentBounds();
  switch (align_) {
    case TAlignLayout::None:
      return;
    case TAlignLayout::Client:
      position_ = {bounds.Left, bounds.Top};
      width_ = bounds.Width();
      height_ = bounds.Height();
      RealignChildren();
      return;
    case TAlignLayout::Center:
      position_ = AlignedPosition(width_, height_);
      return;
  }
}

TPointF TControl::AlignedPosition(float width, float height) const {
  if (align_ != TAlignLayout::Center) return position_;
  // Whole-pixel placement keeps edges crisp; a fractional size leaves the
  // centre up to a pixel above and left of the parent's centre.
  const TRectF bounds = ParentBounds();
  // A parent 100 wide and a child 31 wide give (100 - 31) / 2 = 34.5, placed at 34; a child 131
  // wide gives -15.5, truncated toward zero to -15.
  return {bounds.Left + std::trunc((bounds.Width() - width) / 2),
          bounds.Top + std::trunc((bounds.Height() - height) / 2)};
}

void TControl::RealignChildren() {
  for (const auto& child : Children()) {
    // Only aligned children move, each repainted around its realignment; a Client child realigns
    // its own children in turn.
    if (TControl* control = child->AsControl(); control && control->align_ != TAlignLayout::None) {
      control->Repaint();
      control->ApplyAlign();
      control->Repaint();
    }
  }
}

void TControl::ParentChanged() { ApplyAlign(); }

TRectF TControl::AbsoluteRectAt(float width, float height) const {
  const TPointF position = AlignedPosition(width, height);
  float x = position.X;
  float y = position.Y;
  // Only control ancestors add their Left and Top, so a form adds no offset and the result is in
  // the top object's coordinates.
  for (const TFmxObject* p = Parent(); p != nullptr; p = p->Parent()) {
    if (const TControl* c = const_cast<TFmxObject*>(p)->AsControl()) {
      x += c->Left();
      y += c->Top();
    }
  }
  return {x, y, x + width, y + height};
}

// The rectangle the control would cover were Width or Height set to `value`; a centred control's
// position moves with the size.
std::optional<TRectF> TControl::AbsoluteRectWithFloat(std::string_view name, float value) const {
  if (SameText(name, "Width")) return AbsoluteRectAt(value, height_);
  if (SameText(name, "Height")) return AbsoluteRectAt(width_, value);
  return std::nullopt;
}

bool TControl::PointInObject(float x, float y) const {
  return x >= 0 && y >= 0 && x <= width_ && y <= height_;
}

TControl* TControl::ObjectAtPoint(TPointF point) {
  if (!Visible) return nullptr;
  // Children are offered the press from the top of the painting order down.
  const auto& children = Children();
  // Children are tried before this control's HitTest and Enabled are checked, so a control that
  // refuses presses still passes them to its children.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (TControl* control = (*it)->AsControl()) {
      if (TControl* hit = control->ObjectAtPoint(point)) return hit;
    }
  }
  if (!HitTest || !Enabled) return nullptr;
  const TRectF box = AbsoluteRect();
  return PointInObject(point.X - box.Left, point.Y - box.Top) ? this : nullptr;
}

void TControl::Repaint() {
  if (!Visible) return;
  Topmost().InvalidateRect(RedrawArea());
}

std::optional<float> TControl::GetFloatProperty(std::string_view name) const {
  if (SameText(name, "Width")) return width_;
  if (SameText(name, "Height")) return height_;
  if (SameText(name, "Opacity")) return Opacity;
  return std::nullopt;
}

bool TControl::SetFloatProperty(std::string_view name, float value) {
  if (SameText(name, "Width")) {
    SetWidth(value);
  } else if (SameText(name, "Height")) {
    SetHeight(value);
  } else {
    return false;
  }
  return true;
}

void TBrush::SetKind(TBrushKind kind) {
  if (kind == kind_) return;
  kind_ = kind;
  owner_.Repaint();
}

void TBrush::SetColor(TAlphaColor color) {
  if (color == color_) return;
  color_ = color;
  owner_.Repaint();
}

std::optional<TAlphaColor> TBrush::GetColorProperty(std::string_view name) const {
  if (SameText(name, "Color")) return color_;
  return std::nullopt;
}

bool TBrush::SetColorProperty(std::string_view name, TAlphaColor value) {
  if (!SameText(name, "Color")) return false;
  SetColor(value);
  return true;
}

TPersistent* TShape::ObjectProperty(std::string_view name) {
  if (SameText(name, "Fill")) return &Fill;
  if (SameText(name, "Stroke")) return &Stroke;
  return nullptr;
}

// Scales the point onto the unit circle, edge included: width 40 and height 20 put (40, 10) at dx
// 1, dy 0, inside. A zero width or height would divide by zero, so it never hits.
bool TCircle::PointInObject(float x, float y) const {
  const float w = Width();
  const float h = Height();
  if (w * h == 0) return false;
  const float dx = (2 * x - w) / w;
  const float dy = (2 * y - h) / h;
  return dx * dx + dy * dy <= 1;
}

void TLabel::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Repaint();
}

}  // namespace ui
