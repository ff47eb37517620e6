// Label text through pango's FreeType path: pango lays the text out and
// renders its glyphs as grey coverage, which our canvas lays over the
// picture in the label's colour. No cairo, and so no pixman or Xlib, is
// loaded for it.

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>
#include <pango/pangoft2.h>

#include <cmath>
#include <string>
#include <vector>

#include "ui/core/rect_ops.h"
#include "ui/pango/pango_handles.h"
#include "ui/pango/pango_text.h"
#include "ui/render/canvas.h"
#include "ui/render/text_layout.h"

namespace ui {
namespace {

void ReplaceInteger(FcPattern* pattern, const char* name, int value) {
  FcPatternDel(pattern, name);
  FcPatternAddInteger(pattern, name, value);
}

void ReplaceBool(FcPattern* pattern, const char* name, bool value) {
  FcPatternDel(pattern, name);
  FcPatternAddBool(pattern, name, value ? FcTrue : FcFalse);
}

// Asked of every font the map opens. Grey antialiasing: sub-pixel colour
// fringes would be wrong on a see-through image whose background is not
// known when it is drawn. Slight hinting fits small glyphs to the pixel grid
// vertically without bending their shapes.
void TextRenderingOptions(FcPattern* pattern, gpointer) {
  ReplaceBool(pattern, FC_ANTIALIAS, true);
  ReplaceBool(pattern, FC_HINTING, true);
  ReplaceInteger(pattern, FC_HINT_STYLE, FC_HINT_SLIGHT);
  ReplaceInteger(pattern, FC_RGBA, FC_RGBA_NONE);
}

PangoAlignment PangoAlign(TTextAlign align) {
  switch (align) {
    case TTextAlign::Leading:
      return PANGO_ALIGN_LEFT;
    case TTextAlign::Trailing:
      return PANGO_ALIGN_RIGHT;
    case TTextAlign::Center:
      break;
  }
  return PANGO_ALIGN_CENTER;
}

bool UsesBoxWidth(const TTextStyle& style) {
  return style.WordWrap || style.Trimming != TTextTrimming::None;
}

int Rounded(float v) { return static_cast<int>(std::lround(v)); }

struct PixelPoint {
  int X = 0;
  int Y = 0;
};

// The whole pixels a box stands for: each edge on its nearest pixel edge.
TRect PixelBox(const TRectF& box) {
  const int left = Rounded(box.Left);
  const int top = Rounded(box.Top);
  return {left, top, Rounded(box.Right) - left, Rounded(box.Bottom) - top};
}

// Lines a whole number of pixels tall, the font's ascent and descent each
// rounded up as hinted metrics are: every line's baseline then meets the
// pixel grid alike, and the lines keep the places they have always had.
// Pango's FreeType path leaves its metrics unrounded, so the difference is
// made up here: as room between lines, and above the first line's baseline.
struct WholePixelLines {
  int Spacing = 0;      // pango units
  int AscentSlack = 0;  // pango units
};

WholePixelLines WholePixelLinesFor(PangoContext* context, const PangoFontDescription* font) {
  PangoFontMetrics* metrics = pango_context_get_metrics(context, font, nullptr);
  if (metrics == nullptr) return {};
  const int ascent = pango_font_metrics_get_ascent(metrics);
  const int descent = pango_font_metrics_get_descent(metrics);
  pango_font_metrics_unref(metrics);
  const auto roundedUp = [](int units) { return PANGO_PIXELS_CEIL(units) * PANGO_SCALE; };
  return {roundedUp(ascent) + roundedUp(descent) - (ascent + descent), roundedUp(ascent) - ascent};
}

}  // namespace

struct TextEngine::Impl {
  Impl()
      : FontMap(CheckedObject(pango_ft2_font_map_new(), "a font map")),
        Context(CheckedObject(pango_font_map_create_context(FontMap.get()), "a text context")) {
    pango_fc_font_map_set_default_substitute(PANGO_FC_FONT_MAP(FontMap.get()),
                                             &TextRenderingOptions, nullptr, nullptr);
    // Whole-pixel advances keep every glyph on the grid it was hinted for.
    pango_context_set_round_glyph_positions(Context.get(), TRUE);
  }

