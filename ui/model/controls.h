#pragma once
/// Visual controls: placement, alignment, hit testing and repaint requests.
/// Nothing here knows about X or cairo; drawing reads these objects.

#include <functional>
#include <string>
#include <vector>

#include "ui/core/types.h"
#include "ui/model/component.h"

namespace ui {

class TPopupMenu;

enum class TAlignLayout { None, Client, Center };

using TMouseEvent =
    std::function<void(TFmxObject* sender, TMouseButton button, TShiftState shift, float x, float y)>;

/// A visual element with a box in its parent's coordinates.
class TControl : public TFmxObject {
 public:
  TControl* AsControl() override { return this; }

  float Left() const { return position_.X; }
  float Top() const { return position_.Y; }
  float Width() const { return width_; }
  float Height() const { return height_; }
  void SetPosition(TPointF position);
  void SetWidth(float width) { SetSize(width, height_); }
  void SetHeight(float height) { SetSize(width_, height); }
  void SetSize(float width, float height);

  TAlignLayout Align() const { return align_; }
  void SetAlign(TAlignLayout align);

  bool Visible = true;
  bool Enabled = true;
  float Opacity = 1;
  /// Whether presses stop here; controls that are only decoration pass them on.
  bool HitTest = true;
  TPopupMenu* PopupMenu = nullptr;
  TMouseEvent OnMouseDown;

  /// The box in the form's client coordinates.
  TRectF AbsoluteRect() const { return AbsoluteRectAt(width_, height_); }
  /// The box this control would have at another size, placed by its alignment.
  TRectF AbsoluteRectAt(float width, float height) const;
  /// The box this control would have with its float property `name` at
  /// `value`; none where that property is not one of its size.
  std::optional<TRectF> AbsoluteRectWithFloat(std::string_view name, float value) const;
  /// The client area this control dirties when it changes.
  virtual TRectF RedrawArea() const { return AbsoluteRect(); }
  /// Whether a press at (x, y) of this control's own coordinates lands on it.
  virtual bool PointInObject(float x, float y) const;

  /// The topmost control under `point` (form coordinates) that takes presses, or nullptr.
  TControl* ObjectAtPoint(TPointF point);

  /// Asks the form to redraw this control's area.
  void Repaint();

  std::optional<float> GetFloatProperty(std::string_view name) const override;
  bool SetFloatProperty(std::string_view name, float value) override;

 protected:
  void ParentChanged() override;
  /// Places aligned children again after this control's size changed.
  void RealignChildren();
  TRectF ParentBounds() const;

 private:
  void ApplyAlign();
  /// Where alignment puts the control at a given size, in its parent.
  TPointF AlignedPosition(float width, float height) const;

  TPointF position_;
  float width_ = 0;
  float height_ = 0;
  TAlignLayout align_ = TAlignLayout::None;
};

/// A container that draws nothing and takes no presses itself.
class TLayout : public TControl {
 public:
  TLayout() { HitTest = false; }
};

enum class TBrushKind { None, Solid, Gradient };
enum class TGradientStyle { Linear, Radial };

struct TGradientPoint {
  TAlphaColor Color = 0;
  float Offset = 0;
};

/// Gradient stops. Writing them requests no redraw: they show the next time
/// the owner is drawn for another reason.
struct TGradient {
  TGradientStyle Style = TGradientStyle::Linear;
  std::vector<TGradientPoint> Points;
};

/// A fill or stroke paint; a colour change repaints its owner.
class TBrush : public TPersistent {
 public:
  TBrush(TControl& owner, TBrushKind kind, TAlphaColor color)
      : owner_(owner), kind_(kind), color_(color) {}

  TBrushKind Kind() const { return kind_; }
  void SetKind(TBrushKind kind);
  TAlphaColor Color() const { return color_; }
  void SetColor(TAlphaColor color);
  TGradient Gradient;

  std::optional<TAlphaColor> GetColorProperty(std::string_view name) const override;
  bool SetColorProperty(std::string_view name, TAlphaColor value) override;

 private:
  TControl& owner_;
  TBrushKind kind_;
  TAlphaColor color_;
};

class TStrokeBrush : public TBrush {
 public:
  explicit TStrokeBrush(TControl& owner) : TBrush(owner, TBrushKind::Solid, 0xFF000000) {}
  float Thickness = 1;
};

/// A control drawn as a geometric figure with a fill and an outline.
class TShape : public TControl {
 public:
  TBrush Fill{*this, TBrushKind::Solid, 0xFFE0E0E0};
  TStrokeBrush Stroke{*this};

  TPersistent* ObjectProperty(std::string_view name) override;
  /// Grown by a pixel so that antialiased edges are always inside it.
  TRectF RedrawArea() const override { return AbsoluteRect().Inflated(1); }
};

class TCircle : public TShape {
 public:
  bool PointInObject(float x, float y) const override;
};

enum class TTextAlign { Center, Leading, Trailing };
enum class TTextTrimming { None, Character, Word };
enum class TStyledSetting { Family, Size, Style, FontColor, Other };

struct TFont {
  std::string Family = "Segoe UI";
  float Size = 12;
  bool Bold = false;
  bool Italic = false;
};

struct TTextSettings {
  TFont Font;
  TAlphaColor FontColor = 0xFF000000;
  TTextAlign HorzAlign = TTextAlign::Leading;
  TTextAlign VertAlign = TTextAlign::Center;
  bool WordWrap = true;
  TTextTrimming Trimming = TTextTrimming::Character;
};

/// Text in a box. Labels are decoration: presses pass through them.
class TLabel : public TControl {
 public:
  TLabel() { HitTest = false; }

  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  TTextSettings TextSettings;
  /// Settings taken from the look rather than from TextSettings.
  std::vector<TStyledSetting> StyledSettings{TStyledSetting::Family, TStyledSetting::Size,
                                             TStyledSetting::Style, TStyledSetting::FontColor,
                                             TStyledSetting::Other};

 private:
  std::string text_;
};

}  // namespace ui
