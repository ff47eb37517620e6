#pragma once
/// Label text through pango: lines split at CR LF, each aligned in the box,
/// the block aligned vertically, no wrapping unless asked, an ellipsis where
/// a line does not fit, and nothing outside the box.

#include <cairo.h>

#include <string>
#include <string_view>

#include "ui/render/cairo_handles.h"
#include "ui/render/text_style.h"
#include "ui/types.h"

namespace ui {

/// The fonts and rendering options every layout of one drawing shares.
class TextEngine {
 public:
  TextEngine();
  PangoContext* Context() const { return context_.get(); }

 private:
  PangoFontMapPtr fontMap_;
  PangoContextPtr context_;
};

/// One label's laid-out text, kept between frames and laid out again only
/// when the text, the font or the box size changes.
class TextLayout {
 public:
  explicit TextLayout(const TextEngine& engine);

  void Update(std::string_view text, const TTextStyle& style, float boxWidth, float boxHeight);
  /// Draws the text in `box`, clipped to it, in the style's colour.
  void Draw(cairo_t* cr, const TRectF& box) const;

  int LineCount() const;
  bool Ellipsized() const;
  /// How often the text has been laid out; lets callers see the cache work.
  int LayoutCount() const { return layoutCount_; }

 private:
  void Relayout();

  PangoLayoutPtr layout_;
  std::string text_;
  TTextStyle style_;
  float boxWidth_ = -1;
  float boxHeight_ = -1;
  bool drawable_ = false;
  int layoutCount_ = 0;
};

/// Pango's font family list for a family name: the name, then the generic
/// sans-serif face that fontconfig falls back to when the name is missing.
std::string FamilyWithFallback(std::string_view family);

/// The text as pango should see it: valid UTF-8, CR LF pairs as line breaks.
std::string NormalisedText(std::string_view text);

}  // namespace ui
