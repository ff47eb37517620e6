/*
 * Resolves a label's text settings into the style it is drawn with. Each setting named in the
 * label's StyledSettings comes from the look's constants, the rest from its own TextSettings, and
 * the chosen colour gets the opacity through TextDrawColor.
 */
#include "ui/render/text_style.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// True when `setting` appears anywhere in the list; listing it twice changes nothing.
bool LeftToLook(const TLabel& label, TStyledSetting setting) {
  return std::find(label.StyledSettings.begin(), label.StyledSettings.end(), setting) !=
         label.StyledSettings.end();
}

}  // namespace

TAlphaColor TextDrawColor(TAlphaColor color, float opacity) {
  // Exactly 1 becomes 0.99, so alpha 255 gives trunc(252.45) = 252; any other opacity is clamped
  // to 0..1, so 0.5 gives trunc(127.5) = 127.
  const float drawn = opacity == 1 ? 0.99f : std::clamp(opacity, 0.0f, 1.0f);
  const auto alpha = static_cast<std::uint8_t>(std::trunc(AlphaOf(color) * drawn));
  return MakeColor(alpha, RedOf(color), GreenOf(color), BlueOf(color));
}

TTextStyle EffectiveTextStyle(const TLabel& label, float opacity) {
  const TTextSettings& own = label.TextSettings;
  TTextStyle style;
  style.Family = LeftToLook(label, TStyledSetting::Family) ? kLookFontFamily : own.Font.Family;
  style.Size = LeftToLook(label, TStyledSetting::Size) ? kLookFontSize : own.Font.Size;
  const bool lookStyle = LeftToLook(label, TStyledSetting::Style);
  // A look-supplied style is the regular face, so both flags are cleared whatever the label says.
  style.Bold = lookStyle ? false : own.Font.Bold;
  style.Italic = lookStyle ? false : own.Font.Italic;
  const TAlphaColor color =
      LeftToLook(label, TStyledSetting::FontColor) ? kLookFontColor : own.FontColor;
  style.Color = TextDrawColor(color, opacity);
  style.HorzAlign = own.HorzAlign;
  style.VertAlign = own.VertAlign;
  style.WordWrap = own.WordWrap;
  style.Trimming = own.Trimming;
  return style;
}

}  // namespace ui