  PangoFontMapPtr FontMap;
  PangoContextPtr Context;
};

TextEngine::TextEngine() : impl_(std::make_unique<Impl>()) {}

TextEngine::~TextEngine() = default;

PangoContext* PangoContextOf(const TextEngine& engine) { return engine.Platform().Context.get(); }

std::string FamilyWithFallback(std::string_view family) {
  std::string list(family);
  // A comma would split the name into two families.
  for (char& c : list) {
    if (c == ',') c = ' ';
  }
  return list.empty() ? "sans-serif" : list + ",sans-serif";
}

std::string NormalisedText(std::string_view text) {
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  const std::string_view checked(valid);
  std::string result;
  result.reserve(checked.size());
  for (std::size_t i = 0; i < checked.size(); ++i) {
    // A CR LF pair becomes the LF alone.
    if (checked[i] == '\r' && i + 1 < checked.size() && checked[i + 1] == '\n') continue;
    result.push_back(checked[i]);
  }
  g_free(valid);
  return result;
}

/// The glyphs' grey coverage over the pixels of a label's box, rendered once
/// per layout and place: a label is drawn again far more often (whenever the
/// glow moves under it) than its text changes.
struct TextCoverage {
  TRect Area;    // drawing coordinates
  int InkX = 0;  // where the layout's top-left corner lies, in drawing coordinates
  int InkY = 0;
  bool Valid = false;
  std::vector<std::uint8_t> Levels;

  bool Holds(const TRect& area, int inkX, int inkY) const {
    return Valid && area == Area && inkX == InkX && inkY == InkY;
  }
};

struct TextLayout::Impl {
  explicit Impl(const TextEngine& engine)
      : layout_(CheckedObject(pango_layout_new(engine.Platform().Context.get()), "a text layout")) {
  }

  void Relayout(const std::string& text, const TTextStyle& style, float boxWidth, float boxHeight);
  void Draw(const TImageView& target, int originX, int originY, const std::vector<TRect>* clip,
            const TRectF& box, const std::string& text, const TTextStyle& style) const;

 private:
  /// Where the layout's top-left corner goes for `box`, in whole pixels.
  PixelPoint InkOrigin(const TRectF& box, const TTextStyle& style) const;
  void Render(const TRect& area, PixelPoint ink) const;

