#pragma once
/// The controls a form draws, in painting order, each with a copy of what
/// decides its pixels. Comparing copies from frame to frame tells the
/// drawing which cached pixels went out of date, whatever marked the areas.

#include <string>
#include <variant>
#include <vector>

#include "ui/core/types.h"
#include "ui/model/component.h"
#include "ui/model/controls.h"
#include "ui/render/circle_geometry.h"
#include "ui/render/gradient_stops.h"
#include "ui/render/text_style.h"

namespace ui {

struct TCircleLook {
  TRectF Box;
  TCircleShape Circle;
  TBrushKind FillKind = TBrushKind::None;
  TAlphaColor FillColor = 0;
  TGradientStyle GradientStyle = TGradientStyle::Linear;
  std::vector<TGradientStop> Stops;
  bool Stroked = false;
  TAlphaColor StrokeColor = 0;
  float Thickness = 0;
  float Opacity = 1;
  bool operator==(const TCircleLook&) const = default;
};

struct TTextLook {
  TRectF Box;
  std::string Text;
  TTextStyle Style;
  bool operator==(const TTextLook&) const = default;
};

struct TPaintItem {
  const TControl* Control = nullptr;
  std::variant<TCircleLook, TTextLook> Look;
  /// The pixels it may touch.
  TRect Bounds;
};

/// Whether `item` is a circle filled with a radial gradient and nothing else.
bool IsRadialGlow(const TPaintItem& item);

/// An item whose look or place differs from the last read.
struct TItemChange {
  std::size_t Index = 0;
  /// Whether the slot held an item before, and what that one touched.
  bool Existed = false;
  bool WasRadialGlow = false;
  TRect Before;
};

class PaintList {
 public:
  /// Reads the visible drawable controls under `root` again, in device
  /// pixels at `scale` device pixels per logical one. `changes` lists
  /// the items that differ from the last read; `removed` receives the bounds
  /// of items beyond the new end of the list. Reuses its storage: no
  /// allocation when nothing changed.
  void Refresh(TFmxObject& root, std::vector<TItemChange>& changes, std::vector<TRect>& removed,
               double scale = 1);

  const std::vector<TPaintItem>& Items() const { return items_; }

 private:
  void Visit(TFmxObject& object, float opacity);
  void Take(const TControl& control, float opacity);

  std::vector<TPaintItem> items_;
  std::size_t next_ = 0;
  std::vector<TItemChange>* changes_ = nullptr;
  TPaintItem scratch_;
  double scale_ = 1;
};

}  // namespace ui
