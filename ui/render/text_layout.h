#pragma once
/// Label text laid out by the platform's text engine: lines split at CR LF,
/// each aligned in the box, the block aligned vertically, no wrapping unless
/// asked, an ellipsis where a line does not fit, and nothing outside the box.
/// Glyphs are grey-scale antialiased: colour fringes would be wrong on a
/// see-through picture whose background is not known when it is drawn.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/core/types.h"
#include "ui/render/image.h"
#include "ui/render/text_style.h"

namespace ui {

/// The fonts and rendering state every layout of one drawing shares.
class TextEngine {
 public:
  TextEngine();
  ~TextEngine();
  TextEngine(const TextEngine&) = delete;
  TextEngine& operator=(const TextEngine&) = delete;

  struct Impl;
  Impl& Platform() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

/// The engine that every drawing of this process shares while any of them
/// holds it. Each engine keeps fonts of its own (with pango a font map, with
/// its own copy of every face, shaping cache and font file mapping), so a
/// menu that draws with the gauge's engine adds only its own layouts.
std::shared_ptr<const TextEngine> SharedTextEngine();

/// One label's laid-out text, kept between frames and laid out again only
/// when the text, the font or the box size changes.
class TextLayout {
 public:
  explicit TextLayout(const TextEngine& engine);
  ~TextLayout();
  TextLayout(TextLayout&&) noexcept;
  TextLayout& operator=(TextLayout&&) noexcept;

  void Update(std::string_view text, const TTextStyle& style, float boxWidth, float boxHeight);
  /// Lays the text in `box` (drawing coordinates; the drawing's point
  /// (originX, originY) is the target's top-left pixel) over `target`, in the
  /// style's colour, clipped to the box and to `clip` when given.
  void Draw(const TImageView& target, int originX, int originY, const std::vector<TRect>* clip,
            const TRectF& box) const;

  int LineCount() const;
  bool Ellipsized() const;
  /// How often the text has been laid out; lets callers see the cache work.
  int LayoutCount() const { return layoutCount_; }

  /// What the text engine keeps of a laid-out text.
  struct Impl;

 private:
  // The text engine's own part, one per platform.
  void Relayout();
  void DrawLaidOut(const TImageView& target, int originX, int originY,
                   const std::vector<TRect>* clip, const TRectF& box) const;

  std::string text_;
  TTextStyle style_;
  float boxWidth_ = -1;
  float boxHeight_ = -1;
  int layoutCount_ = 0;
  std::unique_ptr<Impl> impl_;
};

/// Where a block of `size` starts in a room of `room` aligned as asked.
float AlignedStart(TTextAlign align, float room, float size);

/// Whether the cached shape of a text laid out with `before` serves `after`:
/// colour and vertical alignment only change drawing.
bool SameTextShape(const TTextStyle& before, const TTextStyle& after);

}  // namespace ui