 public:
  PangoLayoutPtr layout_;
  bool drawable_ = false;
  WholePixelLines lines_;
  // The font the layout has, and its lines' metrics.
  bool fontKnown_ = false;
  std::string fontFamily_;
  bool fontBold_ = false;
  bool fontItalic_ = false;
  float fontSize_ = 0;
  mutable TextCoverage coverage_;
};

TextLayout::TextLayout(const TextEngine& engine) : impl_(std::make_unique<Impl>(engine)) {}

TextLayout::~TextLayout() = default;

void TextLayout::Relayout() { impl_->Relayout(text_, style_, boxWidth_, boxHeight_); }

void TextLayout::DrawLaidOut(const TImageView& target, int originX, int originY,
                             const std::vector<TRect>* clip, const TRectF& box) const {
  impl_->Draw(target, originX, originY, clip, box, text_, style_);
}
TextLayout::TextLayout(TextLayout&&) noexcept = default;
TextLayout& TextLayout::operator=(TextLayout&&) noexcept = default;

int TextLayout::LineCount() const { return pango_layout_get_line_count(impl_->layout_.get()); }

bool TextLayout::Ellipsized() const { return pango_layout_is_ellipsized(impl_->layout_.get()); }

void TextLayout::Impl::Relayout(const std::string& source, const TTextStyle& style, float boxWidth,
                                float boxHeight) {
  coverage_.Valid = false;
  // A size that is not a positive finite number draws nothing rather than
  // asking pango for a font it cannot make.
  drawable_ = std::isfinite(style.Size) && style.Size > 0 && style.Size < 10000;
  if (!drawable_) return;

  // A label's text changes at every reading, its font hardly ever: finding
  // the font's metrics again cost as much as laying out the text.
  const bool sameFont = fontKnown_ && style.Family == fontFamily_ && style.Bold == fontBold_ &&
                        style.Italic == fontItalic_ && style.Size == fontSize_;
  if (!sameFont) {
    PangoFontDescriptionPtr font(pango_font_description_new());
    const std::string families = FamilyWithFallback(style.Family);
    pango_font_description_set_family(font.get(), families.c_str());
    pango_font_description_set_weight(font.get(),
                                      style.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font.get(),
                                     style.Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // The size is the em height in pixels, not points: no DPI scaling.
    pango_font_description_set_absolute_size(font.get(), style.Size * PANGO_SCALE);
    pango_layout_set_font_description(layout_.get(), font.get());
    lines_ = WholePixelLinesFor(pango_layout_get_context(layout_.get()), font.get());
    fontKnown_ = true;
    fontFamily_ = style.Family;
    fontBold_ = style.Bold;
    fontItalic_ = style.Italic;
    fontSize_ = style.Size;
  }

  PangoLayout* layout = layout_.get();
  pango_layout_set_alignment(layout, PangoAlign(style.HorzAlign));
  const bool fitsBox = UsesBoxWidth(style) && boxWidth > 0;
  pango_layout_set_width(layout, fitsBox ? static_cast<int>(boxWidth * PANGO_SCALE) : -1);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
  if (style.WordWrap) {
    pango_layout_set_height(layout, static_cast<int>(boxHeight * PANGO_SCALE));
  } else {
    // One line per paragraph: with an ellipsis set, pango then cuts instead of wrapping.
    pango_layout_set_height(layout, -1);
  }
  pango_layout_set_ellipsize(
      layout, style.Trimming == TTextTrimming::None ? PANGO_ELLIPSIZE_NONE : PANGO_ELLIPSIZE_END);
  pango_layout_set_spacing(layout, lines_.Spacing);
  const std::string text = NormalisedText(source);
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
}

PixelPoint TextLayout::Impl::InkOrigin(const TRectF& box, const TTextStyle& style) const {
  PangoRectangle logical{};
  pango_layout_get_extents(layout_.get(), nullptr, &logical);
  // The last line has no room below it; a whole-pixel line has.
  const float height = static_cast<float>(logical.height + lines_.Spacing) / PANGO_SCALE;
  const float top = static_cast<float>(logical.y) / PANGO_SCALE;
  float x = box.Left;
  if (pango_layout_get_width(layout_.get()) < 0) {
    const float width = static_cast<float>(logical.width) / PANGO_SCALE;
    const float left = static_cast<float>(logical.x) / PANGO_SCALE;
    x += AlignedStart(style.HorzAlign, box.Width(), width) - left;
  }
  const float y = box.Top + AlignedStart(style.VertAlign, box.Height(), height) - top;
  // Whole-pixel origins keep hinted glyphs on the grid they were fitted to.
  return {Rounded(x), Rounded(y)};
}

void TextLayout::Impl::Render(const TRect& area, PixelPoint ink) const {
  coverage_.Area = area;
  coverage_.InkX = ink.X;
  coverage_.InkY = ink.Y;
  coverage_.Levels.assign(static_cast<std::size_t>(area.Width) * area.Height, 0);
  FT_Bitmap bitmap{};
  bitmap.rows = static_cast<unsigned>(area.Height);
  bitmap.width = static_cast<unsigned>(area.Width);
  bitmap.pitch = area.Width;
  bitmap.buffer = coverage_.Levels.data();
  bitmap.num_grays = 256;
  bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
  // Pango leaves out whatever falls beyond the bitmap: the box is the clip.
  // The slack puts the first baseline, and so every one, on a pixel edge.
  pango_ft2_render_layout_subpixel(&bitmap, layout_.get(), (ink.X - area.X) * PANGO_SCALE,
                                   (ink.Y - area.Y) * PANGO_SCALE + lines_.AscentSlack);
  coverage_.Valid = true;
}

void TextLayout::Impl::Draw(const TImageView& target, int originX, int originY,
                            const std::vector<TRect>* clip, const TRectF& box,
                            const std::string& text, const TTextStyle& style) const {
  if (!drawable_ || text.empty() || AlphaOf(style.Color) == 0) return;
  if (target.Pixels == nullptr || target.Width <= 0 || target.Height <= 0) return;
  // Only the part of the box that the target holds is rendered.
  const TRect area = Intersection(PixelBox(box), {originX, originY, target.Width, target.Height});
  if (area.IsEmpty()) return;
  const PixelPoint ink = InkOrigin(box, style);
  if (!coverage_.Holds(area, ink.X, ink.Y)) Render(area, ink);

  TCanvas canvas(target);
  canvas.SetOrigin(originX, originY);
  if (clip != nullptr) canvas.ClipTo(*clip);
  canvas.FillCoverage(area, coverage_.Levels.data(), area.Width, style.Color);
}

}  // namespace ui
