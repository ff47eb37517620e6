#pragma once
/// The text settings a label is drawn with once the look has supplied what
/// its StyledSettings leave to the look.

#include <string>

#include "ui/core/types.h"
#include "ui/model/controls.h"

namespace ui {

struct TTextStyle {
  std::string Family;
  float Size = 0;
  bool Bold = false;
  bool Italic = false;
  /// Straight colour as drawn, opacity already applied.
  TAlphaColor Color = 0;
  TTextAlign HorzAlign = TTextAlign::Center;
  TTextAlign VertAlign = TTextAlign::Center;
  bool WordWrap = false;
  TTextTrimming Trimming = TTextTrimming::None;
  bool operator==(const TTextStyle&) const = default;
};

/// The label look: a regular black face. Its family and size only matter to
/// a label that leaves them to the look.
inline constexpr const char* kLookFontFamily = "Segoe UI";
inline constexpr float kLookFontSize = 12;
inline constexpr TAlphaColor kLookFontColor = 0xFF000000;

/// The colour text is drawn in at `opacity`. Text at full opacity is drawn at
/// 0.99, so black comes out with alpha 252 rather than 255: the label look
/// has always drawn it so, and the gauge's text colour depends on it.
TAlphaColor TextDrawColor(TAlphaColor color, float opacity);

/// What `label` is drawn with; `opacity` is its opacity times its parents'.
TTextStyle EffectiveTextStyle(const TLabel& label, float opacity);

}  // namespace ui
